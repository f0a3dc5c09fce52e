#ifndef TARSENIO_PHOTOLINKS_H
#define TARSENIO_PHOTOLINKS_H

#include "piantarecord.h"
#include "placeholder.h"
#include "workprogress.h"

#include <wx/string.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The photo paths of a catalogue, as files on this computer.

// One photo slot (1, 2 or 3) of one plant.
struct PhotoLink
{
    size_t record;
    int slot;
    wxString path;
};

wxString SlotPath(const PiantaRecord& p, int slot);
void SetSlotPath(PiantaRecord& p, int slot, const wxString& path);

// A slot holds a photo unless its path is the placeholder or empty (which
// the detail dialog replaces by the placeholder).
bool HoldsPhoto(const wxString& path);

// Every slot that holds a photo, in catalogue order, slot 1 to 3 within a
// plant.
std::vector<PhotoLink> PhotoLinks(const PianteArrayPtr& plants);

// A path is found when it names a readable regular file.
bool PhotoFileFound(const wxString& path);

// Written on Windows: a drive ("C:\", "c:/"), a network share ("\\server")
// or any backslash.
bool IsWindowsPath(const wxString& path);

// The last component, after "/" or, in a Windows path, "\".
wxString FileNameOf(const wxString& path);

// Replaces a leading `from` by `to`. The prefix must end where a folder
// name ends. A Windows prefix matches without regard to case, with either
// kind of slash, and the whole rewritten path then uses "/". False, leaving
// out alone, when path does not start with from.
bool ReplacePrefix(const wxString& path, const wxString& from, const wxString& to, wxString& out);

// The regular files under a folder and its subfolders, by file name.
class FileIndex
{
public:
    // Folders that cannot be read are passed over; false when dir itself
    // cannot be read. progress counts the entries seen (the total is not
    // known); when it stops the walk, false with an empty error.
    bool Build(const std::string& dir, std::string& error,
               const WorkProgress& progress = WorkProgress());

    // The files named `name`. With ignoreCase, and only when no file has
    // exactly that name, files whose names differ in letter case.
    std::vector<wxString> Find(const wxString& name, bool ignoreCase) const;

private:
    std::map<wxString, std::vector<wxString>> mExact;
    std::map<wxString, std::vector<wxString>> mFolded;
};

// What relink would do to a catalogue.
struct RelinkPlan
{
    struct Change
    {
        PhotoLink link; // the old path
        wxString to;
    };
    std::vector<Change> changes;
    struct Unresolved
    {
        PhotoLink link;
        size_t candidates; // 0: no file of that name; more than one: ambiguous
    };
    std::vector<Unresolved> unresolved;
    std::vector<Change> refused; // new paths Windows-1252 cannot hold
    bool cancelled = false;      // then the plan is incomplete and applies nothing
};

struct RelinkOptions
{
    wxString from, to; // both empty: no prefix change
    const FileIndex* search = nullptr;
};

// The prefix first, then the search for every photo still not found.
// progress counts the photos looked at, each a look at the disk.
RelinkPlan PlanRelink(const PianteArrayPtr& plants, const RelinkOptions& options,
                      const WorkProgress& progress = WorkProgress());

// Puts the plan's changes into the records; a cancelled plan changes none.
void ApplyRelink(PianteArrayPtr& plants, const RelinkPlan& plan);

// How many of the new paths name a photo found on this computer.
size_t ChangesThatResolve(const RelinkPlan& plan);

#endif
