#include "datetext.h"

#include <wx/intl.h>
#include <wx/translation.h>

wxString ScreenDateFormat()
{
    return _("%d/%m/%y");
}

wxString ScreenDateText(const wxDateTime& date)
{
    if (!date.IsValid())
        return wxString();
    return date.Format(ScreenDateFormat(), wxDateTime::Local);
}
