// How long a click on a column heading takes: the sort of the whole
// catalogue and the refill of the list, drawing included, for 1,000, 10,000
// and 100,000 plants. Each iteration sorts a shuffled catalogue ascending,
// then descending. Needs a display (Xvfb).
#include "LunerbaFrm.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "../tests/ui/probe.h"

namespace {

void FillCatalogue(PianteArrayPtr& plants, int n, std::mt19937& rng)
{
    static const char* genera[] = {"Drosera", "Nepenthes", "Sarracenia", "Pinguicula",
                                   "Utricularia", "Dionaea"};
    for (int i = 0; i < n; ++i)
    {
        auto* p = new PiantaRecord;
        p->SetNome(wxString::Format("Pianta %u", static_cast<unsigned>(rng() % 1000000)));
        p->SetGenere(genera[rng() % 6]);
        p->SetSpecie("capensis");
        p->SetDataAcq(wxDateTime(1 + rng() % 28, wxDateTime::Month(rng() % 12),
                                 1990 + rng() % 35, rng() % 24, rng() % 60));
        plants.Add(p);
    }
}

void BM_SortByColumn(benchmark::State& state, int column)
{
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    std::mt19937 rng(42);
    FillCatalogue(probe.Collezione(), static_cast<int>(state.range(0)), rng);
    frm->AggiornaLista();
    std::vector<PiantaRecord*>& entries = probe.Collezione().Entries();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::shuffle(entries.begin(), entries.end(), rng);
        state.ResumeTiming();
        frm->OrdinaColonne(column); // ascending
        frm->Update();
        frm->OrdinaColonne(column); // descending
        frm->Update();
    }
    state.counters["plants"] = static_cast<double>(probe.Collezione().GetCount());
}

void BM_SortByName(benchmark::State& state) { BM_SortByColumn(state, 0); }
void BM_SortByPurchaseDate(benchmark::State& state) { BM_SortByColumn(state, 6); }

BENCHMARK(BM_SortByName)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByPurchaseDate)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace
