#ifndef TARSENIO_BENCH_WXBENCH_MAIN_H
#define TARSENIO_BENCH_WXBENCH_MAIN_H

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

// The benchmarks' main: runs them inside a wxApp, with the image handlers the
// program registers at start-up.
inline int RunBenchmarksInWxApp(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    wxInitAllImageHandlers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

#endif
