#include "PlantTypeAhead.h"

#include "CatalogueListCtrl.h"
#include "namesearch.h"
#include "piantarecord.h"

#include <wx/utils.h>

PlantTypeAhead::PlantTypeAhead(CatalogueListCtrl& list, const PianteArrayPtr& plants)
    : m_list(list), m_plants(plants)
{
    // Keys reach the list's inner windows, not the list itself.
    for (wxWindow* inner : list.GetChildren())
        inner->Bind(wxEVT_CHAR, &PlantTypeAhead::OnChar, this);
    // Every change of the catalogue empties and refills the list.
    list.Bind(wxEVT_LIST_DELETE_ALL_ITEMS, &PlantTypeAhead::OnDeleteAll, this);
    list.Bind(wxEVT_IDLE, &PlantTypeAhead::OnIdle, this);
}

void PlantTypeAhead::OnDeleteAll(wxListEvent& event)
{
    m_index.Clear();
    event.Skip();
}

void PlantTypeAhead::OnIdle(wxIdleEvent& event)
{
    // Only while the list has the keys: words typed in the filter field
    // refill the list at every key, and the names wait for the list.
    const wxWindow* focus = wxWindow::FindFocus();
    const bool listKeys = focus && (focus == &m_list || focus->GetParent() == &m_list);
    if (listKeys && m_plants.GetCount() > 0 && !m_index.Fits(m_plants))
        m_index.Build(m_plants);
    event.Skip();
}

void PlantTypeAhead::OnChar(wxKeyEvent& event)
{
    const wxChar c = event.GetUnicodeKey();
    if (c == WXK_NONE || c < ' ' || c == WXK_DELETE || event.HasModifiers())
    {
        event.Skip();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastKey > kPause)
        m_prefix.clear();
    m_lastKey = now;
    // A space begins no name; it keeps its use in the list.
    if (c == ' ' && m_prefix.empty())
    {
        event.Skip();
        return;
    }

    if (!m_index.Fits(m_plants))
        m_index.Build(m_plants); // typed before the toolkit was idle
    const long current = m_list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    const wxString letter(c);
    long found;
    if (m_prefix.length() == 1 && FoldText(m_prefix) == FoldText(letter))
    {
        // The same initial again: the next plant that has it.
        found = m_index.Find(m_plants, m_prefix, static_cast<size_t>(current + 1));
    }
    else
    {
        // The current plant stays while it still matches.
        found = m_index.Find(m_plants, m_prefix + letter, current < 0 ? 0 : size_t(current));
        if (found >= 0)
            m_prefix += letter;
    }
    if (found < 0)
    {
        if (!m_belled)
            wxBell();
        m_belled = true;
        return;
    }
    m_belled = false;
    SelectAsClick(found);
}

void PlantTypeAhead::SelectAsClick(long row)
{
    // Further letters of the same name usually find the plant already
    // selected alone: nothing to change or repaint.
    if (m_list.GetSelectedItemCount() == 1 && m_list.GetItemState(row, wxLIST_STATE_SELECTED) &&
        m_list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED) == row)
    {
        m_list.EnsureVisible(row);
        return;
    }
    // A click clears every row first, the one clicked included, and the
    // window hears of that before it hears of the new selection: the row
    // found counts as selected even if it was one of several.
    m_list.SetItemState(-1, 0, wxLIST_STATE_SELECTED); // every row at once
    m_list.ReportSelectionChanges();
    const long both = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
    m_list.SetItemState(row, both, both);
    m_list.EnsureVisible(row);
    m_list.ReportSelectionChanges();
}
