#include "interfacelanguage.h"

#include <wx/log.h>
#include <wx/translation.h>

bool StartInterfaceLanguage(wxLocale& locale, const wxString& exeDir, const wxString& exeToLocale)
{
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(exeDir + "/locale");
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(exeDir + "/" + exeToLocale);

    bool ready;
    {
        // No warning box at every start for a missing system locale.
        wxLogNull quiet;
        ready = locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
    }
    if (ready)
        locale.AddCatalog("LunerbaFrmApp");
    return ready;
}
