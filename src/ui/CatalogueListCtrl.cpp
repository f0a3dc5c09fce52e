#include "CatalogueListCtrl.h"

#include "catalogueview.h"
#include "datetext.h"
#include "piantarecord.h"
#include "screenreader.h"

#include <wx/intl.h>

CatalogueListCtrl::CatalogueListCtrl(wxWindow* parent, wxWindowID id,
                                     const CatalogueView& view, const wxPoint& pos,
                                     const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style | wxLC_VIRTUAL), m_view(view),
      m_plants(view.Shown()), m_typeAhead(*this, view.Shown())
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
    SetScreenReaderName(this, _("Lista piante"));
    FollowFocusedRowForScreenReaders(this);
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
    // Forgotten without deselection events: the rows no longer exist, and an old index would later
    // be compared with whatever row takes its place.
    m_reported.clear();
    event.Skip();
}

void CatalogueListCtrl::OnSelectionEvent(wxListEvent& event)
{
    const long row = event.GetIndex();
    const bool selected = event.GetEventType() == wxEVT_LIST_ITEM_SELECTED;
    if (!m_sending && !m_selecting)
    {
        // A plain click or an arrow key drops the other rows silently (or
        // with one event for "all rows"); the window hears of each before
        // the selection that follows, as a plain list tells it.
        ReportDeselections(row);
        // A negative index means "all rows". The call above has sent one event for each row, so
        // this one ends here without Skip. With rows 2 and 5 reported, the window hears 2, then 5,
        // and nothing for -1.
        if (!selected && row < 0)
            return;
    }
    if (selected)
        m_reported.insert(row);
    else
        m_reported.erase(row);
    event.Skip(); // on to the window
}

void CatalogueListCtrl::OnUserInput(wxEvent& event)
{
    event.Skip();
    // The list changes its selection while handling the input: compare once
    // it is done.
    CallAfter(&CatalogueListCtrl::ReportSelectionChanges);
}

void CatalogueListCtrl::Send(wxEventType type, long row)
{
    wxListEvent e(type, GetId());
    e.SetEventObject(this);
    e.m_itemIndex = row;
    e.m_item.m_itemId = row;
    // ProcessEvent returns only after OnSelectionEvent and the window have handled the event, so
    // the flag covers exactly that time. Without it OnSelectionEvent would start a second search
    // inside the one that is sending.
    m_sending = true;
    GetEventHandler()->ProcessEvent(e);
    m_sending = false;
}

void CatalogueListCtrl::SelectRows(const std::vector<long>& rows)
{
    if (rows.empty())
        return;
    m_selecting = true;
    for (long row : rows)
        SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    SetItemState(rows.front(), wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    m_selecting = false;
    EnsureVisible(rows.front());
}

void CatalogueListCtrl::ReportDeselections(long except)
{
    // Collected first, sent afterwards: each Send makes OnSelectionEvent erase the row from
    // m_reported, which would invalidate the iterator of a loop still walking the set.
    std::vector<long> gone;
    for (long row : m_reported)
        if (row != except && !GetItemState(row, wxLIST_STATE_SELECTED))
            gone.push_back(row);
    for (long row : gone)
        Send(wxEVT_LIST_ITEM_DESELECTED, row);
}

void CatalogueListCtrl::ReportSelectionChanges()
{
    // No row is -1, so none is excepted here.
    ReportDeselections(-1);
    std::vector<long> added;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (!m_reported.count(row))
            added.push_back(row);
    for (long row : added)
        Send(wxEVT_LIST_ITEM_SELECTED, row);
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

wxItemAttr* CatalogueListCtrl::OnGetItemAttr(long item) const
{
    if (item < 0 || static_cast<size_t>(item) >= m_view.Count() || !m_view.IsKept(static_cast<size_t>(item)))
        return nullptr;
    // Made when first wanted: the list's own font and colour are set after it.
    wxFont font = GetFont();
    font.SetStyle(wxFONTSTYLE_ITALIC);
    m_keptAttr.SetFont(font);
    m_keptAttr.SetTextColour(wxColour(128, 128, 128));
    return &m_keptAttr;
}
