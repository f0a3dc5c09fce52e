#include "interfacelanguage.h"

#include <wx/log.h>
#include <wx/translation.h>

#include <clocale>

const char kLanguageSetting[] = "/Interface/Language";

wxLanguage LanguageOfSetting(const wxString& code)
{
    if (code == "it")
        return wxLANGUAGE_ITALIAN;
    if (code == "en")
        return wxLANGUAGE_ENGLISH_US;
    return wxLANGUAGE_DEFAULT;
}

namespace {

void LookBesideProgram(const wxString& exeDir, const wxString& exeToLocale)
{
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(exeDir + "/locale");
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(exeDir + "/" + exeToLocale);
}

} // namespace

bool StartInterfaceLanguage(wxLocale& locale, const wxString& exeDir, const wxString& exeToLocale,
                            wxLanguage language)
{
    LookBesideProgram(exeDir, exeToLocale);

    bool ready;
    {
        // No warning box at every start for a missing system locale.
        wxLogNull quiet;
        ready = locale.Init(language, wxLOCALE_LOAD_DEFAULT);
    }
    if (ready)
    {
        locale.AddCatalog("LunerbaFrmApp");
        return true;
    }
    if (language == wxLANGUAGE_DEFAULT)
        return false;
    // The system lacks that locale: the texts need none of it.
    auto* texts = new wxTranslations;
    wxTranslations::Set(texts);
    texts->SetLanguage(language);
    texts->AddStdCatalog();
    texts->AddCatalog("LunerbaFrmApp");
    return true;
}

void StartTextLanguage(const wxString& exeDir, const wxString& exeToLocale)
{
    LookBesideProgram(exeDir, exeToLocale);
#ifdef LC_MESSAGES
    // The system's own reasons (a file not found) in the same language.
    std::setlocale(LC_MESSAGES, "");
#endif
    auto* texts = new wxTranslations; // the language the environment asks for
    wxTranslations::Set(texts);
    texts->AddStdCatalog();
    texts->AddCatalog("LunerbaFrmApp");
}
