#ifndef TARSENIO_INTERFACELANGUAGE_H
#define TARSENIO_INTERFACELANGUAGE_H

#include <wx/intl.h>
#include <wx/string.h>

// The user's choice of language in the settings: "" (the system's), "it"
// or "en".
extern const char kLanguageSetting[];
wxLanguage LanguageOfSetting(const wxString& code);

// Puts the language in place (the user's system language by default) with
// the "LunerbaFrmApp" catalogue, looked for in exeDir/locale (the build
// tree), in exeDir/exeToLocale (an installed copy) and in the toolkit's
// usual places. The system's language whose system locale is not installed
// stays Italian, silently; a language the user chose is shown all the same.
// Returns whether the locale was set up.
bool StartInterfaceLanguage(wxLocale& locale, const wxString& exeDir, const wxString& exeToLocale,
                            wxLanguage language = wxLANGUAGE_DEFAULT);

// The texts of a program that shows no window (the tool, --help), in the
// user's language, looked for as above. The C library's locale stays as it
// is but for its messages, so numbers read and written keep their point.
void StartTextLanguage(const wxString& exeDir, const wxString& exeToLocale);

#endif
