// The filter field above the list: the rows and the total follow the words,
// commands act on the rows shown, and a plant changed out of the filter
// stays in view, marked, until the filter changes.
#include "dialogs.h"
#include "entrydlg_expect.h"
#include "plants.h"
#include "probe.h"
#include "../tempdir.h"

#include "LabelsDlg.h"

#include <gtest/gtest.h>

#include <wx/radiobox.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

// The list's own answer for a row's looks, as it draws it.
struct AttrReader : CatalogueListCtrl
{
    using CatalogueListCtrl::OnGetItemAttr;
};

// True for a row drawn in italic and mid grey (128, 128, 128), the look the list gives a plant
// kept in view although it no longer matches. A row without attributes counts as plain.
bool DrawnKept(wxListCtrl* list, long row)
{
    auto* catalogueList = static_cast<CatalogueListCtrl*>(list);
    // The member pointer is named through AttrReader, whose using-declaration makes the method
    // accessible, yet it has a base class's type, so it can be called on a list that is no
    // AttrReader. The cast above needs the control to be a real CatalogueListCtrl.
    const wxItemAttr* attr = (catalogueList->*(&AttrReader::OnGetItemAttr))(row);
    return attr && attr->GetFont().GetStyle() == wxFONTSTYLE_ITALIC &&
           attr->GetTextColour() == wxColour(128, 128, 128);
}

// Puts the whole list in one string: first-column texts joined by commas, with a star after each
// kept row, as in "Nepenthes rajah,Ampullaria*". An empty list gives an empty string. Names used
// in these tests must hold no comma or star of their own.
wxString Rows(wxListCtrl* list)
{
    wxString rows;
    for (long i = 0; i < list->GetItemCount(); ++i)
        rows << (i ? "," : "") << list->GetItemText(i) << (DrawnKept(list, i) ? "*" : "");
    return rows;
}

struct FilterWindow
{
    // Declared before the probe, which holds a reference to this window: members are built in this
    // order and destroyed in reverse.
    WindowPtr<LunerbaFrm> frm = MakeMainWindow();
    LunerbaFrmProbe probe{*frm};

    explicit FilterWindow(std::initializer_list<const char*> names)
    {
        frm->Show();
        // Fill puts the plants straight into the collection, so the list shows them after the
        // explicit refresh that follows.
        Fill(probe.Collezione(), names);
        frm->AggiornaLista();
    }
    // Replaces the whole text rather than adding to it. SetValue sends the text event that a
    // user's typing would, which ChangeValue would not.
    void Type(const char* words) { probe.Filtro()->SetValue(wxString::FromUTF8(words)); }
    void Select(std::initializer_list<long> rows)
    {
        // Item -1 stands for all rows: the old selection is dropped first, so exactly the given
        // rows end up selected. They are positions in the filtered list, not in the catalogue.
        probe.List()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        for (long r : rows)
            probe.List()->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    wxString Total() { return probe.Totale()->GetLabel(); }
    // Runs the field's key handlers without the native control seeing a key press, so a letter
    // sent this way is not typed into the field.
    void Key(int code)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(probe.Filtro());
        probe.Filtro()->ProcessWindowEvent(key);
    }
};

// Returns the file's bytes unchanged. A file that can't be opened gives an empty string, in which
// every search for an absent name succeeds, so pair such checks with one for a name that must be
// there.
std::string Read(const wxString& path)
{
    std::ifstream in(path.ToStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(QuickFilter, RowsAndTotalFollowTheWords)
{
    FilterWindow w({"Nepenthes rajah", "Drosera capensis", "N. ampullaria", "Varietà rossa"});
    EXPECT_EQ(w.Total(), "4");
    // The steps run in one window, each replacing the words before it. Matching ignores case and
    // accents ("VARIETA" finds "Varietà"), takes the dot literally, and looks inside words: "pen"
    // is in both "Nepenthes" and "capensis".
    struct Step
    {
        const char* typed;
        const char* rows;
        const char* total;
    } steps[] = {
        {"nepenthes", "Nepenthes rajah", "1 di 4 piante"},
        {"n.", "N. ampullaria", "1 di 4 piante"},
        {"VARIETA", "Varietà rossa", "1 di 4 piante"},
        {"pen", "Nepenthes rajah,Drosera capensis", "2 di 4 piante"},
        {"zzz", "", "0 di 4 piante"},
        {"", "Nepenthes rajah,Drosera capensis,N. ampullaria,Varietà rossa", "4"},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.typed);
        w.Type(s.typed);
        EXPECT_EQ(Rows(w.probe.List()), wxString::FromUTF8(s.rows));
        EXPECT_EQ(w.Total(), s.total);
    }
    // One plant in all: the total's plural follows it.
    FilterWindow one({"Drosera"});
    // The noun agrees with the catalogue's size, 1, and not with the 0 rows shown.
    one.Type("sarracenia");
    EXPECT_EQ(one.Total(), "0 di 1 pianta");
}

TEST(QuickFilter, ARuleFilterAndTheWordsTogether)
{
    FilterWindow w({"Nepenthes rajah", "Drosera capensis", "N. ampullaria"});
    // The rule admits two of the three plants. Words typed later narrow that result further, as a
    // plant must pass both.
    w.frm->SetRuleFilter([](const PiantaRecord& p) { return p.Nome().StartsWith("N"); }, "Enne");
    EXPECT_EQ(Rows(w.probe.List()), "Nepenthes rajah,N. ampullaria");
    EXPECT_EQ(w.Total(), "2 di 3 piante");
    EXPECT_EQ(w.frm->RuleFilterName(), "Enne");
    w.Type("rajah");
    EXPECT_EQ(Rows(w.probe.List()), "Nepenthes rajah");
    // An empty function removes the rule, and the name passed with it is dropped. The words still
    // apply, so one plant of three stays shown.
    w.frm->SetRuleFilter({}, "ignored");
    EXPECT_EQ(w.frm->RuleFilterName(), "");
    EXPECT_EQ(w.Total(), "1 di 3 piante");
    // With rule and words both gone, the total goes back to the bare count.
    w.Type("");
    EXPECT_EQ(w.Total(), "3");
    const std::vector<const PiantaRecord*> shown = w.frm->ShownPlants();
    EXPECT_EQ(shown.size(), 3u);
}

TEST(QuickFilter, APlantModifiedOutOfTheFilterStaysMarkedUntilTheFilterChanges)
{
    FilterWindow w({"Nepenthes rajah", "Drosera capensis", "Nepenthes ampullaria"});
    w.Type("nepenthes");
    // Row 1 is the plant at index 2 of the collection, because the hidden Drosera holds index 1.
    w.Select({1});
    ASSERT_TRUE(w.probe.itemSelected());
    ASSERT_EQ(w.frm->SelectedPlants(), std::vector<PiantaRecord*>{w.probe.Collezione()[2]});
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_WXBMOD, wxEVT_BUTTON),
                  wxExpectModal<EntryDlg>([](EntryDlg& d) {
                      EXPECT_EQ(d.WxEditNome->GetValue(), "Nepenthes ampullaria");
                      // The new name no longer contains "nepenthes", so the plant falls out of the
                      // filter by this edit.
                      d.WxEditNome->SetValue("Ampullaria");
                  }));
    EXPECT_EQ(w.probe.Collezione()[2]->GetNome(), "Ampullaria") << "the row's plant, not record 1";
    EXPECT_EQ(Rows(w.probe.List()), "Nepenthes rajah,Ampullaria*");
    // The kept row counts as shown: one match and one kept plant make 2.
    EXPECT_EQ(w.Total(), "2 di 3 piante");
    // Still where it was, selected.
    EXPECT_EQ(w.probe.List()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);

    // Undone, it has its name back and is no longer marked.
    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_ANNULLA);
    EXPECT_EQ(Rows(w.probe.List()), "Nepenthes rajah,Nepenthes ampullaria");
    // Redone and the filter changed: it goes.
    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_RIPETI);
    EXPECT_EQ(Rows(w.probe.List()), "Nepenthes rajah,Ampullaria*");
    // A trailing space leaves the words as they were, so this is no change of filter and the kept
    // row survives it.
    w.Type("nepenthes ");
    EXPECT_EQ(Rows(w.probe.List()), "Nepenthes rajah,Ampullaria*") << "the same words";
    w.Type("nepenthes r");
    EXPECT_EQ(Rows(w.probe.List()), "Nepenthes rajah");
}

TEST(QuickFilter, NewAndDeleteWorkOnTheRowsShown)
{
    FilterWindow w({"a rossa", "b verde", "c rossa", "d rossa"});
    w.Type("rossa");
    // A new plant without the word comes last, kept in view.
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_WXBNUOVA, wxEVT_BUTTON),
                  wxExpectModal<EntryDlg>([](EntryDlg& d) {
                      d.WxEditNome->SetValue("e gialla");
                      d.WxComboBoxGenere->SetSelection(0);
                  }));
    // Three matches and the kept newcomer give 4 rows of 5 plants.
    EXPECT_EQ(Rows(w.probe.List()), "a rossa,c rossa,d rossa,e gialla*");
    EXPECT_EQ(w.Total(), "4 di 5 piante");

    // Rows 1 and 2 are c and d, not the catalogue's b and c.
    w.Select({1, 2});
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_WXBCANCELLA, wxEVT_BUTTON),
                  ExpectMessage("Cancella", "Cancellare 2 piante?",
                                wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, wxID_YES));
    EXPECT_EQ(Names(w.probe.Collezione()), "a rossa,b verde,e gialla");
    EXPECT_EQ(Rows(w.probe.List()), "a rossa,e gialla*");
    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_ANNULLA);
    // Undo puts both plants back at their old places, between "b verde" and "e gialla", not at the
    // end.
    EXPECT_EQ(Names(w.probe.Collezione()), "a rossa,b verde,c rossa,d rossa,e gialla");
    EXPECT_EQ(Rows(w.probe.List()), "a rossa,c rossa,d rossa,e gialla*");
    EXPECT_EQ(w.frm->SelectedPlants().size(), 2u) << "the plants brought back are selected";

    // A sort orders the rows shown, the kept one among them.
    w.frm->OrdinaColonne(0);
    // The second sort on the same column reverses the first. The rows were already in ascending
    // order, so the descending one proves that sorting took place.
    w.frm->OrdinaColonne(0);
    EXPECT_EQ(Rows(w.probe.List()), "e gialla*,d rossa,c rossa,a rossa");
}

TEST(QuickFilter, EscapeEmptiesTheFieldAndCtrlFGoesToIt)
{
    FilterWindow w({"Nepenthes", "Drosera"});
    w.Type("nep");
    ASSERT_EQ(w.Total(), "1 di 2 piante");
    w.Key('A'); // other keys are the field's own
    EXPECT_EQ(w.probe.Filtro()->GetValue(), "nep");
    w.Key(WXK_ESCAPE);
    EXPECT_EQ(w.probe.Filtro()->GetValue(), "");
    EXPECT_EQ(w.Total(), "2");
    EXPECT_EQ(w.probe.List()->GetItemCount(), 2);

    w.Type("ner");
    SendCommand(w.frm.get(), LunerbaFrm::ID_FILTRO_FOCUS);
    // Starts from values no selection of "ner" can have, so the checks below fail if nothing is
    // filled in.
    long from = -1, to = -1;
    w.probe.Filtro()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3) << "the words typed are selected, ready to be replaced";
    // The shortcut is the window's.
    const wxAcceleratorTable* keys = w.frm->GetAcceleratorTable();
    ASSERT_TRUE(keys && keys->IsOk());
}

TEST(QuickFilter, ATableOfTheShownPlants)
{
    TempDir dir;
    FilterWindow w({"Nepenthes rajah", "Drosera capensis", "Nepenthes ampullaria"});
    // Without a filter nothing is asked: the whole catalogue, as always.
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_ESPORTA),
                  ExpectChooser(dir.File("tutte.csv"), 0));
    EXPECT_NE(Read(dir.File("tutte.csv")).find("Drosera capensis"), std::string::npos);

    w.Type("nepenthes");
    w.Select({1});
    // The choice index picks the plants written: 0 those shown, 1 the whole catalogue, 2 those
    // selected. Selected row 1 is "Nepenthes ampullaria", so the last file must lack "rajah"
    // although that plant is shown too.
    struct Case
    {
        int chosen;
        const char* file;
        std::vector<const char*> in, out;
    } cases[] = {
        {0, "mostrate.csv", {"Nepenthes rajah", "Nepenthes ampullaria"}, {"capensis"}},
        {1, "tutte2.csv", {"Nepenthes rajah", "Drosera capensis", "Nepenthes ampullaria"}, {}},
        {2, "selezionate.csv", {"Nepenthes ampullaria"}, {"rajah", "capensis"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Two dialogs are expected in this order: first which plants, then the file.
        wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_ESPORTA), ExpectChoice(0, c.chosen),
                      ExpectChooser(dir.File(c.file), 0));
        const std::string table = Read(dir.File(c.file));
        for (const char* name : c.in)
            EXPECT_NE(table.find(name), std::string::npos) << name;
        for (const char* name : c.out)
            EXPECT_EQ(table.find(name), std::string::npos) << name;
    }
}

// The labels dialog offers the plants shown, chosen at once.
class ExpectShownLabels : public wxExpectModalBase<LabelsDlg, ExpectShownLabels>
{
public:
    explicit ExpectShownLabels(std::vector<size_t> rows) : m_rows(std::move(rows)) {}

protected:
    // Called in place of showing the dialog. It compares the rows offered and answers cancel, so
    // the test goes no further than the dialog's opening state.
    int OnInvoked(LabelsDlg* dlg) const override
    {
        EXPECT_EQ(dlg->GetRows(), m_rows);
        return wxID_CANCEL;
    }

private:
    std::vector<size_t> m_rows;
};

TEST(QuickFilter, LabelsOfTheShownPlants)
{
    FilterWindow w({"Nepenthes rajah", "Drosera capensis", "Nepenthes ampullaria"});
    w.Type("nepenthes");
    // The rows are catalogue indexes: the second plant shown is 2, not list row 1.
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_ETICHETTE),
                  ExpectShownLabels({0, 2}));
    // A filter that shows nothing: the labels of nothing, not of every plant.
    w.Type("bicalcarata");
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_ETICHETTE), ExpectShownLabels({}));

    PianteArrayPtr plants;
    Fill(plants, {"a", "b", "c", "d"});
    // By default a selection of several plants is taken, as {0, 3} out of {0, 1, 3}. A single
    // selected plant is not: with {1} selected and {1, 3} shown, both shown plants are printed. A
    // filter adds a third choice to the usual two.
    struct Case
    {
        std::vector<size_t> selected;
        std::optional<std::vector<size_t>> shown; // none: no filter
        std::vector<size_t> rows; // printed by default
        std::vector<size_t> last; // printed by the last choice
        unsigned choices;
    } cases[] = {
        {{}, std::nullopt, {0, 1, 2, 3}, {}, 2},
        {{1}, std::vector<size_t>{1, 3}, {1, 3}, {1}, 3},
        {{0, 3}, std::vector<size_t>{0, 1, 3}, {0, 3}, {0, 3}, 3},
        {{}, std::vector<size_t>{2}, {2}, {}, 3},
        {{}, std::vector<size_t>{}, {}, {}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.choices);
        // A null pointer means no filter, while a pointer to an empty vector means a filter that
        // shows nothing. The two give different defaults: all four plants, or none.
        LabelsDlg dlg(w.frm.get(), plants, c.selected, c.shown ? &*c.shown : nullptr);
        EXPECT_EQ(dlg.GetRows(), c.rows);
        auto* which = dynamic_cast<wxRadioBox*>(wxWindow::FindWindowByLabel(_("Piante"), &dlg));
        ASSERT_NE(which, nullptr);
        ASSERT_EQ(which->GetCount(), c.choices);
        which->SetSelection(static_cast<int>(c.choices - 1));
        // With nothing selected, the table's last rows are not compared.
        if (!c.selected.empty())
        {
            EXPECT_EQ(dlg.GetRows(), c.last);
        }
    }
}

TEST(QuickFilter, ACollectionPageOfTheShownPlants)
{
    TempDir dir;
    FilterWindow w({"Nepenthes rajah", "Drosera capensis", "Nepenthes ampullaria"});
    // The opener is static and shared by all windows. This one reports success without opening the
    // page, and the test resets it afterwards so that it does not carry over into later tests.
    LunerbaFrm::SetDocumentOpener([](const wxString&) { return true; });
    w.Type("ampullaria");
    wxTEST_DIALOG(SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_PAGINA), ExpectChoice(0, 0),
                  ExpectChooser(dir.File("pagina.html")));
    LunerbaFrm::SetDocumentOpener({});
    const std::string page = Read(dir.File("pagina.html"));
    EXPECT_NE(page.find("Nepenthes ampullaria"), std::string::npos);
    EXPECT_EQ(page.find("rajah"), std::string::npos);
    EXPECT_EQ(page.find("capensis"), std::string::npos);
}
