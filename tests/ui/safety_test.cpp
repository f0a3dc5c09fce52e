// What keeps work from being lost around the window: the lock beside an
// open catalogue, a file changed on disk, recovery copies, kept versions.
#include "dialogs.h"
#include "plants.h"
#include "probe.h"
#include "../tempdir.h"

#include "backups.h"
#include "cataloguelock.h"
#include "recovery.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/process.h>

#include <chrono>
#include <thread>

namespace {

const unsigned long kEndedPid = 2000000000ul;

// Lets the window's timers run until cond holds, or a minute passes: it
// returns as soon as cond holds, and a loaded machine may hold the timers
// back for seconds.
template <class Cond> bool Within(Cond cond, int seconds = 60)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        if (cond())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return cond();
}

size_t FilesIn(const wxString& folder)
{
    wxArrayString files;
    if (wxDirExists(folder))
        wxDir::GetAllFiles(folder, &files);
    return files.size();
}

wxString RecoveryFolder() { return LunerbaFrm::DataFolder() + "/recovery"; }

} // namespace

TEST(Safety, ACatalogueAnotherProgramHoldsOpensReadOnlyOrAnyway)
{
    if (!wxProcess::Exists(1))
        GTEST_SKIP() << "no process 1 to stand for the other program";
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"A"});
    LockOwner other = ThisProcessLockOwner();
    other.pid = 1; // alive, and not us
    wxString error;
    ASSERT_TRUE(TakeCatalogueLock(file, other, error)) << error;
    const wxString lockPath = LockPathFor(file);

    {
        auto frm = MakeMainWindow();
        LunerbaFrmProbe probe(*frm);
        bool opened = true;
        wxTEST_DIALOG(opened = frm->OpenCatalogue(file), ExpectAnswer("Catalogo in uso", wxID_CANCEL));
        EXPECT_FALSE(opened);
        EXPECT_EQ(probe.Collezione().GetCount(), 0u);

        // Read-only: Salva is refused; the file and the other's lock stay.
        wxTEST_DIALOG(opened = frm->OpenCatalogue(file), ExpectAnswer("Catalogo in uso", wxID_YES));
        ASSERT_TRUE(opened);
        probe.Edit(0, "B");
        wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_SALVA_1008),
                      ExpectAnswer("Errore di scrittura", wxID_OK));
        EXPECT_EQ(NamesInFile(file), "A");
        EXPECT_TRUE(probe.modified());
        EXPECT_EQ(ReadLockFile(lockPath).owner.pid, 1u);
    }

    // "Apri comunque": the lock is ours then; with the window it goes back
    // to the other program, which still runs and still has the catalogue.
    auto frm = MakeMainWindow();
    wxTEST_DIALOG(frm->OpenCatalogue(file), ExpectAnswer("Catalogo in uso", wxID_NO));
    EXPECT_EQ(ReadLockFile(lockPath).owner.pid, wxGetProcessId());
    SendCommand(frm.get(), LunerbaFrm::ID_MNU_CHIUDI_1010);
    frm.release();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(ReadLockFile(lockPath).owner.pid, 1u);
}

TEST(Safety, SaveAsksWhenTheFileChangedOnDisk)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"A"});
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    ASSERT_TRUE(frm->OpenCatalogue(file));
    WriteCatalogue(file, {"scritta", "altrove"}); // a sync tool, another computer
    probe.Edit(0, "mia");

    wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_SALVA_1008),
                  ExpectAnswer("Salvataggio", wxID_CANCEL));
    EXPECT_EQ(NamesInFile(file), "scritta,altrove");
    EXPECT_TRUE(probe.modified());

    wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_SALVA_1008),
                  ExpectAnswer("Salvataggio", wxID_YES));
    EXPECT_EQ(NamesInFile(file), "mia");
    EXPECT_FALSE(probe.modified());

    // Saved by us: the next save asks nothing.
    probe.Edit();
    EXPECT_NO_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_SALVA_1008));
}

TEST(Safety, UnsavedChangesAreKeptInARecoveryCopyUntilSaved)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"A", "B"});
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    ASSERT_TRUE(frm->OpenCatalogue(file));
    const size_t before = FilesIn(RecoveryFolder());

    probe.List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    SendCommand(frm.get(), LunerbaFrm::ID_WXBCANCELLA, wxEVT_BUTTON);
    ASSERT_TRUE(Within([&] { return FilesIn(RecoveryFolder()) > before; }));

    SendCommand(frm.get(), LunerbaFrm::ID_MNU_SALVA_1008);
    EXPECT_TRUE(Within([&] { return FilesIn(RecoveryFolder()) == before; }));
}

TEST(Safety, RecoveryCopiesOfEndedProgramsAreOffered)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"salvata"});
    // What an ended program left: two copies.
    auto leave = [&](std::initializer_list<const char*> names) {
        PianteArrayPtr plants;
        Fill(plants, names);
        std::string bytes;
        std::vector<size_t> changed;
        EncodeCatalogue(plants, bytes, changed);
        RecoveryInfo info;
        info.cataloguePath = file;
        info.count = plants.GetCount();
        // The file as that program had it open.
        wxString error;
        info.baseKnown = TakeFileStamp(file, info.base, error);
        RecoveryWriter writer(RecoveryFolder(), kEndedPid);
        writer.Submit(std::move(bytes), info);
        writer.Wait();
        return writer.DescriptionPath();
    };
    const wxString first = leave({"salvata", "nuova"});

    {
        // "Più tardi" keeps it for the next start.
        auto frm = MakeMainWindow();
        bool taken = true;
        wxTEST_DIALOG(taken = frm->OfferRecoveryCopies(), ExpectAnswer("Recupero", wxID_CANCEL));
        EXPECT_FALSE(taken);
        EXPECT_TRUE(wxFileExists(first));
    }

    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    bool taken = false;
    wxTEST_DIALOG(taken = frm->OfferRecoveryCopies(), ExpectAnswer("Recupero", wxID_YES));
    EXPECT_TRUE(taken);
    EXPECT_EQ(Names(probe.Collezione()), "salvata,nuova");
    EXPECT_TRUE(probe.modified());
    EXPECT_EQ(frm->GetFileDataPath(), file);
    EXPECT_FALSE(wxFileExists(first)); // the window keeps a copy of its own

    SendCommand(frm.get(), LunerbaFrm::ID_MNU_SALVA_1008);
    EXPECT_EQ(NamesInFile(file), "salvata,nuova");

    // "Scarta" removes a copy.
    const wxString second = leave({"altra"});
    wxTEST_DIALOG(frm->OfferRecoveryCopies(), ExpectAnswer("Recupero", wxID_NO));
    EXPECT_FALSE(wxFileExists(second));
    EXPECT_EQ(Names(probe.Collezione()), "salvata,nuova");
}

TEST(Safety, AKeptVersionOpensAsANewUnsavedCatalogue)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"vecchia"});
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    ASSERT_TRUE(frm->OpenCatalogue(file));
    probe.Edit(0, "nuova");
    SendCommand(frm.get(), LunerbaFrm::ID_MNU_SALVA_1008);
    ASSERT_EQ(ListVersions(file, LunerbaFrm::DataFolder()).size(), 1u);

    wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_VERSIONI), ExpectChoice(0, 0));
    EXPECT_EQ(Names(probe.Collezione()), "vecchia");
    EXPECT_EQ(frm->GetFileDataPath(), "");
    EXPECT_TRUE(probe.modified());
    EXPECT_EQ(NamesInFile(file), "nuova");
}

// A lock its program left behind is taken over without a question, and the
// window's lock moves with "Salva con nome..." and "Apri...".
TEST(Safety, AStaleLockIsTakenOverAndTheLockMovesWithTheFile)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    const wxString other = dir.File("altro.dat");
    const wxString third = dir.File("terzo.dat");
    WriteCatalogue(file, {"A"});
    WriteCatalogue(third, {"Z"});
    LockOwner gone = ThisProcessLockOwner();
    gone.pid = kEndedPid;
    wxString error;
    ASSERT_TRUE(TakeCatalogueLock(file, gone, error)) << error;

    auto frm = MakeMainWindow();
    bool opened = false;
    EXPECT_NO_DIALOG(opened = frm->OpenCatalogue(file));
    ASSERT_TRUE(opened);
    EXPECT_EQ(CatalogueLockState(file), LockState::Ours);

    wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_SALVACONNOME_1015), ExpectSave(other));
    EXPECT_FALSE(wxFileExists(LockPathFor(file))) << "the old lock stayed after Save as";
    EXPECT_EQ(CatalogueLockState(other), LockState::Ours);

    wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_APRI_1007), ExpectOpen(third));
    EXPECT_FALSE(wxFileExists(LockPathFor(other))) << "the old lock stayed after Open";
    EXPECT_EQ(CatalogueLockState(third), LockState::Ours);
}

// Changed on disk: offered when the window comes to the front, not again
// for content the user declined; "Salva con nome..." as the answer to the
// save's question saves there, and a close that asked for it goes on.
TEST(Safety, AChangedFileIsOfferedOnceAndSaveAsAnswersTheQuestion)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    const wxString copy = dir.File("copia.dat");
    WriteCatalogue(file, {"A"});
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    ASSERT_TRUE(frm->OpenCatalogue(file));
    const auto comeToFront = [&] {
        wxActivateEvent activate(wxEVT_ACTIVATE, true);
        frm->ProcessWindowEvent(activate);
    };
    EXPECT_NO_DIALOG(comeToFront());
    WriteCatalogue(file, {"A", "loro"});
    wxTEST_DIALOG(comeToFront(), ExpectAnswer("File cambiato", wxID_NO));
    EXPECT_NO_DIALOG(comeToFront());
    EXPECT_EQ(Names(probe.Collezione()), "A");
    WriteCatalogue(file, {"A", "loro", "ancora"});
    wxTEST_DIALOG(comeToFront(), ExpectAnswer("File cambiato", wxID_YES));
    EXPECT_EQ(Names(probe.Collezione()), "A,loro,ancora");

    probe.Edit(0, "mia");
    WriteCatalogue(file, {"scritta", "altrove"});
    wxTEST_DIALOG(frm->Close(),
                  ExpectAnswer("Salvataggio", wxID_YES),  // save the changes?
                  ExpectAnswer("Salvataggio", wxID_NO),   // changed on disk: "Salva con nome..."
                  ExpectSave(copy));
    EXPECT_EQ(NamesInFile(copy), "mia,loro,ancora");
    EXPECT_EQ(NamesInFile(file), "scritta,altrove");
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frm.get())) << "the close stopped";
    frm.release();
    wxTheApp->ProcessIdle();
}
