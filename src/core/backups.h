#ifndef TARSENIO_BACKUPS_H
#define TARSENIO_BACKUPS_H

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstddef>
#include <vector>

// Earlier versions of a catalogue, kept in the user's data folder: the file
// a day's first save replaces, for the last seven days and the first of
// each of the last twelve months.

// dataDir/backups/NAME, NAME made from the catalogue's absolute path; a
// text file in it names that path for people looking in.
wxString VersionsFolder(const wxString& catalogue, const wxString& dataDir);

struct KeptVersion
{
    wxString path;
    wxDateTime when;  // when it was kept, read from its name
    long plants = -1; // -1 when it cannot be read as a catalogue
};

// The kept versions of a catalogue, newest first.
std::vector<KeptVersion> ListVersions(const wxString& catalogue, const wxString& dataDir);

// Before a save replaces the catalogue: unless a version of now's day is
// kept already, copies the file as it is (when there is one) into its
// versions folder, then removes what the rotation no longer keeps. False
// with a reason when the copy cannot be made; the catalogue is never touched
// and the save goes on anyway.
bool KeepVersionBeforeSave(const wxString& catalogue, const wxString& dataDir,
                           const wxDateTime& now, wxString& error);

// Of versions kept at these times, the indices of those to remove, today
// being the day of `today`: all of today and the six days before stay, and
// the earliest of each month from this one back eleven; the rest goes. A
// version dated after today (a clock put back) stays.
std::vector<size_t> VersionsToRemove(const std::vector<wxDateTime>& versions,
                                     const wxDateTime& today);

#endif
