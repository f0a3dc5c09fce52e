#ifndef TARSENIO_DATETEXT_H
#define TARSENIO_DATETEXT_H

#include <wx/datetime.h>
#include <wx/string.h>

// The date as the screen shows it: the translated "%d/%m/%y" in local time.
// An unset date shows as an empty text.
wxString ScreenDateText(const wxDateTime& date);

// The screen format itself (the translation of "%d/%m/%y"), looked up now.
wxString ScreenDateFormat();

#endif
