#include "LunerbaApp.h"

#include "LunerbaFrm.h"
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
    const long settingsStyle = wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_SUBDIR;
#ifndef __WINDOWS__
    // The settings file goes in a folder of its own, which the toolkit
    // does not make.
    wxFileName::Mkdir(wxFileName(wxFileConfig::GetLocalFileName(GetAppName(), settingsStyle)).GetPath(),
                      wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
#endif
    wxConfigBase::Set(new wxConfig(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString,
                                   settingsStyle));

    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    StartInterfaceLanguage(mLocale, exe.GetPath(), TARSENIO_EXE_TO_LOCALE,
                           LanguageOfSetting(wxConfigBase::Get()->Read(kLanguageSetting, "")));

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
    delete wxConfigBase::Set(nullptr); // written out
    return 0;
}
