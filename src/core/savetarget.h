#ifndef TARSENIO_SAVETARGET_H
#define TARSENIO_SAVETARGET_H

#include <wx/filename.h>
#include <wx/string.h>

// Whether saving to `path` would replace a file other than the catalogue
// being saved (`current`, "" for a new one): that deserves a question,
// since the name may have been completed after the chooser closed.
bool ReplacesAnotherFile(const wxString& path, const wxString& current);

// The file's absolute name with "..", "~" and a link to it resolved: one
// catalogue, however its path is spelt.
wxFileName CanonicalFileName(const wxString& path);

// A file name typed without an extension, or ending in ".", gets this one
// ("dat", "csv"...); a name with an extension stays as typed. The chooser
// adds none itself.
wxString CompleteFileName(const wxString& path, const wxString& extension);

#endif
