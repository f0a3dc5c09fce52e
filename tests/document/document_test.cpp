// The open catalogue's rules, without a window: "modified", the lock, the
// file on disk, saves and the recovery copy, each as a table of steps.
#include "backups.h"
#include "cataloguedocument.h"
#include "edits.h"
#include "filterbytes.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Far above any pid Linux or Windows hands out: a process that has ended.
const unsigned long kEndedPid = 2000000000ul;

// The record is returned as a bare pointer. The callers hand it at once to a plant array or to a
// MovePlants edit, and no test deletes it. A char* name is converted by wxString in the current
// locale's encoding, so pass plain ASCII here; the accented names below go through FromUTF8
// instead.
PiantaRecord* Plant(const char* name)
{
    auto* p = new PiantaRecord;
    p->SetNome(name);
    p->SetGenere("Drosera");
    return p;
}

// The names keep the order of the array, so a comparison with an expected list checks the order as
// well as the contents.
std::vector<wxString> Names(const PianteArrayPtr& plants)
{
    std::vector<wxString> names;
    for (size_t i = 0; i < plants.GetCount(); ++i)
        names.push_back(plants[i]->GetNome());
    return names;
}

// This writes past the document, so a test uses it both to prepare a catalogue and to play another
// program that changes the file under an open one. A failed ASSERT in here ends only this helper:
// the calling test is marked failed but runs on.
void WriteCatalogue(const wxString& path, std::initializer_list<const char*> names)
{
    PianteArrayPtr plants;
    for (const char* n : names)
        plants.Add(Plant(n));
    ASSERT_TRUE(WriteCatalogueFile(path, plants).ok) << path;
}

// Reads the file itself, not the document's plants, so that a test sees what a save really wrote,
// or that a refused save wrote nothing.
std::vector<wxString> NamesInFile(const wxString& path)
{
    CatalogueRead read;
    ReadCatalogueFile(path, read);
    return Names(read.records);
}

// A lock as another program leaves it: on another computer, so that no
// process of this one is asked about, written `hoursAgo`.
void ForeignLock(const wxString& catalogue, double hoursAgo = 0)
{
    LockOwner other;
    other.user = "anna";
    other.host = "serra-lontana";
    other.machine = "0123456789abcdef0123456789abcdef";
    other.pid = 4242;
    // Whole minutes: 48 hours give 2880, and the default 0 gives a lock written just now.
    other.since = wxDateTime::Now() - wxTimeSpan::Minutes(static_cast<long>(hoursAgo * 60));
    wxString error;
    ASSERT_TRUE(AtomicSave(LockPathFor(catalogue), LockFileText(other), error)) << error;
    // The age is set twice, in the lock's text and as the file's own modification time. Without
    // this step a lock said to be two days old would sit in a file written a moment ago. The last
    // argument is null, which leaves the creation time alone.
    const wxDateTime written = other.since;
    ASSERT_TRUE(wxFileName(LockPathFor(catalogue)).SetTimes(&written, &written, nullptr));
}

// Work left by a program that ended without saving.
RecoveryCopy LeftCopy(const wxString& dataFolder, const wxString& catalogue,
                      std::initializer_list<const char*> names, const FileStamp* base,
                      bool readOnly = false)
{
    PianteArrayPtr plants;
    for (const char* n : names)
        plants.Add(Plant(n));
    std::string bytes;
    std::vector<size_t> changed;
    EncodeCatalogue(plants, bytes, changed);
    RecoveryInfo info;
    info.cataloguePath = catalogue;
    info.count = plants.GetCount();
    info.readOnly = readOnly;
    // With a null base the copy does not say which content of the file the work started from:
    // baseKnown stays as RecoveryInfo sets it.
    if (base)
    {
        info.base = *base;
        info.baseKnown = true;
    }
    {
        // The writer takes the pid of an ended process, so that the copy counts as left behind and
        // not as the work of a running program. Wait() comes before the search below, because the
        // writing may still be under way when Submit returns.
        RecoveryWriter ended(dataFolder + "/recovery", kEndedPid);
        ended.Submit(std::move(bytes), info);
        ended.Wait();
    }
    std::vector<RecoveryCopy> copies = FindRecoveryCopies(dataFolder + "/recovery");
    // The recovery folder must hold no other copy when this is called. If none is found the test
    // fails here, and an empty copy is returned rather than an index past the end of the vector.
    EXPECT_EQ(copies.size(), 1u);
    return copies.empty() ? RecoveryCopy() : copies[0];
}

// What a window shows of the document (its title), as the document last
// told it.
struct ShownState : DocumentObserver
{
    // These fields are filled in StateChanged and nowhere else. If the document changes its path,
    // "modified" or read-only without telling its observer, they stay old, and the comparisons in
    // RunSteps show it.
    wxString path;
    bool modified = false;
    bool readOnly = false;
    int told = 0;
    // Must be set before the observer is handed to the document, since StateChanged reads through
    // it without a check.
    const CatalogueDocument* doc = nullptr;
    void PlantsChanged(const std::vector<const PiantaRecord*>&, bool) override {}
    void StateChanged() override
    {
        ++told;
        path = doc->Path();
        modified = doc->IsModified();
        readOnly = doc->IsReadOnly();
    }
};

struct Fixture
{
    // The folder comes first because the paths and the document below are built from it, in the
    // order of declaration. Destruction runs the other way, so the folder object outlives the
    // document that uses it.
    TempDir dir;
    wxString data = dir.File("data");
    wxString file = dir.File("piante.dat");
    // The document starts without a catalogue: `file` is only a path until a test writes it and
    // opens it.
    CatalogueDocument doc{data};
    ShownState shown;
    Fixture()
    {
        shown.doc = &doc;
        doc.SetObserver(&shown);
    }

    void Add(const char* name)
    {
        // The plant goes in through an edit, not straight into the array, so that it can be undone
        // and counts as unsaved work.
        doc.Submit(std::make_unique<MovePlants>(MovePlants::Add, std::vector<PiantaRecord*>{Plant(name)},
                                                "Nuova"));
    }
    void RemoveFirst()
    {
        // Needs at least one plant. The one removed is the first in the present order, which a
        // sort changes.
        doc.Submit(std::make_unique<MovePlants>(
            MovePlants::Remove, std::vector<PiantaRecord*>{doc.Plants()[0]}, "Cancella"));
    }
    bool HasRecoveryCopy()
    {
        // Copies are written in the background, so the flush must come before the file is looked
        // for. A document that has no recovery writer counts as having no copy.
        doc.FlushRecovery();
        return doc.Recovery() && wxFileExists(doc.Recovery()->DescriptionPath());
    }
};

// Each step, then what "modified" must be after it.
struct Step
{
    // One of the words RunSteps knows; another word fails the test there.
    const char* what;
    bool modified;
};

// A step that cannot be carried out ends the run through ASSERT, since later steps build on it. A
// wrong state after a step is only an EXPECT, so the remaining steps are still tried and reported.
void RunSteps(Fixture& f, const std::vector<Step>& steps)
{
    for (size_t i = 0; i < steps.size(); ++i)
    {
        // Made a std::string so that == compares the text; two char pointers would be compared by
        // address.
        const std::string what = steps[i].what;
        if (what == "open")
            ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);
        else if (what == "add")
            f.Add("nuova");
        else if (what == "delete")
            f.RemoveFirst();
        else if (what == "undo")
            ASSERT_TRUE(f.doc.Undo());
        else if (what == "redo")
            ASSERT_TRUE(f.doc.Redo());
        else if (what == "save")
            ASSERT_EQ(f.doc.Save().status, SaveOutcome::Saved);
        else if (what == "recover")
        {
            // The stamp is taken from the file as it is now, so the recovered work is based on the
            // present content and a later "save" step is not answered with ChangedOnDisk.
            FileStamp base;
            wxString error;
            ASSERT_TRUE(TakeFileStamp(f.file, base, error));
            // The copy is left in a folder of its own, apart from the document's data folder.
            // LeftCopy expects to find exactly one, and the document may already have written a
            // copy of its own.
            const RecoveryCopy copy = LeftCopy(f.dir.File("left"), f.file, {"ripresa"}, &base);
            ASSERT_EQ(f.doc.TakeInRecovery(copy).status, TakeInOutcome::TakenIn);
        }
        else if (what == "version")
        {
            const wxString version = f.dir.File("versione.dat");
            WriteCatalogue(version, {"vecchia"});
            ASSERT_EQ(f.doc.TakeInVersion(version).status, TakeInOutcome::TakenIn);
        }
        else if (what == "save as")
        {
            // From here on the document's file is altra.dat, while "open" and "open read-only"
            // still go to f.file. A later "save as" writes to altra.dat again.
            SaveRequest request;
            request.path = f.dir.File("altra.dat");
            ASSERT_EQ(f.doc.Save(request).status, SaveOutcome::Saved);
        }
        else if (what == "open read-only")
            ASSERT_EQ(f.doc.Open(f.file, LockChoice::ReadOnly).status, OpenOutcome::Opened);
        else if (what == "name")
            f.doc.AssignPath(f.dir.File("nome.dat"));
        else if (what == "job onto it")
            ASSERT_TRUE(f.doc.WriteJobOutput(f.doc.Path(), [&](wxString& error) {
                // The job writes a heading and no plants. The catalogue's file then no longer
                // holds the work, which is why the table expects "modified" after a step that
                // changed no plant.
                return AtomicSave(f.doc.Path(), std::string("Nome\n"), error);
            }).ok);
        else
            FAIL() << what;
        EXPECT_EQ(f.doc.IsModified(), steps[i].modified) << "after step " << i << " (" << what << ")";
        // Whatever the step, the window was told what its title shows.
        EXPECT_EQ(f.shown.path, f.doc.Path()) << "after step " << i << " (" << what << ")";
        EXPECT_EQ(f.shown.modified, f.doc.IsModified()) << "after step " << i << " (" << what << ")";
        EXPECT_EQ(f.shown.readOnly, f.doc.IsReadOnly()) << "after step " << i << " (" << what << ")";
        // One source of truth: the window's timer writes a copy while work
        // is unsaved, and the document drops it once the work is in its file.
        f.doc.WriteRecoveryCopy();
        // The copy is asked for after each step, even an unmodified one, where the document must
        // refuse to write it or have dropped it. After "add" and "save", for example, the expected
        // answers are true and then false.
        EXPECT_EQ(f.HasRecoveryCopy(), steps[i].modified) << "after step " << i << " (" << what << ")";
    }
}

} // namespace

TEST(DocumentModified, FollowsTheFileThroughEditsUndoRedoAndSaves)
{
    // The third case shows why counting edits is not enough. The save comes with one edit done,
    // undo goes back to none, and "delete" puts a different edit in the first one's place. The
    // count is one again, yet the file holds other plants, so "modified" must be true. The undo
    // after it cannot reach the saved state either, because the redo that led there is gone.
    const std::vector<std::vector<Step>> cases = {
        {{"open", false}, {"add", true}, {"undo", false}, {"redo", true}, {"save", false}},
        {{"open", false}, {"add", true}, {"save", false}, {"undo", true}, {"redo", false}},
        // A new edit after undoing past the save: the saved state is gone.
        {{"open", false}, {"add", true}, {"save", false}, {"undo", true}, {"delete", true},
         {"undo", true}},
        // Work taken in unsaved is in no file, whatever is undone after.
        {{"open", false}, {"recover", true}, {"add", true}, {"undo", true}, {"delete", true},
         {"undo", true}, {"save", false}, {"add", true}, {"undo", false}},
        {{"open", false}, {"version", true}, {"add", true}, {"undo", true}},
        // Each change of the file or of read-only, with or without "modified".
        {{"add", true}, {"name", true}, {"save", false}, {"open", false}, {"save as", false},
         {"open read-only", false}, {"add", true}, {"undo", false}, {"save as", false},
         {"job onto it", true}},
    };
    for (size_t c = 0; c < cases.size(); ++c)
    {
        SCOPED_TRACE("case " + std::to_string(c));
        // A new fixture for each case gives it a new folder, so no lock, version or recovery copy
        // passes from one case to the next.
        Fixture f;
        WriteCatalogue(f.file, {"a", "b"});
        RunSteps(f, cases[c]);
        // Every case ends in the state of its last step, checked above;
        // a modified one still asks at close, which a recovery copy backs.
    }
}

TEST(DocumentLock, IsTakenBeforeNoticesAndNeverSilentlyFromALiveProgram)
{
    struct Case
    {
        const char* name;
        double foreignHoursAgo; // <0: no lock there
        LockChoice choice;
        OpenOutcome::Status status;
        bool ours;     // the lock is ours afterwards
        bool readOnly;
    };
    // The first and the last foreign lock are both met with Ask and differ only in age: at 0 hours
    // the open stops with LockHeld, at 48 hours the lock is replaced without a question. The two
    // rows between them give the user's possible answers to that question.
    const Case cases[] = {
        {"free", -1, LockChoice::Ask, OpenOutcome::Opened, true, false},
        {"another's, live", 0, LockChoice::Ask, OpenOutcome::LockHeld, false, false},
        {"another's, read-only", 0, LockChoice::ReadOnly, OpenOutcome::Opened, false, true},
        {"another's, taken over", 0, LockChoice::TakeOver, OpenOutcome::Opened, true, false},
        {"stale (two days old)", 48, LockChoice::Ask, OpenOutcome::Opened, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fixture f;
        WriteCatalogue(f.file, {"a"});
        if (c.foreignHoursAgo >= 0)
            ForeignLock(f.file, c.foreignHoursAgo);
        const OpenOutcome opened = f.doc.Open(f.file, c.choice);
        EXPECT_EQ(opened.status, c.status);
        // Checked in both directions: a lock that should be ours is, and one that was only read
        // past, or that stopped the open, has not been taken.
        EXPECT_EQ(CatalogueLockState(f.file) == LockState::Ours, c.ours);
        EXPECT_EQ(f.doc.IsReadOnly(), c.readOnly);
        // A refused open must leave the document as it was, here empty and without a path, and
        // must say who holds the lock so that the question can name them.
        if (c.status == OpenOutcome::LockHeld)
        {
            EXPECT_EQ(opened.holder.owner.user, "anna");
            EXPECT_TRUE(f.doc.Plants().IsEmpty()) << "the plants were replaced without asking";
            EXPECT_TRUE(f.doc.Path().empty());
        }
        if (c.readOnly)
        {
            // Editing is allowed in a read-only document, and this gives the refused saves
            // something they could wrongly write. Afterwards the file must still hold just "a",
            // and the lock must still name anna.
            f.Add("x");
            // Save and "Salva con nome..." onto the same file both refuse.
            EXPECT_EQ(f.doc.Save().status, SaveOutcome::ReadOnly);
            SaveRequest as;
            as.path = f.file;
            EXPECT_EQ(f.doc.Save(as).status, SaveOutcome::ReadOnly);
            EXPECT_EQ(NamesInFile(f.file), std::vector<wxString>{"a"});
            EXPECT_EQ(ReadLockFile(LockPathFor(f.file)).owner.user, "anna");
        }
    }
}

TEST(DocumentLock, ACatalogueCutShortIsLockedBeforeItsNoticeIsShown)
{
    Fixture f;
    WriteCatalogue(f.file, {"a", "b"});
    std::string bytes;
    wxString error;
    ASSERT_TRUE(ReadWholeFile(f.file, bytes, error));
    // Three bytes less cut into the end of the file. This is not a failed open: what can be read
    // is opened, and cutShort tells the window to show its notice.
    bytes.resize(bytes.size() - 3);
    ASSERT_TRUE(AtomicSave(f.file, bytes, error));
    const OpenOutcome opened = f.doc.Open(f.file);
    ASSERT_EQ(opened.status, OpenOutcome::Opened);
    EXPECT_TRUE(opened.cutShort);
    // The notice is still to be shown: a second program already finds it held.
    EXPECT_EQ(CatalogueLockState(f.file), LockState::Ours);
}

TEST(DocumentLock, MovesWithSaveAsAndOpenAndGoesAtClose)
{
    Fixture f;
    const wxString other = f.dir.File("altro.dat");
    WriteCatalogue(f.file, {"a"});
    ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);
    SaveRequest as;
    as.path = other;
    ASSERT_EQ(f.doc.Save(as).status, SaveOutcome::Saved);
    // wxFILE_EXISTS_ANY finds an entry of any kind, not just a regular file, so nothing at all may
    // be left under the lock's name.
    EXPECT_FALSE(wxFileName::Exists(LockPathFor(f.file), wxFILE_EXISTS_ANY)) << "old lock left";
    EXPECT_EQ(CatalogueLockState(other), LockState::Ours);
    ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);
    // Opening a catalogue gives up the lock of the one before. At each point of this test one of
    // the two files is locked and the other is free, until Close frees the last.
    EXPECT_FALSE(wxFileName::Exists(LockPathFor(other), wxFILE_EXISTS_ANY));
    f.doc.Close(false);
    EXPECT_FALSE(wxFileName::Exists(LockPathFor(f.file), wxFILE_EXISTS_ANY));
}

TEST(DocumentLock, SaveAsOntoACatalogueAnotherProgramHoldsAsks)
{
    Fixture f;
    const wxString held = f.dir.File("tenuto.dat");
    WriteCatalogue(held, {"loro"});
    ForeignLock(held);
    f.Add("mia");
    SaveRequest as;
    as.path = held;
    const SaveOutcome asked = f.doc.Save(as);
    EXPECT_EQ(asked.status, SaveOutcome::LockHeld);
    EXPECT_EQ(asked.holder.owner.user, "anna");
    EXPECT_EQ(NamesInFile(held), std::vector<wxString>{"loro"});
    // The same request is sent again with the user's answer in it. The first attempt wrote
    // nothing, so the other program's plants are replaced only now.
    as.takeOverLock = true;
    ASSERT_EQ(f.doc.Save(as).status, SaveOutcome::Saved);
    EXPECT_EQ(NamesInFile(held), std::vector<wxString>{"mia"});
    EXPECT_EQ(CatalogueLockState(held), LockState::Ours);
}

TEST(DocumentLock, ATakeOverIsToldOnceAndAskedBeforeSaving)
{
    Fixture f;
    WriteCatalogue(f.file, {"a"});
    ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);
    // Written over the lock this document took when it opened the file, which is how it finds a
    // stranger's name in its own lock.
    ForeignLock(f.file); // "Apri comunque" in another program
    DiskCheck check = f.doc.CheckDisk();
    EXPECT_TRUE(check.takenOver);
    EXPECT_EQ(check.holder.owner.user, "anna");
    // Telling once silences only the notice. The lock is still anna's, and the save below is
    // refused because of that, whether or not the user was told.
    EXPECT_FALSE(f.doc.CheckDisk().takenOver) << "told twice";
    f.Add("b");
    EXPECT_EQ(f.doc.Save().status, SaveOutcome::LockTakenOver);
    EXPECT_EQ(NamesInFile(f.file), std::vector<wxString>{"a"});

    // The other program closed: the lock is ours again when we come back.
    wxRemoveFile(LockPathFor(f.file));
    // This call does more than look: with the lock file gone it takes the lock again, as the next
    // line checks. That is why the save after it goes through without a question.
    EXPECT_FALSE(f.doc.CheckDisk().takenOver);
    EXPECT_EQ(CatalogueLockState(f.file), LockState::Ours);
    EXPECT_EQ(f.doc.Save().status, SaveOutcome::Saved);
}

TEST(DocumentDisk, ChangesOnDiskAreOfferedOnceAndNeverOverwrittenSilently)
{
    Fixture f;
    WriteCatalogue(f.file, {"a"});
    ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);
    EXPECT_FALSE(f.doc.CheckDisk().changed) << "same file";

    WriteCatalogue(f.file, {"a", "loro"});
    DiskCheck check = f.doc.CheckDisk();
    ASSERT_TRUE(check.changed);
    // What is declined is this content, identified by its stamp, and not every later change. The
    // two-plant file is not offered again, but the three-plant file written next is.
    f.doc.DeclineDiskChange(check.onDisk);
    EXPECT_FALSE(f.doc.CheckDisk().changed) << "declined content offered again";
    WriteCatalogue(f.file, {"a", "loro", "ancora"});
    EXPECT_TRUE(f.doc.CheckDisk().changed) << "newer content not offered";

    f.Add("mia");
    // With unsaved work a reload would throw "mia" away, so CheckDisk keeps quiet. The difference
    // is not forgotten: the save meets it and asks.
    EXPECT_FALSE(f.doc.CheckDisk().changed) << "a reload offered over unsaved work";
    EXPECT_EQ(f.doc.Save().status, SaveOutcome::ChangedOnDisk);
    SaveRequest as; // "Salva con nome..." onto the same file asks as well
    as.path = f.file;
    EXPECT_EQ(f.doc.Save(as).status, SaveOutcome::ChangedOnDisk);
    SaveRequest overwrite;
    // No path is given, so the save goes to the document's own file. "loro" and "ancora" are lost,
    // which is what this answer means: the file then holds "a" and "mia".
    overwrite.overwriteDisk = true;
    EXPECT_EQ(f.doc.Save(overwrite).status, SaveOutcome::Saved);
    EXPECT_EQ(NamesInFile(f.file), (std::vector<wxString>{"a", "mia"}));

    // Removed: nothing to lose, saved without a question.
    f.Add("dopo");
    ASSERT_TRUE(wxRemoveFile(f.file));
    EXPECT_EQ(f.doc.Save().status, SaveOutcome::Saved);
}

TEST(DocumentDisk, NothingReplacesThePlantsWhileADialogHoldsOne)
{
    Fixture f;
    WriteCatalogue(f.file, {"a"});
    ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);
    PiantaRecord* held = f.doc.Plants()[0];
    {
        // The hold lasts until the end of this block. Meanwhile a dialog may keep a pointer such
        // as `held`, so everything that would replace the records must answer Busy or stay silent.
        CatalogueDocument::Hold hold(f.doc);
        WriteCatalogue(f.file, {"b", "c"});
        EXPECT_FALSE(f.doc.CheckDisk().changed) << "a reload offered under a dialog";
        EXPECT_EQ(f.doc.Open(f.file).status, OpenOutcome::Busy);
        EXPECT_EQ(f.doc.TakeInVersion(f.file).status, TakeInOutcome::Busy);
        // The same address and not just an equal plant: the dialog's pointer must still refer to
        // the record in the catalogue.
        EXPECT_EQ(f.doc.Plants()[0], held);
    }
    // A change found during the hold must not be noted as already seen, or it would never be
    // offered after the dialog closes.
    EXPECT_TRUE(f.doc.CheckDisk().changed) << "the change is offered once the dialog is gone";
}

TEST(DocumentRecovery, ACopyRemembersItsFileAndHowItWasOpen)
{
    // Crash, "Più tardi", the catalogue saved again by a later session:
    // the copy's "Salva" must not silently drop that session's plant.
    Fixture f;
    WriteCatalogue(f.file, {"a"});
    FileStamp base;
    wxString error;
    // The stamp is taken before the second write. The copy is thus based on the file with "a"
    // alone, and the save can tell that the file has changed since.
    ASSERT_TRUE(TakeFileStamp(f.file, base, error));
    const RecoveryCopy copy = LeftCopy(f.data, f.file, {"a", "persa"}, &base);
    WriteCatalogue(f.file, {"a", "salvata dopo"});

    ASSERT_EQ(f.doc.TakeInRecovery(copy).status, TakeInOutcome::TakenIn);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(Names(f.doc.Plants()), (std::vector<wxString>{"a", "persa"}));
    EXPECT_EQ(f.doc.Save().status, SaveOutcome::ChangedOnDisk);
    EXPECT_EQ(NamesInFile(f.file), (std::vector<wxString>{"a", "salvata dopo"}));
    EXPECT_TRUE(FindRecoveryCopies(f.data + "/recovery").empty())
        << "the old copy stays after the document made its own";
    // The work is still unsaved after the refused save, so the document must have its own copy now
    // that the old one is gone.
    EXPECT_TRUE(f.HasRecoveryCopy());

    // Unchanged since: saved without a question.
    Fixture g;
    WriteCatalogue(g.file, {"a"});
    ASSERT_TRUE(TakeFileStamp(g.file, base, error));
    ASSERT_EQ(g.doc.TakeInRecovery(LeftCopy(g.data, g.file, {"a", "b"}, &base)).status,
              TakeInOutcome::TakenIn);
    EXPECT_EQ(g.doc.Save().status, SaveOutcome::Saved);
}

TEST(DocumentRecovery, RecoveredWorkTakesTheLockOnlyAsItWasTaken)
{
    struct Case
    {
        const char* name;
        bool foreignLock;
        bool copyReadOnly;
        LockChoice choice;
        TakeInOutcome::Status status;
        bool readOnly;
    };
    // The last row has no lock in its way and still ends read-only. The copy's own flag decides,
    // so work from a session that could not save does not gain that right by being recovered.
    const Case cases[] = {
        {"free", false, false, LockChoice::Ask, TakeInOutcome::TakenIn, false},
        {"held by a live program", true, false, LockChoice::Ask, TakeInOutcome::LockHeld, false},
        {"held, taken over", true, false, LockChoice::TakeOver, TakeInOutcome::TakenIn, false},
        {"work of a read-only session", false, true, LockChoice::Ask, TakeInOutcome::TakenIn, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fixture f;
        WriteCatalogue(f.file, {"a"});
        if (c.foreignLock)
            ForeignLock(f.file);
        const RecoveryCopy copy = LeftCopy(f.data, f.file, {"a", "b"}, nullptr, c.copyReadOnly);
        EXPECT_EQ(f.doc.TakeInRecovery(copy, c.choice).status, c.status);
        if (c.status != TakeInOutcome::TakenIn)
        {
            // A refusal must cost nothing: the document stays empty and the copy stays in its
            // folder, to be taken in later with another choice.
            EXPECT_TRUE(f.doc.Plants().IsEmpty());
            EXPECT_EQ(FindRecoveryCopies(f.data + "/recovery").size(), 1u) << "the copy was lost";
            continue;
        }
        EXPECT_EQ(f.doc.IsReadOnly(), c.readOnly);
        // The rows that reach this line all took the work in, and for them the lock is ours
        // exactly when the document can be written.
        EXPECT_EQ(CatalogueLockState(f.file) == LockState::Ours, !c.readOnly);
        if (c.readOnly)
            EXPECT_EQ(f.doc.Save().status, SaveOutcome::ReadOnly);
    }
}

TEST(DocumentRecovery, TheCopyGoesOnlyWhenTheWorkIsSavedOrGivenUp)
{
    struct Case
    {
        const char* name;
        const char* after; // what follows an unsaved change
        bool kept;
    };
    const Case cases[] = {
        {"close, changes given up", "close", false},
        {"forced close whose save failed", "forced", true},
        {"undo back to the saved state", "undo", false},
        {"another catalogue opened", "open", false},
        {"saved", "save", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fixture f;
        WriteCatalogue(f.file, {"a"});
        const wxString other = f.dir.File("altro.dat");
        WriteCatalogue(other, {"z"});
        ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);
        f.Add("b");
        f.doc.WriteRecoveryCopy();
        ASSERT_TRUE(f.HasRecoveryCopy());
        // Noted before the action, so that the check below does not depend on what Recovery()
        // gives once the document has closed or moved to another catalogue.
        const wxString description = f.doc.Recovery()->DescriptionPath();
        const std::string after = c.after;
        if (after == "close")
            f.doc.Close(false);
        else if (after == "forced")
        {
            f.Add("dopo la copia"); // newer than the copy: the close brings it up to date
            // True keeps the recovery copy, false in the "close" case gives the work up. Nothing
            // else tells the two apart here, since both leave unsaved changes behind.
            f.doc.Close(true);
        }
        else if (after == "undo")
            f.doc.Undo();
        else if (after == "open")
            f.doc.Open(other);
        else
            f.doc.Save();
        f.doc.FlushRecovery();
        EXPECT_EQ(wxFileExists(description), c.kept);
        if (c.kept)
        {
            // Up to date: it holds the change made after the last copy.
            std::string text;
            wxString error, dataName;
            RecoveryInfo info;
            ASSERT_TRUE(ReadWholeFile(description, text, error)) << error;
            ASSERT_TRUE(ParseRecoveryInfo(text, info, dataName));
            // The description gives only the name of the data file, which lies in the same folder,
            // so the path is put together from the two.
            EXPECT_EQ(NamesInFile(wxFileName(description).GetPath() + "/" + dataName),
                      (std::vector<wxString>{"a", "b", "dopo la copia"}));
        }
    }
}

TEST(DocumentRecovery, TheCopyOfPiecesIsTheFileASaveWrites)
{
    Fixture f;
    WriteCatalogue(f.file, {"a", "b", "c"});
    ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);
    f.Add("d");
    f.doc.WriteRecoveryCopy(); // every plant's bytes made and kept
    // The record is changed directly, not through an edit, so no Submit tells the document about
    // it. The next copy must find out by itself that the bytes kept for this plant are old.
    f.doc.Plants()[1]->SetNome(wxString::FromUTF8("bè cambiata")); // its kept bytes must go
    // The sort puts the plants in the order d, c, bè cambiata, a. Kept pieces must be joined in
    // the new order and not in the one they were made in.
    f.doc.Sort(0, false);
    f.doc.WriteRecoveryCopy();
    f.doc.FlushRecovery();
    std::string copy, expected;
    wxString error;
    ASSERT_TRUE(ReadWholeFile(f.doc.Recovery()->DataPath(), copy, error)) << error;
    std::vector<size_t> changed;
    // The whole catalogue is encoded anew as the measure. The two must agree byte for byte, or
    // recovered work could differ from saved work.
    EncodeCatalogue(f.doc.Plants(), expected, changed);
    EXPECT_EQ(copy, expected);
}

TEST(DocumentSave, OutcomesKeepWorkAndVersions)
{
    Fixture f;
    WriteCatalogue(f.file, {"a"});
    ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);

    // A failed write keeps "modified" and the path.
    f.Add("b");
    // Each write reports failure, as on a full disk. The function stays in force until it is
    // replaced, so an empty one is set below to bring back normal writing before the next save.
    f.doc.SetWriteFunction([](int, const void*, size_t) -> long { return -1; });
    const SaveOutcome failed = f.doc.Save();
    EXPECT_EQ(failed.status, SaveOutcome::WriteFailed);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(f.doc.Path(), f.file);
    EXPECT_EQ(NamesInFile(f.file), std::vector<wxString>{"a"});
    f.doc.SetWriteFunction(WriteFunction());

    // One version a day, however often it is saved.
    ASSERT_EQ(f.doc.Save().status, SaveOutcome::Saved);
    f.Add("c");
    ASSERT_EQ(f.doc.Save().status, SaveOutcome::Saved);
    const std::vector<KeptVersion> versions = ListVersions(f.file, f.data);
    ASSERT_EQ(versions.size(), 1u);
    // A version is the file as it was before a save. The first good save replaces a file with one
    // plant, the second a file with two. A single version with one plant shows that the day's
    // first was kept and not overwritten by the second.
    EXPECT_EQ(versions[0].plants, 1);
}

TEST(DocumentSave, AVersionThatCannotBeKeptIsToldOnceAndTheSaveGoesOn)
{
    TempDir dir;
    const wxString blocked = dir.File("not-a-folder");
    std::string bytes = "x";
    wxString error;
    ASSERT_TRUE(AtomicSave(blocked, bytes, error)); // no versions folder can go below a file
    // The data folder given to the document is in fact a regular file, so a version has nowhere to
    // go while the catalogue itself can still be written.
    CatalogueDocument doc(blocked);
    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"a"});
    ASSERT_EQ(doc.Open(file).status, OpenOutcome::Opened);
    doc.Submit(std::make_unique<MovePlants>(MovePlants::Add, std::vector<PiantaRecord*>{Plant("b")}, "Nuova"));
    const SaveOutcome first = doc.Save();
    EXPECT_EQ(first.status, SaveOutcome::Saved);
    EXPECT_FALSE(first.backupError.empty());
    EXPECT_EQ(NamesInFile(file), (std::vector<wxString>{"a", "b"}));
    EXPECT_TRUE(doc.Save().backupError.empty()) << "told twice";
}

TEST(DocumentSave, AJobsOutputOntoTheCatalogueKeepsAVersionAndTheWorkUnsaved)
{
    Fixture f;
    WriteCatalogue(f.file, {"a"});
    ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);
    EXPECT_TRUE(f.doc.IsCatalogueFile(f.file));
    EXPECT_FALSE(f.doc.IsCatalogueFile(f.dir.File("tabella.csv")));
    // The document runs the job instead of letting it write alone, so that it can keep the old
    // file first. The version found below has one plant, although the job leaves only a heading.
    const CatalogueDocument::JobOutput out = f.doc.WriteJobOutput(f.file, [&](wxString& error) {
        return AtomicSave(f.file, std::string("Nome,Genere\n"), error);
    });
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_TRUE(f.doc.IsModified()) << "closing would ask nothing: the plants are in no file";
    const std::vector<KeptVersion> versions = ListVersions(f.file, f.data);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].plants, 1);
    EXPECT_FALSE(f.doc.CheckDisk().changed) << "the job's own file offered as a change";
    // The document has taken the job's file as the known state of the disk, so this save is not
    // stopped by ChangedOnDisk and puts the plants back.
    ASSERT_EQ(f.doc.Save().status, SaveOutcome::Saved);
    EXPECT_EQ(NamesInFile(f.file), std::vector<wxString>{"a"});
}

// Extended data that no longer fits the records in front of it (another
// program rewrote them) is never applied, and never lost: it is copied
// beside the catalogue once, and the next save writes the records alone.
TEST(DocumentOpen, ExtendedDataForOtherRecordsIsKeptBesideNotApplied)
{
    Fixture f;
    PianteArrayPtr ours;
    ours.Add(Plant("a"));
    ours.Add(Plant("b"));
    PiantaExtra extra;
    extra.codice = "BE-3044";
    ours[0]->SetExtra(extra);
    std::string withData, plain, rewritten;
    std::vector<size_t> changed;
    ASSERT_TRUE(EncodeCatalogue(ours, withData, changed));
    PianteArrayPtr bare, theirs;
    bare.Add(Plant("a"));
    bare.Add(Plant("b"));
    theirs.Add(Plant("a"));
    theirs.Add(Plant("b cambiata"));
    ASSERT_TRUE(EncodeCatalogue(bare, plain, changed));
    ASSERT_TRUE(EncodeCatalogue(theirs, rewritten, changed));
    // Both encodings hold the same two records and differ only in the extra data, which follows
    // the records. Cutting off the length of the plain one therefore leaves exactly the trailer,
    // here put behind records it was not made for.
    const std::string trailer = withData.substr(plain.size());
    ASSERT_FALSE(trailer.empty());
    wxString error;
    ASSERT_TRUE(AtomicSave(f.file, rewritten + trailer, error)) << error;

    for (int time = 0; time < 2; ++time) // a second opening keeps no second copy
    {
        const OpenOutcome opened = f.doc.Open(f.file);
        ASSERT_EQ(opened.status, OpenOutcome::Opened);
        EXPECT_FALSE(opened.cutShort);
        EXPECT_EQ(opened.trailer, TrailerState::SetAside);
        EXPECT_FALSE(opened.trailerWhy.empty());
        EXPECT_EQ(opened.trailerKeptPath, f.file + ".trailer");
        EXPECT_TRUE(opened.trailerKeepError.empty());
        EXPECT_EQ(Names(f.doc.Plants()), (std::vector<wxString>{"a", "b cambiata"}));
        // Plant "a" is the same in both files, yet its code is not given back to it: a trailer
        // that does not fit is refused as a whole and not plant by plant.
        EXPECT_EQ(f.doc.Plants()[0]->Extra(), nullptr);
    }
    EXPECT_FALSE(wxFileExists(f.file + ".trailer-2"));
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(f.file + ".trailer", kept, error)) << error;
    EXPECT_EQ(kept, trailer);

    f.Add("c");
    ASSERT_EQ(f.doc.Save(SaveRequest()).status, SaveOutcome::Saved);
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(f.file, saved, error)) << error;
    CatalogueRead again;
    DecodeCatalogue(saved.data(), saved.size(), again);
    EXPECT_EQ(again.trailer.state, TrailerState::None);
    EXPECT_EQ(Names(again.records), (std::vector<wxString>{"a", "b cambiata", "c"}));
    // The save removes the trailer from the catalogue, so the file beside it is now the only place
    // that data exists. It must outlive the save.
    EXPECT_TRUE(wxFileExists(f.file + ".trailer"));
}

// The recovery copy and a kept version carry the plants' new data.
TEST(DocumentRecovery, CopiesAndVersionsCarryTheNewData)
{
    Fixture f;
    WriteCatalogue(f.file, {"a"});
    ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);
    PiantaExtra extra;
    extra.luogo = wxString::FromUTF8("Serra nord, bancale 2");
    extra.diario.push_back({wxDateTime(1, wxDateTime::Mar, 2024), TipoEvento::Rinvaso, "torba"});
    auto changedPlant = std::make_unique<PiantaRecord>();
    // The edit takes a whole new record, so the present one is copied first. Values not set below
    // then stay as they were.
    changedPlant->CopyFrom(*f.doc.Plants()[0]);
    changedPlant->SetExtra(extra);
    changedPlant->SetNome(wxString::FromUTF8("Sarracenia 'Ōkami'"));
    f.doc.Submit(std::make_unique<ReplacePlants>(f.doc.Plants()[0], std::move(changedPlant), "Modifica"));
    f.doc.WriteRecoveryCopy();
    ASSERT_TRUE(f.HasRecoveryCopy());
    CatalogueRead copy;
    ReadCatalogueFile(f.doc.Recovery()->DataPath(), copy);
    ASSERT_EQ(copy.records.GetCount(), 1u);
    ASSERT_NE(copy.records[0]->Extra(), nullptr);
    EXPECT_EQ(*copy.records[0]->Extra(), extra);
    EXPECT_EQ(copy.records[0]->GetNome(), wxString::FromUTF8("Sarracenia 'Ōkami'"));

    ASSERT_EQ(f.doc.Save(SaveRequest()).status, SaveOutcome::Saved);
    // One version a day is kept: today's (the plain file) goes, so that the
    // next save keeps the file with the new data.
    for (const KeptVersion& v : ListVersions(f.file, f.data))
        ASSERT_TRUE(wxRemoveFile(v.path));
    f.Add("b");
    ASSERT_EQ(f.doc.Save(SaveRequest()).status, SaveOutcome::Saved);
    const std::vector<KeptVersion> versions = ListVersions(f.file, f.data);
    ASSERT_FALSE(versions.empty());
    CatalogueRead version;
    ReadCatalogueFile(versions.front().path, version);
    // One plant and not two: the version is the file from before "b" was saved, and it already
    // carries the extra data.
    ASSERT_EQ(version.records.GetCount(), 1u);
    ASSERT_NE(version.records[0]->Extra(), nullptr);
    EXPECT_EQ(*version.records[0]->Extra(), extra);
}

namespace {

struct FiltersTold : ShownState
{
    int filtersTold = 0;
    void FiltersChanged() override { ++filtersTold; }
};

PlantFilter NamedFilter(const char* name, const char* genus)
{
    // The filter has a single rule: the genus must be exactly the given one.
    PlantFilter f;
    f.name = wxString::FromUTF8(name);
    FilterRule r;
    r.field = FilterField::Genere;
    r.condition = FilterCondition::Is;
    r.value = genus;
    f.rules = {r};
    return f;
}

} // namespace

// A later version's extended data goes back whole at a save, so a filter
// saved into such a catalogue would be lost: it is refused instead.
TEST(DocumentFilters, RefusedWhileALaterVersionsDataIsKept)
{
    Fixture f;
    WriteCatalogue(f.file, {"a", "b"});
    std::string bytes;
    wxString error;
    ASSERT_TRUE(ReadWholeFile(f.file, bytes, error));
    // The lengths 8 and 4 are passed because the literals contain zero bytes, at which a string
    // made from a char* alone would end.
    const std::string data = std::string("TREx" "tra\0", 8) + std::string("\x09\0\0\0", 4) + "later";
    const uint32_t count = uint32_t(data.size() + 1);
    // The count is appended low byte first. The data is 8 + 4 + 5 = 17 bytes, so count is 18 and
    // the bytes added are 0x12, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes += char((count >> (8 * i)) & 0xFF);
    bytes += data;
    {
        // The block closes the file before the document opens it, so that all of it is on disk by
        // then.
        wxFile out(f.file, wxFile::write);
        ASSERT_TRUE(out.Write(bytes.data(), bytes.size()) == bytes.size());
    }
    const OpenOutcome opened = f.doc.Open(f.file);
    ASSERT_EQ(opened.status, OpenOutcome::Opened);
    ASSERT_EQ(opened.trailer, TrailerState::UnknownVersion);

    // A refusal must leave no trace: no filter in the document and no "modified".
    EXPECT_FALSE(f.doc.SetSavedFilters({NamedFilter("Drosere", "Drosera")}, "Salva filtro"));
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_TRUE(f.doc.SavedFilters().empty());
    ASSERT_EQ(f.doc.Save().status, SaveOutcome::Saved);
    std::string after;
    ASSERT_TRUE(ReadWholeFile(f.file, after, error));
    EXPECT_EQ(after, bytes) << "the later version's data is written back as it was";
}

// Saved filters are a change of the catalogue: undone, saved, reopened,
// kept by later saves, and gone from the file once none is left.
TEST(DocumentFilters, SavedWithTheCatalogueAndUndone)
{
    Fixture f;
    FiltersTold told;
    told.doc = &f.doc;
    f.doc.SetObserver(&told);
    WriteCatalogue(f.file, {"a", "b"});
    std::string plain;
    wxString error;
    // The bytes from before any filter are kept for the last check of this test.
    ASSERT_TRUE(ReadWholeFile(f.file, plain, error));
    ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);
    EXPECT_TRUE(f.doc.SavedFilters().empty());

    const std::vector<PlantFilter> one = {NamedFilter("Drosere ✓", "Drosera")};
    // Set to zero after the opening, so that only what follows is counted: the new list makes 1,
    // the same list again adds nothing, undo makes 2, redo 3, and opening the file again 4.
    told.filtersTold = 0;
    f.doc.SetSavedFilters(one, "Salva filtro");
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(f.doc.SavedFilters(), one);
    EXPECT_EQ(told.filtersTold, 1);
    f.doc.SetSavedFilters(one, "Salva filtro");
    EXPECT_EQ(f.doc.NextUndo()->Name(), "Salva filtro");
    ASSERT_TRUE(f.doc.Undo());
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_TRUE(f.doc.SavedFilters().empty());
    // There was one edit to undo, so the second call to SetSavedFilters added none. An empty step
    // here would make the user press undo once for nothing.
    EXPECT_FALSE(f.doc.Undo()) << "the same list again was no change";
    ASSERT_TRUE(f.doc.Redo());
    EXPECT_EQ(told.filtersTold, 3);
    // Unsaved, they are in the recovery copy.
    f.doc.WriteRecoveryCopy();
    ASSERT_TRUE(f.HasRecoveryCopy());
    CatalogueRead copy;
    ReadCatalogueFile(f.doc.Recovery()->DataPath(), copy);
    EXPECT_EQ(SavedFilters(copy.records), one);
    ASSERT_EQ(f.doc.Save().status, SaveOutcome::Saved);

    // Reopened elsewhere; then kept by a save of other changes and a sort.
    {
        CatalogueDocument other(f.dir.File("data2"));
        // Read-only because the first document still holds the lock on this file.
        ASSERT_EQ(other.Open(f.file, LockChoice::ReadOnly).status, OpenOutcome::Opened);
        EXPECT_EQ(other.SavedFilters(), one);
    }
    f.Add("c");
    f.doc.Sort(0, false);
    ASSERT_EQ(f.doc.Save().status, SaveOutcome::Saved);
    ASSERT_EQ(f.doc.Open(f.file).status, OpenOutcome::Opened);
    EXPECT_EQ(told.filtersTold, 4) << "another catalogue brings its own";
    EXPECT_EQ(f.doc.SavedFilters(), one);
    EXPECT_EQ(Names(f.doc.Plants()), (std::vector<wxString>{"c", "b", "a"}));

    // None left: the file is the plain one again.
    f.doc.SetSavedFilters({}, "Elimina filtro");
    // After the descending sort the first plant is "c", the one added above. Removing it and
    // sorting upwards gives back "a", "b", as in the file at the start; without both steps the
    // bytes could not match even with the filters gone.
    f.RemoveFirst();
    f.doc.Sort(0, true);
    ASSERT_EQ(f.doc.Save().status, SaveOutcome::Saved);
    std::string saved;
    ASSERT_TRUE(ReadWholeFile(f.file, saved, error));
    EXPECT_EQ(saved, plain);
}
