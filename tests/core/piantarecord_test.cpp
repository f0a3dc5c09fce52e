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
