#include "savetarget.h"

wxFileName CanonicalFileName(const wxString& path)
{
    wxFileName f(path);
    f.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_LONG | wxPATH_NORM_TILDE);
    // A link to the catalogue is the catalogue.
    if (f.Exists(wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW))
        f = f.ResolveLink();
    return f;
}

bool ReplacesAnotherFile(const wxString& path, const wxString& current)
{
    // A folder is no file to replace: the save itself says why it fails.
    if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY) || wxFileName::DirExists(path))
        return false;
    return current.empty() || !CanonicalFileName(path).SameAs(CanonicalFileName(current));
}
