// The tool's jobs from the File menu: tables in and out, the collection
// page, missing photos found, label sheets.
#include "dialogs.h"
#include "plants.h"
#include "probe.h"
#include "../tempdir.h"

#include "LabelsDlg.h"
#include "../labels/usefont.h"

#include <gtest/gtest.h>


#include <fstream>
#include <sstream>

namespace {

// Reads in binary so that line ends and PDF bytes arrive unchanged. A file that cannot be opened
// gives an empty string, which then fails the caller's check on the contents.
std::string Read(const wxString& path)
{
    std::ifstream in(path.ToStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Records what the window would have shown in the browser or the viewer.
struct OpenedDocuments
{
    // The opener is set on the class, not on one window, and its lambda holds this object's
    // address. The destructor therefore replaces it with an empty one, or a later test would call
    // into a dead object.
    OpenedDocuments()
    {
        LunerbaFrm::SetDocumentOpener([this](const wxString& p) {
            paths.push_back(p);
            return true;
        });
    }
    ~OpenedDocuments() { LunerbaFrm::SetDocumentOpener({}); }
    std::vector<wxString> paths;
};

// Leaves the event type at SendCommand's default, as the menu commands need; button commands pass
// wxEVT_BUTTON themselves.
void Send(LunerbaFrm* frm, int id) { SendCommand(frm, id); }

} // namespace

TEST(Jobs, ImportedPlantsComeAfterTheOthersAndCanBeUndone)
{
    TempDir dir;
    // The stream is a temporary, closed and flushed at the end of the statement, so the file is
    // complete before the import reads it. The box that follows has to mention the column
    // "Colore", though both plants are still added.
    std::ofstream(dir.File("t.csv").ToStdString())
        << "Nome,Genere,Colore\r\nUno,Drosera,rosso\r\nDue,Nepenthes,verde\r\n";
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"vecchia"});
    frm->AggiornaLista();

    wxTEST_DIALOG(Send(frm.get(), LunerbaFrm::ID_MNU_IMPORTA), ExpectChooser(dir.File("t.csv")),
                  ExpectBox("Importa tabella", "2 piante aggiunte", {"Colore"})); // one box after
    EXPECT_EQ(Names(probe.Collezione()), "vecchia,Uno,Due");
    EXPECT_EQ(probe.Collezione()[2]->GetGenere(), "Nepenthes");
    EXPECT_TRUE(probe.modified());
    // A single undo takes away both imported plants, so the whole table counts as one change.
    Send(frm.get(), LunerbaFrm::ID_MNU_ANNULLA);
    EXPECT_EQ(Names(probe.Collezione()), "vecchia");

    // A table that is refused adds nothing and says where.
    std::ofstream(dir.File("bad.json").ToStdString()) << "[{\"Nome\": 3}]";
    // The name is the number 3 where text is expected. The box must give both the file and the
    // field, and the collection stays as the undo left it.
    wxTEST_DIALOG(Send(frm.get(), LunerbaFrm::ID_MNU_IMPORTA), ExpectChooser(dir.File("bad.json")),
                  ExpectBox("Importa tabella", "nessuna pianta", {"bad.json", "Nome"}));
    EXPECT_EQ(Names(probe.Collezione()), "vecchia");
}

TEST(Jobs, ExportWritesWhatTheWindowHoldsInTheChosenForm)
{
    TempDir dir;
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"=1+1", "B"});
    // Each row picks a file type and types a name. A name without an extension gets the one of the
    // chosen type, so "b" with filter 1 is written to b.csv with semicolons, while "d.txt" keeps
    // its own extension and still gets the semicolon form.
    const struct
    {
        int filter;
        const char* typed;
        const char* file;
        const char* starts;
    } rows[] = {{0, "a", "a.csv", "Nome,Genere"},
                {1, "b", "b.csv", "Nome;Genere"},
                {2, "c", "c.json", "["},
                {1, "d.txt", "d.txt", "Nome;Genere"}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.typed);
        wxTEST_DIALOG(Send(frm.get(), LunerbaFrm::ID_MNU_ESPORTA),
                      ExpectChooser(dir.File(r.typed), r.filter));
        const std::string table = Read(dir.File(r.file));
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means that the table begins with this text.
        EXPECT_EQ(table.rfind(r.starts, 0), 0u) << table;
        // In the two CSV forms a name such as =1+1 must be preceded by an apostrophe, so that a
        // spreadsheet takes it as text. The JSON form is not held to this.
        if (r.filter != 2)
            EXPECT_NE(table.find("'=1+1"), std::string::npos) << "formula not neutralised";
    }
}

TEST(Jobs, ThePageIsWrittenAndOpened)
{
    TempDir dir;
    OpenedDocuments opened;
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"Alfa", "Beta"});
    wxTEST_DIALOG(Send(frm.get(), LunerbaFrm::ID_MNU_PAGINA), ExpectChooser(dir.File("pagina")));
    const std::string page = Read(dir.File("pagina.html"));
    EXPECT_NE(page.find("Alfa"), std::string::npos);
    EXPECT_NE(page.find("Beta"), std::string::npos);
    // Must hold before the first path is read, as indexing an empty vector is undefined.
    ASSERT_EQ(opened.paths.size(), 1u);
    EXPECT_EQ(opened.paths[0], dir.File("pagina.html"));
}

TEST(Jobs, MissingPhotosAreFoundByNameInAFolder)
{
    TempDir dir;
    // The photo lies one level below the folder that is searched, so the search has to go into
    // subfolders.
    std::filesystem::create_directories(dir.path / "foto" / "2024");
    std::ofstream((dir.path / "foto" / "2024" / "a.jpg").string()) << "x";
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"con foto", "senza"});
    // The recorded folder does not exist here, so only the last part, a.jpg, can lead to the file.
    // The second plant's b.jpg is nowhere under the folder and has to keep its old path.
    probe.Collezione()[0]->SetPathFoto2("C:\\Documenti\\Foto\\a.jpg");
    probe.Collezione()[1]->SetPathFoto1("C:\\Documenti\\Foto\\b.jpg");

    // The folder chooser's hook cannot give a folder on GTK: the journey
    // through the real chooser is an acceptance test.
    wxTEST_DIALOG(frm->FindMissingPhotos(dir.File("foto")),
                  ExpectBox("Cerca foto mancanti", "Foto mancanti cercate",
                            {"Foto ricollegate: 1", "Ambigue (pi", "Ancora mancanti: 1", "b.jpg"}));
    EXPECT_EQ(probe.Collezione()[0]->GetPathFoto2(), dir.File("foto/2024/a.jpg"));
    EXPECT_EQ(probe.Collezione()[1]->GetPathFoto1(), "C:\\Documenti\\Foto\\b.jpg");
    EXPECT_TRUE(probe.modified());
    Send(frm.get(), LunerbaFrm::ID_MNU_ANNULLA);
    EXPECT_EQ(probe.Collezione()[0]->GetPathFoto2(), "C:\\Documenti\\Foto\\a.jpg");
    // Undoing the only change brings the window back to its unmodified state, not just the path to
    // its old value.
    EXPECT_FALSE(probe.modified());
}

// The labels dialog, answered with the selected plants from the fifth place.
class ExpectLabels : public wxExpectModalBase<LabelsDlg, ExpectLabels>
{
protected:
    // Called in place of showing the dialog. Rows count from 0, so {1, 2} are the second and third
    // plants, which both tests using this class select. Answering OK lets the job go on to the
    // file chooser.
    int OnInvoked(LabelsDlg* dlg) const override
    {
        LabelOptions options;
        wxString error;
        EXPECT_TRUE(dlg->GetOptions(options, error)) << error;
        EXPECT_EQ(dlg->GetRows(), (std::vector<size_t>{1, 2}));
        return wxID_OK;
    }
};

TEST(Jobs, LabelsOfTheSelectedPlantsAreWrittenAndOpened)
{
    TempDir dir;
    OpenedDocuments opened;
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"a", "b", "c", "d"});
    frm->AggiornaLista();
    // The mask covers only the selected state, so each call adds a row to the selection without
    // clearing the one before.
    for (long row : {1, 2})
        probe.List()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxTEST_DIALOG(Send(frm.get(), LunerbaFrm::ID_MNU_ETICHETTE), ExpectLabels(),
                  ExpectChooser(dir.File("etichette")));
    const std::string pdf = Read(dir.File("etichette.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    ASSERT_EQ(opened.paths.size(), 1u);
    EXPECT_FALSE(probe.modified()); // labels change nothing
}

// Without the labels' font the sheet still prints, and a box says which
// letters became "?" and why, before the PDF opens.
TEST(Jobs, LabelsPrintedWithoutTheirFontSaySo)
{
    TempDir dir;
    OpenedDocuments opened;
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"a", "b", "c"});
    // The bytes C5 8C are UTF-8 for a single letter, O with a macron. The plant is at row 1, one
    // of the two selected below, so its name does reach the sheet.
    probe.Collezione()[1]->SetNome(wxString::FromUTF8("Sarracenia '\xC5\x8C" "kami'"));
    frm->AggiornaLista();
    for (long row : {1, 2})
        probe.List()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    const UseFont helvetica("");
    wxTEST_DIALOG(Send(frm.get(), LunerbaFrm::ID_MNU_ETICHETTE), ExpectLabels(),
                  ExpectChooser(dir.File("etichette")),
                  ExpectMessageWith("Etichette", kLabelFontFile));
    EXPECT_EQ(Read(dir.File("etichette.pdf")).rfind("%PDF", 0), 0u);
    EXPECT_EQ(opened.paths.size(), 1u);
}

// A table of the window's own plants imported again: the grower's records
// come with the copies, which get identities of their own, the copy's seed
// parent being the copy of its parent.
TEST(Jobs, ImportedCopiesOfTheCataloguesPlantsHaveIdentitiesOfTheirOwn)
{
    TempDir dir;
    // Figlia names Madre as seed parent through the identity aa and has none of her own. In the
    // first round aa is still free and Madre keeps it; in the second it is taken, so the copy
    // needs a new one.
    std::ofstream(dir.File("t.csv").ToStdString())
        << "Nome,Id,GenitoreSeme,Stato\r\nMadre,#00000000000000aa,,\r\nFiglia,,#00000000000000aa,Morta\r\n";
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    for (int round = 0; round < 2; ++round)
        wxTEST_DIALOG(Send(frm.get(), LunerbaFrm::ID_MNU_IMPORTA), ExpectChooser(dir.File("t.csv")),
                      ExpectBox("Importa tabella", "2 piante aggiunte", {}));
    const PianteArrayPtr& plants = probe.Collezione();
    ASSERT_EQ(Names(plants), "Madre,Figlia,Madre,Figlia");
    EXPECT_EQ(plants[0]->Identity(), 0xaau);
    EXPECT_NE(plants[2]->Identity(), 0xaau);
    // Zero would not do as the new identity either, so the copy has to get a real one.
    EXPECT_NE(plants[2]->Identity(), 0u);
    ASSERT_NE(plants[3]->Extra(), nullptr);
    EXPECT_EQ(plants[1]->Extra()->seedParent.plant, 0xaau);
    // The file says aa in both rounds. For the second Figlia the reference must be changed to the
    // new identity of the Madre imported with her, or she would hang from the first one.
    EXPECT_EQ(plants[3]->Extra()->seedParent.plant, plants[2]->Identity());
    EXPECT_EQ(plants[3]->Extra()->stato, StatoPianta::Morta);
}
