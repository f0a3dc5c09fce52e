// "Modifica selezionate...": the menu item follows the selection, the dialog
// counts what would change, and the change is one undo that keeps the
// plants selected.
#include "BulkEditDlg.h"
#include "pick.h"
#include "plants.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <functional>

// Plays one showing of the dialog: the test's work on its controls, then
// OK pressed (when it can be) or "Annulla".
template <>
class wxExpectModal<BulkEditDlg> : public wxExpectModalBase<BulkEditDlg>
{
public:
    // The work runs on the live dialog before any button is looked for; `answer` is both the id of
    // the button to press and the code handed back to the caller.
    explicit wxExpectModal(std::function<void(BulkEditDlg&)> work, int answer = wxID_OK)
        : m_work(std::move(work)), m_answer(answer)
    {
    }

protected:
    int OnInvoked(BulkEditDlg* dlg) const override
    {
        // The hook answers in place of the modal loop, so the dialog is never shown and nothing
        // else would send its init event. It must come before the work touches the controls.
        dlg->InitDialog();
        m_work(*dlg);
        wxWindow* button = dlg->FindWindow(m_answer);
        // A click sent straight to the handler would get through even to a disabled button.
        // Checking first makes a greyed OK end as a cancel, as it would for a user.
        if (!button->IsEnabled())
            return wxID_CANCEL;
        wxCommandEvent click(wxEVT_BUTTON, m_answer);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        return m_answer;
    }

private:
    std::function<void(BulkEditDlg&)> m_work;
    int m_answer;
};

namespace {

// A box ticked by the user: the dialog hears of it.
void Tick(wxCheckBox* box)
{
    // SetValue changes the box without sending an event, so the click event is built by hand; its
    // int of 1 is what a handler reads as checked.
    box->SetValue(true);
    wxCommandEvent ticked(wxEVT_CHECKBOX, box->GetId());
    ticked.SetEventObject(box);
    ticked.SetInt(1);
    box->GetEventHandler()->ProcessEvent(ticked);
}

// One "place/condition" entry per plant in collection order, joined by commas: a plant without a
// place followed by one in Serra gives "/Buona,Serra/Buona".
wxString Luoghi(const PianteArrayPtr& plants)
{
    wxString s;
    for (size_t i = 0; i < plants.GetCount(); ++i)
        s << (i ? "," : "") << plants[i]->GetExtra().luogo << "/" << plants[i]->GetCondizione();
    return s;
}

// The main window with the probe that reaches into it. `frm` must stay declared before `probe`,
// whose initialiser dereferences it.
struct Window
{
    WindowPtr<LunerbaFrm> frm = MakeMainWindow();
    LunerbaFrmProbe probe{*frm};

    bool MenuEnabled()
    {
        return frm->GetMenuBar()->IsEnabled(LunerbaFrm::ID_MNU_MODIFICASELEZIONATE);
    }
    void Select(std::initializer_list<long> rows)
    {
        // Item -1 addresses every row, so the old selection is cleared first and `rows` becomes
        // the whole selection, not an addition to it.
        probe.List()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        for (long row : rows)
            probe.List()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    std::vector<long> Selected()
    {
        std::vector<long> rows;
        // Each search starts after row r: -1 begins at the top, and a returned -1 ends the loop.
        // The rows come out ascending, so they compare directly with a sorted list.
        for (long r = -1; (r = probe.List()->GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
            rows.push_back(r);
        return rows;
    }
    wxString UndoLabel()
    {
        return frm->GetMenuBar()->FindItem(LunerbaFrm::ID_MNU_ANNULLA)->GetItemLabelText();
    }
};

} // namespace

TEST(BulkEdit, TheSelectedPlantsChangeAsOneUndoAndStaySelected)
{
    Window w;
    PianteArrayPtr& plants = w.probe.Collezione();
    Fill(plants, {"a", "b", "c", "d"});
    PiantaExtra inSerra;
    inSerra.luogo = "Serra";
    plants[1]->SetExtra(inSerra);
    const wxDateTime before(1, wxDateTime::Jan, 2020);
    // An old, known date on every plant lets the later checks tell a touched plant from an
    // untouched one.
    for (size_t i = 0; i < plants.GetCount(); ++i)
        plants[i]->SetDataAgg(before);
    w.frm->AggiornaLista();
    EXPECT_FALSE(w.MenuEnabled());
    w.Select({0, 1, 2});
    EXPECT_TRUE(w.MenuEnabled());

    // "Annulla" changes nothing.
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_MODIFICASELEZIONATE),
                  wxExpectModal<BulkEditDlg>(
                      [](BulkEditDlg& d) {
                          // A real change is prepared before cancelling, so the unchanged plants
                          // prove that it was dropped rather than that there was nothing to apply.
                          Tick(d.useLuogo);
                          d.luogo->SetValue("Terrario");
                      },
                      wxID_CANCEL));
    EXPECT_EQ(Luoghi(plants), "/Buona,Serra/Buona,/Buona,/Buona");
    EXPECT_FALSE(w.probe.modified());

    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_MODIFICASELEZIONATE),
                  wxExpectModal<BulkEditDlg>([](BulkEditDlg& d) {
                      EXPECT_FALSE(d.luogo->IsEnabled());
                      EXPECT_FALSE(d.FindWindow(wxID_OK)->IsEnabled());
                      Tick(d.useLuogo);
                      EXPECT_TRUE(d.luogo->IsEnabled());
                      d.luogo->SetValue("Serra"); // b is there already
                      EXPECT_EQ(d.count->GetLabel(), "Cambieranno 2 piante.");
                      Tick(d.useCondizione);
                      Pick(d.condizione, 0); // "Ottima"
                      // With the place alone only a and c differ, hence 2; all three are still
                      // "Buona", so the condition brings b in as well and the count becomes 3. A
                      // plant altered in two fields counts once.
                      EXPECT_EQ(d.count->GetLabel(), "Cambieranno 3 piante.");
                      EXPECT_FALSE(d.tipoEvento->IsEnabled());
                  }));
    EXPECT_EQ(Luoghi(plants), "Serra/Ottima,Serra/Ottima,Serra/Ottima,/Buona");
    EXPECT_TRUE(plants[3]->GetDataAgg().IsEqualTo(before)); // not selected, not touched
    EXPECT_FALSE(plants[0]->GetDataAgg().IsEqualTo(before));
    EXPECT_EQ(w.Selected(), (std::vector<long>{0, 1, 2}));
    EXPECT_TRUE(w.MenuEnabled());
    EXPECT_TRUE(w.UndoLabel().Contains("Modifica selezionate")) << w.UndoLabel();

    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_ANNULLA);
    EXPECT_EQ(Luoghi(plants), "/Buona,Serra/Buona,/Buona,/Buona");
    // Undo brings back the update date along with the fields, and the selection and the unmodified
    // state are checked after it too.
    EXPECT_TRUE(plants[0]->GetDataAgg().IsEqualTo(before));
    EXPECT_EQ(w.Selected(), (std::vector<long>{0, 1, 2}));
    EXPECT_FALSE(w.probe.modified());
    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_RIPETI);
    // Redo applies the stored change again without opening the dialog.
    EXPECT_EQ(Luoghi(plants), "Serra/Ottima,Serra/Ottima,Serra/Ottima,/Buona");

    // A refill selects nothing, and the item waits for a selection again.
    w.frm->AggiornaLista();
    EXPECT_FALSE(w.MenuEnabled());
}

TEST(BulkEdit, TheDialogTellsWhatWouldChangeAndGivesOnlyWhatIsTicked)
{
    auto frm = MakeMainWindow();
    PianteArrayPtr plants;
    Fill(plants, {"a", "b"});
    const std::vector<PiantaRecord*> chosen{plants[0], plants[1]};
    wxArrayString places;
    places.Add("Serra");
    // The dialog gets only a count, the places and a callback that says how many plants a change
    // would alter. The callback holds `chosen` by reference, so the vector has to outlive the
    // dialog.
    BulkEditDlg d(frm.get(), chosen.size(), places,
                  [&chosen](const BulkChange& c) { return PlantsAltered(chosen, c); });
    wxWindow* ok = d.FindWindow(wxID_OK);
    EXPECT_EQ(d.count->GetLabel(), "Spunta i campi da cambiare.");

    // An empty place is what both have: nothing would change.
    Tick(d.useLuogo);
    EXPECT_EQ(d.count->GetLabel(), wxString::FromUTF8("Nessuna pianta cambierebbe: hanno già questi valori."));
    EXPECT_FALSE(ok->IsEnabled());
    // A state ticked but not picked gives nothing yet.
    Tick(d.useStato);
    // The box alone leaves the optional empty; it takes a value once a state is picked.
    EXPECT_FALSE(d.ShownChange().stato);
    Pick(d.stato, static_cast<int>(StatoPianta::Venduta));
    d.dataStato->SetValue(wxDateTime(3, wxDateTime::Mar, 2025, 15, 20));
    EXPECT_EQ(d.count->GetLabel(), "Cambieranno 2 piante.");
    EXPECT_TRUE(ok->IsEnabled());

    Tick(d.useEvento);
    Pick(d.tipoEvento, static_cast<int>(TipoEvento::Rinvaso));
    d.notaEvento->SetValue("vaso 9 cm\r\nterriccio nuovo");
    d.dataEvento->SetValue(wxDateTime(4, wxDateTime::Mar, 2025));
    Tick(d.useSubstrato);
    d.substrato->SetValue("torba\r\nperlite");
    // No OK is pressed here, so the transfer that fills Change() is called directly, before the
    // result is read.
    ASSERT_TRUE(d.TransferDataFromWindow());
    const BulkChange& c = d.Change();
    ASSERT_TRUE(c.luogo && c.stato && c.evento && c.substrato);
    // A ticked empty field is a value, the empty place, while an unticked one such as `condizione`
    // stays an empty optional.
    EXPECT_EQ(*c.luogo, "");
    EXPECT_EQ(c.stato->stato, StatoPianta::Venduta);
    EXPECT_TRUE(c.stato->data.IsEqualTo(wxDateTime(3, wxDateTime::Mar, 2025))); // the day alone
    EXPECT_EQ(c.evento->type, TipoEvento::Rinvaso);
    // The line breaks typed as "\r\n" reach the change as "\n", in the event's note and in the
    // substrate alike.
    EXPECT_EQ(c.evento->note, "vaso 9 cm\nterriccio nuovo");
    EXPECT_EQ(*c.substrato, "torba\nperlite");
    EXPECT_FALSE(c.condizione);
    EXPECT_FALSE(c.provenienza);
}
