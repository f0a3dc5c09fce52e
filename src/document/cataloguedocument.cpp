/*
 * Ties the plants in memory to the file they came from: reading, saving, locking, undo history,
 * recovery copies and watching the file for changes by others. Opening or taking in a copy reads
 * the new file completely before the current lock, path and plants are given up, then hands the
 * plants to AdoptPlants, which resets history and view. Edits go through Submit, Undo and Redo,
 * and the history's saved mark decides whether work counts as modified. The path, the locked path
 * and the disk stamp are shared by nearly all of this, so a change of path must bring the other
 * two along.
 */
#include "cataloguedocument.h"

#include "backups.h"
#include "edits.h"
#include "filterbytes.h"
#include "savetarget.h"
#include "sortorder.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <limits>

// Remembers path, modified state and read-only flag when made and tells the observer on
// destruction if one of them differs. Methods declare it first, so it is destroyed after their
// other locals, and a call that changes several of these still gives one StateChanged, whichever
// return it leaves by.
class CatalogueDocument::StateWatch
{
public:
    explicit StateWatch(const CatalogueDocument& doc)
        : m_doc(doc), m_path(doc.m_path), m_modified(doc.IsModified()), m_readOnly(doc.m_readOnly)
    {
    }
    ~StateWatch()
    {
        if (m_doc.m_observer && (m_path != m_doc.m_path || m_modified != m_doc.IsModified() ||
                                 m_readOnly != m_doc.m_readOnly))
            m_doc.m_observer->StateChanged();
    }
    StateWatch(const StateWatch&) = delete;
    StateWatch& operator=(const StateWatch&) = delete;

private:
    const CatalogueDocument& m_doc;
    const wxString m_path;
    const bool m_modified;
    const bool m_readOnly;
};

CatalogueDocument::CatalogueDocument(const wxString& dataFolder) : m_dataFolder(dataFolder)
{
}

// After Close this finds no locked path and does nothing; it matters for a document destroyed
// without Close.
CatalogueDocument::~CatalogueDocument()
{
    ReleaseLock();
}

// An empty path matches nothing, not even another empty one, so a catalogue never saved is not
// taken for the one whose lock is held. The plain comparison comes first and spares equal strings
// the canonical names.
bool CatalogueDocument::SamePath(const wxString& a, const wxString& b) const
{
    if (a.empty() || b.empty())
        return false;
    return a == b || CanonicalFileName(a).SameAs(CanonicalFileName(b));
}

bool CatalogueDocument::IsCatalogueFile(const wxString& path) const
{
    return SamePath(path, m_path);
}

// Gives Taken at once when this document already holds the lock, without writing it again. It
// leaves m_lockedPath alone: the caller records the path once the rest of its work has succeeded.
LockAttempt CatalogueDocument::LockFor(const wxString& path, bool takeOver)
{
    LockAttempt attempt;
    if (SamePath(path, m_lockedPath) && CatalogueLockState(path) == LockState::Ours)
    {
        attempt.result = LockTake::Taken;
        return attempt;
    }
    return TakeCatalogueLock(path, ThisProcessLockOwner(), takeOver);
}

void CatalogueDocument::ReleaseLock()
{
    if (!m_lockedPath.empty())
        ReleaseCatalogueLock(m_lockedPath, ThisProcessLockOwner());
    // Cleared so that a second call has nothing to release.
    m_lockedPath.clear();
}

// Records the file's present state as the one the plants correspond to. When the stamp cannot be
// taken, m_stampKnown is false, and both Save and CheckDisk then skip their comparison. A version
// declined earlier is forgotten too, since it was judged against the old stamp.
void CatalogueDocument::StampFile(const wxString& path)
{
    m_diskStamp = FileStamp();
    wxString ignored;
    m_stampKnown = TakeFileStamp(path, m_diskStamp, ignored);
    m_declinedStamp = FileStamp();
}

// Callers set path, read-only flag and stamp first, because the observer is told from here and may
// ask for them. `saved` is true only for plants that match the catalogue's file; recovered plants
// and old versions pass false and so count as modified from the start.
void CatalogueDocument::AdoptPlants(PianteArrayPtr& plants, bool saved)
{
    // The copy of the work before belongs to it: it was saved or given up.
    DropRecoveryCopy();
    m_plants.Swap(plants);
    m_history.Restart(saved); // its edits were of the plants just let go
    // Counts the preparation already done on the plants let go, so it starts again with the new
    // ones.
    m_prepared = 0;
    m_takeOverTold = false;
    m_view.CatalogueReplaced();
    PlantsChanged({}, false);
    FiltersChanged();
}

void CatalogueDocument::AssignPath(const wxString& path)
{
    const StateWatch watch(*this);
    if (!SamePath(path, m_lockedPath))
        ReleaseLock();
    m_path = path;
    m_readOnly = false;
    // With no known stamp the next save to this path does not compare the file on disk.
    m_stampKnown = false;
    m_diskStamp = FileStamp();
    m_declinedStamp = FileStamp();
}

OpenOutcome CatalogueDocument::Open(const wxString& chosen, LockChoice choice)
{
    const StateWatch watch(*this);
    OpenOutcome out;
    if (IsHeld())
    {
        out.status = OpenOutcome::Busy;
        return out;
    }
    // A name typed without ".dat" finds the catalogue that has it, unless a
    // file of exactly that name is there.
    wxString path = chosen;
    const wxString completed = CompleteCatalogueName(path);
    if (!wxFileExists(path) && wxFileExists(completed))
        path = completed;
    out.path = path;

    // The lock first: another program that starts opening it now finds it.
    const bool readOnly = choice == LockChoice::ReadOnly;
    // Tells a lock taken by this call from one already held, so that a failed read gives back only
    // the former.
    bool tookLock = false;
    if (!readOnly && !SamePath(path, m_lockedPath))
    {
        const LockAttempt lock = LockFor(path, choice == LockChoice::TakeOver);
        if (lock.result == LockTake::HeldByOther)
        {
            out.status = OpenOutcome::LockHeld;
            out.holder = lock.holder;
            return out;
        }
        // A folder where no lock can be written still opens the catalogue.
        tookLock = lock.result == LockTake::Taken;
    }

    CatalogueRead read;
    ReadCatalogueFile(path, read);
    if (read.status != CatalogueStatus::Ok)
    {
        // The catalogue open until now keeps its plants, path and lock: nothing of it has been
        // touched yet.
        if (tookLock)
            ReleaseCatalogueLock(path, ThisProcessLockOwner());
        out.status =
            read.status == CatalogueStatus::BadVersion ? OpenOutcome::BadVersion : OpenOutcome::NotCatalogue;
        out.ioError = read.ioError;
        out.version = read.version;
        return out;
    }
    // The old catalogue's lock goes only now that the new one has been read. Where no lock could
    // be written, the branch below still drops the old one, and m_lockedPath stays empty.
    if (tookLock || readOnly)
    {
        if (!SamePath(path, m_lockedPath))
            ReleaseLock();
        if (tookLock)
            m_lockedPath = path;
    }
    else if (!SamePath(path, m_lockedPath))
        ReleaseLock();
    m_path = path;
    m_readOnly = readOnly;
    StampFile(path);
    AdoptPlants(read.records, true);
    out.status = OpenOutcome::Opened;
    out.cutShort = read.cutShort;
    out.badDates = std::move(read.badDates);
    out.trailer = read.trailer.state;
    out.trailerWhy = read.trailer.why;
    // Data meant for other records must not be lost with the next save.
    if (read.trailer.state == TrailerState::SetAside)
        KeepSetAsideTrailer(path, read.trailer.setAside, out.trailerKeptPath, out.trailerKeepError);
    return out;
}

SaveOutcome CatalogueDocument::WriteFileAt(const wxString& path)
{
    SaveOutcome out;
    out.path = path;
    // The file about to be replaced is kept first: a mistake saved today
    // can be undone next week. Failing that never stops the save.
    wxString backupError;
    // The failure is reported once, then m_backupFailureTold silences later ones, here and in
    // WriteJobOutput. The "?" keeps backupError from being empty when no reason was given.
    if (!KeepVersionBeforeSave(path, m_dataFolder, wxDateTime::Now(), backupError) &&
        !m_backupFailureTold)
    {
        m_backupFailureTold = true;
        out.backupError = backupError.empty() ? wxString("?") : backupError;
    }
    out.write = WriteCatalogueFile(path, m_plants, m_write);
    out.status = out.write.ok ? SaveOutcome::Saved : SaveOutcome::WriteFailed;
    return out;
}

SaveOutcome CatalogueDocument::Save(const SaveRequest& request)
{
    const StateWatch watch(*this);
    SaveOutcome out;
    const wxString path = request.path.empty() ? m_path : request.path;
    out.path = path;
    if (path.empty())
    {
        out.status = SaveOutcome::NoPath;
        return out;
    }
    // False for a catalogue that has no path yet, so its first save takes the branch that locks a
    // new file.
    const bool same = SamePath(path, m_path);
    bool tookLock = false;
    if (same)
    {
        // Every guard of a save holds for "Salva con nome..." onto the
        // catalogue's own file too.
        if (m_readOnly)
        {
            out.status = SaveOutcome::ReadOnly;
            return out;
        }
        LockFileInfo holder;
        if (CatalogueLockState(path, &holder) == LockState::HeldByOther)
        {
            // With takeOverLock the save goes on, but the lock itself is taken only after the file
            // has been written.
            if (!request.takeOverLock)
            {
                out.status = SaveOutcome::LockTakenOver;
                out.holder = holder;
                return out;
            }
        }
        if (m_stampKnown && !request.overwriteDisk)
        {
            wxString error;
            const DiskFile now = CompareWithDisk(m_diskStamp, path, error);
            // Only these two answers stop the save, and overwriteDisk skips the question
            // altogether.
            if (now == DiskFile::Changed || now == DiskFile::Unreadable)
            {
                out.status = SaveOutcome::ChangedOnDisk;
                return out;
            }
        }
    }
    else
    {
        const LockAttempt lock = LockFor(path, request.takeOverLock);
        if (lock.result == LockTake::HeldByOther)
        {
            out.status = SaveOutcome::LockHeld;
            out.holder = lock.holder;
            return out;
        }
        tookLock = lock.result == LockTake::Taken;
    }

    SaveOutcome written = WriteFileAt(path);
    // History, recovery copy, path and stamp stay as they were, so the work still counts as
    // modified and can be saved again.
    if (!written.write.ok)
    {
        if (tookLock)
            ReleaseCatalogueLock(path, ThisProcessLockOwner());
        return written;
    }
    m_history.MarkSaved();
    DropRecoveryCopy();
    if (same && !SamePath(path, m_lockedPath))
    {
        // The lock comes back if it went (the program that took it over
        // closed), or is taken over when the user chose to.
        if (LockFor(path, request.takeOverLock).result == LockTake::Taken)
            m_lockedPath = path;
    }
    else if (same && request.takeOverLock)
        LockFor(path, true);
    // A copy written elsewhere without moving to it: the lock was needed only for the writing, and
    // the document keeps its own path, lock and stamp.
    if (!same && !request.adoptPath)
    {
        if (tookLock)
            ReleaseCatalogueLock(path, ThisProcessLockOwner());
        return written;
    }
    if (!same)
    {
        ReleaseLock();
        if (tookLock)
            m_lockedPath = path;
        m_path = path;
        m_readOnly = false;
    }
    // Without a new stamp, the next Save or CheckDisk would take this save for a change made by
    // someone else.
    StampFile(path);
    m_takeOverTold = false;
    return written;
}

// Brings back unsaved work with the path, read-only flag and base stamp it had. An empty path
// means work never saved: it takes no lock, is not read-only and has no stamp to compare. When the
// copy cannot be read or its lock is held by another, the current document is left as it is.
TakeInOutcome CatalogueDocument::TakeInRecovery(const RecoveryCopy& copy, LockChoice choice)
{
    const StateWatch watch(*this);
    TakeInOutcome out;
    if (IsHeld())
    {
        out.status = TakeInOutcome::Busy;
        return out;
    }
    CatalogueRead read;
    ReadCatalogueFile(copy.dataPath, read);
    out.read = read.status;
    out.ioError = read.ioError;
    out.version = read.version;
    if (read.status != CatalogueStatus::Ok)
        return out;

    const wxString path = copy.info.cataloguePath;
    // Work done read-only comes back read-only: its catalogue was someone
    // else's to write.
    const bool readOnly = !path.empty() && (copy.info.readOnly || choice == LockChoice::ReadOnly);
    bool tookLock = false;
    if (!path.empty() && !readOnly && !SamePath(path, m_lockedPath))
    {
        const LockAttempt lock = LockFor(path, choice == LockChoice::TakeOver);
        if (lock.result == LockTake::HeldByOther)
        {
            out.status = TakeInOutcome::LockHeld;
            out.holder = lock.holder;
            return out;
        }
        tookLock = lock.result == LockTake::Taken;
    }
    // The old lock is kept only when it is for this same catalogue and the work comes back
    // writable.
    if (!SamePath(path, m_lockedPath) || readOnly)
        ReleaseLock();
    if (tookLock)
        m_lockedPath = path;
    m_path = path;
    m_readOnly = readOnly;
    // The file as it was when the work began: one saved since by another
    // session is changed on disk. A copy that does not say is taken as
    // changed, so the save asks.
    m_declinedStamp = FileStamp();
    m_stampKnown = !path.empty();
    if (copy.info.baseKnown)
        m_diskStamp = copy.info.base;
    else
    {
        m_diskStamp = FileStamp();
        m_diskStamp.exists = true;
        // The largest 64-bit value, 18446744073709551615 bytes, is a size no real file has, so
        // this stamp can match none.
        m_diskStamp.size = std::numeric_limits<uint64_t>::max();
    }
    // False marks the plants as modified; otherwise WriteRecoveryCopy below would return without
    // writing.
    AdoptPlants(read.records, false);
    out.status = TakeInOutcome::TakenIn;

    // The document's own copy first, then the old one goes.
    WriteRecoveryCopy();
    FlushRecovery();
    wxString error;
    DiscardRecoveryCopy(copy, error);
    return out;
}

TakeInOutcome CatalogueDocument::TakeInVersion(const wxString& versionPath)
{
    const StateWatch watch(*this);
    TakeInOutcome out;
    if (IsHeld())
    {
        out.status = TakeInOutcome::Busy;
        return out;
    }
    CatalogueRead read;
    ReadCatalogueFile(versionPath, read);
    out.read = read.status;
    out.ioError = read.ioError;
    out.version = read.version;
    if (read.status != CatalogueStatus::Ok)
        return out;
    // A new, unsaved catalogue: where it goes is the user's choice.
    ReleaseLock();
    // With no path, a Save that names none answers NoPath, so the old version cannot overwrite the
    // catalogue by itself.
    m_path.clear();
    m_readOnly = false;
    m_stampKnown = false;
    m_diskStamp = FileStamp();
    m_declinedStamp = FileStamp();
    AdoptPlants(read.records, false);
    out.status = TakeInOutcome::TakenIn;
    return out;
}

void CatalogueDocument::Close(bool keepRecovery)
{
    if (keepRecovery && IsModified())
    {
        // Up to date, and left for the next start.
        WriteRecoveryCopy();
        FlushRecovery();
        // Lets go of the writer without calling Remove, which is what DropRecoveryCopy would do to
        // the copy just written.
        m_recovery.reset();
    }
    else
        DropRecoveryCopy();
    ReleaseLock();
}

// Runs a job that writes a file of its own, which may happen to be the open catalogue's. Only in
// that case is the present file kept as a version first and, after success, the history marked
// unsaved and the file stamped again. A failed job leaves history and stamp alone.
CatalogueDocument::JobOutput CatalogueDocument::WriteJobOutput(
    const wxString& path, const std::function<bool(wxString& error)>& write)
{
    const StateWatch watch(*this);
    JobOutput out;
    const bool catalogue = IsCatalogueFile(path);
    if (catalogue && wxFileExists(path))
    {
        wxString backupError;
        if (!KeepVersionBeforeSave(path, m_dataFolder, wxDateTime::Now(), backupError) &&
            !m_backupFailureTold)
        {
            m_backupFailureTold = true;
            out.backupError = backupError.empty() ? wxString("?") : backupError;
        }
    }
    out.ok = write(out.error);
    if (out.ok && catalogue)
    {
        // No file holds the plants now; what is there is the job's, not a
        // change to offer for loading.
        m_history.MarkUnsaved();
        StampFile(path);
    }
    return out;
}

// Makes two separate checks. The lock is looked at even when there are unsaved edits; the file
// only when there are none, since loading it would lose them. Nothing is loaded here: the caller
// gets the new stamp and decides.
DiskCheck CatalogueDocument::CheckDisk()
{
    DiskCheck out;
    if (IsHeld() || m_path.empty())
        return out;
    if (!m_readOnly && !m_lockedPath.empty())
    {
        LockFileInfo holder;
        switch (CatalogueLockState(m_lockedPath, &holder))
        {
        case LockState::HeldByOther:
            // Reported once per takeover; the flag is cleared when the lock comes back, so a later
            // takeover is told again.
            if (!m_takeOverTold)
            {
                m_takeOverTold = true;
                out.takenOver = true;
                out.holder = holder;
            }
            break;
        case LockState::None:
        case LockState::Stale:
            // The program that took it over has closed: ours again.
            TakeCatalogueLock(m_lockedPath, ThisProcessLockOwner(), false);
            m_takeOverTold = false;
            break;
        case LockState::Ours:
            break;
        }
    }
    if (IsModified() || !m_stampKnown || !m_diskStamp.exists)
        return out;
    // A look at the size and time first: the window comes to the front
    // often, and a large catalogue is not read each time for nothing.
    {
        wxLogNull quiet;
        const wxFileName file(m_path);
        // Same size and time count as unchanged, without reading the contents. A different time
        // alone is not yet a change: the comparison below decides.
        if (file.FileExists() && file.GetSize() == wxULongLong(m_diskStamp.size) &&
            file.GetModificationTime() == m_diskStamp.modified)
            return out;
    }
    wxString error;
    FileStamp onDisk;
    // A version with the hash and size of the declined stamp is not offered again, but a further
    // change to the file is.
    if (CompareWithDisk(m_diskStamp, m_path, error) != DiskFile::Changed ||
        !TakeFileStamp(m_path, onDisk, error) ||
        (m_declinedStamp.exists && m_declinedStamp.hash == onDisk.hash &&
         m_declinedStamp.size == onDisk.size))
        return out;
    out.changed = true;
    out.onDisk = onDisk;
    return out;
}

void CatalogueDocument::RefreshLock()
{
    if (!m_readOnly && !m_lockedPath.empty())
        RefreshCatalogueLock(m_lockedPath, ThisProcessLockOwner());
}

// The edit must not be null, as it is used at once; MakeBulkChange returns null when it alters
// nothing, so its result needs a test first. The false passed to Do marks the first run, where
// Redo passes true.
void CatalogueDocument::Submit(std::unique_ptr<DocumentEdit> edit)
{
    const StateWatch watch(*this);
    edit->Do(*this, false);
    m_history.Add(std::move(edit));
    AfterEdit();
}

bool CatalogueDocument::Undo()
{
    const StateWatch watch(*this);
    DocumentEdit* edit = m_history.ToUndo();
    if (!edit)
        return false;
    edit->Undo(*this);
    // The history moves before AfterEdit, which asks IsModified and must see the state after the
    // step.
    m_history.SteppedBack();
    AfterEdit();
    return true;
}

bool CatalogueDocument::Redo()
{
    const StateWatch watch(*this);
    DocumentEdit* edit = m_history.ToRedo();
    if (!edit)
        return false;
    edit->Do(*this, true);
    m_history.SteppedForward();
    AfterEdit();
    return true;
}

void CatalogueDocument::AfterEdit()
{
    if (!IsModified())
        DropRecoveryCopy(); // back at the file's state: nothing to recover
}

// The view is brought up to date before the observer is told, so an observer that reads it finds
// the new state. AdoptPlants passes an empty list when the whole catalogue is replaced.
void CatalogueDocument::PlantsChanged(const std::vector<const PiantaRecord*>& concerned, bool shown)
{
    m_prepared = 0;
    m_view.PlantsChanged(concerned);
    if (m_observer)
        m_observer->PlantsChanged(concerned, shown);
}

void CatalogueDocument::FiltersChanged()
{
    m_prepared = 0;
    if (m_observer)
        m_observer->FiltersChanged();
}

std::vector<PlantFilter> CatalogueDocument::SavedFilters() const
{
    // The leading :: picks the free function; without it the name would find this method.
    return ::SavedFilters(m_plants);
}

// False when the catalogue keeps a trailer of an unknown version, to be written back as it is:
// filters cannot be put into it. Filters that encode to the bytes already held give true without
// adding an undo step.
bool CatalogueDocument::SetSavedFilters(const std::vector<PlantFilter>& filters,
                                        const wxString& editName)
{
    const KeptTrailer* kept = m_plants.Kept();
    if (kept && !kept->unknownVersion.empty())
        return false;
    std::string bytes = EncodeFilters(filters);
    if (bytes != SavedFiltersBytes(m_plants))
        Submit(std::make_unique<ReplaceSavedFilters>(std::move(bytes), editName));
    return true;
}

// Not an edit: it adds nothing to the history and leaves the modified state alone. The preparation
// count restarts because the plants now stand in another order.
void CatalogueDocument::Sort(int column, bool ascending)
{
    SortPlants(m_plants, column, ascending);
    m_prepared = 0;
    m_view.Reordered();
}

// Does part of a recovery copy's encoding ahead of time, within the budget, with m_prepared
// carrying the progress from call to call. True means nothing is left to prepare, as when there
// are no unsaved changes.
bool CatalogueDocument::PrepareRecovery(size_t budget)
{
    return !IsModified() || PrepareFileBytes(m_plants, m_prepared, budget);
}

void CatalogueDocument::WriteRecoveryCopy()
{
    if (!IsModified())
        return;
    // Made on first need, so a document that is never modified has no writer; FlushRecovery and
    // DropRecoveryCopy therefore test for it.
    if (!m_recovery)
        m_recovery.reset(new RecoveryWriter(m_dataFolder + "/recovery"));
    FilePieces pieces = m_recovery->TakePieces();
    if (!CataloguePieces(m_plants, pieces))
        return; // a text too long for any file: a save says so
    RecoveryInfo info;
    info.cataloguePath = m_path;
    info.time = wxDateTime::Now();
    info.count = m_plants.GetCount();
    // The stamp of the file this work started from, not of the copy. TakeInRecovery restores it,
    // so that a save after a restart still notices if another session changed the catalogue
    // meanwhile.
    info.base = m_diskStamp;
    info.baseKnown = m_stampKnown;
    info.readOnly = m_readOnly;
    m_recovery->Submit(std::move(pieces), info);
}

void CatalogueDocument::FlushRecovery()
{
    if (m_recovery)
        m_recovery->Wait();
}

void CatalogueDocument::DropRecoveryCopy()
{
    if (m_recovery)
        m_recovery->Remove();
}
