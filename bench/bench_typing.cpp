// One key typed into the list of 100,000 plants: the search, the selection
// of the plant found and the repaint, and the search alone in the core.
// Needs a display (Xvfb).
#include "LunerbaFrm.h"
#include "namesearch.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "../tests/ui/probe.h"

namespace {

const int kPlants = 100000;

// Names with accents everywhere; the plant sought is the last one, so that
// each key searches the whole catalogue.
void FillCatalogue(PianteArrayPtr& plants)
{
    static const char* const names[] = {"Èrica %d", "Varietà rossa %d", "Drosera %d",
                                        "Nepenthes × ventrata %d"};
    for (int i = 0; i < kPlants - 1; ++i)
    {
        auto* p = new PiantaRecord;
        p->SetNome(wxString::Format(wxString::FromUTF8(names[i % 4]), i));
        plants.Add(p);
    }
    auto* last = new PiantaRecord;
    last->SetNome(wxString::FromUTF8("Zèta ultima"));
    plants.Add(last);
}

wxWindow* RowsWindow(wxListCtrl* list)
{
    wxWindow* inner = nullptr;
    for (wxWindow* child : list->GetChildren())
        if (!inner || child->GetSize().y > inner->GetSize().y)
            inner = child;
    return inner;
}

double ThreadCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void SendChar(wxWindow* to, wxChar c)
{
    wxKeyEvent e(wxEVT_CHAR);
    e.m_uniChar = c;
    e.m_keyCode = c < 128 ? int(c) : WXK_NONE;
    e.SetEventObject(to);
    to->GetEventHandler()->ProcessEvent(e);
}

// Each iteration types "zeta" into the list of 100,000 plants with row 0
// current: the first key searches the whole catalogue and ends on the last
// plant; the next three keys only check that plant again. Each key is timed
// from the event to the end of its repaint. The time shown is the mean per
// key; first_key_ms is the mean of the first keys, max_key_ms the slowest key
// of the run; cpu_key_ms and first_key_cpu_ms are the same means in this
// thread's processor time, which leaves out the waits of a busy machine (and
// the X server's share of the drawing). The
// pause that starts a new search lies outside the timing.
void BM_TypedKey(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    FillCatalogue(probe.Collezione());
    frm->AggiornaLista();
    wxYield();
    wxWindow* rows = RowsWindow(probe.List());
    const wxString typed = "zeta";
    double slowest = 0, firstKeys = 0, cpu = 0, firstCpu = 0;
    for (auto _ : state)
    {
        probe.List()->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                   wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        wxYield();
        wxMilliSleep(1100);
        double total = 0;
        for (size_t k = 0; k < typed.length(); ++k)
        {
            const auto t0 = Clock::now();
            const double c0 = ThreadCpuSeconds();
            SendChar(rows, typed[k]);
            wxYield(); // the repaint of the rows that changed
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            const double c = ThreadCpuSeconds() - c0;
            cpu += c;
            total += s;
            slowest = std::max(slowest, s);
            if (k == 0)
            {
                firstKeys += s;
                firstCpu += c;
            }
        }
        state.SetIterationTime(total / typed.length());
    }
    if (probe.nItem() != kPlants - 1 || !probe.itemSelected())
        state.SkipWithError("the typing did not reach the last plant");
    state.counters["first_key_ms"] = firstKeys * 1000 / static_cast<double>(state.iterations());
    state.counters["max_key_ms"] = slowest * 1000;
    state.counters["first_key_cpu_ms"] =
        firstCpu * 1000 / static_cast<double>(state.iterations());
    state.counters["cpu_key_ms"] =
        cpu * 1000 / static_cast<double>(state.iterations() * typed.length());
}
BENCHMARK(BM_TypedKey)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// The search alone over the same catalogue, a prefix found only at the end:
// through the index the list keeps, and plainly, record by record, which is
// also what building the index costs after a refill.
void BM_FindPlantByName(benchmark::State& state)
{
    PianteArrayPtr plants;
    FillCatalogue(plants);
    for (auto _ : state)
        benchmark::DoNotOptimize(FindPlantByName(plants, "zeta", 0));
    if (FindPlantByName(plants, "zeta", 0) != kPlants - 1)
        state.SkipWithError("the search did not find the last plant");
}
BENCHMARK(BM_FindPlantByName)->Unit(benchmark::kMillisecond);

void BM_IndexFind(benchmark::State& state)
{
    PianteArrayPtr plants;
    FillCatalogue(plants);
    FoldedNameIndex index;
    index.Build(plants);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.Find(plants, "zeta", 0));
    if (index.Find(plants, "zeta", 0) != kPlants - 1)
        state.SkipWithError("the index did not find the last plant");
}
BENCHMARK(BM_IndexFind)->Unit(benchmark::kMillisecond);

void BM_IndexBuild(benchmark::State& state)
{
    PianteArrayPtr plants;
    FillCatalogue(plants);
    FoldedNameIndex index;
    for (auto _ : state)
    {
        index.Build(plants);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);

} // namespace
