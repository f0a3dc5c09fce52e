#include "piantarecord.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Ownership faults show as a leak or a double free in the sanitizer run.
PiantaRecord* Named(const char* name)
{
    auto* r = new PiantaRecord;
    r->SetNome(name);
    return r;
}

wxString Names(const PianteArrayPtr& a)
{
    wxString s;
    for (size_t i = 0; i < a.GetCount(); ++i)
        s << (i ? "," : "") << a[i]->GetNome();
    return s;
}

} // namespace

TEST(PiantaRecord, DefaultsOfANewRecord)
{
    const wxDateTime before = wxDateTime::Now();
    PiantaRecord r;
    const wxDateTime after = wxDateTime::Now();

    EXPECT_EQ(r.GetNome(), "");
    EXPECT_EQ(r.GetGenere(), "");
    EXPECT_EQ(r.GetCondizione(), "Buona");
    EXPECT_EQ(r.GetPathFoto1(), "pi.jpg");
    EXPECT_EQ(r.GetPathFoto2(), "pi.jpg");
    EXPECT_EQ(r.GetPathFoto3(), "pi.jpg");
    for (const wxString& s : {r.GetVarieta(), r.GetOsserv(), r.GetSubstrato(), r.GetProvenienza(),
                              r.GetSpecie(), r.GetSottospecie(), r.GetDimensioni()})
        EXPECT_EQ(s, "");

    // One instant, to the second, for all three dates.
    ASSERT_TRUE(r.GetDataAcq().IsValid());
    EXPECT_EQ(r.GetDataAcq(), r.GetDataAgg());
    EXPECT_EQ(r.GetDataAcq(), r.GetDataRinvaso());
    EXPECT_EQ(r.GetDataAcq().GetMillisecond(), 0);
    EXPECT_GE(r.GetDataAcq().GetTicks(), before.GetTicks());
    EXPECT_LE(r.GetDataAcq().GetTicks(), after.GetTicks());
}

TEST(PiantaRecord, SettersReplaceTheirOwnFieldOnly)
{
    PiantaRecord r;
    const wxDateTime d(5, wxDateTime::Mar, 2009, 14, 30);
    r.SetDataRinvaso(d);
    r.SetSottospecie("rotundifolia");
    EXPECT_EQ(r.GetDataRinvaso(), d);
    EXPECT_NE(r.GetDataAcq(), d);
    EXPECT_EQ(r.GetSottospecie(), "rotundifolia");
    EXPECT_EQ(r.GetSpecie(), "");
}

TEST(PianteArrayPtr, InsertThenRemoveAtMovesARecordAndKeepsBothAlive)
{
    PianteArrayPtr a;
    PiantaRecord* x = Named("X");
    PiantaRecord* ra = Named("A");
    PiantaRecord* rb = Named("B");
    a.Add(x);
    a.Add(ra);
    a.Add(rb);

    // The exchange of positions 1 and 2, as the column sort does it.
    a.Insert(rb, 1);
    a.RemoveAt(3);

    ASSERT_EQ(a.GetCount(), 3u);
    EXPECT_EQ(a.Item(1), rb);
    EXPECT_EQ(a[2], ra);
    EXPECT_EQ(Names(a), "X,B,A");
    EXPECT_EQ(ra->GetNome(), "A"); // both still alive and unchanged
    EXPECT_EQ(rb->GetNome(), "B");
}

TEST(PianteArrayPtr, OutOfRangeRemoveAndEmptyClearChangeNothing)
{
    PianteArrayPtr a;
    a.RemoveAt(0);
    a.Clear();
    EXPECT_EQ(a.GetCount(), 0u);

    a.Add(Named("A"));
    a.Add(Named("B"));
    a.RemoveAt(2);
    a.RemoveAt(100);
    EXPECT_EQ(Names(a), "A,B");

    a.Insert(Named("C"), 2); // index equal to the count appends
    EXPECT_EQ(Names(a), "A,B,C");
}

TEST(PianteArrayPtr, RemoveAtDoesNotFreeAndClearFreesEverything)
{
    PianteArrayPtr a;
    a.Add(Named("only"));
    // Delete takes the entry out, then frees the record itself.
    std::unique_ptr<PiantaRecord> taken(a.Item(0));
    a.RemoveAt(0);
    EXPECT_EQ(a.GetCount(), 0u);
    EXPECT_EQ(taken->GetNome(), "only"); // still alive after RemoveAt
    taken.reset();

    for (int i = 0; i < 5; ++i)
        a.Add(new PiantaRecord);
    a.Clear();
    EXPECT_EQ(a.GetCount(), 0u);
    // Records left in a collection are freed by its destructor: the
    // sanitizer run reports a leak if they are not.
    a.Add(new PiantaRecord);
}

namespace {

// Every field of a record as one text, so that a field left out of a copy
// or an exchange shows.
wxString AllFields(const PiantaRecord& r)
{
    wxString s;
    for (const wxString& t :
         {r.GetNome(), r.GetGenere(), r.GetSpecie(), r.GetSottospecie(), r.GetVarieta(),
          r.GetDimensioni(), r.GetCondizione(), r.GetProvenienza(), r.GetSubstrato(), r.GetOsserv(),
          r.GetPathFoto1(), r.GetPathFoto2(), r.GetPathFoto3()})
        s << t << "|";
    for (const wxDateTime& d : {r.GetDataAcq(), r.GetDataAgg(), r.GetDataRinvaso()})
        s << (d.IsValid() ? d.FormatISOCombined() : "-") << "|";
    for (auto which : {PiantaRecord::UnreadDate::Acq, PiantaRecord::UnreadDate::Agg,
                       PiantaRecord::UnreadDate::Rinvaso})
        s << r.UnreadDateText(which) << "|";
    return s;
}

void FillAll(PiantaRecord& r, const wxString& tag, int day)
{
    r.SetNome("nome" + tag);
    r.SetGenere("genere" + tag);
    r.SetSpecie("specie" + tag);
    r.SetSottospecie("ssp" + tag);
    r.SetVarieta("var" + tag);
    r.SetDimensioni("dim" + tag);
    r.SetCondizione("cond" + tag);
    r.SetProvenienza("prov" + tag);
    r.SetSubstrato("sub" + tag);
    r.SetOsserv("oss" + tag);
    r.SetPathFoto1("f1" + tag);
    r.SetPathFoto2("f2" + tag);
    r.SetPathFoto3("f3" + tag);
    r.SetDataAcq(wxDateTime(day, wxDateTime::Jan, 2001));
    r.SetDataAgg(wxDateTime(day, wxDateTime::Feb, 2002));
    r.SetDataRinvaso(wxInvalidDateTime);
    r.SetUnreadDateText(PiantaRecord::UnreadDate::Rinvaso, "31/02/09" + tag);
}

} // namespace

TEST(PiantaRecord, CopyAndSwapTakeEveryField)
{
    PiantaRecord a, b;
    FillAll(a, "A", 1);
    FillAll(b, "B", 2);
    const wxString fieldsA = AllFields(a), fieldsB = AllFields(b);
    ASSERT_NE(fieldsA, fieldsB);

    a.Swap(b);
    EXPECT_EQ(AllFields(a), fieldsB);
    EXPECT_EQ(AllFields(b), fieldsA);

    PiantaRecord c;
    c.CopyFrom(b);
    EXPECT_EQ(AllFields(c), fieldsA);
    c.SetUnreadDateText(PiantaRecord::UnreadDate::Rinvaso, "changed");
    EXPECT_EQ(AllFields(b), fieldsA); // the copy shares nothing
}

// Records taken out go back to the places they had, whatever was taken.
TEST(PianteArrayPtr, DetachThenReattachRestoresTheOrder)
{
    const char* const all = "a,b,c,d,e";
    const struct
    {
        std::vector<size_t> taken;
        const char* left;
    } rows[] = {{{}, "a,b,c,d,e"},     {{0}, "b,c,d,e"}, {{4}, "a,b,c,d"},
                {{1, 3}, "a,c,e"},    {{3, 1}, "a,c,e"}, {{0, 1, 2, 3, 4}, ""}};
    for (const auto& row : rows)
    {
        PianteArrayPtr plants;
        for (const char* n : {"a", "b", "c", "d", "e"})
            plants.Add(Named(n));
        std::vector<const PiantaRecord*> which;
        for (size_t i : row.taken)
            which.push_back(plants[i]);
        PiantaRecord outsider;
        which.push_back(&outsider); // not in the catalogue: ignored
        auto placed = plants.Detach(which);
        EXPECT_EQ(Names(plants), row.left);
        EXPECT_EQ(placed.size(), row.taken.size());
        plants.Reattach(placed);
        EXPECT_EQ(Names(plants), all);
    }

    // A place past the end (the catalogue shrank meanwhile) is the end.
    PianteArrayPtr plants;
    for (const char* n : {"a", "b", "c"})
        plants.Add(Named(n));
    auto placedC = plants.Detach({plants[2]});
    auto placedB = plants.Detach({plants[1]});
    delete placedB.at(0).record;
    plants.Reattach(placedC);
    EXPECT_EQ(Names(plants), "a,c");
}

// The grower's data goes with its plant through an edit's copy and its
// undo's swap; it costs a plant without any nothing but a null pointer, and
// a change of it drops the plant's file bytes like any other setter.
TEST(PiantaRecord, ExtraDataAndIdentity)
{
    PiantaRecord a, b;
    EXPECT_EQ(a.Extra(), nullptr);
    EXPECT_EQ(a.Identity(), 0u);
    a.SetExtra(PiantaExtra());
    EXPECT_EQ(a.Extra(), nullptr);

    const PlantId id = a.EnsureIdentity();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(a.EnsureIdentity(), id);
    EXPECT_NE(b.EnsureIdentity(), id);
    PiantaExtra e;
    e.luogo = "serra";
    e.diario.push_back({wxDateTime(1, wxDateTime::Mar, 2024), TipoEvento::Semina, "20 semi"});
    a.SetFileBytes(std::make_shared<const std::string>("x"));
    a.SetExtra(e); // without an identity of its own: the plant keeps its one
    EXPECT_EQ(a.FileBytes(), nullptr);
    EXPECT_EQ(a.Identity(), id);
    EXPECT_EQ(a.GetExtra().luogo, "serra");

    PiantaRecord c;
    c.CopyFrom(a);
    EXPECT_EQ(c.GetExtra(), a.GetExtra());
    PiantaExtra changed = c.GetExtra();
    changed.diario.clear();
    c.SetExtra(changed);
    EXPECT_EQ(a.GetExtra().diario.size(), 1u); // the copy shares nothing
    c.DropIdentity();
    EXPECT_EQ(c.Identity(), 0u);
    EXPECT_EQ(c.GetExtra().luogo, "serra");

    const PlantId idB = b.Identity();
    a.Swap(b);
    EXPECT_EQ(a.Identity(), idB);
    EXPECT_EQ(b.Identity(), id);
    EXPECT_EQ(b.GetExtra().luogo, "serra");
    EXPECT_EQ(a.GetExtra().luogo, "");

    // Emptied and without an identity, the data is gone.
    b.DropIdentity();
    b.SetExtra(PiantaExtra());
    EXPECT_EQ(b.Extra(), nullptr);
}

TEST(PiantaExtra, PricesAsTyped)
{
    struct Row
    {
        const char* text;
        bool ok;
        int64_t cents;
    } rows[] = {
        {"12,50", true, 1250}, {"12.5", true, 1250}, {" 3 ", true, 300}, {"0,07", true, 7},
        {",5", true, 50},      {"7,", true, 700},    {"", false, 0},     {",", false, 0},
        {"1,234", false, 0},   {"1.2.3", false, 0},  {"-2", false, 0},   {"12 €", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        int64_t cents = -1;
        EXPECT_EQ(ParsePrezzo(wxString::FromUTF8(row.text), cents), row.ok);
        if (row.ok)
        {
            EXPECT_EQ(cents, row.cents);
            int64_t back = -1;
            EXPECT_TRUE(ParsePrezzo(PrezzoText(cents), back));
            EXPECT_EQ(back, cents);
        }
    }
    EXPECT_EQ(PrezzoText(1250), "12,50");
    EXPECT_EQ(PrezzoText(7), "0,07");
    EXPECT_EQ(PrezzoText(-150), "-1,50");
}
