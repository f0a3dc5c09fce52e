/*
 * Edits a private copy of one diary event through a date picker, a type list and a note box. The
 * constructor copies the event and builds the controls but leaves them unfilled:
 * TransferDataToWindow fills them when the dialog is initialised, and TransferDataFromWindow
 * writes them back to the copy when OK is accepted. The caller's own event is not touched, so the
 * result has to be read through Evento().
 */
#include "EventoDlg.h"

#include "choicelists.h"
#include "choicetypeahead.h"
#include "codepagecheck.h"
#include "dialogbuttons.h"
#include "fieldrules.h"
#include "labelmnemonics.h"
#include "onetabstop.h"
#include "screenreader.h"
#include "uifont.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>
#include <vector>

namespace {

// Counts the types from 0 up to Nota, so it relies on Nota having the highest value.
constexpr int kTypes = static_cast<int>(TipoEvento::Nota) + 1;

} // namespace

EventoDlg::EventoDlg(wxWindow* parent, const EventoDiario& evento, bool isNew)
    : wxDialog(parent, wxID_ANY, isNew ? _("Nuovo evento del diario") : _("Evento del diario"),
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_evento(evento)
{
    SetFont(StandardFont());
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 8)));
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(2);

    auto* dateLabel = new wxStaticText(this, wxID_ANY, _("&Data:"));
    // wxDP_ALLOWNONE lets the picker stand empty, for an event without a date.
    date = new wxDatePickerCtrl(this, wxID_ANY, wxDefaultDateTime, wxDefaultPosition,
                                FromDIP(wxSize(150, -1)), wxDP_DROPDOWN | wxDP_ALLOWNONE);
    grid->Add(dateLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(date, 0);

    auto* typeLabel = new wxStaticText(this, wxID_ANY, _("&Tipo:"));
    type = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                          FromDIP(wxSize(200, -1)), EnumChoices(TipoEventoText, TipoEvento::Nota),
                          wxCB_READONLY);
    AddTypeAhead(type);
    OneTabStop(type);
    grid->Add(typeLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(type, 0);

    auto* noteLabel = new wxStaticText(this, wxID_ANY, _("&Nota:"));
    note = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                          FromDIP(wxSize(320, 100)), wxTE_MULTILINE);
    grid->Add(noteLabel, 0, wxALIGN_TOP | wxTOP, FromDIP(3));
    grid->Add(note, 1, wxEXPAND);

    // Pairs each control with its label once, so that the spoken name and the mnemonic both come
    // from the same text.
    const std::vector<std::pair<wxStaticText*, wxWindow*>> fields = {
        {dateLabel, date}, {typeLabel, type}, {noteLabel, note}};
    for (const auto& field : fields)
        SetScreenReaderName(field.second, FieldName(field.first->GetLabelText()), field.first);
    FollowLabelMnemonics(this, fields);

    auto* buttons = OkCancelButtons(this);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, FromDIP(12));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(top);
    CentreOnParent();
    type->SetFocus();
}

bool EventoDlg::TransferDataToWindow()
{
    date->SetValue(PickerDay(m_evento.date));
    // List positions equal the enum values. A type at or above kTypes has no entry, so nothing is
    // selected, and TransferDataFromWindow then finds wxNOT_FOUND and leaves the stored type
    // alone.
    const int t = static_cast<int>(m_evento.type);
    if (t < kTypes)
        type->SetSelection(t);
    note->SetValue(m_evento.note);
    return true;
}

bool EventoDlg::TransferDataFromWindow()
{
    m_evento.date = PickerDay(date->GetValue());
    // A type this program does not know stays as it was unless one is picked.
    if (type->GetSelection() != wxNOT_FOUND)
        m_evento.type = static_cast<TipoEvento>(type->GetSelection());
    m_evento.note = WithLineFeeds(note->GetValue());
    return true;
}
