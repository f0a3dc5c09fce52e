#include "LunerbaApp.h"

#include "LunerbaFrm.h"
#include "boxplacement.h"
#include "buildinfo.h"
#include "interfacelanguage.h"

#include <wx/config.h>
#include <wx/fileconf.h>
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
    SetAppName("tarsenio");
#if defined(__UNIX__) && !defined(__APPLE__)
    // Settings and data in the freedesktop places (~/.config, ~/.local/share).
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
#endif
#ifdef __WINDOWS__
    wxConfigBase::Set(new wxConfig()); // the registry
#else
    // ~/.config/tarsenio/tarsenio.conf: the toolkit's own choice would be
    // ~/.tarsenio, whatever the file layout.
    const wxFileName settings(wxStandardPaths::Get().GetUserConfigDir() + "/tarsenio",
                              "tarsenio.conf");
    wxFileName::Mkdir(settings.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxConfigBase::Set(new wxFileConfig(GetAppName(), wxEmptyString, settings.GetFullPath(),
                                       wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
#endif

    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    StartInterfaceLanguage(mLocale, exe.GetPath(), TARSENIO_EXE_TO_LOCALE,
                           LanguageOfSetting(wxConfigBase::Get()->Read(kLanguageSetting, "")));

    wxInitAllImageHandlers();

    LunerbaFrm* frame = new LunerbaFrm(nullptr, 1, "Lunerba", wxDefaultPosition, wxDefaultSize,
                                       LUNERBAFRM_STYLE);
    SetTopWindow(frame);
    CentreBoxesOnTheirWindows();
    frame->Centre(wxBOTH);
    frame->Show(true);
    // Work a crash left unsaved comes first; then the catalogue asked for.
    WhenPlaced(frame, [frame] {
        if (!frame->OfferRecoveryCopies() && !startFile.empty())
            frame->OpenCatalogue(startFile);
    });
    return true;
}

int LunerbaFrmApp::OnExit()
{
    delete wxConfigBase::Set(nullptr); // written out
    return 0;
}
