// A click on a column heading sorts the catalogue itself and refills the list.
#include "catalogue.h"
#include "probe.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

namespace {

void ClickHeading(LunerbaFrm& frm, int column)
{
    wxListCtrl* list = LunerbaFrmProbe(frm).List();
    wxListEvent evt(wxEVT_LIST_COL_CLICK, list->GetId());
    evt.SetColumn(column);
    evt.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(evt);
}

// The list as shown: one column, row by row.
wxString Shown(LunerbaFrm& frm, int column)
{
    wxListCtrl* list = LunerbaFrmProbe(frm).List();
    wxString out;
    for (long r = 0; r < list->GetItemCount(); ++r)
        out << (r ? "," : "") << list->GetItemText(r, column);
    return out;
}

void AddPlant(LunerbaFrm& frm, const char* name, const char* genus,
              const wxDateTime& bought = wxDateTime(1, wxDateTime::Jan, 2010))
{
    auto* p = new PiantaRecord;
    p->SetNome(name);
    p->SetGenere(genus);
    p->SetDataAcq(bought);
    LunerbaFrmProbe(frm).Collezione().Add(p);
}

} // namespace

TEST(ColumnSort, HeadingClicksAlternateAndTheListFollows)
{
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    AddPlant(*frm, "b", "Nepenthes");
    AddPlant(*frm, "B", "Drosera");
    AddPlant(*frm, "a", "Nepenthes");
    AddPlant(*frm, "", "Drosera");
    frm->AggiornaLista();
    probe.List()->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(probe.itemSelected());

    ClickHeading(*frm, 0);
    EXPECT_EQ(Shown(*frm, 0), ",B,a,b");
    EXPECT_FALSE(probe.itemSelected());
    EXPECT_EQ(probe.List()->GetSelectedItemCount(), 0);
    EXPECT_FALSE(probe.modified()); // a sort is not a change to save by itself

    ClickHeading(*frm, 0);
    EXPECT_EQ(Shown(*frm, 0), "b,a,B,");

    // Genus keeps its own direction, and equal genera keep the name order.
    ClickHeading(*frm, 1);
    EXPECT_EQ(Shown(*frm, 0), "B,,b,a");
    ClickHeading(*frm, 0); // name: ascending again
    EXPECT_EQ(Shown(*frm, 0), ",B,a,b");
    ClickHeading(*frm, 1); // genus: now descending
    EXPECT_EQ(Shown(*frm, 1), "Nepenthes,Nepenthes,Drosera,Drosera");
    EXPECT_EQ(Shown(*frm, 0), "a,b,,B");

    // The collection itself is in the shown order.
    for (long r = 0; r < 4; ++r)
        EXPECT_EQ(probe.Collezione()[r]->GetNome(), probe.List()->GetItemText(r, 0));
    EXPECT_FALSE(probe.modified());
}

TEST(ColumnSort, DateColumnOrdersByTimeOfDay)
{
    auto frm = MakeMainWindow();
    AddPlant(*frm, "sera", "", wxDateTime(5, wxDateTime::Mar, 2009, 20, 0));
    AddPlant(*frm, "mattina", "", wxDateTime(5, wxDateTime::Mar, 2009, 7, 0));
    AddPlant(*frm, "prima", "", wxDateTime(4, wxDateTime::Mar, 2009, 23, 0));
    ClickHeading(*frm, 6);
    EXPECT_EQ(Shown(*frm, 0), "prima,mattina,sera");
    EXPECT_EQ(Shown(*frm, 6), "04/03/09,05/03/09,05/03/09");
    ClickHeading(*frm, 6);
    EXPECT_EQ(Shown(*frm, 0), "sera,mattina,prima");
}

TEST(ColumnSort, NothingToSortLeavesTheDirectionAlone)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);

    // Empty catalogue: nothing happens, so the next click still sorts ascending.
    EXPECT_FALSE(frm->OrdinaColonne(0));
    ClickHeading(*frm, 0);
    AddPlant(*frm, "b", "");
    AddPlant(*frm, "a", "");
    frm->AggiornaLista();
    ClickHeading(*frm, 0);
    EXPECT_EQ(Shown(*frm, 0), "a,b");

    // Columns outside the eight do nothing at all.
    probe.Collezione().Add(new PiantaRecord);
    frm->AggiornaLista();
    probe.itemSelected() = true;
    for (int column : {-1, 8})
    {
        EXPECT_FALSE(frm->OrdinaColonne(column));
        EXPECT_EQ(probe.List()->GetItemCount(), 3);
        EXPECT_EQ(probe.Collezione()[2]->GetNome(), "");
        EXPECT_TRUE(probe.itemSelected()); // no refill
    }
}

TEST(ColumnSort, OneRecordStillFlipsTheDirection)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    AddPlant(*frm, "solo", "");
    EXPECT_TRUE(frm->OrdinaColonne(2));
    EXPECT_EQ(probe.List()->GetItemCount(), 1); // refilled
    EXPECT_EQ(probe.Totale()->GetLabel(), "1");

    probe.Collezione()[0]->SetSpecie("a");
    AddPlant(*frm, "altro", "");
    probe.Collezione()[1]->SetSpecie("b");
    EXPECT_TRUE(frm->OrdinaColonne(2)); // descending now
    EXPECT_EQ(Shown(*frm, 2), "b,a");
}

// The sort reorders the catalogue itself, so Save writes the new order
// although a sort alone leaves nothing marked as changed.
TEST(ColumnSort, SaveAfterASortWritesTheNewOrder)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    AddPlant(*frm, "c", "Drosera");
    AddPlant(*frm, "a", "Drosera");
    AddPlant(*frm, "b", "Drosera");
    frm->AggiornaLista();
    ClickHeading(*frm, 0);
    EXPECT_FALSE(probe.modified());
    ASSERT_TRUE(frm->SaveCollezione(file));

    CatalogueRead read;
    ReadCatalogueFile(file, read);
    ASSERT_EQ(read.records.GetCount(), 3u);
    EXPECT_EQ(read.records[0]->GetNome(), "a");
    EXPECT_EQ(read.records[1]->GetNome(), "b");
    EXPECT_EQ(read.records[2]->GetNome(), "c");
}
