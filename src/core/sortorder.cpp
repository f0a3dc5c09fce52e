#include "sortorder.h"

#include <algorithm>
#include <limits>
#include <string_view>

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

namespace {

// Sorts by a key copied next to each record, so that the comparisons read
// one contiguous array instead of following two pointers per record.
template <class Key, class KeyOf>
void SortByKey(std::vector<PiantaRecord*>& entries, bool ascending, KeyOf keyOf)
{
    struct Keyed
    {
        Key key;
        PiantaRecord* plant;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (PiantaRecord* p : entries)
        keyed.push_back({keyOf(*p), p});
    // Descending reverses the comparison, not the result: equal keys keep
    // their order in both directions.
    if (ascending)
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    else
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const Keyed& a, const Keyed& b) { return b.key < a.key; });
    for (size_t i = 0; i < keyed.size(); ++i)
        entries[i] = keyed[i].plant;
}

// A text key in wxString::Cmp order: code by code, a leading part first.
using TextView = std::basic_string_view<wxStringCharType>;

TextView TextKey(const wxString& s)
{
    return TextView(s.wx_str(), s.length());
}

// A date key: milliseconds, with an unset date below every valid one.
long long DateKey(const wxDateTime& d)
{
    return d.IsValid() ? d.GetValue().GetValue() : std::numeric_limits<long long>::min();
}

} // namespace

bool SortPlants(PianteArrayPtr& plants, int column, bool ascending)
{
    if (plants.IsEmpty() || column < 0 || column >= kSortColumns)
        return false;
    std::vector<PiantaRecord*>& entries = plants.Entries();
    using TextField = const wxString& (PiantaRecord::*)() const;
    using DateField = const wxDateTime& (PiantaRecord::*)() const;
    auto byText = [&](TextField field) {
        SortByKey<TextView>(entries, ascending,
                            [field](const PiantaRecord& p) { return TextKey((p.*field)()); });
    };
    auto byDate = [&](DateField field) {
        SortByKey<long long>(entries, ascending,
                             [field](const PiantaRecord& p) { return DateKey((p.*field)()); });
    };
    switch (column)
    {
        case 0: byText(&PiantaRecord::Nome); break;
        case 1: byText(&PiantaRecord::Genere); break;
        case 2: byText(&PiantaRecord::Specie); break;
        case 3: byText(&PiantaRecord::Sottospecie); break;
        case 4: byText(&PiantaRecord::Varieta); break;
        case 5: byText(&PiantaRecord::Condizione); break;
        case 6: byDate(&PiantaRecord::DataAcq); break;
        case 7: byDate(&PiantaRecord::DataAgg); break;
    }
    return true;
}
