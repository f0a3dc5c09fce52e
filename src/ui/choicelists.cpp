#include "choicelists.h"

namespace {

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
