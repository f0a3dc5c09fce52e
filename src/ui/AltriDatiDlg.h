#ifndef TARSENIO_ALTRIDATIDLG_H
#define TARSENIO_ALTRIDATIDLG_H

#include "piantaextra.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <functional>
#include <vector>

class wxButton;
class wxComboBox;
class wxDatePickerCtrl;
class wxListBox;
class wxListCtrl;
class wxListEvent;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

// A plant of the catalogue the user can pick as a parent. A plant without
// an identity gets one only when it is picked, and its caller then gives it
// to the plant in the same change as the edit.
struct PlantChoice
{
    size_t row = 0; // in the catalogue
    PlantId id = 0;
    wxString label;
};

// What the detail dialog shows of the catalogue around its plant.
struct PlantContext
{
    std::vector<PlantChoice> parents; // every other plant, in the catalogue's order
    wxArrayString places;             // the places already used
    wxArrayString offspring;          // plants whose seed or pollen parent it is
};

// The detail dialog's second page: the grower's records beyond the sixteen
// fields. It works on the detail dialog's own copy of them, as a page of
// that dialog would: closing it in any way keeps what was entered, and only
// the detail dialog's close box throws it all away.
class AltriDatiDlg : public wxDialog
{
public:
    // `diaryEvent` hears of every diary event added or edited, at once.
    AltriDatiDlg(wxWindow* parent, PiantaExtra& extra, PlantContext& context,
                 std::function<void(const EventoDiario&)> diaryEvent);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // A price that is no amount is refused, and the field gets the focus.
    bool Validate() override;

    // The diary as shown, newest first: each row's event.
    const EventoDiario& DiaryRow(long row) const;
    long DiaryRows() const;
    // The diary's buttons, for tests as for the keyboard.
    void AddEvent();
    void EditEvent(long row);
    void RemoveEvent(long row);

    wxTextCtrl* codice = nullptr;
    wxComboBox* luogo = nullptr;
    wxComboBox* stato = nullptr;
    wxDatePickerCtrl* dataStato = nullptr;
    wxSpinCtrl* quantita = nullptr;
    wxTextCtrl* prezzo = nullptr;
    wxComboBox* propagazione = nullptr;
    wxComboBox* sesso = nullptr;
    wxComboBox* seedPlant = nullptr;
    wxTextCtrl* seedText = nullptr;
    wxComboBox* pollenPlant = nullptr;
    wxTextCtrl* pollenText = nullptr;
    wxListBox* offspring = nullptr;
    wxListCtrl* diary = nullptr;
    wxButton* addEvent = nullptr;
    wxButton* editEvent = nullptr;
    wxButton* removeEvent = nullptr;

private:
    PiantaExtra& m_extra;
    PlantContext& m_context;
    std::function<void(const EventoDiario&)> m_diaryEvent;
    std::vector<EventoDiario> m_diario;
    std::vector<size_t> m_order; // row -> index in m_diario
    // A parent's plant that is no longer in the catalogue: kept as it is.
    PlantId m_lostSeed = 0;
    PlantId m_lostPollen = 0;

    void CreateControls();
    void OrderDiary();
    void ShowDiary(long select);
    void UpdateButtons();
    void OnClose(wxCloseEvent& event);
    void ShowParent(wxComboBox* list, wxTextCtrl* text, const Genitore& g, PlantId& lost);
    Genitore ReadParent(const wxComboBox* list, const wxTextCtrl* text, PlantId lost);
};

// The price as the page shows it: two decimals, the locale's separator.
wxString PrezzoShown(int64_t cents);

#endif
