// How long a refill of the catalogue list takes, drawing included, for
// catalogues of 1,000, 10,000 and 100,000 plants. Needs a display (Xvfb).
#include "LunerbaFrm.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>

#include "../tests/ui/probe.h"

namespace {

void FillCatalogue(PianteArrayPtr& plants, int n)
{
    static const char* genera[] = {"Drosera", "Nepenthes", "Sarracenia", "Pinguicula"};
    for (int i = 0; i < n; ++i)
    {
        auto* p = new PiantaRecord;
        p->SetNome(wxString::Format("Pianta %d", i));
        p->SetGenere(genera[i % 4]);
        p->SetSpecie("capensis");
        p->SetVarieta("alba");
        p->SetDataAcq(wxDateTime(1 + i % 28, wxDateTime::Month(i % 12), 2000 + i % 25));
        plants.Add(p);
    }
}

void BM_AggiornaLista(benchmark::State& state)
{
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    FillCatalogue(probe.Collezione(), static_cast<int>(state.range(0)));
    wxYield(); // the window is mapped and drawn once before timing
    for (auto _ : state)
    {
        frm->AggiornaLista();
        // Let the toolkit run the repaint the refill asked for, and read
        // every cell of a screenful as the paint does, inside the timing.
        wxYield();
        wxListCtrl* list = probe.List();
        const long top = list->GetTopItem();
        for (long row = top; row < top + list->GetCountPerPage() + 1; ++row)
            for (int col = 0; col < 8; ++col)
                benchmark::DoNotOptimize(list->GetItemText(row, col));
    }
    state.counters["rows"] = static_cast<double>(probe.List()->GetItemCount());
}
BENCHMARK(BM_AggiornaLista)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
