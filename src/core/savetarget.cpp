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

wxString CompleteFileName(const wxString& path, const wxString& extension)
{
    const size_t slash = path.find_last_of(wxFileName::GetPathSeparators());
    const size_t nameStart = slash == wxString::npos ? 0 : slash + 1;
    if (nameStart == path.length())
        return path; // a folder, not a name
    const size_t dot = path.find_last_of('.');
    // A dot that only starts a hidden file's name is no extension.
    if (dot == wxString::npos || dot <= nameStart)
        return path + "." + extension;
    if (dot + 1 == path.length())
        return path + extension;
    return path;
}
