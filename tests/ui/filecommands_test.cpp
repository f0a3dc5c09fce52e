#include "dialogs.h"
#include "plants.h"
#include "probe.h"
#include "../tempdir.h"

#include "catalogue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kOpen = LunerbaFrm::ID_MNU_APRI_1007;
const int kSave = LunerbaFrm::ID_MNU_SALVA_1008;
const int kSaveAs = LunerbaFrm::ID_MNU_SALVACONNOME_1015;
const int kQuit = LunerbaFrm::ID_MNU_CHIUDI_1010;

void Put(const wxString& path, const std::string& bytes)
{
    std::ofstream(path.ToStdString(), std::ios::binary) << bytes;
}

// True when a handler destroyed the window; the window is then gone.
bool ClosedAndGone(WindowPtr<LunerbaFrm>& frm)
{
    if (!wxTheApp->IsScheduledForDestruction(frm.get()))
        return false;
    frm.release();
    wxTheApp->ProcessIdle();
    return true;
}

} // namespace

TEST(FileCommands, OpenReplacesTheCatalogueAndRemembersTheFile)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"P1", "P2"});
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"vecchia"});
    frm->AggiornaLista();

    wxTEST_DIALOG(SendCommand(frm.get(), kOpen), ExpectOpen(file));
    EXPECT_EQ(Names(probe.Collezione()), "P1,P2");
    EXPECT_EQ(probe.List()->GetItemCount(), 2);
    EXPECT_EQ(probe.List()->GetItemText(1, 0), "P2");
    EXPECT_EQ(probe.Totale()->GetLabel(), "2");
    EXPECT_EQ(frm->GetFileDataPath(), file);
    EXPECT_FALSE(probe.modified());

    // A name typed without its extension finds the catalogue.
    WriteCatalogue(dir.File("altre.dat"), {"P3"});
    wxTEST_DIALOG(SendCommand(frm.get(), kOpen), ExpectOpen(dir.File("altre")));
    EXPECT_EQ(Names(probe.Collezione()), "P3");
    EXPECT_EQ(frm->GetFileDataPath(), dir.File("altre.dat"));
}

// A failed open leaves the open catalogue, its path and its list as they
// were, so a later Save cannot overwrite the file that failed.
TEST(FileCommands, FailedOpenKeepsEverything)
{
    TempDir dir;
    Put(dir.File("foto.jpg"), "\xFF\xD8\xFF\xE0 not a catalogue");
    Put(dir.File("futuro.dat"), std::string("\x06\0\0\0TRSave\x04\0\0\0", 14));
    struct Row
    {
        const char* file;
        const char* message;
    } rows[] = {
        {"foto.jpg", "Impossibile aprire il file"},
        {"manca.dat", "Impossibile aprire il file"},
        {"futuro.dat", " Impossibile aprire il file"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file);
        auto frm = MakeMainWindow();
        LunerbaFrmProbe probe(*frm);
        Fill(probe.Collezione(), {"A", "B"});
        frm->AggiornaLista();
        frm->SetFileDataPath(dir.File("mio.dat"));

        wxTEST_DIALOG(SendCommand(frm.get(), kOpen), ExpectOpen(dir.File(row.file)),
                      ExpectMessage("Errore di lettura", row.message, wxOK));
        EXPECT_EQ(Names(probe.Collezione()), "A,B");
        EXPECT_EQ(probe.List()->GetItemCount(), 2);
        EXPECT_EQ(frm->GetFileDataPath(), dir.File("mio.dat"));
    }
}

TEST(FileCommands, CancelledOpenChangesNothing)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"A"});
    frm->AggiornaLista();
    ASSERT_FALSE(probe.modified());
    wxTEST_DIALOG(SendCommand(frm.get(), kOpen), ExpectOpen("", wxID_CANCEL));
    EXPECT_EQ(Names(probe.Collezione()), "A");
    EXPECT_EQ(probe.List()->GetItemCount(), 1);
    EXPECT_EQ(frm->GetFileDataPath(), "");
}

// Open asks about unsaved changes first; when the user wants them saved and
// that does not happen, nothing is opened.
TEST(FileCommands, OpenWithUnsavedChangesAsksFirst)
{
    TempDir dir;
    const wxString mine = dir.File("mio.dat");
    const wxString other = dir.File("altro.dat");
    WriteCatalogue(other, {"X"});
    const wxString question = " Vuoi salvare le modifiche ?";

    for (int answer : {wxID_YES, wxID_NO})
    {
        SCOPED_TRACE(answer);
        WriteCatalogue(mine, {"A"});
        auto frm = MakeMainWindow();
        LunerbaFrmProbe probe(*frm);
        Fill(probe.Collezione(), {"A", "nuova"});
        frm->SetFileDataPath(mine);
        probe.Edit();
        wxTEST_DIALOG(SendCommand(frm.get(), kOpen), ExpectQuestion(question, answer),
                      ExpectOpen(other));
        EXPECT_EQ(NamesInFile(mine), answer == wxID_YES ? "A,nuova" : "A");
        EXPECT_EQ(Names(probe.Collezione()), "X");
        EXPECT_EQ(frm->GetFileDataPath(), other);
        // Even after No, the catalogue just opened has nothing to save.
        EXPECT_FALSE(probe.modified());
    }

    // Yes, but the save dialog is cancelled: the open stops there.
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"nuova"});
    probe.Edit();
    wxTEST_DIALOG(SendCommand(frm.get(), kOpen), ExpectQuestion(question, wxID_YES),
                  ExpectSave("", wxID_CANCEL));
    EXPECT_EQ(Names(probe.Collezione()), "nuova");
    EXPECT_TRUE(probe.modified());
}

TEST(FileCommands, SaveAsksForAFileOnceThenWritesThere)
{
    TempDir dir;
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"A"});
    probe.Edit();

    wxTEST_DIALOG(SendCommand(frm.get(), kSave), ExpectSave(dir.File("piante")));
    const wxString file = dir.File("piante.dat");
    EXPECT_EQ(frm->GetFileDataPath(), file);
    EXPECT_EQ(NamesInFile(file), "A");
    EXPECT_FALSE(probe.modified());

    // Over the chosen file, without a dialog and without a question.
    probe.Edit(0, "A2");
    EXPECT_NO_DIALOG(SendCommand(frm.get(), kSave));
    EXPECT_EQ(NamesInFile(file), "A2");
    EXPECT_FALSE(probe.modified());
    // The catalogue and the window's lock on it, no temporary file.
    EXPECT_EQ(dir.Entries(), 2u);
    EXPECT_TRUE(wxFileExists(dir.File(".piante.dat.lock")));
}

TEST(FileCommands, SaveAsAlwaysAsksAndCompletesTheName)
{
    TempDir dir;
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"A"});
    frm->SetFileDataPath(dir.File("primo.dat"));
    const char* const rows[][2] = {
        {"piante", "piante.dat"},
        {"punto.", "punto.dat"},
        {"copia.bak", "copia.bak"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row[0]);
        probe.Edit();
        wxTEST_DIALOG(SendCommand(frm.get(), kSaveAs), ExpectSave(dir.File(row[0])));
        EXPECT_EQ(frm->GetFileDataPath(), dir.File(row[1]));
        EXPECT_EQ(NamesInFile(dir.File(row[1])), "A");
        EXPECT_FALSE(probe.modified());
    }

    probe.Edit();
    wxTEST_DIALOG(SendCommand(frm.get(), kSaveAs), ExpectSave("", wxID_CANCEL));
    EXPECT_EQ(frm->GetFileDataPath(), dir.File("copia.bak"));
    EXPECT_TRUE(probe.modified());
}

// Another catalogue is never replaced unasked, also when its name was typed
// without ".dat"; No goes back to the chooser. The catalogue's own file
// needs no question.
TEST(FileCommands, SaveAsAsksBeforeReplacingAnotherFile)
{
    TempDir dir;
    const wxString other = dir.File("collezione.dat");
    const wxString mine = dir.File("piante.dat");
    WriteCatalogue(other, {"vecchia"});
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"A"});
    frm->SetFileDataPath(mine);
    probe.Edit();
    const wxString question = wxString::Format(wxString::FromUTF8("Il file %s esiste già. Vuoi sostituirlo?"), other);
    const long style = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;

    for (const char* typed : {"collezione", "collezione.dat"})
    {
        SCOPED_TRACE(typed);
        wxTEST_DIALOG(SendCommand(frm.get(), kSaveAs), ExpectSave(dir.File(typed)),
                      ExpectMessage("Salvataggio", question, style, wxID_NO),
                      ExpectSaveAgain(wxString(dir.path.string()), "", wxID_CANCEL));
        EXPECT_EQ(NamesInFile(other), "vecchia");
        EXPECT_EQ(frm->GetFileDataPath(), mine);
        EXPECT_TRUE(probe.modified());
    }

    // No, then another name in the chooser shown again.
    wxTEST_DIALOG(SendCommand(frm.get(), kSaveAs), ExpectSave(dir.File("collezione")),
                  ExpectMessage("Salvataggio", question, style, wxID_NO),
                  ExpectSaveAgain(wxString(dir.path.string()), mine));
    EXPECT_EQ(NamesInFile(other), "vecchia");
    EXPECT_EQ(NamesInFile(mine), "A");

    // The catalogue's own file, then Yes over the other.
    probe.Edit();
    EXPECT_NO_DIALOG(SendCommand(frm.get(), kSave));
    wxTEST_DIALOG(SendCommand(frm.get(), kSaveAs), ExpectSave(mine));
    wxTEST_DIALOG(SendCommand(frm.get(), kSaveAs), ExpectSave(dir.File("collezione")),
                  ExpectMessage("Salvataggio", question, style, wxID_YES));
    EXPECT_EQ(NamesInFile(other), "A");
    EXPECT_EQ(frm->GetFileDataPath(), other);
}

// A file that cannot be written is reported; the changes stay marked unsaved
// and a path that failed is not kept.
TEST(FileCommands, FailedSaveIsReportedAndKeepsModified)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path / "cartella.dat");
    for (const char* target : {"manca/piante.dat", "cartella.dat"})
    {
        SCOPED_TRACE(target);
        auto frm = MakeMainWindow();
        LunerbaFrmProbe probe(*frm);
        Fill(probe.Collezione(), {"A"});
        probe.Edit();

        frm->SetFileDataPath(dir.File(target));
        bool saved = true;
        wxTEST_DIALOG(saved = frm->SaveCollezione(dir.File(target)), ExpectWriteError());
        EXPECT_FALSE(saved);
        EXPECT_TRUE(probe.modified());

        frm->SetFileDataPath("");
        wxTEST_DIALOG(SendCommand(frm.get(), kSaveAs), ExpectSave(dir.File(target)),
                      ExpectWriteError());
        EXPECT_EQ(frm->GetFileDataPath(), "");
        EXPECT_TRUE(probe.modified());
        EXPECT_EQ(dir.Entries(), 1u);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path / "cartella.dat"));
    }
}

// A catalogue made read-only is not replaced: the box says why, and the
// changes stay marked unsaved.
TEST(FileCommands, ReadOnlyCatalogueIsNotReplaced)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"A", "B"});
    ASSERT_EQ(::chmod(file.fn_str(), 0444), 0);
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"C"});
    frm->SetFileDataPath(file);
    probe.Edit();
    wxTEST_DIALOG(SendCommand(frm.get(), kSave),
                  ExpectMessage("Errore di scrittura", wxString::FromUTF8("Il file è di sola lettura"), wxOK));
    EXPECT_TRUE(probe.modified());
    EXPECT_EQ(NamesInFile(file), "A,B");
    EXPECT_EQ(dir.Entries(), 1u);
}

// A disk that fills up halfway through a save: the old file stays whole.
TEST(FileCommands, SaveFailingHalfwayKeepsTheOldFile)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"A", "B"});
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"A", "B", "C"});
    frm->SetFileDataPath(file);
    probe.Edit();
    bool wrote = false;
    probe.SetWriteFunction([&](int fd, const void* data, size_t size) -> long {
        if (wrote)
        {
            errno = ENOSPC;
            return -1;
        }
        wrote = true;
        return ::write(fd, data, size / 2);
    });
    wxTEST_DIALOG(SendCommand(frm.get(), kSave), ExpectWriteError());
    EXPECT_TRUE(wrote);
    EXPECT_TRUE(probe.modified());
    EXPECT_EQ(NamesInFile(file), "A,B");
    EXPECT_EQ(dir.Entries(), 1u);
}

// Deleting every plant and saving must not bring them back on the next open.
TEST(FileCommands, EmptyCatalogueIsWritten)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"A", "B"});
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    frm->SetFileDataPath(file);
    probe.Edit();
    EXPECT_NO_DIALOG(SendCommand(frm.get(), kSave));
    EXPECT_EQ(std::filesystem::file_size(file.ToStdString()), 14u);
    EXPECT_EQ(NamesInFile(file), "");
    EXPECT_FALSE(probe.modified());
}

TEST(FileCommands, ReplacedCharactersAreReportedOnce)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"Drosera ✓", "pulita", "Nepenthes ★"});
    frm->SetFileDataPath(file);
    probe.Edit();
    wxTEST_DIALOG(SendCommand(frm.get(), kSave),
                  ExpectMessageWith("Salvataggio", wxString::FromUTF8("\n- Drosera ✓\n- Nepenthes ★")));
    // Kept whole for this program; older ones read the "?" of the plain part.
    EXPECT_EQ(NamesInFile(file), wxString::FromUTF8("Drosera ✓,pulita,Nepenthes ★"));
    EXPECT_FALSE(probe.modified());
    // Told once: the next save says nothing of the same plants.
    probe.Edit();
    EXPECT_NO_DIALOG(SendCommand(frm.get(), kSave));
}

// An unset date, which only a damaged file brings, shows as an empty cell.
TEST(FileCommands, UnsetDateShowsAnEmptyCell)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    auto* p = Plant("A");
    p->SetDataAcq(wxDateTime());
    p->SetDataAgg(wxDateTime(5, wxDateTime::Mar, 2009));
    PianteArrayPtr plants;
    plants.Add(p);
    ASSERT_TRUE(WriteCatalogueFile(file, plants).ok);
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    wxTEST_DIALOG(SendCommand(frm.get(), kOpen), ExpectOpen(file));
    ASSERT_EQ(probe.List()->GetItemCount(), 1);
    EXPECT_EQ(probe.List()->GetItemText(0, 6), "");
    EXPECT_EQ(probe.List()->GetItemText(0, 7), "05/03/09");
}

namespace {

enum class How
{
    Chiudi,
    CloseBox,
};

void CloseBy(LunerbaFrm* frm, How how)
{
    if (how == How::Chiudi)
        SendCommand(frm, kQuit);
    else
        frm->Close();
}

// The two ways of closing ask with different texts.
wxString QuestionOf(How how)
{
    return how == How::Chiudi ? " Vuoi salvare le modifiche ?" : "Vuoi salvare le modifiche ?";
}

struct ClosingCase
{
    TempDir dir;
    WindowPtr<LunerbaFrm> frm = MakeMainWindow();
    LunerbaFrmProbe probe{*frm};
    wxString file = dir.File("piante.dat");

    explicit ClosingCase(bool modified)
    {
        WriteCatalogue(file, {"A"});
        Fill(probe.Collezione(), {"A", "nuova"});
        if (modified)
            probe.Edit();
    }
};

} // namespace

TEST(Closing, WithoutChangesClosesAtOnce)
{
    for (How how : {How::Chiudi, How::CloseBox})
    {
        ClosingCase c(false);
        EXPECT_NO_DIALOG(CloseBy(c.frm.get(), how));
        EXPECT_TRUE(ClosedAndGone(c.frm));
    }
}

// No closes without writing; Yes writes the current file and closes.
TEST(Closing, AnswerToTheQuestionWithACurrentFile)
{
    const struct
    {
        int answer;
        const char* inFile;
    } rows[] = {{wxID_NO, "A"}, {wxID_YES, "A,nuova"}};
    for (const auto& row : rows)
        for (How how : {How::Chiudi, How::CloseBox})
        {
            SCOPED_TRACE(row.answer);
            ClosingCase c(true);
            c.frm->SetFileDataPath(c.file);
            wxTEST_DIALOG(CloseBy(c.frm.get(), how),
                          ExpectQuestion(QuestionOf(how), row.answer));
            EXPECT_TRUE(ClosedAndGone(c.frm));
            EXPECT_EQ(NamesInFile(c.file), row.inFile);
        }
}

TEST(Closing, YesWithoutAFileAsksForOne)
{
    for (How how : {How::Chiudi, How::CloseBox})
    {
        ClosingCase c(true);
        wxTEST_DIALOG(CloseBy(c.frm.get(), how), ExpectQuestion(QuestionOf(how), wxID_YES),
                      ExpectSave(c.dir.File("nuovo")));
        EXPECT_TRUE(ClosedAndGone(c.frm));
        EXPECT_EQ(NamesInFile(c.dir.File("nuovo.dat")), "A,nuova");
    }
}

// Yes and then no save (dialog cancelled, or the write failed): the window
// stays open with its catalogue, since closing would lose the changes.
TEST(Closing, YesWithoutASaveKeepsTheWindowOpen)
{
    for (How how : {How::Chiudi, How::CloseBox})
    {
        ClosingCase c(true);
        wxTEST_DIALOG(CloseBy(c.frm.get(), how), ExpectQuestion(QuestionOf(how), wxID_YES),
                      ExpectSave("", wxID_CANCEL));
        ASSERT_FALSE(ClosedAndGone(c.frm));
        EXPECT_EQ(Names(c.probe.Collezione()), "A,nuova");
        EXPECT_TRUE(c.probe.modified());

        c.frm->SetFileDataPath(c.dir.File("manca/piante.dat"));
        wxTEST_DIALOG(CloseBy(c.frm.get(), how), ExpectQuestion(QuestionOf(how), wxID_YES),
                      ExpectWriteError());
        ASSERT_FALSE(ClosedAndGone(c.frm));
        EXPECT_EQ(Names(c.probe.Collezione()), "A,nuova");
    }
}

// "Annulla" (also Escape and the box's close button) keeps the window, its
// catalogue and its changes; so does it for an open.
TEST(Closing, CancelKeepsTheWindowAndTheChanges)
{
    for (How how : {How::Chiudi, How::CloseBox})
    {
        ClosingCase c(true);
        c.frm->SetFileDataPath(c.file);
        wxTEST_DIALOG(CloseBy(c.frm.get(), how), ExpectQuestion(QuestionOf(how), wxID_CANCEL));
        ASSERT_FALSE(ClosedAndGone(c.frm));
        EXPECT_EQ(Names(c.probe.Collezione()), "A,nuova");
        EXPECT_TRUE(c.probe.modified());
        EXPECT_EQ(NamesInFile(c.file), "A");
    }
    ClosingCase c(true);
    wxTEST_DIALOG(SendCommand(c.frm.get(), kOpen),
                  ExpectQuestion(" Vuoi salvare le modifiche ?", wxID_CANCEL));
    EXPECT_EQ(Names(c.probe.Collezione()), "A,nuova");
    EXPECT_TRUE(c.probe.modified());
}

// A close that cannot be refused still closes.
TEST(Closing, ForcedCloseClosesEvenWithoutASave)
{
    ClosingCase c(true);
    wxTEST_DIALOG(c.frm->Close(true), ExpectQuestion("Vuoi salvare le modifiche ?", wxID_YES),
                  ExpectSave("", wxID_CANCEL));
    EXPECT_TRUE(ClosedAndGone(c.frm));
}
