// "Modifica selezionate..." on many plants: the change made (the plants'
// new values built and swapped in), undone and redone, through the open
// catalogue's history as the window does it. Full plants with a grower's
// records (a place, a state, ten diary events each); the change sets a
// place and a state and adds a repotting to every diary. Needs no display.
//
//   bench_bulkchange
#include "benchplants.h"
#include "bulkchange.h"
#include "cataloguedocument.h"

#include <benchmark/benchmark.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_BulkChange(benchmark::State& state)
{
    const wxString folder =
        wxFileName(wxFileName::GetTempDir(),
                   wxString::Format("tarsenio-bench-bulk-%lu", wxGetProcessId()))
            .GetFullPath();
    CatalogueDocument doc(folder);
    const int n = static_cast<int>(state.range(0));
    Fill(doc.Plants(), n);
    AddRecords(doc.Plants());
    const std::vector<PiantaRecord*> plants(doc.Plants().Entries().begin(),
                                            doc.Plants().Entries().end());

    BulkChange change;
    change.luogo = wxString("Serra nuova, bancale 1");
    change.stato = BulkChange::Stato{StatoPianta::Regalata, wxDateTime::Today()};
    EventoDiario evento;
    evento.date = wxDateTime::Today();
    evento.type = TipoEvento::Rinvaso;
    evento.note = "vaso da 9 cm";
    change.evento = evento;

    double built = 0, counted = 0, made = 0, undone = 0, redone = 0;
    size_t altered = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        altered = PlantsAltered(plants, change); // what the dialog tells before OK
        counted += MsSince(start);
        start = Clock::now();
        auto edit = MakeBulkChange(plants, change, wxDateTime::Now(), "Modifica selezionate");
        built += MsSince(start);
        doc.Submit(std::move(edit));
        made += MsSince(start);
        start = Clock::now();
        doc.Undo();
        undone += MsSince(start);
        start = Clock::now();
        doc.Redo();
        redone += MsSince(start);
        state.PauseTiming();
        doc.Undo(); // the next round starts from the same plants
        state.ResumeTiming();
    }
    if (altered != plants.size())
        state.SkipWithError("the change did not reach every plant");
    const double rounds = static_cast<double>(state.iterations());
    state.counters["built_ms"] = built / rounds;
    state.counters["count_ms"] = counted / rounds;
    state.counters["change_ms"] = made / rounds;
    state.counters["undo_ms"] = undone / rounds;
    state.counters["redo_ms"] = redone / rounds;
    state.counters["change_and_undo_ms"] = (made + undone) / rounds;
    state.counters["plants"] = static_cast<double>(altered);
    doc.Close(false);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

BENCHMARK(BM_BulkChange)->ArgName("plants")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
