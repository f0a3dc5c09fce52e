/*
 * Builds the main window and checks what the user meets in it: controls, menus, columns, the
 * filled list, the tracked selection and the about box. LunerbaFrmProbe reaches the window's list,
 * its plant collection and the selection it tracks. The tests that need plants add records
 * straight to that collection, then call AggiornaLista before reading the list, so the call order
 * matters. Selection is driven in two ways: by setting row states directly, and by simulated mouse
 * and keyboard input, which needs a shown window and time for events to arrive.
 */
#include "probe.h"

#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/config.h>

#include <memory>

#include <functional>

#include <wx/button.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

// One control the window must hold, looked up by its id. The order of a table of these matters
// too, because each child is compared with the row before it as its sibling.
struct ControlRow
{
    int id;
    wxClassInfo* cls;
    const char* label;
    wxPoint pos;
    wxSize size; // wxDefaultSize: fitted to the label
    const char* name; // nullptr: the toolkit's default name
};

// Returns a new record that differs from others only in name, genus and purchase date; callers
// hand it straight to the collection. The fixed update date, 7 April 2008 at 9:15, must show in
// the list as 07/04/08, without the time.
PiantaRecord* Plant(const char* name, const char* genus, const wxDateTime& bought)
{
    auto* p = new PiantaRecord;
    p->SetNome(name);
    p->SetGenere(genus);
    p->SetSpecie("sp");
    p->SetSottospecie("ssp");
    p->SetVarieta("var");
    p->SetCondizione("Ottima");
    p->SetDataAcq(bought);
    p->SetDataAgg(wxDateTime(7, wxDateTime::Apr, 2008, 9, 15));
    return p;
}

void Select(wxListCtrl* list, long row, bool on)
{
    // The mask limits the change to the selected bit, so the focus and the other rows keep their
    // state. Each call therefore stands for one row being selected or deselected, which lets a
    // test choose the order in which the window hears of them.
    list->SetItemState(row, on ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

} // namespace

TEST(MainWindow, ControlsAsBuilt)
{
    auto frm = MakeMainWindow();
    const ControlRow rows[] = {
        {1001, CLASSINFO(wxPanel), "", {0, 0}, {881, 476}, nullptr},
        {1014, CLASSINFO(wxStaticBox), "Lista piante", {6, 23}, {836, 370}, nullptr},
        {1002, CLASSINFO(wxButton), "Nuova...", {13, 351}, {80, 25}, "WxBNuova"},
        {1003, CLASSINFO(wxButton), "Modifica...", {107, 351}, {80, 25}, "WxBMod"},
        // The filter band takes its height from the top of the list alone.
        {1041, CLASSINFO(wxStaticText), "Filtro:", {13, 48}, wxDefaultSize, "WxSTFiltro"},
        {1040, CLASSINFO(wxTextCtrl), "", {63, 44}, {504, 25}, "WxEditFiltro"},
        // The saved filters and "Filtra..." at the band's right end.
        {1047, CLASSINFO(wxChoice), "", {573, 44}, {170, 25}, "WxChFiltri"},
        {1048, CLASSINFO(wxButton), "Filtra...", {749, 44}, {88, 25}, "WxBFiltra"},
        {1004, CLASSINFO(wxListCtrl), "", {13, 74}, {824, 264}, nullptr},
        {1005, CLASSINFO(wxButton), "Cancella", {202, 351}, {75, 25}, "WxBCancella"},
        {1016, CLASSINFO(wxStaticText), "Totale piante:", {717, 355}, wxDefaultSize,
         "WxSTTotalePiante"},
        {1017, CLASSINFO(wxStaticText), "0", {808, 355}, wxDefaultSize, "WxSTTotale"},
    };
    // Stays null until the first child has been checked, so the static box 1014 is compared with
    // no earlier sibling.
    wxWindow* previous = nullptr;
    for (const ControlRow& row : rows)
    {
        SCOPED_TRACE(row.id);
        wxWindow* w = frm->FindWindow(row.id);
        // Stops the test here, since the checks that follow use the pointer.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->IsKindOf(row.cls)) << w->GetClassInfo()->GetClassName();
        EXPECT_EQ(w->GetLabel(), wxString::FromUTF8(row.label));
        EXPECT_EQ(w->GetPosition(), row.pos);
        if (row.id == 1001) // the frame's only child fills its client area
            EXPECT_EQ(w->GetSize(), frm->GetClientSize());
        else if (row.size != wxDefaultSize)
            EXPECT_EQ(w->GetSize(), row.size);
        if (row.name)
            EXPECT_EQ(w->GetName(), row.name);

        const wxFont f = w->GetFont();
        EXPECT_EQ(f.GetPointSize(), 10);
        EXPECT_EQ(f.GetStyle(), wxFONTSTYLE_NORMAL);
        EXPECT_EQ(f.GetWeight(), wxFONTWEIGHT_NORMAL);
        EXPECT_FALSE(f.GetUnderlined());

        // Creation order is the tab order.
        if (row.id != 1001)
        {
            EXPECT_EQ(w->GetParent()->GetId(), 1001);
            // A control created in between breaks the chain: 1041 must directly follow 1003, and
            // 1004 must directly follow 1048. Adding a control to the window thus means adding its
            // row here at the same place.
            if (previous)
                EXPECT_EQ(w->GetPrevSibling(), previous);
            previous = w;
        }
    }

    wxListCtrl* list = LunerbaFrmProbe(*frm).List();
    EXPECT_TRUE(list->HasFlag(wxLC_REPORT));
    EXPECT_TRUE(list->HasFlag(wxLC_HRULES));
    EXPECT_TRUE(list->HasFlag(wxLC_VRULES));
    EXPECT_FALSE(list->HasFlag(wxLC_SINGLE_SEL));
    EXPECT_EQ(list->GetTextColour(), wxColour(0, 128, 128));

    EXPECT_EQ(frm->GetId(), 1);
    EXPECT_EQ(frm->GetTitle(), "Lunerba");
    EXPECT_EQ(frm->GetSize(), wxSize(889, 514));
    EXPECT_TRUE(frm->GetIcon().IsOk());
    EXPECT_EQ(frm->GetIcon().GetWidth(), 32);
    EXPECT_TRUE(frm->HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(frm->HasFlag(wxCLOSE_BOX));
    EXPECT_FALSE(frm->HasFlag(wxCLIP_CHILDREN));

    LunerbaFrmProbe probe(*frm);
    // A window just built has no changes to save, no selection, no plants and no file path.
    EXPECT_FALSE(probe.modified());
    EXPECT_FALSE(probe.itemSelected());
    EXPECT_EQ(probe.Collezione().GetCount(), 0u);
    EXPECT_EQ(frm->GetFileDataPath(), "");
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST(MainWindow, MenusAndTheirIds)
{
    // This runs before the window is built, because entries for recent catalogues would upset the
    // File menu's exact count of 14 checked at the end.
    wxConfigBase::Get()->DeleteAll(); // no recent catalogues
    auto frm = MakeMainWindow();
    wxMenuBar* bar = frm->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    EXPECT_EQ(bar->GetMenuLabelText(0), "File");
    EXPECT_EQ(bar->GetMenuLabelText(1), "Modifica");
    EXPECT_EQ(bar->GetMenuLabelText(2), "Filtri");
    EXPECT_EQ(bar->GetMenuLabelText(3), "Lingua");
    EXPECT_EQ(bar->GetMenuLabelText(4), "Help");

    // Menu and position both count from 0, and separators take a position as well: in File the
    // separator at 3 puts "Chiudi" at 4. An empty keys text means the item must have no shortcut.
    struct Item { size_t menu; size_t pos; int id; const char* text; const char* keys; };
    const Item items[] = {
        {0, 0, 1007, "Apri...", "Ctrl+O"}, {0, 1, 1008, "Salva", "Ctrl+S"},
        {0, 2, 1015, "Salva con nome...", "Ctrl+Shift+S"}, {0, 4, 1010, "Chiudi", "Ctrl+W"},
        {1, 0, LunerbaFrm::ID_MNU_ANNULLA, "Annulla", "Ctrl+Z"}, {1, 1, LunerbaFrm::ID_MNU_RIPETI, "Ripeti", "Ctrl+Y"},
        {2, 0, LunerbaFrm::ID_MNU_FILTRA, "Filtra...", "Ctrl+Shift+F"},
        {2, 1, LunerbaFrm::ID_MNU_NESSUNFILTRO, "Nessun filtro", ""},
        {2, 3, LunerbaFrm::ID_MNU_FILTRO_FIRST, "In collezione", ""},
        {3, 0, 1020, "Cambia la lingua...", ""}, {4, 0, 1012, "About...", "F1"},
    };
    for (const Item& it : items)
    {
        SCOPED_TRACE(it.text);
        wxMenuItem* mi = bar->GetMenu(it.menu)->FindItemByPosition(it.pos);
        EXPECT_EQ(mi->GetId(), it.id);
        EXPECT_EQ(mi->GetItemLabelText(), it.text);
        // GetAccel returns a new object that the caller must delete, or null for an item without a
        // shortcut. The smart pointer frees it, and null is compared as an empty text.
        std::unique_ptr<wxAcceleratorEntry> accel(mi->GetAccel());
        EXPECT_EQ(accel ? accel->ToRawString() : wxString(), it.keys);
        EXPECT_EQ(mi->GetHelp(), "");
        EXPECT_EQ(mi->GetKind(), wxITEM_NORMAL);
    }
    EXPECT_TRUE(bar->GetMenu(0)->FindItemByPosition(3)->IsSeparator());
    // The older items keep their places; new ones follow.
    EXPECT_TRUE(bar->GetMenu(0)->FindItemByPosition(5)->IsSeparator());
    EXPECT_EQ(bar->GetMenu(0)->FindItemByPosition(6)->GetId(), LunerbaFrm::ID_MNU_VERSIONI);
    const int jobs[] = {LunerbaFrm::ID_MNU_IMPORTA, LunerbaFrm::ID_MNU_ESPORTA,
                        LunerbaFrm::ID_MNU_PAGINA, LunerbaFrm::ID_MNU_CERCAFOTO,
                        LunerbaFrm::ID_MNU_ETICHETTE, LunerbaFrm::ID_MNU_STATISTICHE};
    EXPECT_TRUE(bar->GetMenu(0)->FindItemByPosition(7)->IsSeparator());
    // The six items fill positions 8 to 13 in this order. With the total of 14 below, nothing may
    // follow them.
    for (size_t i = 0; i < WXSIZEOF(jobs); ++i)
        EXPECT_EQ(bar->GetMenu(0)->FindItemByPosition(8 + i)->GetId(), jobs[i]);
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 14u);
}

TEST(MainWindow, ColumnsAndHeadings)
{
    auto frm = MakeMainWindow();
    wxListCtrl* list = LunerbaFrmProbe(*frm).List();
    const char* headings[] = {"Nome", "Genere", "Specie", "Sottospecie", "Varietà",
                              "Condizione", "Data acquisto", "Ultimo agg."};
    ASSERT_EQ(list->GetColumnCount(), 8);
    for (int c = 0; c < 8; ++c)
    {
        wxListItem col;
        // The mask tells GetColumn which fields to fill in; text, width and alignment are all read
        // below.
        col.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH | wxLIST_MASK_FORMAT);
        ASSERT_TRUE(list->GetColumn(c, col));
        // The heading "Varietà" has a letter outside ASCII, so the text is converted from UTF-8
        // explicitly and does not depend on the locale the tests run in.
        EXPECT_EQ(col.GetText(), wxString::FromUTF8(headings[c]));
        EXPECT_EQ(col.GetWidth(), 100);
        EXPECT_EQ(col.GetAlign(), wxLIST_FORMAT_LEFT);
    }
}

TEST(MainWindow, RefillShowsEachRecordInOrderAndTheTotal)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    wxListCtrl* list = probe.List();

    // A refill of an empty collection must work too, and show a total of 0.
    frm->AggiornaLista();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(probe.Totale()->GetLabel(), "0");

    // The time of day is there to show that the cells leave it out: the expected text is 05/03/09,
    // day first with a two-digit year.
    const wxDateTime march5(5, wxDateTime::Mar, 2009, 18, 40);
    probe.Collezione().Add(Plant("uno", "Drosera", march5));
    probe.Collezione().Add(Plant("due", "Nepenthes", march5));
    probe.Collezione().Add(Plant("tre", "", wxDateTime(31, wxDateTime::Dec, 2030)));
    // Replaces the update date that Plant sets, to test a record that has none.
    probe.Collezione()[2]->SetDataAgg(wxInvalidDateTime);
    frm->AggiornaLista();

    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(probe.Totale()->GetLabel(), "3");
    const char* expected[3][8] = {
        {"uno", "Drosera", "sp", "ssp", "var", "Ottima", "05/03/09", "07/04/08"},
        {"due", "Nepenthes", "sp", "ssp", "var", "Ottima", "05/03/09", "07/04/08"},
        {"tre", "", "sp", "ssp", "var", "Ottima", "31/12/30", ""}, // an unset date: empty cell
    };
    // Row r must show record r. The names are not in alphabetical order, so a refill that sorted
    // them would fail here.
    for (long r = 0; r < 3; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(list->GetItemText(r, c), expected[r][c]) << "row " << r << " col " << c;

    frm->AggiornaLista(); // a refill after a refill changes nothing
    EXPECT_EQ(list->GetItemCount(), 3);

    probe.Collezione().Clear();
    frm->AggiornaLista();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(probe.Totale()->GetLabel(), "0");
}

TEST(MainWindow, SelectionTracking)
{
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    wxListCtrl* list = probe.List();
    for (int i = 0; i < 6; ++i)
        probe.Collezione().Add(Plant("p", "Drosera", wxDateTime::Now()));
    frm->AggiornaLista();

    // Row 2, then a click on row 4: the old row goes first, then the new one.
    Select(list, 2, true);
    EXPECT_TRUE(probe.itemSelected());
    EXPECT_EQ(probe.nItem(), 2);
    // The window must end with the flag set and row 4 tracked, though a deselection came in
    // between.
    Select(list, 2, false);
    Select(list, 4, true);
    EXPECT_TRUE(probe.itemSelected());
    EXPECT_EQ(probe.nItem(), 4);

    // Rows 1 and 3 selected, 3 last; deselecting 3 alone clears the flag but
    // leaves row 1 highlighted and nItem at 3.
    Select(list, 4, false);
    // Row 4 was cleared first, so these two rows are the whole selection and the count below is 2.
    Select(list, 1, true);
    Select(list, 3, true);
    EXPECT_EQ(list->GetSelectedItemCount(), 2);
    Select(list, 3, false);
    EXPECT_FALSE(probe.itemSelected());
    EXPECT_EQ(probe.nItem(), 3);
    EXPECT_EQ(list->GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);

    // A refill leaves nothing highlighted and nothing counted as selected.
    Select(list, 5, true);
    EXPECT_TRUE(probe.itemSelected());
    frm->AggiornaLista();
    EXPECT_FALSE(probe.itemSelected());
    EXPECT_EQ(list->GetSelectedItemCount(), 0);
    // The row number outlives the refill, so nItem means something only while itemSelected is
    // true. Code that acts on a plant has to check the flag first.
    EXPECT_EQ(probe.nItem(), 5);
}

// A Shift range is selected by the list without an event per row; the row
// the user reached last must still be the one Modify and Delete act on.
TEST(MainWindow, ShiftClickRangeIsTrackedToTheRowReachedLastAndDeletedWhole)
{
    auto frm = MakeMainWindow();
    frm->Show();
    // The simulator sends input to the screen rather than to a given window, so this one has to be
    // in front to receive it.
    frm->Raise();
    LunerbaFrmProbe probe(*frm);
    for (const char* name : {"uno", "due", "tre", "quattro"})
        probe.Collezione().Add(Plant(name, "Drosera", wxDateTime::Now()));
    frm->AggiornaLista();
    wxListCtrl* list = probe.List();

    // Input from the simulator arrives late: wait for its effect.
    auto waitFor = [](const std::function<bool()>& done) {
        // Handles pending events up to 300 times with 10 ms pauses, so it gives up after about 3
        // seconds and stops as soon as the condition holds. The condition is tested once more at
        // the end, so the result tells whether it was met.
        for (int i = 0; i < 300 && !done(); ++i)
        {
            wxYield();
            wxMilliSleep(10);
        }
        return done();
    };
    auto settle = [] { // lets any late event arrive
        // Waits about 200 ms whatever happens. It is used after waitFor because the new row may
        // already be tracked while the old row's deselection is still to come, and that late event
        // must not clear the flag.
        for (int i = 0; i < 20; ++i)
        {
            wxYield();
            wxMilliSleep(10);
        }
    };
    auto rowPoint = [&](long row) {
        // The item's rectangle is in the list's own coordinates, while the simulator needs screen
        // ones. The point lies 30 pixels in, within the 100-pixel first column, and halfway down
        // the row: a row at y 20 and 24 high gives y 32.
        wxRect r;
        list->GetItemRect(row, r);
        return list->ClientToScreen(wxPoint(r.x + 30, r.y + r.height / 2));
    };
    waitFor([&] { return frm->IsShownOnScreen(); });

    wxUIActionSimulator sim;
    sim.MouseMove(rowPoint(3));
    sim.MouseClick();
    // Starting on row 3 makes the next click, on row 0, a real change of row.
    ASSERT_TRUE(waitFor([&] { return probe.itemSelected() && probe.nItem() == 3; }))
        << "the click did not arrive";

    // A plain click on another row: the old one goes, the new one counts.
    sim.MouseMove(rowPoint(0));
    sim.MouseClick();
    ASSERT_TRUE(waitFor([&] { return probe.nItem() == 0; }));
    settle();
    EXPECT_TRUE(probe.itemSelected());
    EXPECT_EQ(probe.nItem(), 0);
    EXPECT_EQ(list->GetSelectedItemCount(), 1);

    // A key moves the selection the same way.
    sim.Char(WXK_DOWN);
    ASSERT_TRUE(waitFor([&] { return probe.nItem() == 1; }));
    settle();
    EXPECT_TRUE(probe.itemSelected());
    sim.Char(WXK_UP);
    // Back on row 0, which is where the Shift range below starts.
    ASSERT_TRUE(waitFor([&] { return probe.nItem() == 0; }));
    settle();
    EXPECT_TRUE(probe.itemSelected());

    sim.MouseMove(rowPoint(2));
    sim.KeyDown(WXK_SHIFT);
    sim.MouseClick();
    // Shift has to be released, or it would still count as held for any input that follows.
    sim.KeyUp(WXK_SHIFT);
    // From row 0 to row 2 the range holds three rows, and the tracked row must be 2, the one
    // clicked, not the row where the range began.
    ASSERT_TRUE(waitFor([&] { return list->GetSelectedItemCount() == 3 && probe.nItem() == 2; }))
        << "selected " << list->GetSelectedItemCount() << ", nItem " << probe.nItem();
    EXPECT_TRUE(probe.itemSelected());

    // Every highlighted row goes, not only the one reached last.
    wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_WXBCANCELLA, wxEVT_BUTTON),
                  wxExpectModal<wxMessageDialog>(wxID_YES));
    // Rows 0 to 2 are gone, so of the four plants only the one outside the range is left.
    ASSERT_EQ(probe.Collezione().GetCount(), 1u);
    EXPECT_EQ(probe.Collezione()[0]->GetNome(), "quattro");
}

TEST(MainWindow, AboutBoxFields)
{
    // The fields come from a static method, so they are checked without building a window.
    const wxAboutDialogInfo info = LunerbaFrm::AboutInfo();
    EXPECT_EQ(info.GetName(), "Tarsenio");
    EXPECT_EQ(info.GetVersion(), "0.5.0");
    EXPECT_EQ(info.GetDescription(),
              "Semplice programma per la catalogazione delle piante carnivore");
    ASSERT_EQ(info.GetDevelopers().size(), 1u);
    EXPECT_FALSE(info.GetDevelopers()[0].empty());
    EXPECT_FALSE(info.HasIcon());
    EXPECT_FALSE(info.HasWebSite());
    EXPECT_TRUE(info.GetArtists().empty());
    EXPECT_TRUE(info.GetDocWriters().empty());

    // The '\0' turns off wxSplit's escape character, which is a backslash by default, so the text
    // is cut at every line break. Empty pieces are kept, and five lines therefore mean four line
    // breaks.
    const wxArrayString lines = wxSplit(info.GetLicence(), '\n', '\0');
    // Stops the test if the count is wrong, since the lines are then read by index up to 4.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "  ");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], " ");
    EXPECT_TRUE(lines[4].StartsWith(" "));
    EXPECT_TRUE(lines[4].Contains("@"));
}

TEST(MainWindow, AboutBoxIsModal)
{
    auto frm = MakeMainWindow();
    // The expectation answers OK in place of the user. The test fails if the command opens no
    // modal dialog, or one of another class than the toolkit's generic about box.
    wxTEST_DIALOG(SendCommand(frm.get(), 1012), wxExpectDismissableModal<wxGenericAboutDialog>(wxID_OK));
}
