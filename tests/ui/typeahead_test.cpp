#include "EntryDlg.h"
#include "choicetypeahead.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Typing as the toolkit delivers it: one character event per key to the
// list's inner window that has the focus.
void Type(wxListCtrl* list, const wxString& text)
{
    // The rows' window, below the much lower header.
    wxWindow* inner = nullptr;
    for (wxWindow* child : list->GetChildren())
        if (!inner || child->GetSize().y > inner->GetSize().y)
            inner = child;
    for (wxUniChar c : text)
    {
        wxKeyEvent e(wxEVT_CHAR);
        e.m_uniChar = c;
        e.m_keyCode = c.IsAscii() ? static_cast<int>(c.GetValue()) : WXK_NONE;
        e.SetEventObject(inner);
        inner->GetEventHandler()->ProcessEvent(e);
    }
}

wxString Names(const PianteArrayPtr& plants)
{
    wxString s;
    for (size_t i = 0; i < plants.GetCount(); ++i)
        s << (i ? "," : "") << plants[i]->GetNome();
    return s;
}

} // namespace

// The letters typed select the plant as a click does, whatever was selected
// before, and "Cancella" removes that plant.
TEST(TypeAhead, TypedNameSelectsThePlantForDelete)
{
    const std::vector<const char*> names = {"Nepenthes", "Èrica", "Drosera", "erica bianca",
                                            "Varietà rossa"};
    struct Row
    {
        const char* typed;
        std::set<long> selectedBefore;
        long found;
    } rows[] = {
        {"varieta", {}, 4},
        {"erica", {0, 2}, 1},  // a multiple selection gives way to the plant found
        {"ERICA B", {}, 3},    // a space inside the name
        {"èr", {}, 1},         // an accent typed matches a letter without one
        {"ee", {}, 3},         // the same initial again: the next plant with it
        {"erx", {}, 1},        // a letter that matches nothing keeps the plant
        {"d", {4}, 2},
        {"varieta", {0, 4}, 4}, // the plant found was one of several selected
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.typed);
        auto frm = MakeMainWindow();
        frm->Show();
        LunerbaFrmProbe probe(*frm);
        for (const char* n : names)
        {
            auto* p = new PiantaRecord;
            p->SetNome(wxString::FromUTF8(n));
            p->SetGenere("Drosera");
            probe.Collezione().Add(p);
        }
        frm->AggiornaLista();
        wxListCtrl* list = probe.List();
        for (long r : row.selectedBefore)
            list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);

        Type(list, wxString::FromUTF8(row.typed));
        EXPECT_TRUE(probe.itemSelected());
        EXPECT_EQ(probe.nItem(), row.found);
        EXPECT_EQ(list->GetSelectedItemCount(), 1);
        EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), row.found);

        SendCommand(frm.get(), LunerbaFrm::ID_WXBCANCELLA, wxEVT_BUTTON);
        std::vector<const char*> left = names;
        left.erase(left.begin() + row.found);
        wxString expected;
        for (size_t i = 0; i < left.size(); ++i)
            expected << (i ? "," : "") << wxString::FromUTF8(left[i]);
        EXPECT_EQ(Names(probe.Collezione()), expected);
    }
}

// Typing that finds nothing changes nothing, and a space before any letter
// is left to the list.
TEST(TypeAhead, NoMatchLeavesTheSelection)
{
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    auto* p = new PiantaRecord;
    p->SetNome("Drosera");
    probe.Collezione().Add(p);
    frm->AggiornaLista();

    Type(probe.List(), "zz");
    EXPECT_FALSE(probe.itemSelected());
    EXPECT_EQ(probe.List()->GetSelectedItemCount(), 0);
}

// The search reads the names as they are after a change and its refill, not
// as they were when the names were last read.
TEST(TypeAhead, FindsTheNamesOfTheRefilledList)
{
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    for (const char* n : {"Drosera", "Nepenthes"})
    {
        auto* p = new PiantaRecord;
        p->SetNome(n);
        probe.Collezione().Add(p);
    }
    frm->AggiornaLista();
    wxYield(); // the toolkit is idle once
    Type(probe.List(), "n");
    EXPECT_EQ(probe.nItem(), 1);

    probe.Collezione()[0]->SetNome(wxString::FromUTF8("Ñandù"));
    probe.Collezione()[1]->SetNome("Pinguicula");
    frm->AggiornaLista();
    wxMilliSleep(1100); // the pause that starts a new search
    Type(probe.List(), "p");
    EXPECT_TRUE(probe.itemSelected());
    EXPECT_EQ(probe.nItem(), 1);
    wxYield();
    wxMilliSleep(1100);
    Type(probe.List(), "nan");
    EXPECT_EQ(probe.nItem(), 0);
    EXPECT_TRUE(probe.itemSelected());
}

// The read-only lists of the detail dialog: letters typed close together
// pick the first choice that begins with them; a pause starts over; the
// same initial again goes on to the next choice with it.
TEST(ChoiceTypeAhead, LettersPickTheFirstChoiceThatBeginsWithThem)
{
    EntryDlg dlg(nullptr);
    const wxArrayString genera = dlg.WxComboBoxGenere->GetStrings();
    struct Key
    {
        wxChar letter;
        int afterMs; // since the key before
    };
    struct Case
    {
        const char* what;
        std::vector<Key> keys;
        const char* picked; // after the last key; "" for none
    };
    const int quick = 100, pause = 1500;
    const Case cases[] = {
        {"one letter", {{'d', 0}}, "Darlingtonia"},
        {"d then r, quickly", {{'d', 0}, {'r', quick}}, "Drosera"},
        {"upper case too", {{'D', 0}, {'R', quick}, {'O', quick}, {'S', quick}, {'O', quick}},
         "Drosophyllum"},
        {"d, a pause, then r", {{'d', 0}, {'r', pause}}, "Roridula"},
        {"d again: the next with that initial", {{'d', 0}, {'d', quick}}, "Dionaea"},
        {"d three times", {{'d', 0}, {'d', quick}, {'d', quick}}, "Drosera"},
        {"past the last d, back to the first",
         {{'d', 0}, {'d', quick}, {'d', quick}, {'d', quick}, {'d', quick}}, "Darlingtonia"},
        {"a letter nothing fits is left out", {{'d', 0}, {'x', quick}, {'r', quick}}, "Drosera"},
        {"no choice at all", {{'x', 0}}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ChoiceTypeAhead typed;
        auto when = ChoiceTypeAhead::Clock::now();
        int current = wxNOT_FOUND;
        for (const Key& k : c.keys)
        {
            when += std::chrono::milliseconds(k.afterMs);
            const int found = typed.Type(genera, current, k.letter, when);
            if (found != wxNOT_FOUND)
                current = found;
        }
        EXPECT_EQ(current == wxNOT_FOUND ? wxString() : genera[current], c.picked);
    }

    // Accents and case ignored, as in the list's search.
    wxArrayString accented;
    accented.Add("Erica");
    accented.Add(wxString::FromUTF8("Èrica arborea"));
    ChoiceTypeAhead typed;
    const auto now = ChoiceTypeAhead::Clock::now();
    EXPECT_EQ(typed.Type(accented, wxNOT_FOUND, 'e', now), 0);
    EXPECT_EQ(typed.Type(accented, 0, 'e', now), 1);
}

// Typed into the dialog's genus list as the toolkit delivers keys: the pick
// is what OK takes; keys that are no letter go on to the list.
TEST(ChoiceTypeAhead, TypingIntoTheGenusListPicksAndOkTakesIt)
{
    EntryDlg dlg(nullptr);
    dlg.InitDialog();
    int announced = 0;
    dlg.WxComboBoxGenere->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& e) {
        ++announced;
        e.Skip();
    });
    // As GTK delivers them: the key goes down, no character follows.
    auto key = [&](wxChar c) {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_uniChar = c;
        e.m_keyCode = c;
        e.SetEventObject(dlg.WxComboBoxGenere);
        return dlg.WxComboBoxGenere->GetEventHandler()->ProcessEvent(e);
    };
    EXPECT_TRUE(key('D'));
    EXPECT_TRUE(key('R'));
    EXPECT_FALSE(key('\t'));
    EXPECT_EQ(dlg.WxComboBoxGenere->GetValue(), "Drosera");
    EXPECT_EQ(announced, 2);
    EXPECT_TRUE(dlg.TransferDataFromWindow());
    EXPECT_EQ(dlg.GetmGenere(), "Drosera");

    // The condition list too.
    wxKeyEvent i(wxEVT_KEY_DOWN);
    i.m_uniChar = 'I';
    i.m_keyCode = 'I';
    i.SetEventObject(dlg.WxCBCondizione);
    dlg.WxCBCondizione->GetEventHandler()->ProcessEvent(i);
    EXPECT_EQ(dlg.WxCBCondizione->GetValue(), "In semina");
}
