#ifndef TARSENIO_PLANTTYPEAHEAD_H
#define TARSENIO_PLANTTYPEAHEAD_H

#include "namesearch.h"

#include <wx/event.h>
#include <wx/listbase.h>
#include <wx/string.h>

#include <chrono>

class CatalogueListCtrl;

// Letters typed into the list go to the first plant whose name begins with
// them, case and accents ignored, and select it as a click on its row would.
// A pause starts a new search; the same letter again goes to the next plant
// with that initial.
//
// The folded names are read in one piece kept beside the list, built when
// the toolkit is idle after each refill.
class PlantTypeAhead : public wxEvtHandler // drops its bindings when it goes
{
public:
    PlantTypeAhead(CatalogueListCtrl& list, const PianteArrayPtr& plants);

    // Takes a typed character; other keys go on to the list.
    void OnChar(wxKeyEvent& event);

    // How long a pause between two keys starts a new search.
    static constexpr std::chrono::milliseconds kPause{1000};

private:
    void SelectAsClick(long row);
    void OnDeleteAll(wxListEvent& event);
    void OnIdle(wxIdleEvent& event);

    CatalogueListCtrl& m_list;
    const PianteArrayPtr& m_plants;
    FoldedNameIndex m_index;
    wxString m_prefix; // the letters that found the current plant
    std::chrono::steady_clock::time_point m_lastKey;
    bool m_belled = false; // one bell for a run of keys that find nothing
};

#endif
