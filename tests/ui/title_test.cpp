// The main window's title: the catalogue's file, its unsaved changes and
// read-only, through every change of them.
#include "plants.h"
#include "probe.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

// Checks the title's text without a window: the path loses its folders, a star goes in front for
// unsaved changes and a suffix marks read-only, so "/serra/piante.dat" with both flags set gives
// "*piante.dat - Lunerba (sola lettura)". An empty path leaves just the program's name.
TEST(WindowTitle, TheTitleNamesTheCatalogueItsChangesAndReadOnly)
{
    struct Case
    {
        const char* path;
        bool modified, readOnly;
        const char* title;
    };
    const Case cases[] = {
        {"", false, false, "Lunerba"},
        {"", true, false, "*Lunerba"},
        {"/serra/piante.dat", false, false, "piante.dat - Lunerba"},
        {"/serra/piante.dat", true, false, "*piante.dat - Lunerba"},
        {"/serra/piante.dat", false, true, "piante.dat - Lunerba (sola lettura)"},
        {"/serra/piante.dat", true, true, "*piante.dat - Lunerba (sola lettura)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LunerbaFrm::TitleFor(c.path, c.modified, c.readOnly), c.title)
            << c.path << " " << c.modified << c.readOnly;
}

// One window goes through all the steps, each starting from the state the last one left, so their
// order matters.
TEST(WindowTitle, TheTitleFollowsEveryChangeOfTheCatalogue)
{
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    const wxString other = dir.File("altro.dat");
    WriteCatalogue(file, {"a", "b"});
    WriteCatalogue(other, {"c"});
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    EXPECT_EQ(frm->GetTitle(), "Lunerba");

    ASSERT_TRUE(frm->OpenCatalogue(file));
    EXPECT_EQ(frm->GetTitle(), "piante.dat - Lunerba");
    probe.Edit(0, "z");
    EXPECT_EQ(frm->GetTitle(), "*piante.dat - Lunerba");
    // Undoing the only edit must clear the star, which a flag merely set by edits would not do.
    SendCommand(frm.get(), LunerbaFrm::ID_MNU_ANNULLA); // back where the file is
    EXPECT_EQ(frm->GetTitle(), "piante.dat - Lunerba");
    SendCommand(frm.get(), LunerbaFrm::ID_MNU_RIPETI);
    EXPECT_EQ(frm->GetTitle(), "*piante.dat - Lunerba");
    SendCommand(frm.get(), LunerbaFrm::ID_MNU_SALVA_1008);
    EXPECT_EQ(frm->GetTitle(), "piante.dat - Lunerba");

    // Opened through the document, not the window's own OpenCatalogue, and the title must still
    // follow.
    ASSERT_EQ(probe.Document().Open(other, LockChoice::ReadOnly).status, OpenOutcome::Opened);
    EXPECT_EQ(frm->GetTitle(), "altro.dat - Lunerba (sola lettura)");
    probe.Edit(0, "y");
    EXPECT_EQ(frm->GetTitle(), "*altro.dat - Lunerba (sola lettura)");
    // The edit is still unsaved, so the star stays; the read-only suffix goes with the old path.
    frm->SetFileDataPath(dir.File("nuovo.dat")); // as "Salva con nome..." chooses it
    EXPECT_EQ(frm->GetTitle(), "*nuovo.dat - Lunerba");
}
