#include "EntryDlg.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <wx/translation.h>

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
    EXPECT_EQ(frm->GetMenuBar()->FindItem(1007)->GetItemLabel(), "Ouvrir...");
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
    EXPECT_EQ(frm->GetMenuBar()->FindItem(1007)->GetItemLabel(), "Open...");
    EXPECT_EQ(LunerbaFrm::AboutInfo().GetDescription(),
              "A simple program for cataloguing carnivorous plants");

    // The file's date format key keeps its value, so the list reads as before.
    LunerbaFrmProbe probe(*frm);
    probe.Collezione().Add(BoughtOn(wxDateTime(5, wxDateTime::Mar, 2009)));
    frm->AggiornaLista();
    EXPECT_EQ(probe.List()->GetItemText(0, 6), "05/03/09");

    EntryDlg dlg(nullptr, 1, wxEmptyString);
    EXPECT_EQ(dlg.GetTitle(), "Plant Details");
    EXPECT_EQ(dlg.FindWindow(1003)->GetLabel(), "Variety/Cultivar:");
    dlg.Destroy();
}
