// Every dialog of the program fits a 1366x768 screen, and 1920x1080 at
// 150 % (1280x720 in DIP), less a panel and the title bar; and the labels
// dialog says why it cannot print.
#include "dialogs.h"
#include "plants.h"
#include "probe.h"
#include "../tempdir.h"

#include "AltriDatiDlg.h"
#include "BulkEditDlg.h"
#include "EventoDlg.h"
#include "FiltraDlg.h"
#include "LabelsDlg.h"
#include "backups.h"

#include <wx/aboutdlg.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/spinctrl.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The outer size in DIP, less what a window manager adds above (GTK's size
// leaves the title bar out).
const wxSize kLargest(1260, 680 - 40);

void ExpectFits(wxTopLevelWindow* dlg)
{
    const wxSize size = dlg->ToDIP(dlg->GetSize());
    EXPECT_LE(size.x, kLargest.x) << dlg->GetTitle();
    EXPECT_LE(size.y, kLargest.y) << dlg->GetTitle();
    // Nothing cut: the dialog is at least as large as its contents ask.
    const wxSize best = dlg->GetBestSize();
    EXPECT_GE(dlg->GetSize().x, best.x) << dlg->GetTitle();
    EXPECT_GE(dlg->GetSize().y, best.y) << dlg->GetTitle();
}

// A modal dialog measured, then closed.
template <class Dialog>
class ExpectFitting : public wxExpectModalBase<Dialog, ExpectFitting<Dialog>>
{
protected:
    int OnInvoked(Dialog* dlg) const override
    {
        ExpectFits(dlg);
        return wxID_CANCEL;
    }
};

template <class Control>
std::vector<Control*> Children(wxWindow* parent)
{
    std::vector<Control*> found;
    for (wxWindow* w : parent->GetChildren())
        if (auto* c = dynamic_cast<Control*>(w))
            found.push_back(c);
    return found;
}

} // namespace

TEST(WindowSizes, EveryDialogFitsTheSmallestScreen)
{
    TempDir dir;
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    {
        PianteArrayPtr plants;
        Fill(plants, {"a", "b", "c"});
        LabelsDlg labels(frm.get(), plants, {0, 1});
        ExpectFits(&labels);
    }
    {
        // Rules of every field: the rows scroll, the dialog stays.
        PlantFilter filter;
        for (int f = 0; f < static_cast<int>(FilterField::Count); ++f)
        {
            FilterRule r;
            r.field = static_cast<FilterField>(f);
            r.condition = ConditionsFor(KindOf(r.field)).back();
            filter.rules.push_back(r);
        }
        filter.rules.emplace_back();
        filter.rules.back().known = false;
        FiltraDlg filtra(frm.get(), filter);
        ExpectFits(&filtra);
    }
    {
        // The detail dialog's second page, with a catalogue of long names.
        PiantaExtra extra;
        PlantContext context;
        for (int i = 0; i < 200; ++i)
        {
            const wxString label = wxString::Format("Pianta %d ", i) + wxString('x', 120);
            context.parents.push_back({size_t(i), 0, label});
            context.places.Add(label);
            context.offspring.Add(label);
        }
        extra.diario.resize(300);
        AltriDatiDlg page(frm.get(), extra, context, {});
        page.InitDialog();
        ExpectFits(&page);
        EventoDlg evento(&page, EventoDiario(), true);
        ExpectFits(&evento);
        BulkEditDlg bulk(frm.get(), 100000, context.places,
                         [](const BulkChange&) { return size_t(100000); });
        ExpectFits(&bulk);
    }
    wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_CAMBIALALINGUA_1020),
                  ExpectFitting<wxSingleChoiceDialog>());
    wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_ABOUT_1012),
                  ExpectFitting<wxGenericAboutDialog>());

    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"vecchia"});
    ASSERT_TRUE(frm->OpenCatalogue(file));
    probe.Edit(0, "nuova");
    SendCommand(frm.get(), LunerbaFrm::ID_MNU_SALVA_1008);
    ASSERT_EQ(ListVersions(file, LunerbaFrm::DataFolder()).size(), 1u);
    wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_VERSIONI),
                  ExpectFitting<wxSingleChoiceDialog>());
}

// A sheet that cannot be printed: the preview says why instead of going
// blank, and OK tells the same reason as a sentence.
TEST(WindowSizes, TheLabelsPreviewSaysWhyNothingPrints)
{
    auto frm = MakeMainWindow();
    PianteArrayPtr plants;
    Fill(plants, {"a", "b"});
    LabelsDlg dlg(frm.get(), plants, {});
    EXPECT_EQ(dlg.PreviewProblem(), "");

    const std::vector<wxChoice*> sheet = Children<wxChoice>(&dlg);
    const std::vector<wxSpinCtrlDouble*> measures = Children<wxSpinCtrlDouble>(&dlg);
    ASSERT_EQ(sheet.size(), 1u);
    ASSERT_EQ(measures.size(), 8u);
    sheet[0]->SetSelection(static_cast<int>(sheet[0]->GetCount()) - 1); // "Foglio personalizzato"
    measures[2]->SetValue(5);                                             // "Larghezza (mm)"
    wxCommandEvent chosen(wxEVT_CHOICE, sheet[0]->GetId());
    chosen.SetEventObject(sheet[0]);
    sheet[0]->ProcessWindowEvent(chosen);
    EXPECT_TRUE(dlg.PreviewProblem().StartsWith("L'etichetta deve misurare almeno"))
        << dlg.PreviewProblem();

    const auto pressOk = [&dlg] {
        wxWindow* button = dlg.FindWindow(wxID_OK);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(button);
        button->ProcessWindowEvent(ok);
    };
    wxTEST_DIALOG(pressOk(), ExpectBox("Etichette", "L'etichetta deve misurare almeno", {}));
    EXPECT_NE(dlg.GetReturnCode(), wxID_OK); // the dialog stays for a better sheet

    measures[2]->SetValue(60);
    measures[0]->SetValue(4); // four labels of 60 mm: wider than the sheet
    sheet[0]->ProcessWindowEvent(chosen);
    EXPECT_TRUE(dlg.PreviewProblem().StartsWith("Le etichette escono dal foglio A4"))
        << dlg.PreviewProblem();
}

TEST(WindowSizes, TheWidestRuleRowShowsItsRemoveButton)
{
    auto frm = MakeMainWindow();
    FiltraDlg filtra(frm.get(), PlantFilter());
    // The first row made a diary event "in the last N": the most controls
    // a row has, chosen as the user does.
    FiltraDlg::Row* row = filtra.Rows().at(0);
    const auto choose = [](wxChoice* choice, int item) {
        choice->SetSelection(item);
        wxCommandEvent ev(wxEVT_CHOICE, choice->GetId());
        ev.SetEventObject(choice);
        ev.SetInt(item);
        choice->HandleWindowEvent(ev);
    };
    choose(row->field, static_cast<int>(FilterField::Evento));
    const auto& conditions = ConditionsFor(FieldKind::Date);
    choose(row->condition, static_cast<int>(std::find(conditions.begin(), conditions.end(),
                                                      FilterCondition::InLast) -
                                            conditions.begin()));
    ASSERT_TRUE(row->unit->IsShown());
    // The rows scroll up and down only: what is wider than the panel is cut.
    wxWindow* panel = row->remove->GetParent();
    EXPECT_LE(panel->GetVirtualSize().x, panel->GetClientSize().x) << "\"Togli\" out of view";
    ExpectFits(&filtra);
}
