#ifndef TARSENIO_CATALOGUELOCK_H
#define TARSENIO_CATALOGUELOCK_H

#include "fileio.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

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
    // Tells apart two computers of the same host name; empty when unknown.
    wxString machine;
};

// This process, taking a lock now.
LockOwner ThisProcessLockOwner(const wxDateTime& now = wxDateTime::Now());

// ".NAME.lock" beside the file a catalogue's path leads to, so that two
// paths to the same file (a link, "..") share one lock.
wxString LockPathFor(const wxString& catalogue);

// What a lock file holds. Not "LockFile": Windows declares a function of that
// name.
struct LockFileInfo
{
    bool exists = false;
    bool parsed = false; // false for a lock of which no owner can be made out
    LockOwner owner;     // when parsed
    wxDateTime written;  // the file's own modification time, moved on while its owner runs
    // The owners this one took the lock over from, the latest first: each
    // gets it back, while it runs, when the lock is released. Their written
    // is the time of their own file when it was taken over; they have no
    // displaced owners of their own.
    std::vector<LockFileInfo> displaced;
};

// The lock file's text, lines of "key=value", and back. The displaced owners
// follow the owner as groups of "displaced.KEY" lines, each opened by its
// "displaced.host". Reading is false for a text that names no host, pid or
// time; an unfinished last line is one still being written, and not read.
std::string LockFileText(const LockOwner& owner,
                         const std::vector<LockFileInfo>& displaced = std::vector<LockFileInfo>());
bool ParseLockText(const std::string& text, LockOwner& owner,
                   std::vector<LockFileInfo>* displaced = nullptr);

LockFileInfo ReadLockFile(const wxString& lockPath);

enum class LockState
{
    None,        // no lock
    Ours,        // this very process holds it
    HeldByOther, // another process that may be running holds it: ask
    Stale,       // left by a process that is gone: replace it without asking
};

using ProcessAlive = std::function<bool(unsigned long pid)>;

// A lock of this machine is stale once its process is gone; one of another
// machine, whose processes cannot be seen from here, once it is more than a
// day old by the later of its time and its file's time. Two owners are on
// one machine when their host names match, unless both machine ids are known
// and differ. A lock that cannot be read (written by something else,
// damaged, or still being written) has no owner to ask about: it is held by
// an unknown owner for a day after its file's time, then stale. A lock dated
// in the future stays held: the user can still open the catalogue anyway.
// When the owner is gone, the first displaced owner that is not decides.
LockState ClassifyLock(const LockFileInfo& lock, const LockOwner& me, const wxDateTime& now,
                       const ProcessAlive& alive);
// The same for a process of unknown machine id.
LockState ClassifyLock(const LockFileInfo& lock, const wxString& thisHost, unsigned long thisPid,
                       const wxDateTime& now, const ProcessAlive& alive);

// The lock of a catalogue as this process sees it now; lock, when given,
// gets its holder (the owner, or the displaced owner that decided), for
// DescribeLockHolder.
LockState CatalogueLockState(const wxString& catalogue, LockFileInfo* lock = nullptr);

enum class LockTake
{
    Taken,       // the lock is owner's now (or already was)
    HeldByOther, // another program that may be running holds it: holder says who
    Failed,      // no lock can be written there (a read-only folder): error says why
};

struct LockAttempt
{
    LockTake result = LockTake::Failed;
    LockFileInfo holder;
    wxString error;
};

// Takes a catalogue's lock for owner without ever replacing a lock that
// another program wrote meanwhile: the lock is created only where none is.
// A stale lock is replaced; one another program may hold only when takeOver
// is true (the user chose to open it anyway), and the new lock then names
// that program among its displaced owners, so that it gets its lock back
// when owner releases ours. A catalogue whose lock fails still opens.
LockAttempt TakeCatalogueLock(const wxString& catalogue, const LockOwner& owner, bool takeOver,
                              const ProcessAlive& alive = IsProcessAlive);

// Takes the lock for owner, over another program's too: for a caller that
// has asked the user already. False with a reason when it cannot be written.
bool TakeCatalogueLock(const wxString& catalogue, const LockOwner& owner, wxString& error);

// Gives up owner's claim on the catalogue's lock. A lock of owner's goes, or
// goes back to the first of its displaced owners that still runs; when
// another program took the lock over from owner, owner leaves its list of
// displaced owners. True when owner had a claim; another's lock stays.
bool ReleaseCatalogueLock(const wxString& catalogue, const LockOwner& owner,
                          const ProcessAlive& alive = IsProcessAlive);

enum class LockCheck
{
    Ours,      // still ours (its time moved on), or taken again
    TakenOver, // another program holds it now: holder says who
    Gone,      // not there and it cannot be written again
};

// For the program that has the catalogue open, every few hours, when its
// window comes to the front and before each save. Our lock's file time moves
// to now, so that another computer never finds it a day old while we run.
// A lock that went (removed by hand, or by a program that left) is taken
// again; so is one whose holders have all gone.
LockCheck RefreshCatalogueLock(const wxString& catalogue, const LockOwner& owner,
                               LockFileInfo* holder = nullptr,
                               const ProcessAlive& alive = IsProcessAlive);

// Who holds the lock, for the question to the user: "anna su serra, dal
// 16/12/26 alle 10:15".
wxString DescribeLockHolder(const LockFileInfo& lock);

#endif
