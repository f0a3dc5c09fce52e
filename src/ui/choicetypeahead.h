#ifndef TARSENIO_CHOICETYPEAHEAD_H
#define TARSENIO_CHOICETYPEAHEAD_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include <chrono>

class wxComboBox;

// Letters typed into a read-only choice list pick the first choice that
// begins with them, case and accents ignored, as in a list. A pause starts
// over; the same initial again goes on to the next choice that has it.
class ChoiceTypeAhead
{
public:
    using Clock = std::chrono::steady_clock;

    // How long a pause between two keys starts a new search.
    static constexpr std::chrono::milliseconds kPause{1000};

    // The choice that the letter typed at `when` leads to from `current`
    // (wxNOT_FOUND when nothing is picked); wxNOT_FOUND when no choice fits,
    // and the letter is then forgotten.
    int Type(const wxArrayString& choices, int current, wxChar letter, Clock::time_point when);

private:
    wxString m_prefix; // the letters that found the current choice
    Clock::time_point m_last;
};

// Gives a read-only combo box that behaviour; a pick is announced as the
// user's own choice from the list would be.
void AddTypeAhead(wxComboBox* list);

#endif
