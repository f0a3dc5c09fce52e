#include "CatalogueListCtrl.h"

#include "datetext.h"
#include "piantarecord.h"

CatalogueListCtrl::CatalogueListCtrl(wxWindow* parent, wxWindowID id,
                                     const PianteArrayPtr& plants, const wxPoint& pos,
                                     const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style | wxLC_VIRTUAL), m_plants(plants),
      m_typeAhead(*this, plants)
{
    Bind(wxEVT_LIST_ITEM_SELECTED, &CatalogueListCtrl::OnSelectionEvent, this);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CatalogueListCtrl::OnSelectionEvent, this);
    Bind(wxEVT_LIST_DELETE_ALL_ITEMS, &CatalogueListCtrl::OnDeleteAll, this);
    // Clicks and keys reach the list's inner windows, not the list itself.
    for (wxWindow* inner : GetChildren())
    {
        inner->Bind(wxEVT_LEFT_DOWN, &CatalogueListCtrl::OnUserInput, this);
        inner->Bind(wxEVT_LEFT_DCLICK, &CatalogueListCtrl::OnUserInput, this);
        inner->Bind(wxEVT_KEY_DOWN, &CatalogueListCtrl::OnUserInput, this);
    }
}

CatalogueListCtrl::~CatalogueListCtrl()
{
    // The toolkit empties the list after this part of it is gone.
    Unbind(wxEVT_LIST_ITEM_SELECTED, &CatalogueListCtrl::OnSelectionEvent, this);
    Unbind(wxEVT_LIST_ITEM_DESELECTED, &CatalogueListCtrl::OnSelectionEvent, this);
    Unbind(wxEVT_LIST_DELETE_ALL_ITEMS, &CatalogueListCtrl::OnDeleteAll, this);
}

void CatalogueListCtrl::OnDeleteAll(wxListEvent& event)
{
    m_reported.clear();
    event.Skip();
}

void CatalogueListCtrl::OnSelectionEvent(wxListEvent& event)
{
    if (event.GetEventType() == wxEVT_LIST_ITEM_SELECTED)
        m_reported.insert(event.GetIndex());
    else
        m_reported.erase(event.GetIndex());
    event.Skip(); // on to the window
}

void CatalogueListCtrl::OnUserInput(wxEvent& event)
{
    event.Skip();
    // The list changes its selection while handling the input: compare once
    // it is done.
    CallAfter(&CatalogueListCtrl::ReportSelectionChanges);
}

void CatalogueListCtrl::ReportSelectionChanges()
{
    std::set<long> now;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        now.insert(row);

    auto send = [this](wxEventType type, long row) {
        wxListEvent e(type, GetId());
        e.SetEventObject(this);
        e.m_itemIndex = row;
        e.m_item.m_itemId = row;
        GetEventHandler()->ProcessEvent(e);
    };
    const std::set<long> before = m_reported;
    for (long row : before)
        if (!now.count(row))
            send(wxEVT_LIST_ITEM_DESELECTED, row);
    for (long row : now)
        if (!before.count(row))
            send(wxEVT_LIST_ITEM_SELECTED, row);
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
