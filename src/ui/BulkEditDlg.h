#ifndef TARSENIO_BULKEDITDLG_H
#define TARSENIO_BULKEDITDLG_H

#include "bulkchange.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <cstddef>
#include <functional>

class wxCheckBox;
class wxComboBox;
class wxDatePickerCtrl;
class wxStaticText;
class wxTextCtrl;

// "Modifica selezionate...": the values to give every selected plant. Each
// field counts only while its box is ticked; the dialog tells how many of
// the plants the change would alter, and allows OK only when some would.
class BulkEditDlg : public wxDialog
{
public:
    // `altered` answers how many of the selected plants a change alters.
    BulkEditDlg(wxWindow* parent, size_t selected, const wxArrayString& places,
                std::function<size_t(const BulkChange&)> altered);

    bool TransferDataFromWindow() override;
    // The change confirmed with OK.
    const BulkChange& Change() const { return m_change; }
    // The change as the controls hold it now.
    BulkChange ShownChange() const;

    wxCheckBox* useLuogo = nullptr;
    wxComboBox* luogo = nullptr;
    wxCheckBox* useStato = nullptr;
    wxComboBox* stato = nullptr;
    wxDatePickerCtrl* dataStato = nullptr;
    wxCheckBox* useCondizione = nullptr;
    wxComboBox* condizione = nullptr;
    wxCheckBox* useSubstrato = nullptr;
    wxTextCtrl* substrato = nullptr;
    wxCheckBox* useProvenienza = nullptr;
    wxTextCtrl* provenienza = nullptr;
    wxCheckBox* useEvento = nullptr;
    wxDatePickerCtrl* dataEvento = nullptr;
    wxComboBox* tipoEvento = nullptr;
    wxTextCtrl* notaEvento = nullptr;
    wxStaticText* count = nullptr;

private:
    void CreateControls(size_t selected, const wxArrayString& places);
    // Fields follow their boxes; the count and OK follow the change.
    void Update();

    std::function<size_t(const BulkChange&)> m_altered;
    BulkChange m_change;
};

#endif
