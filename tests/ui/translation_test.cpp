#include "EntryDlg.h"
#include "dialogs.h"
#include "probe.h"
#include "../tempdir.h"

#include "catalogue.h"
#include "wildcards.h"
#include "datetext.h"

#include <gtest/gtest.h>

#include <wx/combo.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <sys/stat.h>

#include <fstream>

namespace {

// Installs the test catalogue for one language for the length of a test.
class CatalogueScope
{
public:
    explicit CatalogueScope(const wxString& lang, const wxString& prefix = TEST_LOCALE_DIR)
    {
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(prefix);
        auto* t = new wxTranslations;
        t->SetLanguage(lang);
        loaded = t->AddCatalog("LunerbaFrmApp");
        wxTranslations::Set(t);
    }
    ~CatalogueScope() { wxTranslations::Set(nullptr); }
    bool loaded = false;
};

PiantaRecord* BoughtOn(const wxDateTime& d)
{
    auto* p = new PiantaRecord;
    p->SetDataAcq(d);
    return p;
}

} // namespace

TEST(Translation, CatalogueTranslatesLabelsButNotHeadings)
{
    CatalogueScope scope("fr");
    ASSERT_TRUE(scope.loaded);
    auto frm = MakeMainWindow();

    EXPECT_EQ(frm->GetTitle(), "Lunerba (fr)");
    EXPECT_EQ(frm->FindWindow(1002)->GetLabel(), "Nouvelle...");
    EXPECT_EQ(frm->FindWindow(1003)->GetLabel(), "Modifier...");
    EXPECT_EQ(frm->FindWindow(1005)->GetLabel(), "Supprimer");
    EXPECT_EQ(frm->FindWindow(1016)->GetLabel(), "Total des plantes :");
    EXPECT_EQ(frm->GetMenuBar()->GetMenuLabelText(0), "Fichier");
    EXPECT_EQ(frm->GetMenuBar()->FindItem(1007)->GetItemLabelText(), "Ouvrir...");
    EXPECT_EQ(LunerbaFrm::AboutInfo().GetName(), "Tarsenio (fr)");
    EXPECT_EQ(LunerbaFrm::AboutInfo().GetVersion(), "0.5.0");

    LunerbaFrmProbe probe(*frm);
    wxListItem col;
    col.SetMask(wxLIST_MASK_TEXT);
    probe.List()->GetColumn(0, col);
    EXPECT_EQ(col.GetText(), "Nome");

    // The list's dates follow the translated format.
    probe.Collezione().Add(BoughtOn(wxDateTime(5, wxDateTime::Mar, 2009)));
    frm->AggiornaLista();
    EXPECT_EQ(probe.List()->GetItemText(0, 6), "05.03.2009");
}

TEST(Translation, WithoutACatalogueEverythingStaysItalian)
{
    CatalogueScope scope("de"); // no catalogue for this language
    EXPECT_FALSE(scope.loaded);
    auto frm = MakeMainWindow();
    EXPECT_EQ(frm->GetTitle(), "Lunerba");
    EXPECT_EQ(frm->FindWindow(1002)->GetLabel(), "Nuova...");
}

TEST(Translation, EnglishCatalogueOfTheProgram)
{
    CatalogueScope scope("en", BUILD_LOCALE_DIR);
    ASSERT_TRUE(scope.loaded);
    auto frm = MakeMainWindow();
    EXPECT_EQ(frm->FindWindow(1002)->GetLabel(), "New...");
    EXPECT_EQ(frm->FindWindow(1003)->GetLabel(), "Edit...");
    EXPECT_EQ(frm->GetMenuBar()->FindItem(1007)->GetItemLabelText(), "Open...");
    EXPECT_EQ(LunerbaFrm::AboutInfo().GetDescription(),
              "A simple program for cataloguing carnivorous plants");

    // The file's date format key keeps its value, so the list reads as before.
    LunerbaFrmProbe probe(*frm);
    probe.Collezione().Add(BoughtOn(wxDateTime(5, wxDateTime::Mar, 2009)));
    frm->AggiornaLista();
    EXPECT_EQ(probe.List()->GetItemText(0, 6), "05/03/09");

    // A read-only catalogue is refused in English too.
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    ASSERT_TRUE(frm->SaveCollezione(file));
    ASSERT_EQ(::chmod(file.fn_str(), 0444), 0);
    wxTEST_DIALOG(frm->SaveCollezione(file),
                  ExpectMessage("Write error", "The file is read-only", wxOK));

    EntryDlg dlg(nullptr, 1, wxEmptyString);
    EXPECT_EQ(dlg.GetTitle(), "Plant Details");
    EXPECT_EQ(dlg.FindWindow(1003)->GetLabel(), "Variety/cv.:");
    dlg.Destroy();
}

// The file's dates never follow the catalogue's date format (a file written
// in one language must read in another); the boxes translate what they
// should and no more.
TEST(Translation, FileTextsAndBoxes)
{
    CatalogueScope scope("fr");
    ASSERT_TRUE(scope.loaded);
    TempDir dir;
    const wxString file = dir.File("piante.dat");
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    probe.Collezione().Add(BoughtOn(wxDateTime(5, wxDateTime::Mar, 2009, 10, 0)));
    ASSERT_TRUE(frm->SaveCollezione(file));
    CatalogueRead read;
    ReadCatalogueFile(file, read);
    ASSERT_EQ(read.records.GetCount(), 1u);
    EXPECT_EQ(read.records[0]->GetDataAcq(), wxDateTime(5, wxDateTime::Mar, 2009));
    std::string bytes;
    wxString error;
    ASSERT_TRUE(ReadWholeFile(file, bytes, error));
    EXPECT_NE(bytes.find("05/03/09"), std::string::npos);

    wxTEST_DIALOG(frm->LoadCollezione(dir.File("manca.dat")),
                  ExpectMessage("Erreur de lecture", "Impossible d'ouvrir le fichier", wxOK));
    ASSERT_TRUE(AtomicSave(file, std::string("\x06\0\0\0TRSave\0\0\0\0", 14), error));
    wxTEST_DIALOG(frm->LoadCollezione(file),
                  ExpectMessage("Errore di lettura", " Impossibile aprire il file", wxOK));

    probe.Edit();
    // Both questions are translated, each from its own text.
    wxTEST_DIALOG(frm->Close(), ExpectMessage("Enregistrement", "Enregistrer les modifications ?",
                                              wxYES_NO | wxCANCEL, wxID_YES),
                  ExpectSave("", wxID_CANCEL));
    wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_CHIUDI_1010),
                  ExpectMessage("Enregistrement", " Enregistrer les modifications ?",
                                wxYES_NO | wxCANCEL, wxID_YES),
                  ExpectSave("", wxID_CANCEL));
    ASSERT_FALSE(wxTheApp->IsScheduledForDestruction(frm.get()));
}

// The program's own catalogues, Italian and English, translate the texts
// whose source is English (menus, filters) and the reasons the table import
// gives, with the plural form for the count.
TEST(Translation, ItalianAndEnglishCataloguesOfTheProgram)
{
    const struct
    {
        const char* lang;
        const char* helpMenu;
        const char* about;
        const char* catalogueFilter;
        const char* caption;
        const char* notClosed;
        const char* oneColumn;
        const char* twoColumns;
    } rows[] = {
        {"it", "Aiuto", "Informazioni...", "File DAT (*.dat)|", "Importa tabella",
         "riga 2: un campo tra virgolette non è chiuso", "ignorata la colonna sconosciuta \"Colore\"",
         "ignorate le colonne sconosciute \"Colore\", \"Vaso\""},
        {"en", "Help", "About...", "DAT files (*.dat)|", "Import table",
         "line 2: a quoted field is not closed", "ignoring the unknown column \"Colore\"",
         "ignoring the unknown columns \"Colore\", \"Vaso\""},
    };
    TempDir dir;
    std::ofstream(dir.File("open.csv").ToStdString()) << "Nome,Genere\r\n\"Uno,Drosera\r\n";
    std::ofstream(dir.File("one.csv").ToStdString()) << "Nome,Colore\r\nUno,rosso\r\n";
    std::ofstream(dir.File("two.csv").ToStdString()) << "Nome,Colore,Vaso\r\nUno,rosso,3\r\n";
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.lang);
        CatalogueScope scope(row.lang, BUILD_LOCALE_DIR);
        ASSERT_TRUE(scope.loaded);
        auto frm = MakeMainWindow();
        wxMenuBar* bar = frm->GetMenuBar();
        EXPECT_EQ(bar->GetMenuLabelText(bar->GetMenuCount() - 1), row.helpMenu);
        EXPECT_EQ(bar->FindItem(LunerbaFrm::ID_MNU_ABOUT_1012)->GetItemLabelText(), row.about);
        EXPECT_TRUE(CatalogueWildcard().StartsWith(row.catalogueFilter)) << CatalogueWildcard();

        wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_IMPORTA), ExpectChooser(dir.File("open.csv")),
                      ExpectBox(row.caption, "", {row.notClosed}));
        wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_IMPORTA), ExpectChooser(dir.File("one.csv")),
                      ExpectBox(row.caption, "", {row.oneColumn}));
        wxTEST_DIALOG(SendCommand(frm.get(), LunerbaFrm::ID_MNU_IMPORTA), ExpectChooser(dir.File("two.csv")),
                      ExpectBox(row.caption, "", {row.twoColumns}));
    }
}

namespace {

// What a date picker shows: the text of its inner field.
wxString PickerText(wxDatePickerCtrl* picker)
{
    for (wxWindow* part : picker->GetChildren())
        if (auto* combo = wxDynamicCast(part, wxComboCtrl))
            return combo->GetValue();
    return "no field";
}

} // namespace

// Under a locale every date on screen takes the order of the locale's short
// date, which the pickers follow and nothing can change: the list, the
// dialog's pickers and its last-update label read alike. The year keeps its
// two digits where it had them.
TEST(Translation, ScreenDatesFollowTheLocalesOrder)
{
    struct Row
    {
        wxLanguage language;
        const char* shown;
        const char* picker;
    };
    const Row rows[] = {
        {wxLANGUAGE_ENGLISH_US, "03/05/09", "03/05/2009"},
        {wxLANGUAGE_ITALIAN, "05/03/09", "05/03/2009"},
    };
    const wxDateTime march5(5, wxDateTime::Mar, 2009);
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.shown);
        wxLocale locale;
        {
            wxLogNull quiet;
            ASSERT_TRUE(locale.Init(r.language, wxLOCALE_DONT_LOAD_DEFAULT))
                << "the locale is missing: scripts/locales.sh makes it";
        }
        auto frm = MakeMainWindow();
        LunerbaFrmProbe probe(*frm);
        probe.Collezione().Add(BoughtOn(march5));
        frm->AggiornaLista();
        EXPECT_EQ(probe.List()->GetItemText(0, 6), r.shown);

        EntryDlg dlg(nullptr);
        dlg.SetM_datacquisto(march5);
        dlg.SetmDataAgg(march5 + wxTimeSpan::Hours(10));
        dlg.InitDialog();
        EXPECT_EQ(dlg.WxSTDataAgg->GetLabel(), r.shown);
        EXPECT_EQ(PickerText(dlg.WxDatePickerAcquisto), r.picker);
        EXPECT_EQ(PickerText(dlg.WxDPCDataRinvaso), ""); // no repotting date
    }
    // No locale: the catalogue's format, as before.
    EXPECT_EQ(ScreenDateText(march5), "05/03/09");
}
