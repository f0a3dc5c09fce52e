#ifndef TARSENIO_CATALOGUELOCK_H
#define TARSENIO_CATALOGUELOCK_H

#include <wx/datetime.h>
#include <wx/string.h>

#include <functional>
#include <string>

// A catalogue open for writing has a small lock file beside it naming who
// has it open. It only tells others, and cannot stop a program that does
// not look at it.

// Who holds a lock.
struct LockOwner
{
    wxString user;
    wxString host;
    unsigned long pid = 0;
    wxDateTime since;
};

// This process, taking a lock now.
LockOwner ThisProcessLockOwner(const wxDateTime& now = wxDateTime::Now());

// ".NAME.lock" beside the file a catalogue's path leads to, so that two
// paths to the same file (a link, "..") share one lock.
wxString LockPathFor(const wxString& catalogue);

// The lock file's text, lines of "key=value", and back. Reading is false
// for a text that names no host, pid or time.
std::string LockFileText(const LockOwner& owner);
bool ParseLockText(const std::string& text, LockOwner& owner);

// What a lock file holds. Not "LockFile": Windows declares a function of that
// name.
struct LockFileInfo
{
    bool exists = false;
    bool parsed = false; // false for a lock of which no owner can be made out
    LockOwner owner;     // when parsed
    wxDateTime written;  // the file's own modification time
};

LockFileInfo ReadLockFile(const wxString& lockPath);

enum class LockState
{
    None,        // no lock
    Ours,        // this very process holds it
    HeldByOther, // another process that may be running holds it: ask
    Stale,       // left by a process that is gone: replace it without asking
};

using ProcessAlive = std::function<bool(unsigned long pid)>;

// Whether a process of this machine runs with that id.
bool IsProcessAlive(unsigned long pid);

// A lock of this host is stale once its process is gone; one of another
// host, whose processes cannot be seen from here, once it is more than a
// day old by the time it holds. A lock that cannot be read (written by
// something else, or damaged) has no owner to ask about: it is held by an
// unknown owner for a day after its file's time, then stale. A lock dated
// in the future stays held: the user can still open the catalogue anyway.
LockState ClassifyLock(const LockFileInfo& lock, const wxString& thisHost, unsigned long thisPid,
                       const wxDateTime& now, const ProcessAlive& alive);

// The lock of a catalogue as this process sees it now; lock, when given,
// gets what was read, for DescribeLockHolder.
LockState CatalogueLockState(const wxString& catalogue, LockFileInfo* lock = nullptr);

// Writes the lock for owner, replacing any other. False with a reason when
// it cannot be written (a read-only folder): the catalogue opens all the same.
bool TakeCatalogueLock(const wxString& catalogue, const LockOwner& owner, wxString& error);

// Removes the catalogue's lock if it is owner's (the same host and process);
// another's lock stays. True when a lock of owner's was removed.
bool ReleaseCatalogueLock(const wxString& catalogue, const LockOwner& owner);

// Who holds the lock, for the question to the user: "anna su serra, dal
// 16/12/26 alle 10:15".
wxString DescribeLockHolder(const LockFileInfo& lock);

#endif
