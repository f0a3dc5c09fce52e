// The benchmarks' main: runs Google Benchmark inside a toolkit application,
// since the timings include drawing the list.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    // The benchmark's own options first, so that the toolkit does not
    // refuse them as unknown.
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
