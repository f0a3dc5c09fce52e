#include "cataloguelock.h"

#include "datetext.h"
#include "fileio.h"
#include "savetarget.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <random>

namespace {

// A lock is a few lines; anything longer is not one of ours.
const size_t kLongestLock = 16384;

// Owners of a lock taken over again and again; the oldest go first.
const size_t kMostDisplaced = 8;

// Rounds of reading a lock and acting on it before giving up, when other
// programs keep changing it under us.
const int kRounds = 8;

const char kDisplaced[] = "displaced.";

// A value spans one line.
wxString OneLine(wxString text)
{
    text.Replace("\r", " ");
    text.Replace("\n", " ");
    return text;
}

// Host names ignore case. Cloned computers may share an id, and one id may
// be unknown: then the name decides.
bool SameMachine(const LockOwner& a, const LockOwner& b)
{
    if (!a.host.IsSameAs(b.host, false))
        return false;
    return a.machine.empty() || b.machine.empty() || a.machine == b.machine;
}

bool SameProcess(const LockOwner& a, const LockOwner& b)
{
    return a.pid == b.pid && SameMachine(a, b);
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

long long Seconds(const wxDateTime& time)
{
    return static_cast<long long>((time.IsValid() ? time : wxDateTime::Now()).GetTicks());
}

void AppendOwner(wxString& text, const wxString& prefix, const LockOwner& owner)
{
    // The machine before the time: a lock cut short after its time still
    // tells which computer wrote it.
    text += wxString::Format("%shost=%s\n%suser=%s\n%smachine=%s\n%spid=%lu\n%ssince=%lld\n",
                             prefix, OneLine(owner.host), prefix, OneLine(owner.user), prefix,
                             OneLine(owner.machine), prefix, owner.pid, prefix,
                             Seconds(owner.since));
}

// An owner's lines as they are read.
struct OwnerLines
{
    LockOwner owner;
    bool havePid = false;
    bool haveSince = false;
    wxDateTime written;

    bool Complete() const
    {
        return !owner.host.empty() && havePid && haveSince && owner.since.IsValid();
    }
    void Set(const wxString& key, const wxString& value)
    {
        if (key == "user")
            owner.user = value;
        else if (key == "host")
            owner.host = value;
        else if (key == "machine")
            owner.machine = value;
        else if (key == "pid")
            havePid = value.ToULong(&owner.pid) && owner.pid != 0;
        else if (key == "since")
            haveSince = ReadTime(value, owner.since);
        else if (key == "written")
            ReadTime(value, written);
    }
    static bool ReadTime(const wxString& value, wxDateTime& time)
    {
        long long seconds = 0;
        if (!value.ToLongLong(&seconds))
            return false;
        time = wxDateTime(static_cast<time_t>(seconds));
        return true;
    }
};

// The entry of a lock that decides its state: 0 the owner, i its
// displaced[i - 1].
const LockFileInfo& Entry(const LockFileInfo& lock, size_t i)
{
    return i == 0 ? lock : lock.displaced[i - 1];
}

LockState ClassifyOwner(const LockFileInfo& lock, const LockOwner& me, const wxDateTime& now,
                        const ProcessAlive& alive)
{
    if (!lock.exists)
        return LockState::None;
    if (!lock.parsed)
        return lock.written.IsValid() && OlderThanADay(lock.written, now) ? LockState::Stale
                                                                          : LockState::HeldByOther;
    const LockOwner& owner = lock.owner;
    if (SameProcess(owner, me))
        return LockState::Ours;
    if (SameMachine(owner, me))
        return alive(owner.pid) ? LockState::HeldByOther : LockState::Stale;
    // A running owner keeps moving its file's time on.
    const wxDateTime last =
        lock.written.IsValid() && lock.written > owner.since ? lock.written : owner.since;
    return OlderThanADay(last, now) ? LockState::Stale : LockState::HeldByOther;
}

struct Verdict
{
    LockState state;
    size_t entry; // which one decided, for Entry
};

Verdict Judge(const LockFileInfo& lock, const LockOwner& me, const wxDateTime& now,
              const ProcessAlive& alive)
{
    const LockState state = ClassifyOwner(lock, me, now, alive);
    if (state != LockState::Stale)
        return {state, 0};
    for (size_t i = 1; i <= lock.displaced.size(); ++i)
    {
        const LockState earlier = ClassifyOwner(Entry(lock, i), me, now, alive);
        if (earlier != LockState::Stale)
            return {earlier, i};
    }
    return {LockState::Stale, 0};
}

// The owners of lock that may still run, other than me, the latest first:
// those a lock of mine gives back when it goes.
std::vector<LockFileInfo> OthersStillRunning(const LockFileInfo& lock, const LockOwner& me,
                                             const wxDateTime& now, const ProcessAlive& alive)
{
    std::vector<LockFileInfo> running;
    for (size_t i = 0; i <= lock.displaced.size() && running.size() < kMostDisplaced; ++i)
    {
        const LockFileInfo& entry = Entry(lock, i);
        if (entry.parsed && ClassifyOwner(entry, me, now, alive) == LockState::HeldByOther)
        {
            running.push_back(entry);
            running.back().displaced.clear();
        }
    }
    return running;
}

bool Exists(const wxString& path)
{
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

// What is at path now, and its bytes for noticing a change; false when
// nothing is there.
bool ReadLock(const wxString& path, LockFileInfo& lock, std::string& bytes)
{
    lock = LockFileInfo();
    bytes.clear();
    wxString error;
    const bool read = ReadWholeFile(path, bytes, error, kLongestLock);
    if (!read && !Exists(path))
        return false;
    lock.exists = true;
    {
        wxLogNull quiet;
        lock.written = wxFileName(path).GetModificationTime();
    }
    lock.parsed = read && ParseLockText(bytes, lock.owner, &lock.displaced);
    return true;
}

void SetLockTime(const wxString& path, const wxDateTime& time)
{
    if (!time.IsValid())
        return;
    wxLogNull quiet;
    wxFileName(path).SetTimes(&time, &time, nullptr);
}

enum class Made
{
    Yes,
    Exists,
    Failed
};

// Creates a lock with bytes where nothing is; never replaces anything. The
// text is written at once, and a reader that comes first finds an empty or
// unfinished lock, which names nobody.
Made CreateLock(const wxString& path, const std::string& bytes, wxString& error)
{
    wxLogNull quiet;
    wxFile file;
    if (!file.Create(path, false, wxS_DEFAULT))
    {
        const unsigned long code = wxSysErrorCode();
        if (Exists(path))
            return Made::Exists;
        error = wxString::Format(_("create: %s"), wxSysErrorMsgStr(code));
        return Made::Failed;
    }
    const bool written = file.Write(bytes.data(), bytes.size()) == bytes.size();
    const unsigned long code = wxSysErrorCode();
    if (!file.Close() || !written)
    {
        error = wxString::Format(_("write: %s"), wxSysErrorMsgStr(code));
        wxRemoveFile(path);
        return Made::Failed;
    }
    HideFile(path);
    return Made::Yes;
}

// A name of our own beside the lock, for moving it out of the way.
wxString AsideName(const wxString& lockPath)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    // Short, so that it fits beside the longest lock name.
    wxString name = ".tarsenio-lock~";
    for (int i = 0; i < 12; ++i)
        name += kChars[pick(random)];
    return wxFileName(wxFileName(lockPath).GetPath(), name).GetFullPath();
}

enum class Swapped
{
    Done,
    Changed, // the lock is no longer what was judged: judge it again
    Failed
};

// Replaces the lock at path with replacement (none: removes it), but only
// if it still holds the bytes it was judged by: it is moved aside first, so
// that a lock another program writes meanwhile is never the one removed,
// and one that changed before the move is put back.
Swapped SwapLock(const wxString& path, const std::string& judged, const std::string* replacement,
                 const wxDateTime& time, wxString& error)
{
    wxLogNull quiet;
    const wxString aside = AsideName(path);
    // Windows refuses to move a file someone has open for a moment.
    for (int tries = 1; wxRename(path, aside) != 0; ++tries)
    {
        const unsigned long code = wxSysErrorCode();
        if (!Exists(path))
            return Swapped::Changed;
        if (tries == 5)
        {
            error = wxString::Format(_("rename: %s"), wxSysErrorMsgStr(code));
            return Swapped::Failed;
        }
        wxMilliSleep(20);
    }
    std::string now;
    wxString ignored;
    if (!ReadWholeFile(aside, now, ignored, kLongestLock) || now != judged)
    {
        if (Exists(path) || wxRename(aside, path) != 0)
            wxRemoveFile(aside); // a newer lock is there already
        return Swapped::Changed;
    }
    wxRemoveFile(aside);
    if (!replacement)
        return Swapped::Done;
    switch (CreateLock(path, *replacement, error))
    {
    case Made::Yes:
        SetLockTime(path, time);
        return Swapped::Done;
    case Made::Exists:
        return Swapped::Changed;
    case Made::Failed:
        break;
    }
    return Swapped::Failed;
}

} // namespace

LockOwner ThisProcessLockOwner(const wxDateTime& now)
{
    static const wxString machine = ThisMachineId();
    LockOwner me;
    me.user = wxGetUserId();
    me.host = wxGetHostName();
    me.pid = wxGetProcessId();
    me.since = now;
    me.machine = machine;
    return me;
}

wxString LockPathFor(const wxString& catalogue)
{
    const wxFileName file = CanonicalFileName(catalogue);
    return wxFileName(file.GetPath(), "." + file.GetFullName() + ".lock").GetFullPath();
}

std::string LockFileText(const LockOwner& owner, const std::vector<LockFileInfo>& displaced)
{
    wxString text;
    AppendOwner(text, "", owner);
    for (size_t i = 0; i < displaced.size() && i < kMostDisplaced; ++i)
    {
        const LockFileInfo& entry = displaced[i];
        AppendOwner(text, kDisplaced, entry.owner);
        text += wxString::Format("%swritten=%lld\n", kDisplaced,
                                 Seconds(entry.written.IsValid() ? entry.written : entry.owner.since));
    }
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

bool ParseLockText(const std::string& text, LockOwner& owner, std::vector<LockFileInfo>* displaced)
{
    // Invalid UTF-8 gives an empty text, which names nobody.
    const wxString lines = wxString::FromUTF8(text.data(), text.size()).BeforeLast('\n');
    OwnerLines top;
    std::vector<OwnerLines> earlier;
    for (wxString line : wxSplit(lines, '\n', '\0'))
    {
        line.Trim();
        const wxString key = line.BeforeFirst('=');
        const wxString value = line.AfterFirst('=');
        wxString displacedKey;
        if (!key.StartsWith(kDisplaced, &displacedKey))
            top.Set(key, value);
        else if (displacedKey == "host")
            earlier.emplace_back().Set(displacedKey, value);
        else if (!earlier.empty())
            earlier.back().Set(displacedKey, value);
    }
    owner = top.owner;
    if (displaced)
    {
        displaced->clear();
        for (const OwnerLines& found : earlier)
        {
            if (!found.Complete())
                continue;
            LockFileInfo entry;
            entry.exists = entry.parsed = true;
            entry.owner = found.owner;
            entry.written = found.written.IsValid() ? found.written : found.owner.since;
            displaced->push_back(entry);
        }
    }
    return top.Complete();
}

LockFileInfo ReadLockFile(const wxString& lockPath)
{
    LockFileInfo lock;
    std::string bytes;
    ReadLock(lockPath, lock, bytes);
    return lock;
}

LockState ClassifyLock(const LockFileInfo& lock, const LockOwner& me, const wxDateTime& now,
                       const ProcessAlive& alive)
{
    return Judge(lock, me, now, alive).state;
}

LockState ClassifyLock(const LockFileInfo& lock, const wxString& thisHost, unsigned long thisPid,
                       const wxDateTime& now, const ProcessAlive& alive)
{
    LockOwner me;
    me.host = thisHost;
    me.pid = thisPid;
    return ClassifyLock(lock, me, now, alive);
}

LockState CatalogueLockState(const wxString& catalogue, LockFileInfo* lock)
{
    LockFileInfo read;
    std::string bytes;
    ReadLock(LockPathFor(catalogue), read, bytes);
    const LockOwner me = ThisProcessLockOwner();
    const Verdict verdict = Judge(read, me, me.since, IsProcessAlive);
    if (lock)
        *lock = Entry(read, verdict.entry);
    return verdict.state;
}

LockAttempt TakeCatalogueLock(const wxString& catalogue, const LockOwner& owner, bool takeOver,
                              const ProcessAlive& alive)
{
    const wxString path = LockPathFor(catalogue);
    LockAttempt attempt;
    for (int round = 0; round < kRounds; ++round)
    {
        LockFileInfo held;
        std::string bytes;
        if (!ReadLock(path, held, bytes))
        {
            const Made made = CreateLock(path, LockFileText(owner), attempt.error);
            if (made == Made::Exists)
                continue;
            attempt.result = made == Made::Yes ? LockTake::Taken : LockTake::Failed;
            return attempt;
        }
        if (IsNotRegularFile(path))
        {
            attempt.error = _("not a regular file");
            return attempt;
        }
        const wxDateTime now = wxDateTime::Now();
        const Verdict verdict = Judge(held, owner, now, alive);
        if (verdict.state == LockState::Ours && verdict.entry == 0)
        {
            attempt.result = LockTake::Taken;
            return attempt;
        }
        if (verdict.state == LockState::HeldByOther && !takeOver)
        {
            attempt.result = LockTake::HeldByOther;
            attempt.holder = Entry(held, verdict.entry);
            return attempt;
        }
        // Stale, ours again after those over us went, or taken over.
        const std::string text = LockFileText(owner, OthersStillRunning(held, owner, now, alive));
        switch (SwapLock(path, bytes, &text, wxDateTime(), attempt.error))
        {
        case Swapped::Done:
            attempt.result = LockTake::Taken;
            return attempt;
        case Swapped::Changed:
            continue;
        case Swapped::Failed:
            return attempt;
        }
    }
    attempt.error = _("the lock kept changing");
    return attempt;
}

bool TakeCatalogueLock(const wxString& catalogue, const LockOwner& owner, wxString& error)
{
    const LockAttempt attempt = TakeCatalogueLock(catalogue, owner, true);
    error = attempt.error;
    return attempt.result == LockTake::Taken;
}

bool ReleaseCatalogueLock(const wxString& catalogue, const LockOwner& owner,
                          const ProcessAlive& alive)
{
    const wxString path = LockPathFor(catalogue);
    for (int round = 0; round < kRounds; ++round)
    {
        LockFileInfo held;
        std::string bytes;
        if (!ReadLock(path, held, bytes) || !held.parsed || IsNotRegularFile(path))
            return false;
        const wxDateTime now = wxDateTime::Now();
        std::string text;
        wxDateTime time;
        if (Judge(held, owner, now, alive).state == LockState::Ours)
        {
            // Back to the latest of those we (or the gone ones over us) took it from.
            std::vector<LockFileInfo> running = OthersStillRunning(held, owner, now, alive);
            if (!running.empty())
            {
                text = LockFileText(running.front().owner,
                                    std::vector<LockFileInfo>(running.begin() + 1, running.end()));
                time = running.front().written;
            }
        }
        else
        {
            // Taken over from us: its holder keeps it, and no longer gives it
            // back to us, who have left.
            std::vector<LockFileInfo> others;
            for (const LockFileInfo& entry : held.displaced)
                if (!SameProcess(entry.owner, owner))
                    others.push_back(entry);
            if (others.size() == held.displaced.size())
                return false;
            text = LockFileText(held.owner, others);
            time = held.written;
        }
        wxString error;
        switch (SwapLock(path, bytes, text.empty() ? nullptr : &text, time, error))
        {
        case Swapped::Done:
            return true;
        case Swapped::Changed:
            continue;
        case Swapped::Failed:
            return false;
        }
    }
    return false;
}

LockCheck RefreshCatalogueLock(const wxString& catalogue, const LockOwner& owner,
                               LockFileInfo* holder, const ProcessAlive& alive)
{
    const wxString path = LockPathFor(catalogue);
    for (int round = 0; round < kRounds; ++round)
    {
        LockFileInfo held;
        std::string bytes;
        wxString error;
        if (!ReadLock(path, held, bytes))
        {
            const Made made = CreateLock(path, LockFileText(owner), error);
            if (made == Made::Exists)
                continue;
            return made == Made::Yes ? LockCheck::Ours : LockCheck::Gone;
        }
        if (IsNotRegularFile(path))
            return LockCheck::Gone;
        const wxDateTime now = wxDateTime::Now();
        const Verdict verdict = Judge(held, owner, now, alive);
        if (verdict.state == LockState::HeldByOther)
        {
            if (holder)
                *holder = Entry(held, verdict.entry);
            return LockCheck::TakenOver;
        }
        if (verdict.state == LockState::Ours && verdict.entry == 0)
        {
            // Only the file's time: its text stays as any other program read it.
            SetLockTime(path, now);
            return LockCheck::Ours;
        }
        // Ours again once those over us have gone; our own time as it was.
        const LockOwner& mine =
            verdict.state == LockState::Ours ? Entry(held, verdict.entry).owner : owner;
        const std::string text = LockFileText(mine, OthersStillRunning(held, owner, now, alive));
        switch (SwapLock(path, bytes, &text, wxDateTime(), error))
        {
        case Swapped::Done:
            return LockCheck::Ours;
        case Swapped::Changed:
            continue;
        case Swapped::Failed:
            return LockCheck::Gone;
        }
    }
    return LockCheck::Gone;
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
