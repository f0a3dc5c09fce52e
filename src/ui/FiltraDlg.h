#ifndef TARSENIO_FILTRADLG_H
#define TARSENIO_FILTRADLG_H

#include "plantfilter.h"

#include <wx/dialog.h>

#include <vector>

class wxBoxSizer;
class wxButton;
class wxChoice;
class wxScrolledWindow;
class wxStaticText;
class wxTextCtrl;

// "Filtra...": rules, a row each (field, condition, value), matched all or
// any, applied to the list and, given a name, saved with the catalogue.
class FiltraDlg : public wxDialog
{
public:
    enum
    {
        ID_AGGIUNGI = 2001,
        ID_SALVA = 2002, // "Salva e applica": wxID_OK, with the filter to be saved
    };
    FiltraDlg(wxWindow* parent, const PlantFilter& start);
    ~FiltraDlg() override;

    // The filter built, as the dialog ends with wxID_OK.
    const PlantFilter& Filter() const { return m_filter; }
    // The user asked for it to be saved under Filter().name.
    bool SaveAsked() const { return m_save; }

    struct Row;
    const std::vector<Row*>& Rows() const { return m_rows; }
    wxChoice* matchAny = nullptr;
    wxTextCtrl* name = nullptr;

    // A rule row (its controls stay the dialog's).
    void AddRow(const FilterRule& rule);
    // What "Applica" (save false) and "Salva e applica" do before the
    // dialog ends: the filter gathered, or a box saying what is wrong and
    // false.
    bool Accept(bool save);

private:
    void RemoveRow(Row* row);
    void Relayout();
    bool Gather(bool needName);
    void OnAdd(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);

    wxScrolledWindow* m_panel = nullptr;
    wxBoxSizer* m_rowsSizer = nullptr;
    std::vector<Row*> m_rows;
    PlantFilter m_filter;
    bool m_save = false;
};

struct FiltraDlg::Row
{
    wxChoice* field = nullptr;
    wxChoice* condition = nullptr;
    wxTextCtrl* value = nullptr;
    wxChoice* unit = nullptr;  // "in the last N": days, months, years
    wxChoice* code = nullptr;  // Stato, Propagazione, Sesso
    wxChoice* event = nullptr; // the diary event's type
    wxStaticText* later = nullptr; // a rule of a later version, kept
    wxButton* remove = nullptr;
    wxBoxSizer* sizer = nullptr;
    FilterRule kept; // a rule of a later version, as it was

    FilterField Field() const;
    FilterCondition Condition() const;
    // Shows the controls the field and condition take.
    void Follow(bool keepCondition);
    // The rule of the row; false, with why, for a value that means nothing.
    bool Rule(FilterRule& rule, wxString& why) const;
};

#endif
