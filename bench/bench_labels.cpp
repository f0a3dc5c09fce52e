// Label sheets for 10,000 plants, the default fields: laid out and written
// as a PDF in memory, and saved to a file. The goal is under a second.
// Also the size in bytes of a PDF of 100 labels.
//
//   bench_labels
#include "benchplants.h"
#include "labelpdf.h"

#include <benchmark/benchmark.h>

#include <wx/filename.h>

namespace {

const int kPlants = 10000;

LabelOptions Sheet(int preset)
{
    LabelOptions options;
    options.sheet = LabelSheetPresets()[static_cast<size_t>(preset)];
    return options;
}

void BM_RenderLabels(benchmark::State& state)
{
    PianteArrayPtr plants;
    Fill(plants, kPlants);
    const std::vector<size_t> rows = AllRows(plants.GetCount());
    const LabelOptions options = Sheet(static_cast<int>(state.range(0)));
    state.SetLabel(options.sheet.name.ToStdString());
    std::string pdf;
    LabelResult result;
    for (auto _ : state)
    {
        result = RenderLabelsPdf(plants, rows, options, pdf);
        if (!result.ok)
            state.SkipWithError(result.error.utf8_str());
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pages"] = result.pages;
    state.counters["MB"] = pdf.size() / 1e6;
    state.counters["labels/s"] =
        benchmark::Counter(static_cast<double>(result.labels), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderLabels)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_WriteLabels(benchmark::State& state)
{
    PianteArrayPtr plants;
    Fill(plants, kPlants);
    const std::vector<size_t> rows = AllRows(plants.GetCount());
    const LabelOptions options = Sheet(0);
    const wxString path = wxFileName::CreateTempFileName("tarsenio-labels") + ".pdf";
    for (auto _ : state)
    {
        const LabelResult result = WriteLabelsPdf(path, plants, rows, options);
        if (!result.ok)
            state.SkipWithError(result.error.utf8_str());
    }
    wxRemoveFile(path);
    wxRemoveFile(path.BeforeLast('.'));
}
BENCHMARK(BM_WriteLabels)->Unit(benchmark::kMillisecond);

// The size of a sheet's worth of labels (100 plants, the default fields):
// the cost of the font the labels carry.
void BM_HundredLabels(benchmark::State& state)
{
    PianteArrayPtr plants;
    Fill(plants, 100);
    const std::vector<size_t> rows = AllRows(plants.GetCount());
    const LabelOptions options = Sheet(0);
    std::string pdf;
    for (auto _ : state)
    {
        const LabelResult result = RenderLabelsPdf(plants, rows, options, pdf);
        if (!result.ok)
            state.SkipWithError(result.error.utf8_str());
    }
    state.counters["bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_HundredLabels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
