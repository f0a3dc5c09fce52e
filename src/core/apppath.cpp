#include "apppath.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

wxString wxFindAppPath(const wxString& argv0, const wxString& cwd,
                       const wxString& appVariableName)
{
    if (!appVariableName.empty())
    {
        wxString dir;
        if (wxGetEnv(appVariableName, &dir) && !dir.empty())
            return dir;
    }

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
}
