#include "cataloguelock.h"

#include "datetext.h"
#include "fileio.h"
#include "savetarget.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <climits>

namespace {

// A lock is a few lines; anything longer is not one of ours.
const size_t kLongestLock = 4096;

// A value spans one line.
wxString OneLine(wxString text)
{
    text.Replace("\r", " ");
    text.Replace("\n", " ");
    return text;
}

bool IsThisProcess(const LockOwner& owner, const wxString& host, unsigned long pid)
{
    // Host names ignore case.
    return owner.pid == pid && owner.host.IsSameAs(host, false);
}

bool OlderThanADay(const wxDateTime& time, const wxDateTime& now)
{
    return now - time > wxTimeSpan::Day();
}

// "dal 16/12/26 alle 10:15"
wxString Since(const wxDateTime& when)
{
    return wxString::Format(_("dal %s alle %s"), ScreenDateText(when), when.Format("%H:%M"));
}

} // namespace

LockOwner ThisProcessLockOwner(const wxDateTime& now)
{
    LockOwner me;
    me.user = wxGetUserId();
    me.host = wxGetHostName();
    me.pid = wxGetProcessId();
    me.since = now;
    return me;
}

wxString LockPathFor(const wxString& catalogue)
{
    const wxFileName file = CanonicalFileName(catalogue);
    return wxFileName(file.GetPath(), "." + file.GetFullName() + ".lock").GetFullPath();
}

std::string LockFileText(const LockOwner& owner)
{
    const wxDateTime since = owner.since.IsValid() ? owner.since : wxDateTime::Now();
    const wxString text = wxString::Format("user=%s\nhost=%s\npid=%lu\nsince=%lld\n",
                                           OneLine(owner.user), OneLine(owner.host), owner.pid,
                                           static_cast<long long>(since.GetTicks()));
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

bool ParseLockText(const std::string& text, LockOwner& owner)
{
    owner = LockOwner();
    // Invalid UTF-8 gives an empty text, which names nobody.
    const wxString lines = wxString::FromUTF8(text.data(), text.size());
    bool havePid = false, haveSince = false;
    for (wxString line : wxSplit(lines, '\n', '\0'))
    {
        line.Trim();
        const wxString key = line.BeforeFirst('=');
        const wxString value = line.AfterFirst('=');
        if (key == "user")
            owner.user = value;
        else if (key == "host")
            owner.host = value;
        else if (key == "pid")
            havePid = value.ToULong(&owner.pid) && owner.pid != 0;
        else if (key == "since")
        {
            long long seconds = 0;
            haveSince = value.ToLongLong(&seconds);
            if (haveSince)
                owner.since = wxDateTime(static_cast<time_t>(seconds));
        }
    }
    return !owner.host.empty() && havePid && haveSince && owner.since.IsValid();
}

LockFileInfo ReadLockFile(const wxString& lockPath)
{
    LockFileInfo lock;
    if (!wxFileName::Exists(lockPath, wxFILE_EXISTS_ANY))
        return lock;
    lock.exists = true;
    {
        wxLogNull quiet;
        lock.written = wxFileName(lockPath).GetModificationTime();
    }
    std::string text;
    wxString error;
    lock.parsed = ReadWholeFile(lockPath, text, error, kLongestLock) &&
                  ParseLockText(text, lock.owner);
    return lock;
}

bool IsProcessAlive(unsigned long pid)
{
    return pid > 0 && pid <= static_cast<unsigned long>(INT_MAX) &&
           wxProcess::Exists(static_cast<int>(pid));
}

LockState ClassifyLock(const LockFileInfo& lock, const wxString& thisHost, unsigned long thisPid,
                       const wxDateTime& now, const ProcessAlive& alive)
{
    if (!lock.exists)
        return LockState::None;
    if (!lock.parsed)
        return lock.written.IsValid() && OlderThanADay(lock.written, now) ? LockState::Stale
                                                                          : LockState::HeldByOther;
    const LockOwner& owner = lock.owner;
    if (IsThisProcess(owner, thisHost, thisPid))
        return LockState::Ours;
    if (owner.host.IsSameAs(thisHost, false))
        return alive(owner.pid) ? LockState::HeldByOther : LockState::Stale;
    return OlderThanADay(owner.since, now) ? LockState::Stale : LockState::HeldByOther;
}

LockState CatalogueLockState(const wxString& catalogue, LockFileInfo* lock)
{
    const LockFileInfo read = ReadLockFile(LockPathFor(catalogue));
    if (lock)
        *lock = read;
    const LockOwner me = ThisProcessLockOwner();
    return ClassifyLock(read, me.host, me.pid, me.since, IsProcessAlive);
}

bool TakeCatalogueLock(const wxString& catalogue, const LockOwner& owner, wxString& error)
{
    const wxString path = LockPathFor(catalogue);
    if (!AtomicSave(path, LockFileText(owner), error))
        return false;
    HideFile(path);
    return true;
}

bool ReleaseCatalogueLock(const wxString& catalogue, const LockOwner& owner)
{
    const wxString path = LockPathFor(catalogue);
    const LockFileInfo lock = ReadLockFile(path);
    if (!lock.parsed || !IsThisProcess(lock.owner, owner.host, owner.pid))
        return false;
    wxLogNull quiet;
    return wxRemoveFile(path);
}

wxString DescribeLockHolder(const LockFileInfo& lock)
{
    if (!lock.parsed)
        return lock.written.IsValid()
                   ? wxString::Format(_("un programma sconosciuto, %s"), Since(lock.written))
                   : _("un programma sconosciuto");
    const wxString user = lock.owner.user.empty() ? _("un utente sconosciuto") : lock.owner.user;
    return wxString::Format(_("%s su %s, %s"), user, lock.owner.host, Since(lock.owner.since));
}
