// The list keeps the user's place through edits, undo and redo, and
// "Cancella" takes every highlighted plant at once.
#include "boxes.h"
#include "dialogs.h"
#include "entrydlg_expect.h"
#include "plants.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <wx/menu.h>

#include <vector>

namespace {

// A window with a long catalogue, shown at its default size.
struct LongList
{
    WindowPtr<LunerbaFrm> frm = MakeMainWindow();
    LunerbaFrmProbe probe{*frm};
    wxListCtrl* list = probe.List();

    explicit LongList(unsigned count = 2000)
    {
        frm->Show();
        for (unsigned i = 0; i < count; ++i)
            probe.Collezione().Add(Plant(wxString::Format("Pianta %04u", i)));
        frm->AggiornaLista();
        wxYield();
    }
    // The rows from `top` on in view, as the scroll bar leaves them.
    void ShowFrom(long top)
    {
        list->EnsureVisible(list->GetItemCount() - 1);
        list->EnsureVisible(top);
        ASSERT_EQ(list->GetTopItem(), top);
    }
    // These rows alone, as clicks with Ctrl held after a plain click.
    void Select(std::initializer_list<long> rows)
    {
        list->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        for (long row : rows)
            list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    std::vector<long> Selected() const
    {
        std::vector<long> rows;
        for (long r = -1; (r = list->GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
            rows.push_back(r);
        return rows;
    }
    long Focused() const { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED); }
    wxString Name(long row) { return probe.Collezione()[static_cast<size_t>(row)]->GetNome(); }
    bool InView(long row) const
    {
        return row >= list->GetTopItem() && row < list->GetTopItem() + list->GetCountPerPage();
    }

    void Delete() { SendCommand(frm.get(), LunerbaFrm::ID_WXBCANCELLA, wxEVT_BUTTON); }
    void Rename(const char* name)
    {
        wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_WXBMOD, wxEVT_BUTTON),
                      wxExpectModal<EntryDlg>([name](EntryDlg& d) { d.WxEditNome->SetValue(name); }));
    }
    void Undo() { SendCommand(frm.get(), LunerbaFrm::ID_MNU_ANNULLA); }
    void Redo() { SendCommand(frm.get(), LunerbaFrm::ID_MNU_RIPETI); }
};

// Reads a box's Yes and No labels and answers No.
class ButtonLabels : public wxExpectModalBase<wxMessageDialog, ButtonLabels>
{
public:
    ButtonLabels(wxString& yes, wxString& no) : m_yes(&yes), m_no(&no) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override
    {
        *m_yes = box->GetYesLabel();
        *m_no = box->GetNoLabel();
        return wxID_NO;
    }

    wxString* m_yes;
    wxString* m_no;
};

// What the list shows after a step: the first row in view, the rows
// highlighted, the row with the focus (-1: none) and the name it shows.
struct Place
{
    long top;
    std::vector<long> selected;
    long focused;
    const char* focusedName;
};

void ExpectPlace(LongList& w, const Place& p)
{
    EXPECT_EQ(w.list->GetTopItem(), p.top);
    EXPECT_EQ(w.Selected(), p.selected);
    EXPECT_EQ(w.Focused(), p.focused);
    if (p.focused >= 0)
    {
        EXPECT_EQ(w.Name(p.focused), p.focusedName);
        EXPECT_TRUE(w.InView(p.focused)) << "row " << p.focused << " out of view";
    }
}

} // namespace

TEST(ListPlace, EditsUndoAndRedoKeepTheRowsInViewAndTheUsersRow)
{
    LongList w;
    w.ShowFrom(1200);
    const long page = w.list->GetCountPerPage();
    ASSERT_GT(page, 8);

    struct Step
    {
        const char* what;
        Place after;
    };
    const std::vector<Step> steps = {
        // Deleted: no row selected, the one that took its place focused.
        {"delete 1204", {1200, {}, 1204, "Pianta 1205"}},
        // Changed: the plant stays selected and focused.
        {"modify 1206", {1200, {1206}, 1206, "nuovo nome"}},
        {"undo", {1200, {1206}, 1206, "Pianta 1207"}},
        {"undo", {1200, {1204}, 1204, "Pianta 1204"}},
        {"redo", {1200, {}, 1204, "Pianta 1205"}},
        {"redo", {1200, {1206}, 1206, "nuovo nome"}},
    };
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const std::string what = steps[i].what;
        SCOPED_TRACE("step " + std::to_string(i) + ": " + what);
        if (what == "delete 1204")
        {
            w.Select({1204});
            w.Delete();
        }
        else if (what == "modify 1206")
        {
            w.Select({1206});
            w.Rename("nuovo nome");
        }
        else if (what == "undo")
            w.Undo();
        else if (what == "redo")
            w.Redo();
        ExpectPlace(w, steps[i].after);
        // The selection the window tracks is the one shown.
        EXPECT_EQ(w.probe.itemSelected(), !steps[i].after.selected.empty());
        if (w.probe.itemSelected())
            EXPECT_EQ(w.probe.nItem(), steps[i].after.selected.back());
    }

    // The last plant deleted: the one before it now ends the list.
    const long last = w.list->GetItemCount() - 1;
    w.list->EnsureVisible(last);
    const long top = w.list->GetTopItem();
    w.Select({last});
    w.Delete();
    EXPECT_GE(w.list->GetTopItem(), top - 1);
    EXPECT_TRUE(w.Selected().empty());
    EXPECT_EQ(w.Focused(), last - 1);
    EXPECT_EQ(w.Name(last - 1), "Pianta 1998");
    EXPECT_TRUE(w.InView(last - 1));

    // New plants come at the end: the rows in view stay.
    w.ShowFrom(700);
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_WXBNUOVA, wxEVT_BUTTON),
                  wxExpectModal<EntryDlg>([](EntryDlg& d) {
                      d.WxEditNome->SetValue("in fondo");
                      d.WxComboBoxGenere->SetSelection(2);
                  }));
    EXPECT_EQ(w.list->GetTopItem(), 700);
}

TEST(ListPlace, ASortIsANewOrderAndStartsAtTheTop)
{
    LongList w;
    w.ShowFrom(900);
    w.Select({905});
    w.frm->OrdinaColonne(1); // a sort is a new order: no place to keep
    EXPECT_EQ(w.list->GetTopItem(), 0);
    EXPECT_TRUE(w.Selected().empty());
}

TEST(DeleteCommand, EveryHighlightedPlantGoesAfterOneQuestionAndOneUndoBringsThemBack)
{
    LongList w(12);
    w.Select({2, 5, 6, 9});

    // "No", the default: nothing goes.
    wxTEST_DIALOG(w.Delete(), ExpectMessage("Cancella", "Cancellare 4 piante?",
                                            wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxID_NO));
    EXPECT_EQ(w.probe.Collezione().GetCount(), 12u);
    EXPECT_FALSE(w.probe.modified());

    // The Delete key asks the same; "Sì" takes all four as one change.
    wxTEST_DIALOG(w.probe.ListKey(WXK_DELETE),
                  ExpectMessage("Cancella", "Cancellare 4 piante?",
                                wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxID_YES));
    EXPECT_EQ(Names(w.probe.Collezione()),
              "Pianta 0000,Pianta 0001,Pianta 0003,Pianta 0004,Pianta 0007,Pianta 0008,"
              "Pianta 0010,Pianta 0011");
    EXPECT_EQ(w.Focused(), 2); // the row that took the first one's place
    EXPECT_TRUE(w.Selected().empty());

    w.Undo();
    EXPECT_EQ(w.probe.Collezione().GetCount(), 12u);
    EXPECT_FALSE(w.probe.modified());
    EXPECT_EQ(w.Selected(), (std::vector<long>{2, 5, 6, 9}));
    EXPECT_FALSE(w.frm->GetMenuBar()->IsEnabled(LunerbaFrm::ID_MNU_ANNULLA));
}

TEST(DeleteCommand, TheQuestionNamesHowManyPlantsInItsPluralAndSaysYesOrNo)
{
    struct Case
    {
        size_t count;
        const char* text;
    };
    for (const Case c : {Case{1, "Cancellare 1 pianta?"}, Case{2, "Cancellare 2 piante?"},
                         Case{1500, "Cancellare 1500 piante?"}})
        EXPECT_EQ(DeletePlantsQuestion(c.count), c.text);

    LongList w(3);
    w.Select({0, 1});
    wxString yes, no;
    wxTEST_DIALOG(w.Delete(), ButtonLabels(yes, no));
    EXPECT_EQ(yes, wxString::FromUTF8("Sì"));
    EXPECT_EQ(no, "No");
    EXPECT_EQ(w.probe.Collezione().GetCount(), 3u);
}
