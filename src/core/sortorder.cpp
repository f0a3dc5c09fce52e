#include "sortorder.h"

#include <algorithm>

namespace {

int CompareDates(const wxDateTime& a, const wxDateTime& b)
{
    // wxDateTime's own operators refuse unset dates; an unset one is the
    // smallest, so the order stays total and the sort always ends.
    if (!a.IsValid() || !b.IsValid())
        return int(a.IsValid()) - int(b.IsValid());
    const wxLongLong x = a.GetValue();
    const wxLongLong y = b.GetValue();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

int ComparePlants(const PiantaRecord& a, const PiantaRecord& b, int column)
{
    switch (column)
    {
        case 0: return a.Nome().Cmp(b.Nome());
        case 1: return a.Genere().Cmp(b.Genere());
        case 2: return a.Specie().Cmp(b.Specie());
        case 3: return a.Sottospecie().Cmp(b.Sottospecie());
        case 4: return a.Varieta().Cmp(b.Varieta());
        case 5: return a.Condizione().Cmp(b.Condizione());
        case 6: return CompareDates(a.DataAcq(), b.DataAcq());
        case 7: return CompareDates(a.DataAgg(), b.DataAgg());
    }
    return 0;
}

bool SortPlants(PianteArrayPtr& plants, int column, bool ascending)
{
    if (plants.IsEmpty() || column < 0 || column >= kSortColumns)
        return false;
    std::vector<PiantaRecord*>& entries = plants.Entries();
    // Descending reverses the comparison, not the result: equal keys keep
    // their order in both directions.
    if (ascending)
        std::stable_sort(entries.begin(), entries.end(),
                         [column](const PiantaRecord* a, const PiantaRecord* b)
                         { return ComparePlants(*a, *b, column) < 0; });
    else
        std::stable_sort(entries.begin(), entries.end(),
                         [column](const PiantaRecord* a, const PiantaRecord* b)
                         { return ComparePlants(*a, *b, column) > 0; });
    return true;
}
