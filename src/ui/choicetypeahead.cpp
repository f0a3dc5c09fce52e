/*
 * Lets the user pick a combo box entry by typing its first letters. The key handler passes each
 * letter to Type, which keeps the prefix and the time of the last key, then selects the match and
 * announces it as a user's choice.
 */
#include "choicetypeahead.h"

#include "namesearch.h"

#include <wx/combobox.h>
#include <wx/utils.h>

#include <memory>

namespace {

// Goes round the list once: with 4 choices and from 3 it tries 3, 0, 1, 2. An empty list never
// reaches the modulo.
int FirstFrom(const wxArrayString& choices, const wxString& folded, size_t from)
{
    const size_t n = choices.size();
    for (size_t k = 0; k < n; ++k)
    {
        const size_t i = (from + k) % n;
        if (FoldedStartsWith(choices[i], folded))
            return static_cast<int>(i);
    }
    return wxNOT_FOUND;
}

} // namespace

// Repeating a lone initial moves on from the current choice, which is tried last; with none
// selected, -1 becomes 0.
int ChoiceTypeAhead::Type(const wxArrayString& choices, int current, wxChar letter,
                          Clock::time_point when)
{
    if (when - m_last > kPause)
        m_prefix.clear();
    m_last = when;
    const wxString typed(letter);
    const wxString initial = FoldText(m_prefix);
    if (m_prefix.length() == 1 && initial == FoldText(typed))
        return FirstFrom(choices, initial, static_cast<size_t>(current + 1));

    // A letter that matches nothing is not added, so the next one can still continue the old
    // prefix.
    const int found = FirstFrom(choices, FoldText(m_prefix + typed), 0);
    if (found != wxNOT_FOUND)
        m_prefix += typed;
    return found;
}

void AddTypeAhead(wxComboBox* list)
{
    // Shared with the handler, so it lives as long as the binding.
    auto typed = std::make_shared<ChoiceTypeAhead>();
    // The key itself, not its character: GTK's read-only field hands the
    // characters to its input method and they never come back.
    list->Bind(wxEVT_KEY_DOWN, [list, typed](wxKeyEvent& event) {
        const wxChar c = event.GetUnicodeKey();
        // Keys that are no letter keep their own use; so does a space, which
        // begins no choice.
        if (c == WXK_NONE || c <= ' ' || c == WXK_DELETE || event.HasModifiers())
        {
            event.Skip();
            return;
        }
        const int found = typed->Type(list->GetStrings(), list->GetSelection(), c,
                                      ChoiceTypeAhead::Clock::now());
        if (found == wxNOT_FOUND)
        {
            wxBell();
            return;
        }
        if (found == list->GetSelection())
            return;
        list->SetSelection(found);
        // SetSelection sends no event of its own, so listeners would miss the change without this
        // one.
        wxCommandEvent picked(wxEVT_COMBOBOX, list->GetId());
        picked.SetEventObject(list);
        picked.SetInt(found);
        picked.SetString(list->GetString(found));
        list->ProcessWindowEvent(picked);
    });
}
