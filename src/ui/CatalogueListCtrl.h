#ifndef TARSENIO_CATALOGUELISTCTRL_H
#define TARSENIO_CATALOGUELISTCTRL_H

#include "PlantTypeAhead.h"

#include <wx/listctrl.h>

#include <set>
#include <vector>

class CatalogueView;
class PianteArrayPtr;

// A virtual report list: row i is read from plant i of the catalogue's view
// when it is drawn, so a refill costs the same for ten plants or a hundred
// thousand. A plant kept in view although the filter no longer takes it is
// drawn grey and slanted.
//
// A virtual list selects a Shift range without telling anyone; this one
// reports every row that became selected or deselected, as a plain list
// does, so that the row selected last is always known.
class CatalogueListCtrl : public wxListCtrl
{
public:
    CatalogueListCtrl(wxWindow* parent, wxWindowID id, const CatalogueView& view,
                      const wxPoint& pos, const wxSize& size, long style);
    ~CatalogueListCtrl() override;

    // Text of one cell as the list shows it.
    static wxString CellText(const PianteArrayPtr& plants, long row, long column);

    // Sends the selection and deselection events the list left out, in row
    // order, deselections first. Runs after each click and key in the list.
    void ReportSelectionChanges();

    // Selects the rows (in any number: a redone import brings back a
    // hundred thousand) and puts the cursor on the first. Nothing is
    // deselected meanwhile, so no silent deselection is looked for.
    void SelectRows(const std::vector<long>& rows);

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

private:
    void OnSelectionEvent(wxListEvent& event);
    void OnDeleteAll(wxListEvent& event);
    void OnUserInput(wxEvent& event);
    void Send(wxEventType type, long row);
    // Tells the window of every reported row that is no longer selected.
    void ReportDeselections(long except);

    const CatalogueView& m_view;
    const PianteArrayPtr& m_plants; // the view's plants
    mutable wxItemAttr m_keptAttr;
    std::set<long> m_reported; // rows whose selection the window was told of
    bool m_sending = false;    // the event on its way is one of ours
    bool m_selecting = false;  // SelectRows is adding rows
    PlantTypeAhead m_typeAhead;
};

#endif
