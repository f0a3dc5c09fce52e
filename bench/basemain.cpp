// The main of the benchmarks that need no display: Google Benchmark with
// wxBase initialised (strings, dates and files).
#include <benchmark/benchmark.h>

#include <wx/init.h>

int main(int argc, char** argv)
{
    wxInitializer wx;
    if (!wx.IsOk())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
