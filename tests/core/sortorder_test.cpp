/*
 * Checks the order SortPlants gives a collection of plants, by column and direction. Small
 * hand-made lists pin the rules for texts, dates and ties, with Names turning the result into one
 * comparable text. A larger pseudo-random list is then sorted side by side with ExchangeSort, a
 * slow reference built on ComparePlants, and the two must agree record by record after every sort.
 */
#include "sortorder.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// An empty name still gets its comma, so ",B,a,b" means four plants, the first without a name.
wxString Names(const PianteArrayPtr& plants)
{
    wxString out;
    for (size_t i = 0; i < plants.GetCount(); ++i)
        out << (i ? "," : "") << plants[i]->GetNome();
    return out;
}

// The record belongs to the caller until it is added to a collection, which frees it.
PiantaRecord* Named(const wxString& name, const wxString& genus = "")
{
    auto* p = new PiantaRecord;
    p->SetNome(name);
    p->SetGenere(genus);
    return p;
}

// The neighbour-exchange sort, done literally with the collection's own
// Insert and RemoveAt: the order the fast sort must reproduce.
void ExchangeSort(PianteArrayPtr& plants, int column, bool ascending)
{
    // The count can be taken once, because every Insert below is paired with a RemoveAt.
    const size_t n = plants.GetCount();
    bool exchanged = true;
    while (exchanged)
    {
        exchanged = false;
        // Written as i + 1 < n because n - 1 would wrap round to a huge number for an empty
        // collection.
        for (size_t i = 0; i + 1 < n; ++i)
        {
            const int c = ComparePlants(*plants[i], *plants[i + 1], column);
            // Equal neighbours are not exchanged in either direction. That keeps ties in their
            // order and lets the loop come to an end.
            if (ascending ? c > 0 : c < 0)
            {
                // For a moment the record is held twice. With X,A,B and i = 1, Insert gives
                // X,B,A,B and RemoveAt(3) drops the old entry, leaving X,B,A. RemoveAt does not
                // free the record, so the one left stays valid.
                plants.Insert(plants[i + 1], i);
                plants.RemoveAt(i + 2);
                exchanged = true;
            }
        }
    }
}

} // namespace

TEST(SortOrder, TextsByCharacterCodeBothWays)
{
    PianteArrayPtr plants;
    for (const char* name : {"b", "B", "a", ""})
        plants.Add(Named(name));
    ASSERT_TRUE(SortPlants(plants, 0, true));
    EXPECT_EQ(Names(plants), ",B,a,b");
    ASSERT_TRUE(SortPlants(plants, 0, false));
    EXPECT_EQ(Names(plants), "b,a,B,");

    // Accented letters after every plain one; a leading part before the whole.
    PianteArrayPtr more;
    // The last letter of this list has code 224, above z with 122, so it comes last; a dictionary
    // order would put it next to a.
    for (const char* name : {"z", "\xc3\xa0", "ab", "a", "Z"})
        more.Add(Named(wxString::FromUTF8(name)));
    SortPlants(more, 0, true);
    EXPECT_EQ(Names(more), wxString::FromUTF8("Z,a,ab,z,\xc3\xa0"));
}

TEST(SortOrder, EqualKeysKeepTheirOrderInBothDirections)
{
    PianteArrayPtr plants;
    const char* rows[][2] = {{"d", "Nepenthes"}, {"a", "Drosera"}, {"c", "Nepenthes"},
                             {"b", "Drosera"},   {"e", "Drosera"}};
    for (auto& r : rows)
        plants.Add(Named(r[0], r[1]));
    SortPlants(plants, 0, true); // by name first
    EXPECT_EQ(Names(plants), "a,b,c,d,e");
    SortPlants(plants, 1, true); // then by genus: names stay in order within a genus
    EXPECT_EQ(Names(plants), "a,b,e,c,d");
    // Descending is not the ascending list reversed, which would be d,c,e,b,a: the genera change
    // places, but the names within each keep their order.
    SortPlants(plants, 1, false);
    EXPECT_EQ(Names(plants), "c,d,a,b,e");
}

TEST(SortOrder, DatesAsMomentsUnsetFirstAscendingLastDescending)
{
    PianteArrayPtr plants;
    struct Row { const char* name; wxDateTime bought; };
    // The two morning rows differ by one millisecond, so comparing whole seconds would leave them
    // tied in the wrong ascending order. The 1931 date lies before 1970, where tick counts are
    // negative. The two unset dates tie, so unset1 stays ahead of unset2 both ways.
    const Row rows[] = {
        {"sera", wxDateTime(5, wxDateTime::Mar, 2009, 18, 0)},
        {"unset1", wxInvalidDateTime},
        {"mattina+1ms", wxDateTime(5, wxDateTime::Mar, 2009, 8, 0, 0, 1)},
        {"mattina", wxDateTime(5, wxDateTime::Mar, 2009, 8, 0)},
        {"prima", wxDateTime(31, wxDateTime::Dec, 1931)},
        {"unset2", wxInvalidDateTime},
    };
    for (const Row& r : rows)
    {
        PiantaRecord* p = Named(r.name);
        p->SetDataAcq(r.bought);
        p->SetDataAgg(r.bought);
        plants.Add(p);
    }
    // Both date fields hold the same value, so one expected order serves for both columns.
    for (int column : {6, 7})
    {
        SCOPED_TRACE(column);
        SortPlants(plants, column, true);
        EXPECT_EQ(Names(plants), "unset1,unset2,prima,mattina,mattina+1ms,sera");
        SortPlants(plants, column, false);
        EXPECT_EQ(Names(plants), "sera,mattina+1ms,mattina,prima,unset1,unset2");
    }
}

TEST(SortOrder, SameOrderAsTheExchangeSortForEveryColumnAndDirection)
{
    // A fixed seed gives the same records on every run, so a failure can be repeated.
    std::mt19937 rng(20091205);
    auto pick = [&](int n) { return static_cast<int>(rng() % n); };
    // Few different texts for 80 records, so that ties are frequent and the order among equals is
    // really tested.
    const char* texts[] = {"", "a", "A", "b", "ab", "Drosera", "drosera", "\xc3\xa8"};
    const wxDateTime base(1, wxDateTime::Jan, 2005, 12, 0);

    PianteArrayPtr fast, slow;
    for (int i = 0; i < 80; ++i)
    {
        // Twins with equal fields, one for each collection, since each collection frees its own
        // records.
        PiantaRecord* p[2] = {new PiantaRecord, new PiantaRecord};
        const wxString t[6] = {wxString::FromUTF8(texts[pick(8)]), texts[pick(4)], texts[pick(8)],
                               texts[pick(3)], texts[pick(8)], texts[pick(2)]};
        wxDateTime d[2];
        // About one date in six is unset; the others fall on six moments, 0 to 2 hours after the
        // base and 0 or 1 millisecond more.
        for (wxDateTime& x : d)
            x = pick(6) == 0 ? wxInvalidDateTime
                             : base + wxTimeSpan(pick(3), 0, 0, pick(2));
        for (PiantaRecord* r : p)
        {
            r->SetNome(t[0] + wxString::Format("#%d", i % 7 == 0 ? 0 : 1));
            r->SetGenere(t[1]);
            r->SetSpecie(t[2]);
            r->SetSottospecie(t[3]);
            r->SetVarieta(t[4]);
            r->SetCondizione(t[5]);
            r->SetDataAcq(d[0]);
            r->SetDataAgg(d[1]);
            r->SetOsserv(wxString::Format("%d", i)); // identity, not a key
        }
        fast.Add(p[0]);
        slow.Add(p[1]);
    }
    // Each sort starts from the order the previous one left, as when a user clicks one column
    // after another, so ties carry the history of earlier sorts. Both lists enter each sort in the
    // same order, because the ASSERT ends the test at the first difference.
    for (int round = 0; round < 3; ++round)
        for (int column = 0; column < kSortColumns; ++column)
            for (bool ascending : {true, false})
            {
                SCOPED_TRACE(wxString::Format("column %d %s", column, ascending ? "asc" : "desc"));
                SortPlants(fast, column, ascending);
                ExchangeSort(slow, column, ascending);
                for (size_t i = 0; i < fast.GetCount(); ++i)
                    ASSERT_EQ(fast[i]->GetOsserv(), slow[i]->GetOsserv()) << "at " << i;
            }
}

TEST(SortOrder, NothingToSortChangesNothing)
{
    PianteArrayPtr empty;
    EXPECT_FALSE(SortPlants(empty, 0, true));
    EXPECT_EQ(empty.GetCount(), 0u);

    PianteArrayPtr plants;
    PiantaRecord* b = Named("b");
    PiantaRecord* a = Named("a");
    plants.Add(b);
    plants.Add(a);
    // Valid columns run from 0 to 7; these lie just outside on either side and far beyond.
    for (int column : {-1, 8, 100})
    {
        EXPECT_FALSE(SortPlants(plants, column, true));
        EXPECT_EQ(Names(plants), "b,a");
    }

    // A sort only moves the records it holds.
    EXPECT_TRUE(SortPlants(plants, 0, true));
    // Pointers are compared, not names, to show that the same records are still there and were not
    // copied.
    EXPECT_EQ(plants[0], a);
    EXPECT_EQ(plants[1], b);

    PianteArrayPtr one;
    one.Add(Named("solo"));
    // A single plant with a valid column counts as sorted and returns true, unlike the empty
    // collection above.
    EXPECT_TRUE(SortPlants(one, 7, false));
    EXPECT_EQ(Names(one), "solo");
}
