#ifndef TARSENIO_RECOVERY_H
#define TARSENIO_RECOVERY_H

#include "filestamp.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A copy of a catalogue with unsaved changes, kept in a folder of the
// user's own so that a crash loses at most the last moments of work.
//
// Each writer has a name of its own in the folder, "recovery-PID-N": a
// description "recovery-PID-N.txt" (UTF-8 lines path=, time= in ISO 8601
// UTC, count=, pid=, data=) and two data files "recovery-PID-N-a.dat" and
// "-b.dat". A write goes to the data file the description does not name,
// then the description is replaced to name it: a process killed at any
// moment leaves the previous copy or the new one, each whole.

struct RecoveryInfo
{
    wxString cataloguePath; // "" for a catalogue never saved
    wxDateTime time;        // when the copy was made
    size_t count = 0;       // plants in the copy
    unsigned long pid = 0;  // the process that wrote it; the writer sets it
    // The catalogue file the unsaved work started from, as it was then: a
    // file changed since (saved by a later session) is not overwritten
    // without a question. Copies of older versions have none (!known).
    FileStamp base;
    bool baseKnown = false;
    bool readOnly = false; // the work was open read-only: it comes back so
};

// One copy left by a process that no longer runs. Its plants are read back
// with ReadCatalogueFile(dataPath, ...).
struct RecoveryCopy
{
    wxString descriptionPath;
    wxString dataPath;
    RecoveryInfo info;
};

// Writes the copies of one window on a thread of its own, so the window
// never waits for the disk.
class RecoveryWriter
{
public:
    // folder is made when the first copy is written. pid only for tests,
    // which pose as a process that has ended.
    explicit RecoveryWriter(const wxString& folder, unsigned long pid = 0);
    // Drops a copy not yet begun and waits for the one being written; the
    // files stay (Remove() takes them away).
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // An empty buffer with the room of an earlier copy, or a new one:
    // encoding into it spares the window the first touch of fresh memory,
    // which was most of the encoding's time (measured: 50 ms instead of
    // 8 for 10,000 plants).
    std::string TakeBuffer();
    // Readies such a buffer of this room on the worker, so that the first
    // copy is as cheap as the rest: called at the first change, with the
    // catalogue file's size for instance, it has the two seconds before
    // the copy.
    void Reserve(size_t bytes);
    // bytes as EncodeCatalogue makes them. Returns at once; when copies
    // come faster than the disk takes them, only the newest waiting one is
    // written.
    void Submit(std::string bytes, RecoveryInfo info);
    // The same with the file as pieces (CataloguePieces), joined on the
    // writer's thread: the window only hands over the pointers.
    // TakePieces gives an empty vector with the room of an earlier copy,
    // emptied on the writer's thread, so the window neither allocates it
    // nor lets go of the pieces' bytes.
    std::vector<std::shared_ptr<const std::string>> TakePieces();
    void Submit(std::vector<std::shared_ptr<const std::string>> pieces, RecoveryInfo info);
    // After a save or a discard: drops the waiting copy, waits for the one
    // being written, removes the files. False, with Error(), when a file
    // could not be removed.
    bool Remove();
    // Waits until every submitted copy is written or dropped, and the
    // buffer Reserve asked for is ready.
    void Wait();
    // Why the last write or removal failed; "" when it succeeded.
    wxString Error() const;

    wxString DescriptionPath() const;
    // The data file the description names now; "" when there is none.
    wxString DataPath() const;

private:
    struct Job
    {
        std::string bytes;
        RecoveryInfo info;
        std::vector<std::shared_ptr<const std::string>> pieces; // after bytes, when any
    };
    void Queue(Job job);
    void Run();
    // Keeps the larger of bytes and the spare; the other is left in bytes.
    void Recycle(std::string& bytes);
    bool Write(const Job& job, char slot, wxString& error);

    const wxString m_folder;
    const unsigned long m_pid;
    wxString m_stem; // "recovery-PID-N"

    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // a job or the end for the worker
    std::condition_variable m_idle; // the worker finished a job
    std::optional<Job> m_pending;
    bool m_writing = false;
    bool m_reserving = false;
    bool m_stop = false;
    char m_slot = 0; // 'a' or 'b': the data file described; 0 for none
    std::string m_spare; // for TakeBuffer
    std::vector<std::shared_ptr<const std::string>> m_sparePieces; // for TakePieces
    size_t m_reserve = 0; // the room Reserve asked for, until the worker takes it
    unsigned m_removals = 0; // a reserve that outlives a Remove is dropped
    wxString m_error;
    std::thread m_worker;
};

// The copies in folder whose process has ended, oldest first; never one of
// this process. What killed writes left there (a data file no description
// names, a description whose data is gone) is removed on the way. A
// description that cannot be read is left alone and not offered.
std::vector<RecoveryCopy> FindRecoveryCopies(const wxString& folder);

// Removes a copy's files: "Scarta", or once "Recupera" has loaded it and
// the window's own writer has a copy of its own.
bool DiscardRecoveryCopy(const RecoveryCopy& copy, wxString& error);

// The description's text and back, exposed for tests. ParseRecoveryInfo
// takes the data file's name from the data= line; false for anything that
// is not a whole description.
std::string FormatRecoveryInfo(const RecoveryInfo& info, const wxString& dataName);
bool ParseRecoveryInfo(const std::string& text, RecoveryInfo& info, wxString& dataName);

#endif
