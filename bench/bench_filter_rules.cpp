// A filter with rules over a catalogue of 100,000 plants with a grower's
// records (ten diary events each): the time to tell which plants it shows,
// per kind of rule, and for the ready-made "Da rinvasare". Needs no display.
//
//   bench_filter_rules
#include "benchplants.h"
#include "plantfilter.h"

#include <benchmark/benchmark.h>


namespace {

FilterRule Rule(FilterField field, FilterCondition condition, const char* value,
                TimeUnit unit = TimeUnit::Days, uint8_t event = kAnyEvent)
{
    FilterRule r;
    r.field = field;
    r.condition = condition;
    r.value = value;
    r.unit = unit;
    r.eventType = event;
    return r;
}

PlantFilter Case(int which)
{
    using F = FilterField;
    using C = FilterCondition;
    PlantFilter f;
    switch (which)
    {
    case 0: f.rules = {Rule(F::Osserv, C::Contains, "riposo invernale")}; break; // a long text
    case 1: f.rules = {Rule(F::Luogo, C::Is, "serra 2, bancale 5")}; break;
    case 2: // "no Rinvaso in the last 3 years", among ten events each
        f.rules = {Rule(F::Evento, C::NotInLast, "3", TimeUnit::Years, 0)};
        break;
    case 3: f.rules = {Rule(F::Prezzo, C::MoreThan, "25,00")}; break;
    case 4: f = ReadyMadeFilters()[1]; break; // "Da rinvasare"
    default: // four rules, any of them
        f.matchAny = true;
        f.rules = {Rule(F::Genere, C::Is, "Nepenthes"), Rule(F::Codice, C::Contains, "be-0042"),
                   Rule(F::DataAcq, C::InLast, "6", TimeUnit::Months),
                   Rule(F::Stato, C::Is, "1")};
    }
    return f;
}

const char* const kNames[] = {"osservazioni contiene", "luogo è", "nessun Rinvaso in 3 anni",
                              "prezzo più di", "Da rinvasare", "quattro regole, una basta"};

void BM_FilterRules(benchmark::State& state)
{
    static PianteArrayPtr plants;
    if (plants.IsEmpty())
    {
        Fill(plants, 100000);
        AddRecords(plants);
    }
    const PlantFilter filter = Case(static_cast<int>(state.range(0)));
    const wxDateTime today(2, wxDateTime::Jan, 2027);
    size_t shown = 0;
    for (auto _ : state)
    {
        // What the window does at each filter: a matcher for today, every plant asked.
        const FilterMatcher matches(filter, today);
        shown = 0;
        for (size_t i = 0; i < plants.GetCount(); ++i)
            shown += matches(*plants[i]);
        benchmark::DoNotOptimize(shown);
    }
    state.SetLabel(kNames[state.range(0)]);
    state.counters["plants"] = static_cast<double>(plants.GetCount());
    state.counters["shown"] = static_cast<double>(shown);
}

BENCHMARK(BM_FilterRules)->ArgName("case")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
