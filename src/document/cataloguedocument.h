#ifndef TARSENIO_CATALOGUEDOCUMENT_H
#define TARSENIO_CATALOGUEDOCUMENT_H

#include "catalogue.h"
#include "catalogueview.h"
#include "cataloguelock.h"
#include "edithistory.h"
#include "filestamp.h"
#include "fileio.h"
#include "piantarecord.h"
#include "plantfilter.h"
#include "recovery.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Told of every change of the plants, so that a window can show them.
class DocumentObserver
{
public:
    virtual ~DocumentObserver() = default;
    // After an undo or a redo (`shown`) the plants concerned are the ones
    // to show selected; a first doing selects nothing.
    virtual void PlantsChanged(const std::vector<const PiantaRecord*>& concerned, bool shown) = 0;
    // The file, "modified" or read-only changed: what a window's title shows.
    virtual void StateChanged() {}
    // The saved filters changed (a change, its undo, another catalogue).
    virtual void FiltersChanged() {}
};

// What to do about a catalogue another program holds.
enum class LockChoice
{
    Ask,      // nothing: the outcome says who holds it, the caller asks
    ReadOnly, // open it without a lock, never to be saved over
    TakeOver, // open it for writing all the same ("Apri comunque")
};

struct OpenOutcome
{
    enum Status
    {
        Opened,
        NotCatalogue, // not a catalogue, missing or unreadable (ioError)
        BadVersion,   // a catalogue of an unknown version
        LockHeld,     // another program holds it: ask, then open again with a choice
        Busy,         // a dialog or a job holds a plant: nothing replaced
    };
    Status status = NotCatalogue;
    wxString path; // the file read: a name typed without ".dat" may have found it
    wxString ioError;
    int32_t version = 0;
    LockFileInfo holder; // LockHeld
    bool cutShort = false;
    std::vector<BadDateText> badDates;
    // The extended data after the records when it is not applied: set aside
    // (copied beside the file as trailerKeptPath, or trailerKeepError says
    // why not), or of a later version (kept for the next save).
    TrailerState trailer = TrailerState::None;
    wxString trailerWhy;
    wxString trailerKeptPath;
    wxString trailerKeepError;
};

struct SaveRequest
{
    wxString path;            // "" for the catalogue's own file
    bool overwriteDisk = false; // the user agreed to replace changes made on disk
    bool takeOverLock = false;  // the user agreed to write over another program's catalogue
    // False: the plants are written to path, and count as saved, but the
    // catalogue's file stays what it was (the window's SaveCollezione).
    bool adoptPath = true;
};

struct SaveOutcome
{
    enum Status
    {
        Saved,
        NoPath,        // a new catalogue: the caller asks for a name
        ReadOnly,      // opened read-only: saved nowhere
        ChangedOnDisk, // another program changed the file since: ask
        LockTakenOver, // another program took the catalogue over since it was opened: ask
        LockHeld,      // the path chosen is a catalogue another program holds: ask
        WriteFailed,   // write says why; plants, path and "modified" stay
    };
    Status status = WriteFailed;
    wxString path;
    CatalogueWrite write;
    LockFileInfo holder;  // LockTakenOver, LockHeld
    wxString backupError; // a version could not be kept: told once, the save went on
};

struct TakeInOutcome
{
    enum Status
    {
        TakenIn,
        Unreadable, // read says why
        LockHeld,   // the catalogue the work belongs to is held: ask
        Busy,
    };
    Status status = Unreadable;
    CatalogueStatus read = CatalogueStatus::NotCatalogue;
    wxString ioError;
    int32_t version = 0;
    LockFileInfo holder;
};

// What the window learns when it comes to the front.
struct DiskCheck
{
    bool changed = false;  // the file holds other plants: offer to load them
    FileStamp onDisk;      // what to remember when the offer is declined
    bool takenOver = false; // another program took the catalogue over (told once)
    LockFileInfo holder;
};

// The open catalogue: its plants, its file, whether it differs from the
// file, the lock that tells other programs it is open, what the file was
// when last read or written, the recovery copy of unsaved work and the
// history of edits. It shows nothing: every operation returns what
// happened, and what must be asked, and the window asks.
class CatalogueDocument : private EditTarget
{
public:
    // dataFolder holds recovery copies and kept versions.
    explicit CatalogueDocument(const wxString& dataFolder);
    // Releases the lock; a recovery copy stays (Close decides about it).
    ~CatalogueDocument();
    CatalogueDocument(const CatalogueDocument&) = delete;
    CatalogueDocument& operator=(const CatalogueDocument&) = delete;

    void SetObserver(DocumentObserver* observer) { m_observer = observer; }
    PianteArrayPtr& Plants() override { return m_plants; }
    const PianteArrayPtr& Plants() const { return m_plants; }
    const wxString& Path() const { return m_path; }
    bool IsModified() const { return !m_history.AtSaved(); }
    bool IsReadOnly() const { return m_readOnly; }
    const wxString& DataFolder() const { return m_dataFolder; }
    // The catalogue whose lock this document holds ("" for none).
    const wxString& LockedPath() const { return m_lockedPath; }

    // The file the catalogue goes to, as if chosen for a save; nothing is
    // read or written, and nothing is known of what the file holds.
    void AssignPath(const wxString& path);

    // Replaces the plants with a catalogue file's. The lock is taken
    // first (created exclusively), before any notice is shown.
    OpenOutcome Open(const wxString& path, LockChoice choice = LockChoice::Ask);
    // Saves the plants to their file, or to another (Save as); nothing
    // that would lose someone's work happens without the request saying so.
    SaveOutcome Save(const SaveRequest& request = SaveRequest());
    // Unsaved work from elsewhere becomes the open catalogue, modified:
    // a recovery copy belongs to its catalogue file, as it was when the
    // work began; a kept version is a new catalogue with no file.
    TakeInOutcome TakeInRecovery(const RecoveryCopy& copy, LockChoice choice = LockChoice::Ask);
    TakeInOutcome TakeInVersion(const wxString& versionPath);
    // The window goes. keepRecovery when the changes were neither saved
    // nor given up (a forced close whose save failed): the copy is made
    // up to date and stays for the next start.
    void Close(bool keepRecovery);

    // Whether a job writing to path would replace the catalogue's file.
    bool IsCatalogueFile(const wxString& path) const;
    // A job's output (a table, a page, labels) written through write. When
    // it replaces the catalogue's own file (the user agreed), the file is
    // kept as a version first, and the plants count as unsaved: no file
    // holds them any more.
    struct JobOutput
    {
        bool ok = false;
        wxString error;
        wxString backupError;
    };
    JobOutput WriteJobOutput(const wxString& path, const std::function<bool(wxString& error)>& write);

    // The window came to the front: has the file changed, or the lock been
    // taken over? Nothing is answered while the plants are held.
    DiskCheck CheckDisk();
    // The user chose not to load that content: not offered again.
    void DeclineDiskChange(const FileStamp& onDisk) { m_declinedStamp = onDisk; }
    // Keeps the lock fresh, so that another computer never takes it for
    // one left behind; call every few hours while open.
    void RefreshLock();

    // Edits: each is done, then kept so it can be undone.
    void Submit(std::unique_ptr<DocumentEdit> edit);
    bool Undo();
    bool Redo();
    const DocumentEdit* NextUndo() const { return m_history.ToUndo(); }
    const DocumentEdit* NextRedo() const { return m_history.ToRedo(); }
    // The filters saved with the catalogue, in their order.
    std::vector<PlantFilter> SavedFilters() const;
    // Replaces them as one change of the catalogue, undone like any other;
    // nothing happens when they are the same. False, and nothing changes,
    // while the catalogue keeps a later version's extended data: a save
    // writes that back as it was, and filters would not be kept in it.
    bool SetSavedFilters(const std::vector<PlantFilter>& filters, const wxString& editName);

    // Sorting is no edit: the plants stay the same ones.
    void Sort(int column, bool ascending);
    // The plants a window shows, filtered or not; it follows every change.
    CatalogueView& View() { return m_view; }
    const CatalogueView& View() const { return m_view; }


    // While a dialog or a job works on a plant, the plants are not replaced.
    class Hold
    {
    public:
        explicit Hold(CatalogueDocument& doc) : m_doc(doc) { ++m_doc.m_holds; }
        ~Hold() { --m_doc.m_holds; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        CatalogueDocument& m_doc;
    };
    bool IsHeld() const { return m_holds > 0; }

    // The recovery copy: due while the plants differ from their file.
    // Prepare readies up to `budget` plants' bytes (a step while idle);
    // true when nothing is left to ready. Write hands the copy to the
    // writer's thread; Flush waits until it is on disk.
    bool PrepareRecovery(size_t budget);
    void WriteRecoveryCopy();
    void FlushRecovery();
    // The copy's writer, once there is one (tests look at its files).
    const RecoveryWriter* Recovery() const { return m_recovery.get(); }

    // Tests make writes fail.
    void SetWriteFunction(const WriteFunction& write) { m_write = write; }

private:
    // Tells the observer, when an operation ends, whether it changed the
    // file, "modified" or read-only, whichever way it ended.
    class StateWatch;
    // The edits tell of each change; the observer is told in turn.
    void PlantsChanged(const std::vector<const PiantaRecord*>& concerned, bool shown) override;
    void FiltersChanged() override;
    bool SamePath(const wxString& a, const wxString& b) const;
    // Takes the lock of path for this document, dropping the one it had.
    LockAttempt LockFor(const wxString& path, bool takeOver);
    void ReleaseLock();
    void StampFile(const wxString& path);
    void AdoptPlants(PianteArrayPtr& plants, bool saved);
    void AfterEdit();
    void DropRecoveryCopy();
    SaveOutcome WriteFileAt(const wxString& path);

    const wxString m_dataFolder;
    PianteArrayPtr m_plants;
    CatalogueView m_view{m_plants};
    wxString m_path;
    bool m_readOnly = false;
    wxString m_lockedPath;
    FileStamp m_diskStamp;     // the file as last read or written
    FileStamp m_declinedStamp; // a change on disk the user chose not to load
    bool m_stampKnown = false; // m_diskStamp says what the file was
    bool m_takeOverTold = false;
    bool m_backupFailureTold = false;
    EditHistory m_history;
    std::unique_ptr<RecoveryWriter> m_recovery;
    size_t m_prepared = 0; // where PrepareRecovery goes on
    int m_holds = 0;
    WriteFunction m_write;
    DocumentObserver* m_observer = nullptr;
};

#endif
