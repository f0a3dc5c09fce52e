#include "LunerbaApp.h"

#include "LunerbaFrm.h"
#include "buildinfo.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

namespace {
wxString startFile;
}

void LunerbaFrmApp::SetStartFile(const wxString& path)
{
    startFile = path;
}

bool LunerbaFrmApp::OnInit()
{
    // Catalogues beside the program (build tree, installed copy, tests) are
    // found as well as those in the toolkit's standard places.
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(exe.GetPath() + "/locale");
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(exe.GetPath() + "/" TARSENIO_EXE_TO_LOCALE);

    bool localeReady;
    {
        // A language whose system locale is not installed just stays Italian,
        // without the toolkit's warning box at every start.
        wxLogNull quiet;
        localeReady = mLocale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
    }
    if (localeReady)
        mLocale.AddCatalog("LunerbaFrmApp");

    wxInitAllImageHandlers();

    LunerbaFrm* frame = new LunerbaFrm(nullptr, 1, "Lunerba", wxDefaultPosition, wxDefaultSize,
                                       LUNERBAFRM_STYLE);
    SetTopWindow(frame);
    frame->Centre(wxBOTH);
    frame->Show(true);
    if (!startFile.empty())
        frame->CallAfter([frame] { frame->OpenCatalogue(startFile); });
    return true;
}

int LunerbaFrmApp::OnExit()
{
    return 0;
}
