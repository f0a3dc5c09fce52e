// Undo and redo of the window's edits, and the "modified" they leave.
#include "entrydlg_expect.h"
#include "plants.h"
#include "probe.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <wx/menu.h>

namespace {

struct Window
{
    WindowPtr<LunerbaFrm> frm = MakeMainWindow();
    LunerbaFrmProbe probe{*frm};

    // As a plain click: this row alone.
    void Select(long row) { probe.SelectOnly(row); }
    void Delete(long row)
    {
        Select(row);
        SendCommand(frm.get(), LunerbaFrm::ID_WXBCANCELLA, wxEVT_BUTTON);
    }
    void Rename(long row, const char* name)
    {
        Select(row);
        wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_WXBMOD, wxEVT_BUTTON),
                      wxExpectModal<EntryDlg>([name](EntryDlg& d) { d.WxEditNome->SetValue(name); }));
    }
    void Add(const char* name)
    {
        wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_WXBNUOVA, wxEVT_BUTTON),
                      wxExpectModal<EntryDlg>([name](EntryDlg& d) {
                          d.WxEditNome->SetValue(name);
                          d.WxComboBoxGenere->SetSelection(2);
                      }));
    }
    void Undo() { SendCommand(frm.get(), LunerbaFrm::ID_MNU_ANNULLA); }
    void Redo() { SendCommand(frm.get(), LunerbaFrm::ID_MNU_RIPETI); }
    wxString UndoLabel() { return frm->GetMenuBar()->FindItem(LunerbaFrm::ID_MNU_ANNULLA)->GetItemLabelText(); }
    std::vector<long> Selected()
    {
        std::vector<long> rows;
        for (long r = -1; (r = probe.List()->GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
            rows.push_back(r);
        return rows;
    }
};

} // namespace

TEST(Undo, EditsGoBackAndForthAndTheSavedStateIsUnmodified)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"a", "b", "c", "d"});
    Window w;
    ASSERT_TRUE(w.frm->OpenCatalogue(file));
    EXPECT_FALSE(w.frm->GetMenuBar()->IsEnabled(LunerbaFrm::ID_MNU_ANNULLA));
    PiantaRecord* const b = w.probe.Collezione()[1];

    w.Delete(1);
    EXPECT_TRUE(w.UndoLabel().Contains("Cancella")) << w.UndoLabel();
    w.Rename(2, "D!");
    EXPECT_TRUE(w.UndoLabel().Contains("Modifica")) << w.UndoLabel();
    w.Add("e");
    EXPECT_EQ(Names(w.probe.Collezione()), "a,c,D!,e");
    EXPECT_TRUE(w.probe.modified());

    w.Undo();
    EXPECT_EQ(Names(w.probe.Collezione()), "a,c,D!");
    w.Undo();
    EXPECT_EQ(Names(w.probe.Collezione()), "a,c,d");
    EXPECT_EQ(w.Selected(), std::vector<long>{2}); // the plant changed back
    w.Undo();
    EXPECT_EQ(Names(w.probe.Collezione()), "a,b,c,d");
    EXPECT_EQ(w.probe.Collezione()[1], b); // the very record, not a copy
    EXPECT_EQ(w.Selected(), std::vector<long>{1});
    EXPECT_TRUE(w.probe.itemSelected());
    EXPECT_FALSE(w.probe.modified()); // as opened

    w.Redo();
    w.Redo();
    w.Redo();
    EXPECT_EQ(Names(w.probe.Collezione()), "a,c,D!,e");
    EXPECT_EQ(w.Selected(), std::vector<long>{3});
    EXPECT_TRUE(w.probe.modified());

    // Saved here: undoing makes it modified, coming back does not.
    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_SALVA_1008);
    EXPECT_FALSE(w.probe.modified());
    w.Undo();
    EXPECT_TRUE(w.probe.modified());
    w.Redo();
    EXPECT_FALSE(w.probe.modified());

    // A new edit after undoing past the save: the saved state is gone for good.
    w.Undo();
    w.Add("f");
    w.Undo();
    EXPECT_EQ(Names(w.probe.Collezione()), "a,c,D!");
    EXPECT_TRUE(w.probe.modified());

    // Opening starts a new history.
    ASSERT_TRUE(w.frm->OpenCatalogue(file));
    EXPECT_FALSE(w.frm->GetMenuBar()->IsEnabled(LunerbaFrm::ID_MNU_ANNULLA));
    w.Undo();
    EXPECT_EQ(Names(w.probe.Collezione()), "a,c,D!,e");
}

// A sort moves plants but is no edit: the undo finds them where they are.
TEST(Undo, ASortBetweenIsNoEditAndUndoStillFindsThePlants)
{
    Window w;
    Fill(w.probe.Collezione(), {"c", "a", "b"});
    w.frm->AggiornaLista();
    w.Rename(0, "z");
    w.frm->OrdinaColonne(0);
    EXPECT_EQ(Names(w.probe.Collezione()), "a,b,z");
    w.Undo();
    EXPECT_EQ(Names(w.probe.Collezione()), "a,b,c");
    EXPECT_FALSE(w.probe.modified());
    w.Delete(0);
    w.frm->OrdinaColonne(0);
    w.Undo();
    EXPECT_EQ(Names(w.probe.Collezione()), "a,c,b"); // back at the place it had
}
