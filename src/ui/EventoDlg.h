#ifndef TARSENIO_EVENTODLG_H
#define TARSENIO_EVENTODLG_H

#include "piantaextra.h"

#include <wx/dialog.h>

class wxComboBox;
class wxDatePickerCtrl;
class wxTextCtrl;

// One diary event, new or edited: its day, its type and a note.
class EventoDlg : public wxDialog
{
public:
    EventoDlg(wxWindow* parent, const EventoDiario& evento, bool isNew);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    const EventoDiario& Evento() const { return m_evento; }

    wxDatePickerCtrl* date = nullptr;
    wxComboBox* type = nullptr;
    wxTextCtrl* note = nullptr;

private:
    EventoDiario m_evento;
};

#endif
