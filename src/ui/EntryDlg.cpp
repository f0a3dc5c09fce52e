/*
 * Shows one plant's record in a dialog, lets the user edit it and hands the result back through
 * its fields. The caller fills the fields with the setters, TransferDataToWindow copies them into
 * the controls and takes a snapshot, and confirming runs Validate and then TransferDataFromWindow,
 * after which the getters give the edited values. Photo paths and the two dates are also written
 * to the fields while the dialog is open, so the dialog's result, not the fields, tells whether
 * the edits were confirmed. Closing the window compares the controls with the snapshot to decide
 * whether to ask first.
 */
#include "EntryDlg.h"

#include "ImgDlg.h"

#include "choicelists.h"
#include "choicetypeahead.h"
#include "codepagecheck.h"
#include "datetext.h"
#include "entrydlg_screenreader.h"
#include "fieldrules.h"
#include "onetabstop.h"
#include "photos.h"
#include "translate.h"
#include "uifont.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "../../resources/Self_EntryDlg.xpm"

// OK has no entry here: wxDialog itself handles wxID_OK, calling Validate and
// TransferDataFromWindow and ending the dialog when both succeed.
wxBEGIN_EVENT_TABLE(EntryDlg, wxDialog)
    EVT_CLOSE(EntryDlg::EntryDlgClose)
    EVT_BUTTON(ID_BTNINGRANDISCI3, EntryDlg::BtnIngrandisci3Click)
    EVT_BUTTON(ID_BTNINGRANDISCI2, EntryDlg::BtnIngrandisci2Click)
    EVT_BUTTON(ID_BTNINGRANDISCI1, EntryDlg::BtnIngrandisci1Click)
    EVT_BUTTON(ID_WXBTNAGGFOTO3, EntryDlg::WxBtnAggFoto3Click)
    EVT_BUTTON(ID_WXBTNAGGFOTO2, EntryDlg::WxBtnAggFoto2Click)
    EVT_BUTTON(ID_WXBTNAGGFOTO1, EntryDlg::wxBtnAggFoto1Click)
    EVT_BUTTON(ID_WXBTNALTRIDATI, EntryDlg::WxBtnAltriDatiClick)
    EVT_DATE_CHANGED(ID_WXDPCDATARINVASO, EntryDlg::WxDPCDataRinvasoDateChanged)
    EVT_DATE_CHANGED(ID_WXDATEPICKERACQUISTO, EntryDlg::WxDatePickerAcquistoDateChanged)
wxEND_EVENT_TABLE()

namespace {

// A read-only choice list shows a value by selecting its matching choice;
// with no match it keeps the selection it has. `stored` holds what the
// record keeps for each choice when that differs from the text shown.
void ShowChoice(wxComboBox* list, const wxString& value,
                const wxArrayString& stored = wxArrayString())
{
    // The strings are taken from the control and not from the array that filled it, because a
    // sorted list has its own order and SetSelection needs a position in that order.
    const int i = FindChoice(list->GetStrings(), value, stored);
    if (i != wxNOT_FOUND)
        list->SetSelection(i);
}

// Turns the selected position back into the text to store. A `stored` list must run in the same
// order as the choices shown: position 2 stands for the third entry of both. Without one, the
// shown text itself is the value.
wxString ReadChoice(const wxComboBox* list, const wxArrayString& stored = wxArrayString())
{
    // With nothing selected the position handed on is wxNOT_FOUND, which is -1, and not an index
    // into the list.
    return ChoiceValue(stored.empty() ? list->GetStrings() : stored, list->GetSelection());
}

// An unset date shows as an empty picker.
void ShowDate(wxDatePickerCtrl* picker, const wxDateTime& date)
{
    picker->SetValue(PickerDay(date));
}

// Goes through the same PickerDay as ShowDate, so that dates written to the picker and dates read
// from it are brought to one form.
wxDateTime ReadDate(const wxDatePickerCtrl* picker)
{
    return PickerDay(picker->GetValue());
}

} // namespace

// The title, position and size given here do not last: CreateGUIControls sets its own title and
// size and then centres the window. The record's fields are filled after construction, through the
// setters.
EntryDlg::EntryDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    CreateGUIControls();
}

// The controls are child windows, which wxWidgets destroys together with the dialog, so there is
// nothing to delete here.
EntryDlg::~EntryDlg() = default;

// Builds the controls and gives them the state of a new plant. It must be finished before either
// transfer runs, since those look the controls up and use them without checking for null.
void EntryDlg::CreateGUIControls()
{
    SetTitle(_("Dettaglio Pianta"));
    SetIcon(wxIcon(Self_EntryDlg_XPM));
    // Positions and sizes are those of a 96-dpi screen; Windows wants them
    // in its pixels, GTK scales by itself (FromDIP changes nothing there).
    SetSize(wxRect(FromDIP(wxPoint(8, 8)), FromDIP(wxSize(800, 594))));
    // Centring works from the window's current size, so it has to follow SetSize; it also replaces
    // the position given there.
    Centre(wxBOTH);

    const wxFont font = StandardFont();
    const wxSize buttonSize = FromDIP(wxSize(75, 25));
    const wxSize fieldSize = FromDIP(wxSize(150, 24));
    const wxSize photoSize = FromDIP(wxSize(200, 200));
    // A slot's frame holds its picture with the buttons beneath it. Vertically the picture runs
    // from 270 to 470, the buttons from 475 to 500 and the frame from 245 to 510, so a change to
    // one size means checking the others.
    const wxSize slotSize = FromDIP(wxSize(240, 265));

    // Created in reading order, which is the keyboard's order: the left
    // column, the right one, the notes, the photo buttons slot by slot, OK.
    // Each label comes just before its field, where screen readers look for
    // a field's name. Frames come after what they enclose.
    WxSTNomePianta = new wxStaticText(this, ID_WXSTNOMEPIANTA, _("Nome:"), FromDIP(wxPoint(20, 33)),
                                      wxDefaultSize, 0, _("WxSTNomePianta"));
    WxSTNomePianta->SetFont(font);

    WxEditNome = new wxTextCtrl(this, ID_WXEDITNOME, wxEmptyString, FromDIP(wxPoint(120, 30)),
                                fieldSize, 0, wxDefaultValidator, _("WxEditNome"));
    WxEditNome->SetFont(font);

    WxSTGenere = new wxStaticText(this, ID_WXSTGENERE, _("Genere:"), FromDIP(wxPoint(20, 63)),
                                  wxDefaultSize, 0, _("WxSTGenere"));
    WxSTGenere->SetFont(font);

    // The text shown is also the text stored for a genus: ShowChoice and ReadChoice are called for
    // this list without a separate stored list. Changing or translating an entry therefore changes
    // what is matched and saved.
    wxArrayString genera;
    genera.Add(_("Aldrovanda"));
    genera.Add(_("Byblis"));
    genera.Add(_("Cephalotus"));
    genera.Add(_("Darlingtonia"));
    genera.Add(_("Dionaea"));
    genera.Add(_("Drosera"));
    genera.Add(_("Drosophyllum"));
    genera.Add(_("Genlisea"));
    genera.Add(_("Heliamphora"));
    genera.Add(_("Nepenthes"));
    genera.Add(_("Pinguicula"));
    genera.Add(_("Roridula"));
    genera.Add(_("Sarracenia"));
    genera.Add(_("Triphyophyllum"));
    genera.Add(_("Utricularia"));
    // wxCB_SORT may place the entries in another order than they were added above, so a selection
    // index must be looked up in the control and not in `genera`.
    WxComboBoxGenere = new wxComboBox(
        this, ID_WXCOMBOBOXGENERE, wxEmptyString, FromDIP(wxPoint(120, 60)), fieldSize, genera,
        wxCB_READONLY | wxCB_SORT | wxVSCROLL, wxDefaultValidator, _("WxComboBoxGenere"));
    WxComboBoxGenere->SetFont(font);

    WxSTSpecie = new wxStaticText(this, ID_WXSTSPECIE, _("Specie:"), FromDIP(wxPoint(20, 93)),
                                  wxDefaultSize, 0, _("WxSTSpecie"));
    WxSTSpecie->SetFont(font);

    WxEditSpecie = new wxTextCtrl(this, ID_WXEDITSPECIE, wxEmptyString, FromDIP(wxPoint(120, 90)),
                                  fieldSize, 0, wxDefaultValidator, _("WxEditSpecie"));
    WxEditSpecie->SetFont(font);

    WxSTSottospecie =
        new wxStaticText(this, ID_WXSTSOTTOSPECIE, _("Sottospecie:"), FromDIP(wxPoint(20, 123)),
                         wxDefaultSize, 0, _("WxSTSottospecie"));
    WxSTSottospecie->SetFont(font);

    WxEditSottospecie =
        new wxTextCtrl(this, ID_WXEDITSOTTOSPECIE, wxEmptyString, FromDIP(wxPoint(120, 120)),
                       fieldSize, 0, wxDefaultValidator, _("WxEditSottospecie"));
    WxEditSottospecie->SetFont(font);

    WxSTVarieta = new wxStaticText(this, ID_WXSTVARIETA, _U8("Varietà/Cultivar:"),
                                   FromDIP(wxPoint(20, 153)), wxDefaultSize, 0, _("WxSTVarieta"));
    WxSTVarieta->SetFont(font);

    WxEditVarieta =
        new wxTextCtrl(this, ID_WXEDITVARIETA, wxEmptyString, FromDIP(wxPoint(120, 150)), fieldSize,
                       0, wxDefaultValidator, _("WxEditVarieta"));
    WxEditVarieta->SetFont(font);

    WxSTDimensioni =
        new wxStaticText(this, ID_WXSTDIMENSIONI, _("Dimensioni:"), FromDIP(wxPoint(20, 183)),
                         wxDefaultSize, 0, _("WxSTDimensioni"));
    WxSTDimensioni->SetFont(font);

    WxEditDimensioni =
        new wxTextCtrl(this, ID_WXEDITDIMENSIONI, wxEmptyString, FromDIP(wxPoint(120, 180)),
                       fieldSize, 0, wxDefaultValidator, _("WxEditDimensioni"));
    WxEditDimensioni->SetFont(font);

    wxStCondizione =
        new wxStaticText(this, ID_WXSTCONDIZIONE, _("Condizione:"), FromDIP(wxPoint(290, 33)),
                         wxDefaultSize, 0, _("wxStCondizione"));
    wxStCondizione->SetFont(font);

    // Left unsorted on purpose of the index: the grade at a position here is stored as the entry
    // at the same position of StoredGrades, and sorting the shown names would pair them wrongly.
    WxCBCondizione =
        new wxComboBox(this, ID_WXCBCONDIZIONE, wxEmptyString, FromDIP(wxPoint(376, 30)), fieldSize,
                       ShownGrades(), wxCB_READONLY, wxDefaultValidator, _("WxCBCondizione"));
    WxCBCondizione->SetFont(font);

    WxSTDataRinvaso =
        new wxStaticText(this, ID_WXSTDATARINVASO, _("Data rinvaso:"), FromDIP(wxPoint(290, 63)),
                         wxDefaultSize, 0, _("WxSTDataRinvaso"));
    WxSTDataRinvaso->SetFont(font);

    // wxDP_ALLOWNONE lets the picker stand empty. Without it an invalid date may not be passed to
    // SetValue, which is how both pickers show a date the plant lacks.
    WxDPCDataRinvaso = new wxDatePickerCtrl(this, ID_WXDPCDATARINVASO, wxDefaultDateTime,
                                            FromDIP(wxPoint(376, 60)), fieldSize,
                                            wxDP_DROPDOWN | wxDP_ALLOWNONE,
                                            wxDefaultValidator, _("WxDPCDataRinvaso"));
    WxDPCDataRinvaso->SetFont(font);

    WxSTDataAcquisto =
        new wxStaticText(this, ID_WXSTDATAACQUISTO, _("Data acquisto:"), FromDIP(wxPoint(290, 93)),
                         wxDefaultSize, 0, _("WxSTDataAcquisto"));
    WxSTDataAcquisto->SetFont(font);

    WxDatePickerAcquisto = new wxDatePickerCtrl(this, ID_WXDATEPICKERACQUISTO, wxDefaultDateTime,
                                                FromDIP(wxPoint(376, 90)), fieldSize,
                                                wxDP_DROPDOWN | wxDP_ALLOWNONE,
                                                wxDefaultValidator, _("WxDatePickerAcquisto"));
    WxDatePickerAcquisto->SetFont(font);

    WxSTProvenienza =
        new wxStaticText(this, ID_WXSTPROVENIENZA, _("Provenienza:"), FromDIP(wxPoint(290, 123)),
                         wxDefaultSize, 0, _("WxSTProvenienza"));
    WxSTProvenienza->SetFont(font);

    WxEditProvenienza =
        new wxTextCtrl(this, ID_WXEDITPROVENIENZA, wxEmptyString, FromDIP(wxPoint(376, 120)),
                       fieldSize, 0, wxDefaultValidator, _("WxEditProvenienza"));
    WxEditProvenienza->SetFont(font);

    WxSTSubstrato =
        new wxStaticText(this, ID_WXSTSUBSTRATO, _("Substrato:"), FromDIP(wxPoint(290, 153)),
                         wxDefaultSize, 0, _("WxSTSubstrato"));
    WxSTSubstrato->SetFont(font);

    // Rows are 30 apart and this field is 60 high, so it fills the space of two rows, from 150 to
    // 210, inside a frame that ends at 220.
    WxEditSubstrato = new wxTextCtrl(this, ID_WXEDITSUBSTRATO, wxEmptyString,
                                     FromDIP(wxPoint(376, 150)), FromDIP(wxSize(150, 60)),
                                     wxTE_MULTILINE, wxDefaultValidator, _("WxEditSubstrato"));
    WxEditSubstrato->SetFont(font);

    // The notes have no label of their own; the title of the frame around them serves as their
    // name, and Validate takes it from there.
    WxMemoOss = new wxTextCtrl(this, ID_WXMEMOOSS, wxEmptyString, FromDIP(wxPoint(553, 30)),
                               FromDIP(wxSize(226, 180)), wxTE_MULTILINE, wxDefaultValidator,
                               _("WxMemoOss"));
#ifndef __WXGTK__
    // GTK's multi-line text has no limit to lift, and the call is refused there.
    WxMemoOss->SetMaxLength(0);
#endif
    WxMemoOss->SetFont(font);

    WxSBOsservazioni = new wxStaticBox(this, ID_WXSBOSSERVAZIONI, _("Osservazioni"),
                                       FromDIP(wxPoint(545, 5)), FromDIP(wxSize(242, 215)));
    WxSBOsservazioni->SetFont(font);

    WxSBDatiPianta = new wxStaticBox(this, ID_WXSBDATIPIANTA, _("Dati pianta"),
                                     FromDIP(wxPoint(7, 5)), FromDIP(wxSize(532, 215)));
    WxSBDatiPianta->SetFont(font);

    // The buttons are created before the pictures and frames they sit among, because creation
    // order sets the Tab order while the position on screen comes from the coordinates alone.
    BtnIngrandisci1 =
        new wxButton(this, ID_BTNINGRANDISCI1, _("Ingrandisci"), FromDIP(wxPoint(40, 475)),
                     buttonSize, 0, wxDefaultValidator, _("BtnIngrandisci1"));
    BtnIngrandisci1->SetFont(font);

    wxBtnAggFoto1 = new wxButton(this, ID_WXBTNAGGFOTO1, _("Agg. foto"), FromDIP(wxPoint(167, 475)),
                                 buttonSize, 0, wxDefaultValidator, _("wxBtnAggFoto1"));
    wxBtnAggFoto1->SetFont(font);

    BtnIngrandisci2 =
        new wxButton(this, ID_BTNINGRANDISCI2, _("Ingrandisci"), FromDIP(wxPoint(296, 475)),
                     buttonSize, 0, wxDefaultValidator, _("BtnIngrandisci2"));
    BtnIngrandisci2->SetFont(font);

    WxBtnAggFoto2 = new wxButton(this, ID_WXBTNAGGFOTO2, _("Agg. foto"), FromDIP(wxPoint(422, 475)),
                                 buttonSize, 0, wxDefaultValidator, _("WxBtnAggFoto2"));
    WxBtnAggFoto2->SetFont(font);

    BtnIngrandisci3 =
        new wxButton(this, ID_BTNINGRANDISCI3, _("Ingrandisci"), FromDIP(wxPoint(554, 475)),
                     buttonSize, 0, wxDefaultValidator, _("BtnIngrandisci3"));
    BtnIngrandisci3->SetFont(font);

    WxBtnAggFoto3 = new wxButton(this, ID_WXBTNAGGFOTO3, _("Agg. foto"), FromDIP(wxPoint(680, 475)),
                                 buttonSize, 0, wxDefaultValidator, _("WxBtnAggFoto3"));
    WxBtnAggFoto3->SetFont(font);

    // The pictures stay enabled: GTK draws a disabled picture faded. A static
    // picture takes no input either way.
    WxStcBmpFoto1 = new wxStaticBitmap(this, ID_WXSTCBMPFOTO1, wxNullBitmap,
                                       FromDIP(wxPoint(40, 270)), photoSize);
    WxStcBmpFoto1->SetFont(font);

    WxStcBmpFoto2 = new wxStaticBitmap(this, ID_WXSTCBMPFOTO2, wxNullBitmap,
                                       FromDIP(wxPoint(296, 270)), photoSize);
    WxStcBmpFoto2->SetFont(font);

    WxStcBmpFoto3 = new wxStaticBitmap(this, ID_WXSTCBMPFOTO3, wxNullBitmap,
                                       FromDIP(wxPoint(554, 270)), photoSize);
    WxStcBmpFoto3->SetFont(font);

    WxStaticBox1 =
        new wxStaticBox(this, ID_WXSTATICBOX1, _("Foto 1"), FromDIP(wxPoint(20, 245)), slotSize);
    WxStaticBox1->SetFont(font);

    WxSBFoto2 =
        new wxStaticBox(this, ID_WXSBFOTO2, _("Foto 2"), FromDIP(wxPoint(276, 245)), slotSize);
    WxSBFoto2->SetFont(font);

    WxSBFoto3 =
        new wxStaticBox(this, ID_WXSBFOTO3, _("Foto 3"), FromDIP(wxPoint(535, 245)), slotSize);
    WxSBFoto3->SetFont(font);

    // Encloses the three slot frames: it ends at 521, just below their 510 and above the bottom
    // row, which starts at 525.
    WxStaticBoxFoto = new wxStaticBox(this, ID_WXSTATICBOXFOTO, _("Immagini pianta"),
                                      FromDIP(wxPoint(7, 223)), FromDIP(wxSize(780, 298)));
    WxStaticBoxFoto->SetFont(font);

    // The standard id is what ties this button to wxDialog's own handling of OK; another id would
    // need a handler of its own.
    WxButtonOK = new wxButton(this, wxID_OK, _("OK"), FromDIP(wxPoint(711, 525)), buttonSize, 0,
                              wxDefaultValidator, _("WxButtonOK"));
    WxButtonOK->SetFont(font);

    WxSTUltimoAgg =
        new wxStaticText(this, ID_WXSTULTIMOAGG, _("Ultimo aggiornamento:"),
                         FromDIP(wxPoint(464, 529)), wxDefaultSize, 0, _("WxSTUltimoAgg"));
    WxSTUltimoAgg->SetFont(font);

    WxSTDataAgg = new wxStaticText(this, ID_WXSTDATAAGG, _("gg/mm/aaaa"),
                                   FromDIP(wxPoint(615, 529)), wxDefaultSize, 0, _("WxSTDataAgg"));
    WxSTDataAgg->SetFont(font);

    // The grower's records have a page of their own, reached from the free
    // corner of the bottom row: nothing of the first page moves for them, and
    // the keyboard meets it after OK, where the first page's order ends.
    WxBtnAltriDati =
        new wxButton(this, ID_WXBTNALTRIDATI, _("&Altri dati..."), FromDIP(wxPoint(7, 525)),
                     FromDIP(wxSize(120, 25)), 0, wxDefaultValidator, _("WxBtnAltriDati"));
    WxBtnAltriDati->SetFont(font);

    // A date a plant does not have stays empty, and the user may empty one.
    // A new plant was bought today, as a rule, and not yet repotted.
    WxDatePickerAcquisto->SetValue(wxDateTime::Today());
    // An invalid date empties the picker, which its wxDP_ALLOWNONE style permits.
    WxDPCDataRinvaso->SetValue(wxInvalidDateTime);
    WxEditNome->SetFocus();
    // Both lists are read-only, so letters typed in them can serve to find a choice instead of
    // editing text.
    for (wxComboBox* list : {WxComboBoxGenere, WxCBCondizione})
    {
        AddTypeAhead(list);
        OneTabStop(list);
    }

    // Every slot starts on the placeholder; a placeholder that does not load
    // leaves the pictures empty.
    const wxString placeholder = PlaceholderPath();
    // The paths are set during construction, so a path given later through a setter replaces the
    // placeholder. m_photoChosen is left alone, which keeps a placeholder from passing for a photo
    // the user picked.
    mPathFoto1 = mPathFoto2 = mPathFoto3 = placeholder;
    ShowPhoto(WxStcBmpFoto1, mPathFoto1);
    ShowPhoto(WxStcBmpFoto2, mPathFoto2);
    ShowPhoto(WxStcBmpFoto3, mPathFoto3);

    // Comes last, when the labels, fields and frames it may draw names from have been created.
    NameControlsForScreenReaders(*this);
}

namespace {

// Returns wxID_YES, wxID_NO or wxID_CANCEL; the custom labels change the button texts and not
// these ids. Cancel is the default button, so a stray Enter goes back to the dialog and loses
// nothing.
int AskKeepChanges(wxWindow* parent)
{
    wxMessageDialog box(parent, _("Vuoi tenere le modifiche a questa pianta?"), _("Modifiche"),
                        wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION);
    box.SetYesNoCancelLabels(_U8("Sì"), _("No"), _("Annulla"));
    return box.ShowModal();
}

} // namespace

// Decides what closing the window does to unsaved edits. The question is asked only if the dialog
// is modal, the close can be refused and something differs from the snapshot; a close that cannot
// be vetoed goes ahead without asking.
void EntryDlg::EntryDlgClose(wxCloseEvent& event)
{
    // Typed work is not thrown away unasked: "Sì" takes it as OK does,
    // "Annulla" goes back to the dialog.
    if (IsModal() && event.CanVeto() && HasChanges())
    {
        // Three ways on from here: yes saves and closes, no falls through to the plain closing
        // below, and the rest keeps the dialog open.
        const int answer = AskKeepChanges(this);
        if (answer == wxID_YES)
        {
            // The order is that of OK: the fields are written only after validation succeeds. If
            // either step fails, the close is vetoed and the user's input stays on screen.
            if (Validate() && TransferDataFromWindow())
                EndModal(wxID_OK);
            else
                event.Veto();
            // Without this return the code below would end the dialog a second time with
            // wxID_CANCEL, or close it after a veto.
            return;
        }
        // Tested against "no" and not against "cancel", so that an unexpected answer also keeps
        // the dialog open and the edits with it.
        if (answer != wxID_NO)
        {
            event.Veto();
            return;
        }
    }
    // The dialog lives on its caller's stack: end the showing and leave the
    // destruction to the caller. The result is not wxID_OK, so the caller
    // takes nothing from the dialog.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

// Puts the editable state into a list of strings that can be compared as a whole: eight texts, two
// selections, two dates and three photo paths, 15 entries in a fixed order. It reads the controls
// and not the text fields, which are not updated until the edits are confirmed. A new input
// control must be added here, or closing the window would not notice edits made in it.
wxArrayString EntryDlg::ShownValues() const
{
    wxArrayString shown;
    for (const wxTextCtrl* text : {WxEditNome, WxEditSpecie, WxEditSottospecie, WxEditVarieta,
                                   WxEditDimensioni, WxEditProvenienza, WxEditSubstrato, WxMemoOss})
        shown.Add(WithLineFeeds(text->GetValue()));
    // The position stands for the choice; with nothing selected the entry is "-1", so making a
    // first selection counts as a change.
    for (const wxComboBox* list : {WxComboBoxGenere, WxCBCondizione})
        shown.Add(wxString::Format("%d", list->GetSelection()));
    // Written as text so that an empty picker can be compared like a filled one, without comparing
    // invalid wxDateTime values.
    for (const wxDatePickerCtrl* picker : {WxDPCDataRinvaso, WxDatePickerAcquisto})
        shown.Add(FileDateText(ReadDate(picker)));
    // The paths have no control to read from: the photo buttons work on these fields directly.
    for (const wxString* path : {&mPathFoto1, &mPathFoto2, &mPathFoto3})
        shown.Add(*path);
    return shown;
}

// Compares with the state saved at the end of TransferDataToWindow, so an edit that is undone by
// hand counts as no change: a name altered and typed back to what it was gives false. The further
// data edited on the other page is not in these controls and is compared separately.
bool EntryDlg::HasChanges() const
{
    return ShownValues() != m_shownAtStart || m_extra != m_extraAtStart;
}

namespace {

// The data controls, found by their ids as each transfer does.
struct DataControls
{
    // Needs a dialog whose controls already exist. FindWindow gives null for an id it does not
    // find, and wxStaticCast checks the type in debug builds only, so an id and its control's type
    // must be kept in step here.
    explicit DataControls(wxWindow& dlg)
        : varieta(wxStaticCast(dlg.FindWindow(EntryDlg::ID_WXEDITVARIETA), wxTextCtrl)),
          genere(wxStaticCast(dlg.FindWindow(EntryDlg::ID_WXCOMBOBOXGENERE), wxComboBox)),
          specie(wxStaticCast(dlg.FindWindow(EntryDlg::ID_WXEDITSPECIE), wxTextCtrl)),
          sottospecie(wxStaticCast(dlg.FindWindow(EntryDlg::ID_WXEDITSOTTOSPECIE), wxTextCtrl)),
          acquisto(wxStaticCast(dlg.FindWindow(EntryDlg::ID_WXDATEPICKERACQUISTO),
                                wxDatePickerCtrl)),
          rinvaso(wxStaticCast(dlg.FindWindow(EntryDlg::ID_WXDPCDATARINVASO), wxDatePickerCtrl)),
          osserv(wxStaticCast(dlg.FindWindow(EntryDlg::ID_WXMEMOOSS), wxTextCtrl)),
          condizione(wxStaticCast(dlg.FindWindow(EntryDlg::ID_WXCBCONDIZIONE), wxComboBox)),
          provenienza(wxStaticCast(dlg.FindWindow(EntryDlg::ID_WXEDITPROVENIENZA), wxTextCtrl)),
          nome(wxStaticCast(dlg.FindWindow(EntryDlg::ID_WXEDITNOME), wxTextCtrl)),
          substrato(wxStaticCast(dlg.FindWindow(EntryDlg::ID_WXEDITSUBSTRATO), wxTextCtrl)),
          dataAgg(wxStaticCast(dlg.FindWindow(EntryDlg::ID_WXSTDATAAGG), wxStaticText))
    {
    }

    // Borrowed pointers: the dialog owns the controls, and a DataControls lives no longer than the
    // call that made it.
    wxTextCtrl* varieta;
    wxComboBox* genere;
    wxTextCtrl* specie;
    wxTextCtrl* sottospecie;
    wxDatePickerCtrl* acquisto;
    wxDatePickerCtrl* rinvaso;
    wxTextCtrl* osserv;
    wxComboBox* condizione;
    wxTextCtrl* provenienza;
    wxTextCtrl* nome;
    wxTextCtrl* substrato;
    wxStaticText* dataAgg;
};

} // namespace

// Runs through wxDialog's initialisation when the dialog is shown, after the caller has used the
// setters. It fills the controls, settles the photo paths and then takes the snapshot that
// HasChanges relies on.
bool EntryDlg::TransferDataToWindow()
{
    const DataControls c(*this);
    c.varieta->SetValue(mVarieta);
    // A genus that is not among the choices selects nothing new; on the first showing the list
    // then stays without a selection.
    ShowChoice(c.genere, mGenere);
    c.specie->SetValue(mSpecie);
    c.sottospecie->SetValue(mSottospecie);
    WxEditDimensioni->SetValue(mDimensioni);
    // Tells "no date was passed" from "the plant has no date". A caller that never used the setter
    // keeps today's date from the construction; one that passed an invalid date gets an empty
    // picker.
    if (m_acquistoGiven)
        ShowDate(c.acquisto, m_datacquisto);
    ShowDate(c.rinvaso, m_dataRinvaso);
    c.osserv->SetValue(m_osserv);
    // The record keeps the stored form of the grade, so it is looked for in StoredGrades and the
    // choice at the same position is selected.
    ShowChoice(c.condizione, m_condizione, StoredGrades());
    c.provenienza->SetValue(m_provenienza);
    c.nome->SetValue(m_nomePianta);
    c.substrato->SetValue(m_substrato);
    // For display only: the label is neither read back nor counted among the changes.
    c.dataAgg->SetLabel(ScreenDateText(mDataAgg));

    // A photo that does not load (any more) gives way to the placeholder path;
    // its picture keeps what the construction put there.
    const wxString placeholder = PlaceholderPath();
    // The path field itself is handed over, as a photo that fails to load has its path replaced
    // there.
    TransferPhoto(wxStaticCast(FindWindow(ID_WXSTCBMPFOTO1), wxStaticBitmap), mPathFoto1,
                  placeholder);
    TransferPhoto(wxStaticCast(FindWindow(ID_WXSTCBMPFOTO2), wxStaticBitmap), mPathFoto2,
                  placeholder);
    TransferPhoto(wxStaticCast(FindWindow(ID_WXSTCBMPFOTO3), wxStaticBitmap), mPathFoto3,
                  placeholder);
    // Must come after the photos: a path replaced by the placeholder belongs to the starting
    // state, and a snapshot taken earlier would make an untouched dialog ask about changes.
    m_shownAtStart = ShownValues();
    m_extraAtStart = m_extra;
    return true;
}

// Runs the validators of the controls first and then checks the texts for characters that older
// readers would lose. That second check does not stop the user: its outcome does not change the
// result, which is true once the base validation has passed.
bool EntryDlg::Validate()
{
    if (!wxDialog::Validate())
        return false;
    // Each text a catalogue stores, under the name its label gives it; a
    // photo path only when chosen now (the placeholder's path is not the
    // user's to mend).
    const DataControls c(*this);
    // The names come from the labels on screen, so a message uses the words the user sees, in the
    // current language. GetLabelText leaves out the mnemonic marks.
    std::vector<FieldText> fields = {
        {FieldName(WxSTNomePianta->GetLabelText()), c.nome->GetValue()},
        {FieldName(WxSTSpecie->GetLabelText()), c.specie->GetValue()},
        {FieldName(WxSTSottospecie->GetLabelText()), c.sottospecie->GetValue()},
        {FieldName(WxSTVarieta->GetLabelText()), c.varieta->GetValue()},
        {FieldName(WxSTDimensioni->GetLabelText()), WxEditDimensioni->GetValue()},
        {FieldName(WxSTProvenienza->GetLabelText()), c.provenienza->GetValue()},
        {FieldName(WxSTSubstrato->GetLabelText()), c.substrato->GetValue()},
        {FieldName(WxSBOsservazioni->GetLabelText()), c.osserv->GetValue()},
    };
    // Frames, paths and m_photoChosen run in parallel by slot: index 1 pairs the frame "Foto 2"
    // with mPathFoto2 and the second flag.
    const wxStaticBox* frames[] = {WxStaticBox1, WxSBFoto2, WxSBFoto3};
    const wxString* paths[] = {&mPathFoto1, &mPathFoto2, &mPathFoto3};
    for (int i = 0; i < 3; ++i)
        if (m_photoChosen[i])
            fields.push_back({FieldName(frames[i]->GetLabelText()), *paths[i]});
    NoteCharsOlderReadersLose(this, fields);
    return true;
}

// Copies the controls into the fields when the edits are confirmed. Photo paths are missing here
// because the photo buttons already wrote them, and the date of last update because the user
// cannot edit it.
bool EntryDlg::TransferDataFromWindow()
{
    const DataControls c(*this);
    mVarieta = c.varieta->GetValue();
    mGenere = ReadChoice(c.genere);
    mSpecie = c.specie->GetValue();
    mSottospecie = c.sottospecie->GetValue();
    mDimensioni = WxEditDimensioni->GetValue();
    // Read again although the change handlers keep the dates too: a picker left as it was sends no
    // event, and today's date preset for a new plant would otherwise not reach the field.
    m_datacquisto = ReadDate(c.acquisto);
    m_dataRinvaso = ReadDate(c.rinvaso);
    // The two multi-line texts, this one and the substrate, pass through WithLineFeeds, as in
    // ShownValues, so what is stored and what is compared have the same form.
    m_osserv = WithLineFeeds(c.osserv->GetValue());
    m_condizione = ReadChoice(c.condizione, StoredGrades());
    m_provenienza = c.provenienza->GetValue();
    m_nomePianta = c.nome->GetValue();
    m_substrato = WithLineFeeds(c.substrato->GetValue());
    return true;
}

void EntryDlg::WxBtnAltriDatiClick(wxCommandEvent& WXUNUSED(event))
{
    // The page lives on this function's stack and is gone before the dialog is, so the callback
    // can hold `this`. It lets a diary event reach the repotting date on the first page.
    AltriDatiDlg page(this, m_extra, m_context,
                      [this](const EventoDiario& evento) { DiaryEventMade(evento); });
    // The result is not needed: HasChanges finds out by comparing m_extra with its starting copy.
    page.ShowModal();
}

// Moves the repotting date when a new diary event calls for it. RinvasoDopoEvento works out the
// date from the one shown and the event; an invalid answer, or the day already shown, changes
// nothing and leaves the flag alone.
void EntryDlg::DiaryEventMade(const EventoDiario& evento)
{
    // Taken from the picker, which holds what the user sees now, including a preset that sent no
    // event.
    const wxDateTime shown = ReadDate(WxDPCDataRinvaso);
    const wxDateTime moved = RinvasoDopoEvento(shown, evento);
    // The validity of `shown` is tested before the two days are compared, because IsSameDate needs
    // two valid dates. An empty picker therefore takes a valid new date straight away.
    if (moved.IsValid() && (!shown.IsValid() || !moved.IsSameDate(shown)))
    {
        // SetValue sends no date-changed event, so the field and the flag are set here just as
        // WxDPCDataRinvasoDateChanged sets them.
        ShowDate(WxDPCDataRinvaso, moved);
        m_dataRinvaso = ReadDate(WxDPCDataRinvaso);
        m_rinvasoChanged = true;
    }
}

// Marks the purchase date as changed by the user. Values set by the program send no event and so
// do not raise the flag; picking another day and then the first one again leaves it raised, unlike
// HasChanges.
void EntryDlg::WxDatePickerAcquistoDateChanged(wxDateEvent& WXUNUSED(event))
{
    m_datacquisto = ReadDate(WxDatePickerAcquisto);
    m_acquistoChanged = true;
}

// One of two places that raise this flag; the other is DiaryEventMade, for a date moved by an
// event.
void EntryDlg::WxDPCDataRinvasoDateChanged(wxDateEvent& WXUNUSED(event))
{
    m_dataRinvaso = ReadDate(WxDPCDataRinvaso);
    m_rinvasoChanged = true;
}

void EntryDlg::wxBtnAggFoto1Click(wxCommandEvent& WXUNUSED(event))
{
    // The |= keeps an earlier choice: if one photo was added and a second attempt returns false,
    // true | false is still true. AddPhoto is called in either case, as |= does not skip its right
    // side.
    m_photoChosen[0] |= AddPhoto(this, WxStcBmpFoto1, mPathFoto1);
}

void EntryDlg::WxBtnAggFoto2Click(wxCommandEvent& WXUNUSED(event))
{
    m_photoChosen[1] |= AddPhoto(this, WxStcBmpFoto2, mPathFoto2);
}

void EntryDlg::WxBtnAggFoto3Click(wxCommandEvent& WXUNUSED(event))
{
    m_photoChosen[2] |= AddPhoto(this, WxStcBmpFoto3, mPathFoto3);
}

// Slots count from 1, as on screen, and the array from 0: slot 2 reads m_photoChosen[1]. A number
// outside 1 to 3, such as 0 or 4, gives false before the array is touched.
bool EntryDlg::PhotoChosen(int slot) const
{
    return slot >= 1 && slot <= 3 && m_photoChosen[slot - 1];
}

// The common way to the enlarged view for the three slots' buttons, each of which passes its own
// path.
void EntryDlg::IngrandisciFoto(wxString NomeFoto)
{
    ShowPhotoEnlarged(NomeFoto);
}

// The slot's path as it is now: a photo just chosen shows before it is saved.
void EntryDlg::BtnIngrandisci1Click(wxCommandEvent& WXUNUSED(event))
{
    IngrandisciFoto(mPathFoto1);
}

void EntryDlg::BtnIngrandisci2Click(wxCommandEvent& WXUNUSED(event))
{
    IngrandisciFoto(mPathFoto2);
}

void EntryDlg::BtnIngrandisci3Click(wxCommandEvent& WXUNUSED(event))
{
    IngrandisciFoto(mPathFoto3);
}

// The accessors work on the fields and not on the controls. A setter has to be called before the
// dialog is shown to have its value displayed, and a getter gives edited text only after
// TransferDataFromWindow has run.
wxString EntryDlg::GetM_nomePianta() const { return m_nomePianta; }
void EntryDlg::SetM_nomePianta(wxString value) { m_nomePianta = value; }
wxString EntryDlg::GetmGenere() const { return mGenere; }
void EntryDlg::SetmGenere(wxString value) { mGenere = value; }
wxString EntryDlg::GetmSpecie() const { return mSpecie; }
void EntryDlg::SetmSpecie(wxString value) { mSpecie = value; }
wxString EntryDlg::GetmSottospecie() const { return mSottospecie; }
void EntryDlg::SetmSottospecie(wxString value) { mSottospecie = value; }
wxString EntryDlg::GetmVarieta() const { return mVarieta; }
void EntryDlg::SetmVarieta(wxString value) { mVarieta = value; }
wxString EntryDlg::GetmDimensioni() const { return mDimensioni; }
void EntryDlg::SetmDimensioni(wxString value) { mDimensioni = value; }
wxString EntryDlg::GetM_condizione() const { return m_condizione; }
void EntryDlg::SetM_condizione(wxString value) { m_condizione = value; }
wxDateTime EntryDlg::GetM_dataRinvaso() const { return m_dataRinvaso; }
void EntryDlg::SetM_dataRinvaso(wxDateTime value) { m_dataRinvaso = value; }
wxDateTime EntryDlg::GetM_datacquisto() const { return m_datacquisto; }
void EntryDlg::SetM_datacquisto(wxDateTime value)
{
    m_datacquisto = value;
    // Set even when the date is invalid, so that a plant without a purchase date shows an empty
    // picker and not today's date.
    m_acquistoGiven = true;
}
wxString EntryDlg::GetM_provenienza() const { return m_provenienza; }
void EntryDlg::SetM_provenienza(wxString value) { m_provenienza = value; }
wxString EntryDlg::GetM_osserv() const { return m_osserv; }
void EntryDlg::SetM_osserv(wxString value) { m_osserv = value; }
wxDateTime EntryDlg::GetmDataAgg() const { return mDataAgg; }
void EntryDlg::SetmDataAgg(wxDateTime value) { mDataAgg = value; }
// After the dialog has been shown this may be the placeholder's path and not the one that was set,
// if the photo did not load. PhotoChosen tells whether the user picked a photo for the slot.
wxString EntryDlg::GetmPathFoto1() const { return mPathFoto1; }
void EntryDlg::SetmPathFoto1(wxString value) { mPathFoto1 = value; }
wxString EntryDlg::GetmPathFoto2() const { return mPathFoto2; }
void EntryDlg::SetmPathFoto2(wxString value) { mPathFoto2 = value; }
wxString EntryDlg::GetmPathFoto3() const { return mPathFoto3; }
void EntryDlg::SetmPathFoto3(wxString value) { mPathFoto3 = value; }
