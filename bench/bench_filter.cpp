// Words typed into the filter field above a list of 100,000 plants: from
// each key to the list refilled and drawn. Needs a display (Xvfb).
#include "LunerbaFrm.h"
#include "benchplants.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>

#include <algorithm>
#include <chrono>

#include "../tests/ui/probe.h"

namespace {

const int kPlants = 100000;

// Each iteration types "nepenthes" key by key into the empty field; every
// key is timed from the text's change to the end of the list's repaint.
// The time shown is the mean per key; first_key_ms the mean of the first
// keys (which search every plant), max_key_ms the slowest key of the run.
// index_ms is the making of the plants' folded texts, done once when the
// field gets the focus, before any key; refill_ms and max_refill_ms the
// part of a key before the repaint (the filter and the list's new rows).
// Argument 1: every plant has a
// grower's records too (a code, a place, parents, ten diary events).
void BM_FilterKey(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), kPlants);
    if (state.range(0))
        AddRecords(probe.Collezione());
    frm->AggiornaLista();
    wxYield();
    probe.Document().View().CatalogueReplaced(); // made already, when the field got the focus
    const auto i0 = Clock::now();
    probe.Document().View().PrepareIndex();
    const double indexing = std::chrono::duration<double>(Clock::now() - i0).count();

    const wxString typed = "nepenthes";
    wxTextCtrl* field = probe.Filtro();
    double slowest = 0, firstKeys = 0, refills = 0, slowestRefill = 0;
    long shown = 0;
    for (auto _ : state)
    {
        field->SetValue(wxEmptyString);
        wxYield();
        double total = 0;
        for (size_t k = 0; k < typed.length(); ++k)
        {
            const auto t0 = Clock::now();
            field->AppendText(typed[k]); // the text event a key gives
            const double r = std::chrono::duration<double>(Clock::now() - t0).count();
            refills += r;
            slowestRefill = std::max(slowestRefill, r);
            wxYield(); // the repaint
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            total += s;
            slowest = std::max(slowest, s);
            if (k == 0)
                firstKeys += s;
        }
        shown = probe.List()->GetItemCount();
        state.SetIterationTime(total / typed.length());
    }
    if (shown != kPlants / 8)
        state.SkipWithError("the filter did not show the Nepenthes");
    state.counters["first_key_ms"] = firstKeys * 1000 / static_cast<double>(state.iterations());
    state.counters["max_key_ms"] = slowest * 1000;
    state.counters["index_ms"] = indexing * 1000;
    state.counters["refill_ms"] =
        refills * 1000 / static_cast<double>(state.iterations() * typed.length());
    state.counters["max_refill_ms"] = slowestRefill * 1000;
    state.counters["rows"] = static_cast<double>(shown);
}
BENCHMARK(BM_FilterKey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

} // namespace
