// Filters with rules from the window: "Filtra..." applies and saves, the
// "Filtri" menu and the drop-down list the ready-made and saved filters,
// and saving one is a change that an undo takes back.
#include "dialogs.h"
#include "plants.h"
#include "probe.h"

#include "FiltraDlg.h"

#include <wx/choice.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

namespace {

// "Filtra..." answered: the first row's field, condition (by their place
// in the lists) and value, the filter's name, then one of its buttons.
class ExpectFiltra : public wxExpectModalBase<FiltraDlg, ExpectFiltra>
{
public:
    ExpectFiltra(int field, int condition, const wxString& value, const wxString& name, bool save,
                 bool valid = true)
        : m_field(field), m_condition(condition), m_value(value), m_name(name), m_save(save),
          m_valid(valid)
    {
    }

protected:
    int OnInvoked(FiltraDlg* dlg) const override
    {
        FiltraDlg::Row* row = dlg->Rows().at(0);
        row->field->SetSelection(m_field);
        row->Follow(false);
        row->condition->SetSelection(m_condition);
        row->Follow(true);
        row->value->SetValue(m_value);
        dlg->name->SetValue(m_name);
        EXPECT_EQ(dlg->Accept(m_save), m_valid);
        return m_valid ? wxID_OK : wxID_CANCEL;
    }

private:
    int m_field, m_condition;
    wxString m_value, m_name;
    bool m_save, m_valid;
};

struct Window
{
    WindowPtr<LunerbaFrm> frm = MakeMainWindow();
    LunerbaFrmProbe probe{*frm};
    Window()
    {
        PianteArrayPtr& plants = probe.Collezione();
        Fill(plants, {"Drosera capensis", "Dionaea", "Drosera binata"});
        plants[1]->SetGenere("Dionaea");
        PiantaExtra sold;
        sold.stato = StatoPianta::Venduta;
        plants[2]->SetExtra(sold);
        frm->AggiornaLista();
    }
    long Rows() { return probe.List()->GetItemCount(); }
    wxMenu* Filtri() { return frm->GetMenuBar()->GetMenu(2); }
    bool MenuHas(const wxString& label)
    {
        for (wxMenuItem* item : Filtri()->GetMenuItems())
            if (item->GetItemLabelText() == label)
                return true;
        return false;
    }
};

const int kGenere = static_cast<int>(FilterField::Genere);
const int kDataAcq = static_cast<int>(FilterField::DataAcq);

} // namespace

TEST(Filters, FiltraAppliesAndSavesAsAnUndoableChange)
{
    Window w;
    EXPECT_FALSE(w.MenuHas("Drosere"));
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_FILTRA),
                  ExpectFiltra(kGenere, 2 /* è */, "drosera", "Drosere", true));
    EXPECT_EQ(w.Rows(), 2);
    EXPECT_NE(w.probe.Totale()->GetLabel().Find("2 di 3"), wxNOT_FOUND) << w.probe.Totale()->GetLabel();
    EXPECT_TRUE(w.probe.modified());
    ASSERT_EQ(w.probe.Document().SavedFilters().size(), 1u);
    EXPECT_TRUE(w.MenuHas("Drosere"));

    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_ANNULLA);
    EXPECT_TRUE(w.probe.Document().SavedFilters().empty());
    EXPECT_FALSE(w.MenuHas("Drosere"));
    EXPECT_FALSE(w.probe.modified());
    EXPECT_EQ(w.Rows(), 2) << "the filter shown stays until another is picked";

    // Applied without a name: nothing saved.
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_FILTRA),
                  ExpectFiltra(kGenere, 0 /* contiene */, "dion", "", false));
    EXPECT_EQ(w.Rows(), 1);
    EXPECT_FALSE(w.probe.modified());

    // A day that is none, and a save with no name, are told and refused.
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_FILTRA),
                  ExpectFiltra(kDataAcq, 0 /* prima del */, "31/02/24", "", false, false),
                  ExpectBox("Filtra", "non è una data", {}));
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_FILTRA),
                  ExpectFiltra(kGenere, 0, "d", "", true, false),
                  ExpectBox("Filtra", "Scrivi un nome", {}));
    EXPECT_EQ(w.Rows(), 1);
}

TEST(Filters, MenuAndDropDownPickTheSameFilters)
{
    Window w;
    std::vector<PlantFilter> saved(1);
    saved[0].name = "Dionee";
    FilterRule r;
    r.field = FilterField::Genere;
    r.condition = FilterCondition::Is;
    r.value = "Dionaea";
    saved[0].rules = {r};
    w.probe.Document().SetSavedFilters(saved, "Salva filtro");

    // Ready-made first: "Perse" is the fourth.
    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_FILTRO_FIRST + 3);
    EXPECT_EQ(w.Rows(), 1);
    EXPECT_EQ(w.frm->RuleFilterName(), "Perse");
    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_FILTRO_FIRST + 4);
    EXPECT_EQ(w.Rows(), 1);
    EXPECT_EQ(w.frm->RuleFilterName(), "Dionee");
    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_NESSUNFILTRO);
    EXPECT_EQ(w.Rows(), 3);

    auto* drop = dynamic_cast<wxChoice*>(w.frm->FindWindow(LunerbaFrm::ID_WXCHFILTRI));
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(drop->GetCount(), 6u); // none, four ready-made, one saved
    EXPECT_EQ(drop->GetString(0), "Nessun filtro");
    EXPECT_EQ(drop->GetString(5), "Dionee");
    drop->SetSelection(1); // "In collezione"
    SendCommand(w.frm.get(), LunerbaFrm::ID_WXCHFILTRI, wxEVT_CHOICE);
    EXPECT_EQ(w.Rows(), 2);
    EXPECT_EQ(drop->GetSelection(), 1);
    drop->SetSelection(0);
    SendCommand(w.frm.get(), LunerbaFrm::ID_WXCHFILTRI, wxEVT_CHOICE);
    EXPECT_EQ(w.Rows(), 3);

    // A filter applied unsaved, or whose save is undone, still shows as the
    // one on the list; picked again, it stays.
    PlantFilter unsaved;
    unsaved.rules = {r};
    w.frm->ApplyFilter(unsaved);
    ASSERT_EQ(drop->GetCount(), 7u);
    EXPECT_EQ(drop->GetStringSelection(), "Filtro attuale");
    SendCommand(w.frm.get(), LunerbaFrm::ID_WXCHFILTRI, wxEVT_CHOICE);
    EXPECT_EQ(w.Rows(), 1);
    w.frm->ApplyFilter(saved[0]);
    EXPECT_EQ(drop->GetStringSelection(), "Dionee");
    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_ANNULLA);
    EXPECT_TRUE(w.probe.Document().SavedFilters().empty());
    EXPECT_EQ(drop->GetStringSelection(), "Dionee") << "the filter stays on the list";
    EXPECT_EQ(w.Rows(), 1);
}

TEST(Filters, ASavedFilterWithAReadyMadeNameTakesItsPlace)
{
    // "Da rinvasare" made three years and saved under its own name.
    Window w;
    std::vector<PlantFilter> saved = {ReadyMadeFilters(3)[1]};
    w.probe.Document().SetSavedFilters(saved, "Salva filtro");
    int named = 0;
    for (wxMenuItem* item : w.Filtri()->GetMenuItems())
        named += item->GetItemLabelText() == "Da rinvasare";
    EXPECT_EQ(named, 1);
    auto* drop = dynamic_cast<wxChoice*>(w.frm->FindWindow(LunerbaFrm::ID_WXCHFILTRI));
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->GetCount(), 5u); // none and the four ready-made
    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_FILTRO_FIRST + 1);
    EXPECT_TRUE(w.frm->CurrentFilter() == saved[0]);
    EXPECT_EQ(drop->GetSelection(), 2);
    // It can still be removed, and the ready-made one comes back.
    wxMenuItem* remove = w.Filtri()->FindItem(LunerbaFrm::ID_MNU_ELIMINAFILTRO);
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(remove->IsEnabled());
}
