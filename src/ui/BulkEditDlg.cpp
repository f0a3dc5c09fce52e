/*
 * Lets the user set chosen fields, and add one diary event, on all selected plants at once. Each
 * value counts only while its check box is ticked. Any change to a control runs Update, which has
 * ShownChange build a BulkChange from the ticked fields, asks the m_altered callback how many
 * plants it would alter, and shows the number. OK is enabled only when that number is above zero.
 * On OK, TransferDataFromWindow stores the same ShownChange result in m_change; this dialog does
 * not apply it to any plant itself.
 */
#include "BulkEditDlg.h"

#include "choicelists.h"
#include "codepagecheck.h"
#include "dialogbuttons.h"
#include "fieldrules.h"
#include "labelmnemonics.h"
#include "screenreader.h"
#include "translate.h"
#include "uifont.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>
#include <vector>

namespace {

// Starts at today, but wxDP_ALLOWNONE lets the user leave the date out.
wxDatePickerCtrl* DayPicker(wxWindow* parent, int width)
{
    return new wxDatePickerCtrl(parent, wxID_ANY, wxDateTime::Today(), wxDefaultPosition,
                                parent->FromDIP(wxSize(width, -1)), wxDP_DROPDOWN | wxDP_ALLOWNONE);
}

bool Ticked(const wxCheckBox* box)
{
    return box->IsChecked();
}

} // namespace

// `altered` is kept and called on every change, so whatever it refers to must live as long as the
// dialog. Update runs once at the end, when all the controls exist, to set the first enabled
// states and the count.
BulkEditDlg::BulkEditDlg(wxWindow* parent, size_t selected, const wxArrayString& places,
                         std::function<size_t(const BulkChange&)> altered)
    : wxDialog(parent, wxID_ANY, _("Modifica selezionate"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_altered(std::move(altered))
{
    CreateControls(selected, places);
    Update();
}

// Builds the controls, then names them for screen readers, lays them out and binds their events
// last, because each handler calls Update, which touches nearly all of them.
void BulkEditDlg::CreateControls(size_t selected, const wxArrayString& places)
{
    SetFont(StandardFont());
    const int gap = FromDIP(8);
    const int field = 260;

    // Each field behind the box that makes it count: Alt and the box's
    // letter ticks it, Tab goes on to the field.
    auto* fieldsBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Valori da dare a ogni pianta"));
    wxWindow* f = fieldsBox->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    grid->AddGrowableCol(1);
    std::vector<std::pair<wxWindow*, wxWindow*>> named; // control, its box or label
    // The label may be a check box: for the fields it governs, the box's own text serves as the
    // label.
    auto row = [&](wxWindow* label, wxWindow* control) {
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxEXPAND);
        named.emplace_back(control, label);
    };

    useLuogo = new wxCheckBox(f, wxID_ANY, _("&Luogo:"));
    luogo = new wxComboBox(f, wxID_ANY, wxEmptyString, wxDefaultPosition,
                           FromDIP(wxSize(field, -1)), places);
    luogo->AutoComplete(places);
    row(useLuogo, luogo);

    useStato = new wxCheckBox(f, wxID_ANY, _("S&tato:"));
    stato = ReadOnlyList(f, EnumChoices(StatoText, StatoPianta::Desiderata), field);
    row(useStato, stato);
    // The state's date has a plain label and no box of its own. It goes with the state and is
    // enabled and read under useStato.
    auto* dataStatoLabel = new wxStaticText(f, wxID_ANY, _("&Data dello stato:"));
    dataStato = DayPicker(f, field);
    grid->Add(dataStatoLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(24));
    grid->Add(dataStato, 0, wxEXPAND);
    named.emplace_back(dataStato, dataStatoLabel);

    // The list shows the texts of ShownGrades, while ShownChange looks the picked position up in
    // StoredGrades, so the two must keep the same order.
    useCondizione = new wxCheckBox(f, wxID_ANY, _("&Condizione:"));
    condizione = ReadOnlyList(f, ShownGrades(), field);
    row(useCondizione, condizione);

    useSubstrato = new wxCheckBox(f, wxID_ANY, _("Su&bstrato:"));
    substrato = new wxTextCtrl(f, wxID_ANY, wxEmptyString, wxDefaultPosition,
                               FromDIP(wxSize(field, 60)), wxTE_MULTILINE);
    row(useSubstrato, substrato);

    useProvenienza = new wxCheckBox(f, wxID_ANY, _("&Provenienza:"));
    provenienza = new wxTextCtrl(f, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                 FromDIP(wxSize(field, -1)));
    row(useProvenienza, provenienza);
    fieldsBox->Add(grid, 1, wxEXPAND | wxALL, gap);

    // One event for every plant's diary, as the diary's "Aggiungi..." makes it.
    auto* eventBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Diario"));
    wxWindow* e = eventBox->GetStaticBox();
    useEvento = new wxCheckBox(e, wxID_ANY, _("Aggiungi un &evento al diario di ogni pianta"));
    auto* eventGrid = new wxFlexGridSizer(2, gap, gap);
    eventGrid->AddGrowableCol(1);
    // Only plain labels need their mnemonics forwarded to a field. A check box answers to its own
    // letter, so the boxes are not listed here.
    std::vector<std::pair<wxStaticText*, wxWindow*>> labelled = {{dataStatoLabel, dataStato}};
    // The label comes just before its field: the Tab key's order and the
    // place where screen readers look for a field's name.
    auto labelledRow = [&](const wxString& text, auto make) {
        // `make` is a function and not a finished control so that the label is created first. Its
        // own return type is passed on, so the callers need no casts.
        auto* label = new wxStaticText(e, wxID_ANY, text);
        auto* control = make();
        eventGrid->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(24));
        eventGrid->Add(control, 0, wxEXPAND);
        named.emplace_back(control, label);
        labelled.emplace_back(label, control);
        return control;
    };
    dataEvento = labelledRow(_("D&ata dell'evento:"), [&] { return DayPicker(e, 150); });
    tipoEvento = labelledRow(_("T&ipo:"), [&] {
        return ReadOnlyList(e, EnumChoices(TipoEventoText, TipoEvento::Nota), field);
    });
    // The position in the list is the enum's value, here and when ShownChange reads it back.
    tipoEvento->SetSelection(static_cast<int>(TipoEvento::Nota)); // as a new diary event
    notaEvento = labelledRow(_("&Nota:"), [&] {
        return new wxTextCtrl(e, wxID_ANY, wxEmptyString, wxDefaultPosition,
                              FromDIP(wxSize(field, 60)), wxTE_MULTILINE);
    });
    eventBox->Add(useEvento, 0, wxLEFT | wxRIGHT | wxTOP, gap);
    eventBox->Add(eventGrid, 1, wxEXPAND | wxALL, gap);

    // The second of each pair may be a check box or a static text, so it is held as a wxWindow and
    // its label comes with the "&" still in it: "&Luogo:" becomes "Luogo:" before FieldName gets
    // it.
    for (const auto& n : named)
    {
        const wxString label = n.second->GetLabel();
        SetScreenReaderName(n.first, FieldName(wxControl::RemoveMnemonics(label)), n.second);
    }
    FollowLabelMnemonics(this, labelled);

    // The text changes with every edit. wxST_NO_AUTORESIZE keeps the control at the width the
    // sizer gave it instead of shrinking or growing with each message.
    count = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxST_NO_AUTORESIZE);
    auto* selectedText = new wxStaticText(
        this, wxID_ANY, wxString::Format(_("Piante selezionate: %zu."), selected));

    auto* buttons = OkCancelButtons(this);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(fieldsBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    top->Add(eventBox, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    auto* counts = new wxBoxSizer(wxVERTICAL);
    counts->Add(selectedText, 0, wxBOTTOM, FromDIP(4));
    counts->Add(count, 0, wxEXPAND);
    top->Add(counts, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    top->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(12));
    SetSizerAndFit(top);
    CentreOnParent();

    for (wxCheckBox* box :
         {useLuogo, useStato, useCondizione, useSubstrato, useProvenienza, useEvento})
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Update(); });
    // The place is bound here and again for text events below, as its value can be picked from the
    // list or typed.
    for (wxComboBox* list : {luogo, stato, condizione, tipoEvento})
        list->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& ev) {
            Update();
            ev.Skip();
        });
    for (wxWindow* text : std::initializer_list<wxWindow*>{luogo, substrato, provenienza, notaEvento})
        text->Bind(wxEVT_TEXT, [this](wxCommandEvent& ev) {
            Update();
            ev.Skip();
        });
    for (wxDatePickerCtrl* picker : {dataStato, dataEvento})
        picker->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent& ev) {
            Update();
            ev.Skip();
        });
    useLuogo->SetFocus();
}

// Reads the controls without changing anything. A member left unset means that the plants keep
// their own value. Ticking a box over an empty text field does set the member, to an empty text,
// so that is how a field is cleared on every plant.
BulkChange BulkEditDlg::ShownChange() const
{
    BulkChange change;
    if (Ticked(useLuogo))
        change.luogo = luogo->GetValue();
    // A list with nothing picked gives no value to set.
    if (Ticked(useStato) && stato->GetSelection() != wxNOT_FOUND)
        change.stato = BulkChange::Stato{static_cast<StatoPianta>(stato->GetSelection()),
                                         PickerDay(dataStato->GetValue())};
    // As with the state, nothing picked means nothing to set: a ticked box alone does not make a
    // change.
    if (Ticked(useCondizione) && condizione->GetSelection() != wxNOT_FOUND)
        change.condizione = ChoiceValue(StoredGrades(), condizione->GetSelection());
    if (Ticked(useSubstrato))
        change.substrato = WithLineFeeds(substrato->GetValue());
    if (Ticked(useProvenienza))
        change.provenienza = provenienza->GetValue();
    // The event needs a type. If none is picked, its date and note are left out as well.
    if (Ticked(useEvento) && tipoEvento->GetSelection() != wxNOT_FOUND)
    {
        EventoDiario evento;
        evento.date = PickerDay(dataEvento->GetValue());
        evento.type = static_cast<TipoEvento>(tipoEvento->GetSelection());
        evento.note = WithLineFeeds(notaEvento->GetValue());
        change.evento = evento;
    }
    return change;
}

// Brings the enabled fields, the message and the OK button into line with the boxes. It must run
// after every change, or the count would describe an earlier state.
void BulkEditDlg::Update()
{
    // A disabled field keeps its content, so unticking a box and ticking it again brings the value
    // back. Meanwhile ShownChange passes it over, as it goes by the box.
    luogo->Enable(Ticked(useLuogo));
    stato->Enable(Ticked(useStato));
    dataStato->Enable(Ticked(useStato));
    condizione->Enable(Ticked(useCondizione));
    substrato->Enable(Ticked(useSubstrato));
    provenienza->Enable(Ticked(useProvenienza));
    for (wxWindow* w : std::initializer_list<wxWindow*>{dataEvento, tipoEvento, notaEvento})
        w->Enable(Ticked(useEvento));

    // The same function supplies the change that OK stores, so the count describes exactly what
    // would be handed over. An empty change is not put to the callback at all.
    const BulkChange change = ShownChange();
    const size_t altered = change.IsEmpty() ? 0 : m_altered(change);
    // Zero has two meanings here: no value has been chosen yet, or the chosen values would alter
    // no plant. Each has its own message. Otherwise the number is used twice, to pick the singular
    // or plural form and to fill it in.
    if (altered == 0)
        count->SetLabel(change.IsEmpty() ? _("Spunta i campi da cambiare.")
                                         : _U8("Nessuna pianta cambierebbe: hanno già questi valori."));
    else
        count->SetLabel(wxString::Format(
            _U8N("Cambierà %zu pianta.", "Cambieranno %zu piante.", altered), altered));
    // Both cases of zero disable OK, so the dialog cannot be confirmed with a change that does
    // nothing.
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(altered > 0);
}

// Runs when the dialog is confirmed; m_change is not written anywhere else here, so cancelling
// leaves it as it was. Returning true lets the dialog close.
bool BulkEditDlg::TransferDataFromWindow()
{
    m_change = ShownChange();
    return true;
}
