#include "interfacelanguage.h"

#include <wx/log.h>
#include <wx/translation.h>

const char kLanguageSetting[] = "/Interface/Language";

wxLanguage LanguageOfSetting(const wxString& code)
{
    if (code == "it")
        return wxLANGUAGE_ITALIAN;
    if (code == "en")
        return wxLANGUAGE_ENGLISH_US;
    return wxLANGUAGE_DEFAULT;
}

bool StartInterfaceLanguage(wxLocale& locale, const wxString& exeDir, const wxString& exeToLocale,
                            wxLanguage language)
{
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(exeDir + "/locale");
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(exeDir + "/" + exeToLocale);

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
