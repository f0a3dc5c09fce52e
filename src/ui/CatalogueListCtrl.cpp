#include "CatalogueListCtrl.h"

#include "datetext.h"
#include "piantarecord.h"

CatalogueListCtrl::CatalogueListCtrl(wxWindow* parent, wxWindowID id,
                                     const PianteArrayPtr& plants, const wxPoint& pos,
                                     const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style | wxLC_VIRTUAL), m_plants(plants)
{
}

wxString CatalogueListCtrl::CellText(const PianteArrayPtr& plants, long row, long column)
{
    if (row < 0 || static_cast<size_t>(row) >= plants.GetCount())
        return wxString();
    const PiantaRecord& p = *plants.Item(static_cast<size_t>(row));
    switch (column)
    {
        case 0: return p.Nome();
        case 1: return p.Genere();
        case 2: return p.Specie();
        case 3: return p.Sottospecie();
        case 4: return p.Varieta();
        case 5: return p.Condizione();
        case 6: return ScreenDateText(p.DataAcq());
        case 7: return ScreenDateText(p.DataAgg());
    }
    return wxString();
}

wxString CatalogueListCtrl::OnGetItemText(long item, long column) const
{
    return CellText(m_plants, item, column);
}
