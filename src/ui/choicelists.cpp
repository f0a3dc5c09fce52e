/*
 * Builds the choices offered for a plant's fixed values and the read-only list that shows them.
 * Both grade arrays walk one table in the same order, so a position in one fits the other.
 */
#include "choicelists.h"

#include "choicetypeahead.h"
#include "onetabstop.h"

#include <wx/combobox.h>

namespace {

// wxTRANSLATE only marks the text for translation and leaves the Italian literal as it is.
const char* const kGrades[] = {wxTRANSLATE("Ottima"),   wxTRANSLATE("Buona"),
                               wxTRANSLATE("Discreta"), wxTRANSLATE("Mediocre"),
                               wxTRANSLATE("Pessima"),  wxTRANSLATE("Deceduta"),
                               wxTRANSLATE("In semina")};

} // namespace

wxArrayString StoredGrades()
{
    wxArrayString grades;
    for (const char* grade : kGrades)
        grades.Add(grade);
    return grades;
}

wxArrayString ShownGrades()
{
    wxArrayString grades;
    for (const char* grade : kGrades)
        grades.Add(wxGetTranslation(grade));
    return grades;
}

wxComboBox* ReadOnlyList(wxWindow* parent, const wxArrayString& choices, int width)
{
    auto* list = new wxComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                parent->FromDIP(wxSize(width, -1)), choices, wxCB_READONLY);
    AddTypeAhead(list);
    OneTabStop(list);
    return list;
}
