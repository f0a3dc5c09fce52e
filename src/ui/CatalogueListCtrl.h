#ifndef TARSENIO_CATALOGUELISTCTRL_H
#define TARSENIO_CATALOGUELISTCTRL_H

#include <wx/listctrl.h>

class PianteArrayPtr;

// A virtual report list: row i is read from record i of the catalogue when
// it is drawn, so a refill costs the same for ten plants or a hundred
// thousand.
class CatalogueListCtrl : public wxListCtrl
{
public:
    CatalogueListCtrl(wxWindow* parent, wxWindowID id, const PianteArrayPtr& plants,
                      const wxPoint& pos, const wxSize& size, long style);

    // Text of one cell as the list shows it.
    static wxString CellText(const PianteArrayPtr& plants, long row, long column);

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    const PianteArrayPtr& m_plants;
};

#endif
