/*
 * Checks the plant detail dialog from the state its constructor leaves to the values it hands
 * back. Values follow one path: a setter fills a member, InitDialog copies it into its control, a
 * test may edit the control, and TransferDataFromWindow brings it back for the getter to read.
 * ShowAndConfirm walks that path without a modal loop, while the test of the endings runs
 * ShowModal and queues its actions beforehand. HasChanges is tested against the state InitDialog
 * leaves, so that call has to come first. The tables of choices, dates, endings and changes build
 * a fresh dialog for each case, so one case cannot colour the next.
 */
#include "EntryDlg.h"
#include "entrydlg_expect.h"
#include "logcapture.h"
#include "photos.h"
#include "testimages.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

namespace {

// One expected control, looked up by id. A null label skips the text check, as for the date
// pickers, whose content depends on the day. A style of 0 asks for no flag and so passes with
// whatever style the control has.
struct DlgControl
{
    int id;
    wxClassInfo* cls;
    const char* label; // text of a button, label or frame; initial text of a field
    wxPoint pos;
    wxSize size; // wxDefaultSize: fitted to the label
    long style;  // flags that must be set
    const char* name; // nullptr: the toolkit's default name
};

wxString Utf8(const char* s) { return wxString::FromUTF8(s); }

// A text field's or combo box's content is its value, not its window label, so those two are tried
// first. wxDynamicCast gives null for another class, and the control then falls through to
// GetLabel, which suits buttons, static texts and frames.
wxString ShownText(wxWindow* w)
{
    if (auto* t = wxDynamicCast(w, wxTextCtrl))
        return t->GetValue();
    if (auto* c = wxDynamicCast(w, wxComboBox))
        return c->GetValue();
    return w->GetLabel();
}

// The time of day is deliberately not midnight: a date that passes through a picker must come back
// as 5 March 2009 at 00:00, and a midnight constant could not show that the 14:30 was dropped.
const wxDateTime kMarch5At1430(5, wxDateTime::Mar, 2009, 14, 30);

} // namespace

TEST(EntryDlg, ControlsAsBuilt)
{
    // InitDialog is not called here, so the table describes the constructor's work alone. That is
    // why the last-update label still reads "gg/mm/aaaa"; a showing replaces it with a date or
    // with nothing.
    EntryDlg dlg(nullptr);
    // Stands for "do not compare the size": the width of a static text depends on the font and the
    // platform, so only its position is fixed.
    const wxSize fitted = wxDefaultSize;
    const DlgControl rows[] = {
        {1028, CLASSINFO(wxStaticText), "Nome:", {20, 33}, fitted, 0, "WxSTNomePianta"},
        {1030, CLASSINFO(wxTextCtrl), "", {120, 30}, {150, 24}, 0, "WxEditNome"},
        {1002, CLASSINFO(wxStaticText), "Genere:", {20, 63}, fitted, 0, "WxSTGenere"},
        {1004, CLASSINFO(wxComboBox), "", {120, 60}, {150, 24},
         wxCB_READONLY | wxCB_SORT | wxVSCROLL, "WxComboBoxGenere"},
        {1039, CLASSINFO(wxStaticText), "Specie:", {20, 93}, fitted, 0, "WxSTSpecie"},
        {1041, CLASSINFO(wxTextCtrl), "", {120, 90}, {150, 24}, 0, "WxEditSpecie"},
        {1042, CLASSINFO(wxStaticText), "Sottospecie:", {20, 123}, fitted, 0, "WxSTSottospecie"},
        {1043, CLASSINFO(wxTextCtrl), "", {120, 120}, {150, 24}, 0, "WxEditSottospecie"},
        {1003, CLASSINFO(wxStaticText), "Varietà/Cultivar:", {20, 153}, fitted, 0, "WxSTVarieta"},
        {1031, CLASSINFO(wxTextCtrl), "", {120, 150}, {150, 24}, 0, "WxEditVarieta"},
        {1053, CLASSINFO(wxStaticText), "Dimensioni:", {20, 183}, fitted, 0, "WxSTDimensioni"},
        {1055, CLASSINFO(wxTextCtrl), "", {120, 180}, {150, 24}, 0, "WxEditDimensioni"},
        {1016, CLASSINFO(wxStaticText), "Condizione:", {290, 33}, fitted, 0, "wxStCondizione"},
        {1017, CLASSINFO(wxComboBox), "", {376, 30}, {150, 24}, wxCB_READONLY, "WxCBCondizione"},
        {1035, CLASSINFO(wxStaticText), "Data rinvaso:", {290, 63}, fitted, 0, "WxSTDataRinvaso"},
        {1036, CLASSINFO(wxDatePickerCtrl), nullptr, {376, 60}, {150, 24},
         wxDP_DROPDOWN | wxDP_ALLOWNONE, "WxDPCDataRinvaso"},
        {1007, CLASSINFO(wxStaticText), "Data acquisto:", {290, 93}, fitted, 0,
         "WxSTDataAcquisto"},
        {1006, CLASSINFO(wxDatePickerCtrl), nullptr, {376, 90}, {150, 24},
         wxDP_DROPDOWN | wxDP_ALLOWNONE, "WxDatePickerAcquisto"},
        {1018, CLASSINFO(wxStaticText), "Provenienza:", {290, 123}, fitted, 0, "WxSTProvenienza"},
        {1032, CLASSINFO(wxTextCtrl), "", {376, 120}, {150, 24}, 0, "WxEditProvenienza"},
        {1024, CLASSINFO(wxStaticText), "Substrato:", {290, 153}, fitted, 0, "WxSTSubstrato"},
        {1038, CLASSINFO(wxTextCtrl), "", {376, 150}, {150, 60}, wxTE_MULTILINE,
         "WxEditSubstrato"},
        {1011, CLASSINFO(wxTextCtrl), "", {553, 30}, {226, 180}, wxTE_MULTILINE, "WxMemoOss"},
        {1014, CLASSINFO(wxStaticBox), "Osservazioni", {545, 5}, {242, 215}, 0, "groupBox"},
        {1034, CLASSINFO(wxStaticBox), "Dati pianta", {7, 5}, {532, 215}, 0, "groupBox"},
        {1056, CLASSINFO(wxButton), "Ingrandisci", {40, 475}, {75, 25}, 0, "BtnIngrandisci1"},
        {1027, CLASSINFO(wxButton), "Agg. foto", {167, 475}, {75, 25}, 0, "wxBtnAggFoto1"},
        {1057, CLASSINFO(wxButton), "Ingrandisci", {296, 475}, {75, 25}, 0, "BtnIngrandisci2"},
        {1051, CLASSINFO(wxButton), "Agg. foto", {422, 475}, {75, 25}, 0, "WxBtnAggFoto2"},
        {1058, CLASSINFO(wxButton), "Ingrandisci", {554, 475}, {75, 25}, 0, "BtnIngrandisci3"},
        {1052, CLASSINFO(wxButton), "Agg. foto", {680, 475}, {75, 25}, 0, "WxBtnAggFoto3"},
        {1023, CLASSINFO(wxStaticBitmap), "", {40, 270}, {200, 200}, 0, "staticBitmap"},
        {1044, CLASSINFO(wxStaticBitmap), "", {296, 270}, {200, 200}, 0, "staticBitmap"},
        {1045, CLASSINFO(wxStaticBitmap), "", {554, 270}, {200, 200}, 0, "staticBitmap"},
        {1046, CLASSINFO(wxStaticBox), "Foto 1", {20, 245}, {240, 265}, 0, "groupBox"},
        {1047, CLASSINFO(wxStaticBox), "Foto 2", {276, 245}, {240, 265}, 0, "groupBox"},
        {1048, CLASSINFO(wxStaticBox), "Foto 3", {535, 245}, {240, 265}, 0, "groupBox"},
        {1010, CLASSINFO(wxStaticBox), "Immagini pianta", {7, 223}, {780, 298}, 0, "groupBox"},
        {wxID_OK, CLASSINFO(wxButton), "OK", {711, 525}, {75, 25}, 0, "WxButtonOK"},
        {1013, CLASSINFO(wxStaticText), "Ultimo aggiornamento:", {464, 529}, fitted, 0,
         "WxSTUltimoAgg"},
        {1015, CLASSINFO(wxStaticText), "gg/mm/aaaa", {615, 529}, fitted, 0, "WxSTDataAgg"},
        {1060, CLASSINFO(wxButton), "&Altri dati...", {7, 525}, {120, 25}, 0, "WxBtnAltriDati"},
    };

    // Every child is in the table, in creation order, which is the keyboard's
    // (reading) order, each label just before its field.
    const wxWindowList& children = dlg.GetChildren();
    // Has to be an ASSERT: the loop below indexes rows once per child, and with more children than
    // rows it would read past the end of the array.
    ASSERT_EQ(children.size(), WXSIZEOF(rows));
    size_t i = 0;
    // EXPECT_EQ evaluates its arguments once, so i advances by one per child. The message is built
    // after that, hence i - 1: for the first child rows[0] is compared, i becomes 1 and a failure
    // prints "child 0".
    for (const wxWindow* w : children)
        EXPECT_EQ(w->GetId(), rows[i++].id) << "child " << i - 1;

    for (const DlgControl& row : rows)
    {
        SCOPED_TRACE(row.name);
        SCOPED_TRACE(row.id);
        // The lookup goes by id, so ids must stay unique in the dialog. A missing control ends the
        // whole test here, since the checks below would dereference null.
        wxWindow* w = dlg.FindWindow(row.id);
        ASSERT_NE(w, nullptr);
        // IsKindOf also accepts a class derived from the expected one, so a control may be
        // subclassed without touching the table.
        EXPECT_TRUE(w->IsKindOf(row.cls)) << w->GetClassInfo()->GetClassName();
        if (row.label)
            EXPECT_EQ(ShownText(w), Utf8(row.label));
        EXPECT_EQ(w->GetPosition(), row.pos);
        if (row.size != wxDefaultSize)
            EXPECT_EQ(w->GetSize(), row.size);
        // Masking with the expected flags tests their presence and lets further ones through.
        // Flags that must be absent therefore need checks of their own, which follow after the
        // loop.
        EXPECT_EQ(w->GetWindowStyleFlag() & row.style, row.style);
        EXPECT_EQ(w->GetName(), row.name);
        // Pictures too: a disabled one is drawn faded. They take no focus.
        EXPECT_TRUE(w->IsEnabled());
        if (w->IsKindOf(CLASSINFO(wxStaticBitmap)))
            EXPECT_FALSE(w->AcceptsFocus() || w->AcceptsFocusFromKeyboard());

        // The font is read from each control, not from the dialog, so a control that sets a
        // different one is caught even when the dialog's own font is right.
        const wxFont f = w->GetFont();
        EXPECT_EQ(f.GetPointSize(), 10);
        EXPECT_EQ(f.GetStyle(), wxFONTSTYLE_NORMAL);
        EXPECT_EQ(f.GetWeight(), wxFONTWEIGHT_NORMAL);
        EXPECT_FALSE(f.GetUnderlined());
    }

    // Single-line fields and the condition list carry no further style.
    EXPECT_FALSE(dlg.WxEditNome->HasFlag(wxTE_MULTILINE));
    EXPECT_FALSE(dlg.WxCBCondizione->HasFlag(wxCB_SORT));
    for (wxDatePickerCtrl* p : {dlg.WxDPCDataRinvaso, dlg.WxDatePickerAcquisto})
        EXPECT_FALSE(p->HasFlag(wxDP_SHOWCENTURY));

    // The members point at the controls with those ids.
    EXPECT_EQ(dlg.WxMemoOss, dlg.FindWindow(1011));
    EXPECT_EQ(dlg.WxEditDimensioni, dlg.FindWindow(1055));
    EXPECT_EQ(dlg.WxStcBmpFoto1, dlg.FindWindow(1023));
    EXPECT_EQ(dlg.WxButtonOK, dlg.FindWindow(wxID_OK));

    EXPECT_EQ(dlg.GetId(), 1);
    EXPECT_EQ(dlg.GetTitle(), "Dettaglio Pianta");
    EXPECT_EQ(dlg.GetSize(), wxSize(800, 594));
    EXPECT_TRUE(dlg.GetIcon().IsOk());
    EXPECT_EQ(dlg.GetIcon().GetWidth(), 32);
    for (long flag : {wxRESIZE_BORDER, wxCLOSE_BOX, wxMINIMIZE_BOX, wxMAXIMIZE_BOX})
        EXPECT_TRUE(dlg.HasFlag(flag)) << flag;
    // wxDialog answers Escape with the Cancel button if there is one and otherwise with the
    // affirmative button. Both checks are needed: adding a wxID_CANCEL button would change what
    // Escape does.
    EXPECT_EQ(dlg.GetAffirmativeId(), wxID_OK);
    EXPECT_EQ(dlg.FindWindow(wxID_CANCEL), nullptr); // so Escape presses OK

    // Centred on the screen.
    const wxRect screen = wxGetClientDisplayRect();
    const wxRect r = dlg.GetRect();
    // Halving odd widths and heights rounds down, and so may the centring itself, so the two
    // centres may differ by up to two pixels.
    EXPECT_NEAR(r.x + r.width / 2, screen.x + screen.width / 2, 2);
    EXPECT_NEAR(r.y + r.height / 2, screen.y + screen.height / 2, 2);
}

TEST(EntryDlg, ChoicesPickersAndFocusAfterConstruction)
{
    // Today() is midnight of the current day, so the equality with the purchase picker below also
    // requires that the picker carries no time of day.
    const wxDateTime today = wxDateTime::Today();
    EntryDlg dlg(nullptr);

    const char* genera[] = {"Aldrovanda", "Byblis",       "Cephalotus", "Darlingtonia",
                            "Dionaea",    "Drosera",      "Drosophyllum", "Genlisea",
                            "Heliamphora", "Nepenthes",   "Pinguicula", "Roridula",
                            "Sarracenia", "Triphyophyllum", "Utricularia"};
    const char* grades[] = {"Ottima",  "Buona",    "Discreta", "Mediocre",
                            "Pessima", "Deceduta", "In semina"};
    wxArrayString expectGenera, expectGrades;
    for (const char* g : genera)
        expectGenera.Add(g);
    for (const char* g : grades)
        expectGrades.Add(g);
    // The comparison includes the order. The genera are alphabetical, as their sorted list keeps
    // them, while the conditions must stay in the order given: sorting would put "Buona" before
    // "Ottima".
    EXPECT_EQ(dlg.WxComboBoxGenere->GetStrings(), expectGenera);
    EXPECT_EQ(dlg.WxCBCondizione->GetStrings(), expectGrades);
    EXPECT_EQ(dlg.WxComboBoxGenere->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(dlg.WxCBCondizione->GetSelection(), wxNOT_FOUND);

    // A new plant: bought today, not repotted yet.
    EXPECT_FALSE(dlg.WxDPCDataRinvaso->GetValue().IsValid());
    EXPECT_EQ(dlg.WxDatePickerAcquisto->GetValue(), today);

    // Members start empty or unset.
    EXPECT_EQ(dlg.GetmGenere(), "");
    EXPECT_EQ(dlg.GetM_nomePianta(), "");
    EXPECT_FALSE(dlg.GetM_datacquisto().IsValid());
    EXPECT_FALSE(dlg.GetM_dataRinvaso().IsValid());
    EXPECT_FALSE(dlg.GetmDataAgg().IsValid());

    // The name takes the keyboard first, and the keyboard goes on in
    // reading order.
    EXPECT_EQ(wxWindow::FindFocus(), dlg.WxEditNome);
    // Filtering the children by keyboard focus drops labels, frames and pictures and leaves the
    // twenty controls that Tab visits. Tab order follows creation order, so moving a constructor
    // call in the dialog can break this list.
    std::vector<wxWindow*> keyboardOrder;
    for (wxWindow* w : dlg.GetChildren())
        if (w->AcceptsFocusFromKeyboard())
            keyboardOrder.push_back(w);
    const std::vector<wxWindow*> reading = {
        dlg.WxEditNome,       dlg.WxComboBoxGenere,  dlg.WxEditSpecie,
        dlg.WxEditSottospecie, dlg.WxEditVarieta,    dlg.WxEditDimensioni,
        dlg.WxCBCondizione,   dlg.WxDPCDataRinvaso,  dlg.WxDatePickerAcquisto,
        dlg.WxEditProvenienza, dlg.WxEditSubstrato,  dlg.WxMemoOss,
        dlg.BtnIngrandisci1,  dlg.wxBtnAggFoto1,     dlg.BtnIngrandisci2,
        dlg.WxBtnAggFoto2,    dlg.BtnIngrandisci3,   dlg.WxBtnAggFoto3,
        dlg.WxButtonOK,       dlg.WxBtnAltriDati};
    EXPECT_EQ(keyboardOrder, reading);
}

namespace {

// One showing as the toolkit runs it: the values go in, the controls are
// read, and OK takes them back out.
struct Shown
{
    // What the controls displayed before any edit. It is kept apart because the transfer at the
    // end overwrites the members, and a test may need to tell what was shown from what came back.
    wxString genereShown, condizioneShown, dataAggShown;
    wxDateTime acquistoShown, rinvasoShown;
};

// Takes the snapshot before running edit, so the returned values reflect the members that went in
// and the getters afterwards reflect the edit. The dialog is neither put on screen nor closed, so
// the same object can go through several rounds.
Shown ShowAndConfirm(EntryDlg& dlg, const std::function<void(EntryDlg&)>& edit = {})
{
    Shown s;
    dlg.InitDialog();
    s.genereShown = dlg.WxComboBoxGenere->GetValue();
    s.condizioneShown = dlg.WxCBCondizione->GetValue();
    s.dataAggShown = dlg.WxSTDataAgg->GetLabel();
    s.acquistoShown = dlg.WxDatePickerAcquisto->GetValue();
    s.rinvasoShown = dlg.WxDPCDataRinvaso->GetValue();
    if (edit)
        edit(dlg);
    // Validation comes before the transfer, the order in which wxDialog itself handles OK.
    EXPECT_TRUE(dlg.Validate());
    EXPECT_TRUE(dlg.TransferDataFromWindow());
    return s;
}

} // namespace

TEST(EntryDlg, ChoiceListsShowOnlyTheirOwnChoices)
{
    enum List { Genus, Grade };
    struct Case { List list; const char* given; const char* shownAndBack; };
    // The third value is both what the list shows and what the getter returns. "NEPENTHES" matches
    // without regard to case and comes back as "Nepenthes", in the list's spelling. " Drosera"
    // matches nothing because of its leading space, so the list stays empty and confirming
    // replaces the text with "".
    const Case cases[] = {
        {Genus, "Drosera", "Drosera"},   {Genus, "drosera", "Drosera"},
        {Genus, "NEPENTHES", "Nepenthes"}, {Genus, "Dionea acchiappamosche", ""},
        {Genus, "", ""},                 {Genus, " Drosera", ""},
        {Grade, "Ottima", "Ottima"},     {Grade, "in SEMINA", "In semina"},
        {Grade, "Splendida", ""},        {Grade, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given);
        EntryDlg dlg(nullptr);
        if (c.list == Genus)
            dlg.SetmGenere(c.given);
        else
            dlg.SetM_condizione(c.given);
        const Shown s = ShowAndConfirm(dlg);
        EXPECT_EQ(c.list == Genus ? s.genereShown : s.condizioneShown, c.shownAndBack);
        EXPECT_EQ(c.list == Genus ? dlg.GetmGenere() : dlg.GetM_condizione(), c.shownAndBack);
        // The list never holds the other's value.
        EXPECT_EQ(c.list == Genus ? dlg.GetM_condizione() : dlg.GetmGenere(), "");
    }
}

TEST(EntryDlg, DatesComeBackAsDaysAtMidnight)
{
    const wxDateTime today = wxDateTime::Today();
    struct Case { wxDateTime given; wxDateTime back; };
    // 23:59:59 on 31 December 2030 must stay on that day: the time is cut off, not rounded, and a
    // date in the future is accepted. Each date goes to both pickers, so neither may treat it
    // differently.
    const Case cases[] = {
        {kMarch5At1430, wxDateTime(5, wxDateTime::Mar, 2009)},
        {wxDateTime(31, wxDateTime::Dec, 2030, 23, 59, 59), wxDateTime(31, wxDateTime::Dec, 2030)},
        {wxInvalidDateTime, wxInvalidDateTime}, // unset: an empty picker, and it stays unset
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given.IsValid() ? c.given.FormatISOCombined() : "unset");
        EntryDlg dlg(nullptr);
        dlg.SetM_datacquisto(c.given);
        dlg.SetM_dataRinvaso(c.given);
        const Shown s = ShowAndConfirm(dlg);
        EXPECT_EQ(s.acquistoShown, c.back);
        EXPECT_EQ(s.rinvasoShown, c.back);
        EXPECT_EQ(dlg.GetM_datacquisto(), c.back);
        EXPECT_EQ(dlg.GetM_dataRinvaso(), c.back);
    }

    // No date given (a new plant): bought today, never repotted.
    EntryDlg dlg(nullptr);
    const Shown s = ShowAndConfirm(dlg);
    EXPECT_EQ(s.acquistoShown, today);
    EXPECT_FALSE(s.rinvasoShown.IsValid());
    EXPECT_EQ(dlg.GetM_datacquisto(), today);
    EXPECT_FALSE(dlg.GetM_dataRinvaso().IsValid());

    // A date emptied by the user comes back unset.
    EntryDlg emptied(nullptr);
    emptied.SetM_datacquisto(kMarch5At1430);
    // The picker is emptied after InitDialog has filled it with 5 March 2009, so the unset result
    // can only come from the edit and not from the starting value.
    ShowAndConfirm(emptied,
                   [](EntryDlg& d) { d.WxDatePickerAcquisto->SetValue(wxInvalidDateTime); });
    EXPECT_FALSE(emptied.GetM_datacquisto().IsValid());
}

TEST(EntryDlg, TextsComeBackAsEnteredWithSingleLineFeeds)
{
    LogCapture log; // the photo path names no file
    EntryDlg dlg(nullptr);
    dlg.SetM_nomePianta("  Drosera del davanzale  ");
    dlg.SetmSpecie("capensis");
    dlg.SetmSottospecie("ssp. x");
    dlg.SetmVarieta(Utf8("rossa è"));
    dlg.SetmDimensioni("10 cm ");
    dlg.SetM_provenienza(" vivaio");
    dlg.SetM_substrato("torba\nsabbia");
    dlg.SetM_osserv("prima riga\n\n  terza riga  ");
    // The path is the one value here that does not come back as given. A file that cannot be
    // loaded makes the slot fall back to the placeholder, and the member then holds the
    // placeholder's path, while the log names the file that failed.
    dlg.SetmPathFoto2("/some/where.jpg");
    ShowAndConfirm(dlg);
    EXPECT_EQ(dlg.WxEditDimensioni->GetValue(), "10 cm "); // shown through its member
    EXPECT_EQ(dlg.GetM_nomePianta(), "  Drosera del davanzale  ");
    EXPECT_EQ(dlg.GetmSpecie(), "capensis");
    EXPECT_EQ(dlg.GetmSottospecie(), "ssp. x");
    EXPECT_EQ(dlg.GetmVarieta(), Utf8("rossa è"));
    EXPECT_EQ(dlg.GetmDimensioni(), "10 cm ");
    EXPECT_EQ(dlg.GetM_provenienza(), " vivaio");
    EXPECT_EQ(dlg.GetM_substrato(), "torba\nsabbia");
    EXPECT_EQ(dlg.GetM_osserv(), "prima riga\n\n  terza riga  ");
    EXPECT_EQ(dlg.GetmPathFoto2(), PlaceholderPath()); // not a text: it must load
    EXPECT_TRUE(log.Take().Contains("/some/where.jpg"));

    // Line breaks typed in another form come back as single line feeds.
    ShowAndConfirm(dlg, [](EntryDlg& d) {
        // "\r\n" must become one line feed and not two, and a lone "\r" counts as a break as well:
        // "uno\r\ndue\rtre" gives "uno\ndue\ntre". This is a second round on the same dialog, so
        // InitDialog first reloads the texts of the first and the edit then replaces two of them.
        d.WxMemoOss->SetValue("uno\r\ndue\rtre");
        d.WxEditSubstrato->SetValue("a\r\nb");
    });
    EXPECT_EQ(dlg.GetM_osserv(), "uno\ndue\ntre");
    EXPECT_EQ(dlg.GetM_substrato(), "a\nb");
}

TEST(EntryDlg, LastUpdateLabelAndDateHandlers)
{
    {
        EntryDlg dlg(nullptr);
        // The label shows day, month and two-digit year, so 7 April 2008 reads "07/04/08". The
        // member keeps its 09:15 through the transfer, because the label is never read back.
        dlg.SetmDataAgg(wxDateTime(7, wxDateTime::Apr, 2008, 9, 15));
        EXPECT_EQ(ShowAndConfirm(dlg).dataAggShown, "07/04/08");
        EXPECT_EQ(dlg.GetmDataAgg(), wxDateTime(7, wxDateTime::Apr, 2008, 9, 15)); // shown only
    }
    {
        EntryDlg dlg(nullptr);
        EXPECT_EQ(ShowAndConfirm(dlg).dataAggShown, ""); // an unset date shows nothing
    }

    // The handlers read the picker, not the event.
    EntryDlg dlg(nullptr);
    const wxDateTime june1(1, wxDateTime::Jun, 2015);
    struct Pick { wxDatePickerCtrl* picker; wxDateTime (EntryDlg::*get)() const; };
    for (Pick p : {Pick{dlg.WxDatePickerAcquisto, &EntryDlg::GetM_datacquisto},
                   Pick{dlg.WxDPCDataRinvaso, &EntryDlg::GetM_dataRinvaso}})
    {
        // SetValue sends no event, so one is built by hand, and it carries another date on
        // purpose. A handler that took the event's date would store 5 March 2009 instead of 1 June
        // 2015. No transfer runs here either: the handler itself must update the member.
        p.picker->SetValue(june1);
        wxDateEvent evt(p.picker, kMarch5At1430, wxEVT_DATE_CHANGED);
        p.picker->GetEventHandler()->ProcessEvent(evt);
        EXPECT_EQ((dlg.*p.get)(), june1);
    }
}

namespace {

// The click is sent to the button's own handler and, being a command event, travels up to the
// dialog if the button does not consume it. In a modal showing this is what ends the loop.
void PressOk(EntryDlg& d)
{
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(d.WxButtonOK);
    d.WxButtonOK->GetEventHandler()->ProcessEvent(click);
}

// The close box's question, answered.
class KeepChanges : public wxExpectModalBase<wxMessageDialog, KeepChanges>
{
public:
    explicit KeepChanges(int answer) : m_answer(answer) {}

protected:
    // Runs in place of the box, which never appears; the returned id is what the dialog's close
    // handler sees as the user's answer.
    int OnInvoked(wxMessageDialog* box) const override
    {
        EXPECT_EQ(box->GetCaption(), "Modifiche");
        EXPECT_EQ(box->GetMessage(), "Vuoi tenere le modifiche a questa pianta?");
        // Masked, so an icon or other flag may be present. Annulla has to be the default button: a
        // hasty Enter then leaves the dialog open with its edits.
        EXPECT_EQ(box->GetMessageDialogStyle() & (wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT),
                  wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT);
        EXPECT_EQ(box->GetYesLabel(), Utf8("Sì"));
        EXPECT_EQ(box->GetNoLabel(), "No");
        EXPECT_EQ(box->GetCancelLabel(), "Annulla");
        return m_answer;
    }

private:
    int m_answer;
};

} // namespace

// Real showings, with the toolkit's own modal loop; only the close box's
// question is answered by the test.
TEST(EntryDlg, OkAndEscapeConfirmCloseBoxAsksAboutChanges)
{
    enum Edit { Untouched, Renamed };
    struct Case
    {
        const char* what;
        Edit edit;
        // Runs inside the modal loop and must end it one way or another, or ShowModal would not
        // return and the test would hang.
        std::function<void(EntryDlg&)> end;
        int result;
    };
    const Case cases[] = {
        {"OK button", Renamed, PressOk, wxID_OK},
        {"Escape", Renamed,
         [](EntryDlg& d) {
             // The notes field is named as the source, as if Escape were pressed while typing
             // there: a multi-line field must not keep the key from confirming the dialog.
             wxKeyEvent key(wxEVT_CHAR_HOOK);
             key.m_keyCode = WXK_ESCAPE;
             key.SetEventObject(d.WxMemoOss);
             d.ProcessWindowEvent(key);
         },
         wxID_OK},
        {"close box, nothing changed: no question", Untouched, [](EntryDlg& d) { d.Close(); },
         wxID_CANCEL},
        {"close box, No", Renamed,
         [](EntryDlg& d) { wxTEST_DIALOG(d.Close(), KeepChanges(wxID_NO)); }, wxID_CANCEL},
        {"close box, Yes", Renamed,
         [](EntryDlg& d) { wxTEST_DIALOG(d.Close(), KeepChanges(wxID_YES)); }, wxID_OK},
        {"close box, Annulla, then OK", Renamed,
         [](EntryDlg& d) {
             // Annulla vetoes the close, so the dialog must still be visible and modal with the
             // new name in its field. The OK that follows is needed to leave the loop, and it also
             // shows that a refused close does not spoil a later confirmation.
             wxTEST_DIALOG(d.Close(), KeepChanges(wxID_CANCEL));
             EXPECT_TRUE(d.IsShown());
             EXPECT_TRUE(d.IsModal());
             EXPECT_EQ(d.WxEditNome->GetValue(), "nuovo");
             PressOk(d);
         },
         wxID_OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EntryDlg dlg(nullptr);
        dlg.SetM_nomePianta("vecchio");
        wxString shownName;
        // ShowModal blocks, so the work is queued beforehand and runs once its loop handles
        // pending events, by which time InitDialog has filled the controls. Capturing by reference
        // works because dlg, shownName and c outlive the ShowModal call.
        dlg.CallAfter([&] {
            shownName = dlg.WxEditNome->GetValue(); // the showing put the member in
            if (c.edit == Renamed)
                dlg.WxEditNome->SetValue("nuovo");
            c.end(dlg);
        });
        const int rc = dlg.ShowModal();
        EXPECT_EQ(rc, c.result);
        EXPECT_EQ(shownName, "vecchio");
        // The result code and the data must agree. "Yes" gives wxID_OK and "nuovo"; "No" gives
        // wxID_CANCEL and leaves "vecchio" in the member although the field already said "nuovo".
        EXPECT_EQ(dlg.GetM_nomePianta(), rc == wxID_OK ? "nuovo" : "vecchio");
        EXPECT_FALSE(dlg.IsShown());
        EXPECT_FALSE(dlg.IsBeingDeleted()); // the caller still owns it
        wxTheApp->ProcessIdle();             // nothing queued for deletion runs now
    }
}

// A change is anything that differs from what the showing began with: a
// text, a choice, a date set or emptied, a photo chosen. Put back, it is
// none.
TEST(EntryDlg, ChangesAreWhatDiffersFromTheStart)
{
    // Declared before the cases because the photo case reads the file when its edit runs, so the
    // folder has to last until the loop is over.
    TempFolder dir;
    const wxString photo =
        Save(MakeImage(20, 20, [](int, int) { return *wxRED; }), dir / "rossa.png",
             wxBITMAP_TYPE_PNG);
    struct Case
    {
        const char* what;
        std::function<void(EntryDlg&)> edit;
        bool changed;
    };
    // Selecting a list entry or setting a picker from code sends no change event, so HasChanges
    // has to look at the controls and cannot rely on the handlers. The second name case ends on
    // "Sundew", the starting text: the comparison is with the start, not a flag raised by typing.
    const Case cases[] = {
        {"nothing", [](EntryDlg&) {}, false},
        {"name", [](EntryDlg& d) { d.WxEditNome->SetValue("Drosera x"); }, true},
        {"name typed and put back",
         [](EntryDlg& d) {
             d.WxEditNome->SetValue("altro");
             d.WxEditNome->SetValue("Sundew");
         },
         false},
        {"species", [](EntryDlg& d) { d.WxEditSpecie->SetValue("capensis"); }, true},
        {"subspecies", [](EntryDlg& d) { d.WxEditSottospecie->SetValue("x"); }, true},
        {"variety", [](EntryDlg& d) { d.WxEditVarieta->SetValue("alba"); }, true},
        {"size", [](EntryDlg& d) { d.WxEditDimensioni->SetValue("5 cm"); }, true},
        {"provenance", [](EntryDlg& d) { d.WxEditProvenienza->SetValue("fiera"); }, true},
        {"substrate", [](EntryDlg& d) { d.WxEditSubstrato->SetValue("torba"); }, true},
        {"notes", [](EntryDlg& d) { d.WxMemoOss->SetValue("fiorita"); }, true},
        {"genus", [](EntryDlg& d) { d.WxComboBoxGenere->SetSelection(0); }, true},
        {"condition", [](EntryDlg& d) { d.WxCBCondizione->SetSelection(1); }, true},
        {"purchase date emptied",
         [](EntryDlg& d) { d.WxDatePickerAcquisto->SetValue(wxInvalidDateTime); }, true},
        {"repotting date set",
         [](EntryDlg& d) { d.WxDPCDataRinvaso->SetValue(wxDateTime(1, wxDateTime::Jun, 2015)); },
         true},
        {"photo chosen",
         [&](EntryDlg& d) {
             wxCommandEvent click(wxEVT_BUTTON, d.wxBtnAggFoto1->GetId());
             click.SetEventObject(d.wxBtnAggFoto1);
             // The file dialog that the click opens is answered with the saved picture, so the
             // slot receives a file that really loads. One that did not would leave the slot as it
             // was, and with it nothing changed.
             wxTEST_DIALOG(d.wxBtnAggFoto1->GetEventHandler()->ProcessEvent(click),
                           wxExpectModal<wxFileDialog>(photo));
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EntryDlg dlg(nullptr);
        dlg.SetM_nomePianta("Sundew");
        dlg.SetmGenere("Drosera");
        dlg.SetM_datacquisto(kMarch5At1430);
        dlg.InitDialog();
        // The purchase date was given with 14:30 but the picker holds midnight. The fresh showing
        // must still count as unchanged, so the picker's value cannot simply be compared with the
        // time that was passed in.
        EXPECT_FALSE(dlg.HasChanges());
        c.edit(dlg);
        EXPECT_EQ(dlg.HasChanges(), c.changed);
    }
}
