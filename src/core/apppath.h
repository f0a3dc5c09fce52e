#ifndef TARSENIO_APPPATH_H
#define TARSENIO_APPPATH_H

#include <wx/string.h>

// The directory the program was started from, or "" when it cannot be told.
// Tried in turn: the environment variable named by appVariableName (its value
// as it is), an absolute argv0, argv0 under cwd, argv0 along PATH. On
// Windows the variable, then the folder of the running .exe.
wxString wxFindAppPath(const wxString& argv0, const wxString& cwd,
                       const wxString& appVariableName);

#endif
