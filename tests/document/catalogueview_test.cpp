// The plants a window shows: the quick filter's words, a rule, and the
// plants a change keeps in view, followed through edits, undo, sorting and
// opening another catalogue.
#include "cataloguedocument.h"
#include "edits.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

PiantaRecord* Plant(const char* name, const char* genus)
{
    auto* p = new PiantaRecord;
    p->SetNome(wxString::FromUTF8(name));
    p->SetGenere(genus);
    return p;
}

// A seedling of the plant with that identity.
PiantaRecord* Seedling(const char* name, PlantId parent)
{
    PiantaRecord* p = Plant(name, "Sarracenia");
    PiantaExtra e;
    e.seedParent.plant = parent;
    p->SetExtra(e);
    return p;
}

void AddPlant(CatalogueDocument& doc, PiantaRecord* plant)
{
    doc.Submit(std::make_unique<MovePlants>(MovePlants::Add, std::vector<PiantaRecord*>{plant},
                                            "Nuova"));
}

// The rows as "name" or "name*" for a plant kept in view.
std::string Rows(const CatalogueView& view)
{
    std::string rows;
    for (size_t i = 0; i < view.Count(); ++i)
        rows += (i ? "|" : "") + std::string(view.Row(i)->GetNome().utf8_str()) +
                (view.IsKept(i) ? "*" : "");
    return rows;
}

struct ViewFixture
{
    TempDir dir;
    CatalogueDocument doc{dir.File("data")};
    CatalogueView& view = doc.View();

    ViewFixture()
    {
        std::vector<PiantaRecord*> plants = {
            Plant("Nepenthes rajah", "Nepenthes"), Plant("Drosera capensis", "Drosera"),
            Plant("N. ampullaria", "Nepenthes"),  Plant("Varietà rossa", "Drosera"),
            Plant("Sarracenia flava", "Sarracenia")};
        doc.Submit(std::make_unique<MovePlants>(MovePlants::Add, plants, "Nuova"));
    }
    PiantaRecord* Named(const char* name)
    {
        for (size_t i = 0; i < doc.Plants().GetCount(); ++i)
            if (doc.Plants()[i]->GetNome() == wxString::FromUTF8(name))
                return doc.Plants()[i];
        return nullptr;
    }
    void Rename(const char* from, const char* to)
    {
        PiantaRecord* p = Named(from);
        auto values = std::make_unique<PiantaRecord>(PiantaRecord::Blank());
        values->CopyFrom(*p);
        values->SetNome(wxString::FromUTF8(to));
        doc.Submit(std::make_unique<ReplacePlants>(p, std::move(values), "Modifica"));
    }
};

} // namespace

TEST(CatalogueView, WordsNarrowAndWidenTheRowsInCatalogueOrder)
{
    ViewFixture f;
    const std::string all =
        "Nepenthes rajah|Drosera capensis|N. ampullaria|Varietà rossa|Sarracenia flava";
    EXPECT_FALSE(f.view.IsFiltered());
    EXPECT_EQ(Rows(f.view), all);
    struct Step
    {
        const char* typed;
        const char* rows;
    } steps[] = {
        {"n", all.c_str()}, // every condition is "buona"
        {"ne", "Nepenthes rajah|N. ampullaria"},
        {"nep", "Nepenthes rajah|N. ampullaria"},
        {"nepenthes", "Nepenthes rajah|N. ampullaria"},
        {"nepenthes raj", "Nepenthes rajah"},
        {"nepenthes", "Nepenthes rajah|N. ampullaria"}, // a word shortened widens again
        {"DROSERA varieta", "Varietà rossa"},
        {"zzz", ""},
        {"  ", all.c_str()},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.typed);
        f.view.SetWords(s.typed);
        EXPECT_EQ(Rows(f.view), s.rows);
        EXPECT_EQ(f.view.IsFiltered(), std::string(s.typed) != "  ");
    }
    EXPECT_FALSE(f.view.SetWords("")) << "nothing to show anew";
}

TEST(CatalogueView, ARuleAndTheWordsMustBothPass)
{
    ViewFixture f;
    f.view.SetRule([](const PiantaRecord& p) { return p.Genere() == "Drosera"; });
    EXPECT_TRUE(f.view.IsFiltered());
    EXPECT_EQ(Rows(f.view), "Drosera capensis|Varietà rossa");
    f.view.SetWords("rossa");
    EXPECT_EQ(Rows(f.view), "Varietà rossa");
    f.view.SetRule(CatalogueView::Rule());
    EXPECT_EQ(Rows(f.view), "Varietà rossa");
    f.view.SetWords("");
    EXPECT_FALSE(f.view.IsFiltered());
    EXPECT_EQ(f.view.Count(), 5u);
}

TEST(CatalogueView, APlantChangedOrAddedStaysShownUntilTheFilterChanges)
{
    ViewFixture f;
    f.view.SetWords("nepenthes");
    ASSERT_EQ(Rows(f.view), "Nepenthes rajah|N. ampullaria");

    // Renamed out of the filter: kept, marked; a genus still matching is no reason.
    f.Rename("N. ampullaria", "Ampullaria");
    EXPECT_EQ(Rows(f.view), "Nepenthes rajah|Ampullaria");
    f.Rename("Nepenthes rajah", "Rajah");
    EXPECT_EQ(Rows(f.view), "Rajah|Ampullaria") << "the genus still says Nepenthes";

    // A new plant that does not match comes last, kept; one that does, plain.
    f.doc.Submit(std::make_unique<MovePlants>(
        MovePlants::Add, std::vector<PiantaRecord*>{Plant("Pinguicula", "Pinguicula")}, "Nuova"));
    f.doc.Submit(std::make_unique<MovePlants>(
        MovePlants::Add, std::vector<PiantaRecord*>{Plant("Nepenthes x", "Nepenthes")}, "Nuova"));
    EXPECT_EQ(Rows(f.view), "Rajah|Ampullaria|Pinguicula*|Nepenthes x");

    // Deleting a kept plant, and undoing it: it comes back kept.
    f.doc.Submit(std::make_unique<MovePlants>(
        MovePlants::Remove, std::vector<PiantaRecord*>{f.Named("Pinguicula")}, "Cancella"));
    EXPECT_EQ(Rows(f.view), "Rajah|Ampullaria|Nepenthes x");
    f.doc.Undo();
    EXPECT_EQ(Rows(f.view), "Rajah|Ampullaria|Pinguicula*|Nepenthes x");

    // Sorting keeps them, in the new order.
    f.doc.Sort(0, true);
    EXPECT_EQ(Rows(f.view), "Ampullaria|Nepenthes x|Pinguicula*|Rajah");

    // Another word: only what matches; back to the first: the kept ones are gone.
    f.view.SetWords("nepenthes x");
    EXPECT_EQ(Rows(f.view), "Nepenthes x");
    f.view.SetWords("nepenthes");
    EXPECT_EQ(Rows(f.view), "Ampullaria|Nepenthes x|Rajah");
}

TEST(CatalogueView, AChangeWithoutAFilterKeepsNothing)
{
    ViewFixture f;
    f.Rename("Drosera capensis", "Capensis");
    EXPECT_EQ(Rows(f.view), "Nepenthes rajah|Capensis|N. ampullaria|Varietà rossa|Sarracenia flava");
    f.view.SetWords("capensis");
    EXPECT_EQ(Rows(f.view), "Capensis") << "found by its new name";
}

TEST(CatalogueView, TextsFollowEveryChangeOfAPlantAndOfItsParent)
{
    ViewFixture f;
    // A child of Sarracenia flava, found by its parent's name, old or new.
    PiantaRecord* parent = f.Named("Sarracenia flava");
    const PlantId id = parent->EnsureIdentity();
    AddPlant(f.doc, Seedling("Semenzale 1", id));
    f.view.SetWords("flava");
    EXPECT_EQ(Rows(f.view), "Sarracenia flava|Semenzale 1");
    f.view.SetWords("");
    f.Rename("Sarracenia flava", "Sarracenia rubra");
    f.view.SetWords("rubra");
    EXPECT_EQ(Rows(f.view), "Sarracenia rubra|Semenzale 1");
    f.view.SetWords("flava");
    EXPECT_EQ(Rows(f.view), "");
    // Undone, the old name is found again.
    f.view.SetWords("");
    f.doc.Undo();
    f.view.SetWords("flava");
    EXPECT_EQ(Rows(f.view), "Sarracenia flava|Semenzale 1");
}

TEST(CatalogueView, AnotherCatalogueKeepsTheWordsButNotTheKeptPlants)
{
    ViewFixture f;
    const wxString other = f.dir.File("altro.dat");
    {
        PianteArrayPtr plants;
        plants.Add(Plant("Nepenthes bicalcarata", "Nepenthes"));
        plants.Add(Plant("Drosera regia", "Drosera"));
        ASSERT_TRUE(WriteCatalogueFile(other, plants).ok);
    }
    f.view.SetWords("nepenthes");
    f.Rename("Nepenthes rajah", "Rajah");
    ASSERT_EQ(Rows(f.view), "Rajah|N. ampullaria");
    ASSERT_EQ(f.doc.Open(other, LockChoice::TakeOver).status, OpenOutcome::Opened);
    EXPECT_EQ(Rows(f.view), "Nepenthes bicalcarata");
    EXPECT_EQ(f.view.RowOf(f.doc.Plants()[1]), -1);
    EXPECT_EQ(f.view.RowOf(f.doc.Plants()[0]), 0);
}

TEST(CatalogueView, AKeptPlantThatPassesAgainIsNoLongerMarked)
{
    ViewFixture f;
    f.view.SetWords("rajah");
    f.Rename("Nepenthes rajah", "Rajah");
    f.Rename("Rajah", "Bicalcarata");
    EXPECT_EQ(Rows(f.view), "Bicalcarata*");
    f.doc.Undo();
    EXPECT_EQ(Rows(f.view), "Rajah");
}

TEST(CatalogueView, APlantTakenOutNamesNoOffspringAnyMore)
{
    ViewFixture f;
    const PlantId id = 0x51;
    AddPlant(f.doc, Seedling("Semenzale 1", id));
    f.view.SetWords("madre");
    ASSERT_EQ(Rows(f.view), "");
    PiantaRecord* parent = Plant("Madre", "Sarracenia");
    PiantaExtra pe;
    pe.id = id;
    parent->SetExtra(pe);
    AddPlant(f.doc, parent);
    EXPECT_EQ(Rows(f.view), "Semenzale 1|Madre");
    f.doc.Undo();
    EXPECT_EQ(Rows(f.view), "");
    // A change of the offspring drops the edit that held the parent, and
    // its record: the offspring's texts are made without it.
    f.view.SetWords("");
    f.Rename("Semenzale 1", "Semenzale 2");
    f.view.SetWords("semenzale");
    EXPECT_EQ(Rows(f.view), "Semenzale 2");
}
