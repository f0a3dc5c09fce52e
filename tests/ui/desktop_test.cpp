// What a desktop user takes for granted in the main window: shortcuts,
// recent catalogues, a window that grows, the sorted column marked, the
// language setting, errors that say why.
#include "dialogs.h"
#include "plants.h"
#include "probe.h"
#include "../tempdir.h"

#include "catalogue.h"
#include "interfacelanguage.h"

#include <gtest/gtest.h>

#include <wx/choicdlg.h>
#include <wx/config.h>

#include <filesystem>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

// The index counts from 0, so i = 2 asks for wxID_FILE3. An id with no item in the menu gives an
// empty string instead of a crash, which lets a test check that an entry is gone. The label comes
// back without its mnemonic marks.
wxString Recent(LunerbaFrm* frm, size_t i)
{
    wxMenu* file = frm->GetMenuBar()->GetMenu(0);
    wxMenuItem* item = file->FindItem(wxID_FILE1 + static_cast<int>(i));
    return item ? item->GetItemLabelText() : wxString();
}

} // namespace

TEST(Desktop, LanguageChoiceIsKeptForTheNextStart)
{
    // The configuration is shared by the whole test process, so it is emptied before the window is
    // made; a setting left by another test could otherwise decide the result.
    wxConfigBase* config = wxConfigBase::Get();
    config->DeleteAll();
    auto frm = MakeMainWindow();
    wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_CAMBIALALINGUA_1020),
                  ExpectChoice(0, 2),
                  ExpectBox("Cambia la lingua", "prossimo avvio", {}));
    // "?" is what Read gives when the key is absent, so a setting that was never written cannot
    // pass for a stored one.
    EXPECT_EQ(config->Read(kLanguageSetting, "?"), "en");
    EXPECT_EQ(LanguageOfSetting("en"), wxLANGUAGE_ENGLISH_US);
    EXPECT_EQ(frm->GetTitle(), "Lunerba"); // nothing changes before a new start

    // Back to the system's language.
    wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_CAMBIALALINGUA_1020),
                  ExpectChoice(2, 0), ExpectBox("Cambia la lingua", "prossimo avvio", {}));
    EXPECT_EQ(config->Read(kLanguageSetting, "?"), "");
    EXPECT_EQ(LanguageOfSetting(""), wxLANGUAGE_DEFAULT);
}

// Opening and saving under a new name both count as use: a is opened, c saved, b opened, and the
// list reads b, c, a.
TEST(Desktop, RecentCataloguesNewestFirstAndAMissingOneForgotten)
{
    wxConfigBase::Get()->DeleteAll();
    TempDir dir;
    const wxString a = dir.File("a.dat"), b = dir.File("b.dat");
    WriteCatalogue(a, {"A"});
    WriteCatalogue(b, {"B"});
    {
        auto frm = MakeMainWindow();
        ASSERT_TRUE(frm->OpenCatalogue(a));
        // The path is given without an extension, yet the list below shows "c.dat": the save adds
        // it.
        wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_SALVACONNOME_1015),
                      ExpectSave(dir.File("c")));
        ASSERT_TRUE(frm->OpenCatalogue(b));
        EXPECT_TRUE(Recent(frm.get(), 0).EndsWith("b.dat"));
        EXPECT_TRUE(Recent(frm.get(), 1).EndsWith("c.dat"));
        EXPECT_TRUE(Recent(frm.get(), 2).EndsWith("a.dat"));
        // This window is closed and gone before the next one is made, so the entries seen there
        // can only come from what was stored.
        frm->Close();
    }

    // The next start lists them too; a missing one goes with a word.
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    EXPECT_TRUE(Recent(frm.get(), 0).EndsWith("b.dat"));
    // The third entry is a.dat. Opening it moves it to the front without a second entry for it,
    // and the order becomes a, b, c.
    SendCommand(frm.get(), wxID_FILE3);
    EXPECT_EQ(Names(probe.Collezione()), "A");
    EXPECT_EQ(frm->GetFileDataPath(), a);
    EXPECT_TRUE(Recent(frm.get(), 0).EndsWith("a.dat"));

    std::filesystem::remove(dir.path / "c.dat");
    // After that move the third entry is c.dat, whose file has just been removed. The catalogue
    // already open must survive the failed choice.
    wxTEST_DIALOG(SendCommand(frm.get(), wxID_FILE3),
                  ExpectBox("Catalogo non trovato", dir.File("c.dat"), {}));
    EXPECT_EQ(Names(probe.Collezione()), "A");
    EXPECT_EQ(Recent(frm.get(), 2), "");
    EXPECT_TRUE(Recent(frm.get(), 1).EndsWith("b.dat"));
    // The count shows that the item for c.dat was taken out of the menu and not just left blank;
    // the final 2 stands for a.dat and b.dat.
    EXPECT_EQ(frm->GetMenuBar()->GetMenu(0)->GetMenuItemCount(), 13u + 1u + 2u);
}

// At the default size every control is where it always was; a larger
// window gives the list the room, and nothing smaller is allowed.
TEST(Desktop, TheListGrowsWithTheWindow)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    frm->Show();
    // The starting size is measured, not assumed, and every later size is this one plus an offset.
    const wxSize start = frm->GetClientSize();
    EXPECT_EQ(probe.List()->GetRect(), wxRect(13, 74, 824, 264));
    EXPECT_EQ(probe.Filtro()->GetRect(), wxRect(63, 44, 504, 25));
    EXPECT_EQ(probe.Nuova()->GetPosition(), wxPoint(13, 351));
    EXPECT_EQ(probe.Totale()->GetPosition(), wxPoint(808, 355));
    EXPECT_EQ(probe.TotaleCaption()->GetPosition(), wxPoint(717, 355));
    EXPECT_EQ(frm->GetMinSize(), wxSize(889, 514));

    // Taller, the empty band below the frame goes to the list as well,
    // until the frame's own margin of 6 is left; then the list grows as
    // the window does.
    const int band = start.y - (23 + 370) - 6;
    // The first case needs this room: 10 pixels taller moves things down by 20, 10 from the window
    // and 10 from the band. With a smaller band the margin would be reached before that.
    ASSERT_GT(band, 20);
    struct Case
    {
        int taller;
        int down; // how far the list's bottom, the buttons and the total go
    };
    // All cases run on one window. The last returns to the starting size and expects the starting
    // places, so the layout must not add up rounding or offsets from one resize to the next.
    for (const Case c : {Case{10, 20}, Case{200, 200 + band}, Case{0, 0}})
    {
        SCOPED_TRACE(c.taller);
        frm->SetClientSize(start + wxSize(c.taller ? 300 : 0, c.taller));
        // Lets pending events be handled before the rectangles are read.
        wxYield();
        const int dx = c.taller ? 300 : 0;
        EXPECT_EQ(probe.List()->GetRect(), wxRect(13, 74, 824 + dx, 264 + c.down));
        EXPECT_EQ(probe.Filtro()->GetRect(), wxRect(63, 44, 504 + dx, 25));
        EXPECT_EQ(probe.Frame()->GetRect(), wxRect(6, 23, 836 + dx, 370 + c.down));
        EXPECT_EQ(probe.Nuova()->GetPosition(), wxPoint(13, 351 + c.down));
        EXPECT_EQ(probe.Cancella()->GetPosition(), wxPoint(202, 351 + c.down));
        EXPECT_EQ(probe.Totale()->GetPosition(), wxPoint(808 + dx, 355 + c.down));
    }
    frm->SetClientSize(start + wxSize(0, 200));
    wxYield();
    // GetBottom is the last row inside the rectangle, hence the 1 added to get its edge.
    EXPECT_EQ(probe.Frame()->GetRect().GetBottom() + 1, frm->GetClientSize().y - 6);
    frm->Hide();
}

TEST(Desktop, TheTotalStaysInsideItsFrame)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    for (const char* total : {"0", "100000", "12345678"})
    {
        SCOPED_TRACE(total);
        // The label is set straight on the control, so PlaceControls is called by hand to make
        // room for the new width.
        probe.Totale()->SetLabel(total);
        probe.PlaceControls();
        const wxRect box = probe.Frame()->GetRect();
        const wxRect number = probe.Totale()->GetRect();
        const wxRect caption = probe.TotaleCaption()->GetRect();
        // GetRight is the last column inside a rectangle, so a strict comparison keeps the number
        // off the frame's last column and the caption clear of the number.
        EXPECT_LT(number.GetRight(), box.GetRight());
        EXPECT_LT(caption.GetRight(), number.GetLeft());
    }
}

TEST(Desktop, TheSortedColumnShowsItsDirection)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    probe.Collezione().Add(Plant("b"));
    probe.Collezione().Add(Plant("a"));
    // The plants went straight into the collection; this call brings the list up to date with
    // them.
    frm->AggiornaLista();
    EXPECT_EQ(probe.List()->GetSortIndicator(), -1);
    frm->OrdinaColonne(0);
    EXPECT_EQ(probe.List()->GetSortIndicator(), 0);
    EXPECT_TRUE(probe.List()->IsAscendingSortIndicator());
    // The same column a second time turns the direction round.
    frm->OrdinaColonne(0);
    EXPECT_FALSE(probe.List()->IsAscendingSortIndicator());

    TempDir dir;
    WriteCatalogue(dir.File("x.dat"), {"z", "y"});
    ASSERT_TRUE(frm->OpenCatalogue(dir.File("x.dat")));
    EXPECT_EQ(probe.List()->GetSortIndicator(), -1); // the file's own order
}

TEST(Desktop, DeleteKeyDeletesTheSelectedPlant)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    for (const char* n : {"a", "b", "c"})
        probe.Collezione().Add(Plant(n));
    frm->AggiornaLista();
    probe.ListKey(WXK_DELETE); // nothing selected: nothing goes
    EXPECT_EQ(Names(probe.Collezione()), "a,b,c");
    probe.List()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The selection reaches the window as an event, and the delete key depends on it having been
    // noted.
    wxYield();
    ASSERT_TRUE(probe.itemSelected());
    probe.ListKey('X');
    EXPECT_EQ(Names(probe.Collezione()), "a,b,c");
    probe.ListKey(WXK_DELETE);
    EXPECT_EQ(Names(probe.Collezione()), "a,c");
    EXPECT_TRUE(probe.modified());
}

TEST(Desktop, ACatalogueCutShortIsReportedWhenOpened)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    WriteCatalogue(file, {"uno", "due", "tre"});
    // Five bytes off the end spoil only the last record, so "uno" and "due" are still read whole.
    std::filesystem::resize_file(dir.path / "piante.dat",
                                 std::filesystem::file_size(dir.path / "piante.dat") - 5);
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    bool opened = false;
    wxTEST_DIALOG(opened = frm->OpenCatalogue(file),
                  ExpectBox("Catalogo incompleto", "Sono state lette 2 piante", {file}));
    // A short catalogue still counts as opened, and what was lost does not mark it as modified.
    EXPECT_TRUE(opened);
    EXPECT_EQ(Names(probe.Collezione()), "uno,due");
    EXPECT_FALSE(probe.modified());

    // A whole catalogue says nothing.
    WriteCatalogue(file, {"uno"});
    EXPECT_NO_DIALOG(frm->OpenCatalogue(file));
}

// Extended data that fits other records is told at opening, with where it
// was kept; it is not told again for a file saved since.
TEST(Desktop, ExtendedDataThatFitsNoPlantIsToldWhenOpened)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    // Both arrays hold the same plant, and only the first has extended data. Their encodings
    // therefore share a beginning, and what withData has beyond the length of plain is the
    // extended data alone.
    PianteArrayPtr ours, theirs;
    ours.Add(Plant("uno"));
    PiantaExtra extra;
    extra.codice = "BE-3044";
    ours[0]->SetExtra(extra);
    theirs.Add(Plant("uno"));
    std::string withData, plain;
    std::vector<size_t> changed;
    ASSERT_TRUE(EncodeCatalogue(ours, withData, changed));
    ASSERT_TRUE(EncodeCatalogue(theirs, plain, changed));
    // Another program renamed the plant and kept what it did not know.
    theirs[0]->SetNome("uno rinominata");
    std::string rewritten;
    ASSERT_TRUE(EncodeCatalogue(theirs, rewritten, changed));
    wxString error;
    // The old extended data now follows a record with another name, so it matches no plant.
    ASSERT_TRUE(AtomicSave(file, rewritten + withData.substr(plain.size()), error)) << error;

    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    bool opened = false;
    wxTEST_DIALOG(opened = frm->OpenCatalogue(file),
                  ExpectBox("Dati aggiuntivi", "Sono conservati a parte in " + file + ".trailer", {file}));
    EXPECT_TRUE(opened);
    EXPECT_EQ(Names(probe.Collezione()), "uno rinominata");
    EXPECT_TRUE(wxFileExists(file + ".trailer"));
}

// Each failure keeps its first line and adds the file and the reason.
TEST(Desktop, ErrorsSayWhichFileAndWhy)
{
    TempDir dir;
    // The stream is a temporary: it is closed at the end of this statement, and the bytes are on
    // file before the window reads them.
    std::ofstream(dir.File("foto.jpg").ToStdString()) << "\xFF\xD8\xFF\xE0 no";
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    wxTEST_DIALOG(frm->OpenCatalogue(dir.File("foto.jpg")),
                  ExpectBox("Errore di lettura", "Impossibile aprire il file",
                            {dir.File("foto.jpg"), wxString::FromUTF8("non è un catalogo")}));
    // The reason is taken from strerror, since its wording depends on the system.
    wxTEST_DIALOG(frm->OpenCatalogue(dir.File("manca.dat")),
                  ExpectBox("Errore di lettura", "Impossibile aprire il file",
                            {dir.File("manca.dat"), wxString(std::strerror(ENOENT))}));

    probe.Collezione().Add(Plant("a"));
    // The folder "manca" does not exist, so nothing can be written there.
    wxTEST_DIALOG(frm->SaveCollezione(dir.File("manca/piante.dat")),
                  ExpectBox("Errore di scrittura", "Impossibile salvare il file",
                            {dir.File("manca/piante.dat"), "\"Salva con nome...\""}));
    // A FIFO exists and has write permission, but a plain open for writing would wait for a
    // reader; the save has to refuse it by its kind.
    ASSERT_EQ(::mkfifo(dir.File("fifo.dat").fn_str(), 0600), 0);
    wxTEST_DIALOG(frm->SaveCollezione(dir.File("fifo.dat")),
                  ExpectBox("Errore di scrittura", "Impossibile salvare il file",
                            {dir.File("fifo.dat"), wxString::FromUTF8("non è un file normale")}));
}

TEST(Desktop, ColumnWidthsAreKeptForTheNextStart)
{
    wxConfigBase::Get()->DeleteAll();
    {
        auto frm = MakeMainWindow();
        // The probe is a temporary, but the list belongs to the window and outlives it.
        LunerbaFrmProbe(*frm).List()->SetColumnWidth(2, 173);
        frm->Close();
    }
    auto frm = MakeMainWindow();
    wxListCtrl* list = LunerbaFrmProbe(*frm).List();
    EXPECT_EQ(list->GetColumnWidth(2), 173);
    // A column nobody resized keeps its usual width.
    EXPECT_EQ(list->GetColumnWidth(1), 100);

    // Settings that are not widths are ignored.
    wxConfigBase::Get()->Write("/List/ColumnWidths", "1,2,x");
    auto other = MakeMainWindow();
    // The column gets its usual 100, neither a value from the bad setting nor the 173 used before.
    EXPECT_EQ(LunerbaFrmProbe(*other).List()->GetColumnWidth(2), 100);
}
