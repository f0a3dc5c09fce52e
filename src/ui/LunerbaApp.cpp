#include "LunerbaApp.h"

#include "LunerbaFrm.h"
#include "buildinfo.h"
#include "interfacelanguage.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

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
    StartInterfaceLanguage(mLocale, exe.GetPath(), TARSENIO_EXE_TO_LOCALE);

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
