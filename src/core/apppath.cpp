#include "apppath.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

wxString wxFindAppPath(const wxString& argv0, const wxString& cwd,
                       const wxString& appVariableName)
{
    if (!appVariableName.empty())
    {
        wxString dir;
        if (wxGetEnv(appVariableName, &dir) && !dir.empty())
            return dir;
    }

#ifdef _WIN32
    // The folder of the .exe itself: argv[0] is whatever started it
    // ("tarsenio" without ".exe", a shortcut's text), and the program's
    // folder need not be on PATH.
    (void)argv0;
    (void)cwd;
    std::wstring exe(32768, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, &exe[0], static_cast<DWORD>(exe.size()));
    if (n == 0 || n >= exe.size())
        return wxString();
    exe.resize(n);
    return wxPathOnly(wxString(exe));
#else
    if (wxIsAbsolutePath(argv0))
        return wxPathOnly(argv0);

    wxString currentDir = cwd;
    if (currentDir.empty() || currentDir.Last() != wxFILE_SEP_PATH)
        currentDir += wxFILE_SEP_PATH;
    const wxString underCwd = currentDir + argv0;
    if (wxFileExists(underCwd))
        return wxPathOnly(underCwd);

    // The toolkit's search asserts on a name that can only be a directory,
    // and a directory is never the program anyway.
    if (argv0.empty() || argv0.Last() == wxFILE_SEP_PATH)
        return wxString();

    wxPathList pathList;
    pathList.AddEnvList("PATH");
    const wxString found = pathList.FindAbsoluteValidPath(argv0);
    if (!found.empty())
        return wxPathOnly(found);

    return wxString();
#endif
}
