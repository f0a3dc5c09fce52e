#ifndef TARSENIO_INTERFACELANGUAGE_H
#define TARSENIO_INTERFACELANGUAGE_H

#include <wx/intl.h>
#include <wx/string.h>

// Puts the user's system language in place with the "LunerbaFrmApp"
// catalogue, looked for in exeDir/locale (the build tree), in
// exeDir/exeToLocale (an installed copy) and in the toolkit's usual places.
// A language whose system locale is not installed stays Italian, silently.
// Returns whether the locale was set up.
bool StartInterfaceLanguage(wxLocale& locale, const wxString& exeDir, const wxString& exeToLocale);

#endif
