#include "quickfilter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

std::unique_ptr<PiantaRecord> Plant()
{
    auto p = std::make_unique<PiantaRecord>();
    p->SetNome(U("Nepenthes 'Rebecca Soper'"));
    p->SetGenere("Nepenthes");
    p->SetSpecie("ventricosa");
    p->SetVarieta(U("Varietà rossa"));
    p->SetProvenienza("Vivaio del Lago");
    p->SetSubstrato("torba e perlite");
    p->SetOsserv(U("Ascidi più grandi d'estate"));
    p->SetPathFoto1("/home/anna/foto/rebecca.jpg");
    p->SetPathFoto2("/opt/tarsenio/pi.jpg"); // the stand-in: no photo
    p->SetPathFoto3("pi.jpg");
    PiantaExtra e;
    e.codice = "BE-3044";
    e.luogo = "Serra nord";
    e.stato = StatoPianta::Regalata;
    e.propagazione = Propagazione::Talea;
    e.sesso = Sesso::Femmina;
    e.seedParent.plant = 77;
    e.pollenParent.text = "N. ampullaria di Marco";
    e.diario.push_back({wxDateTime(5, wxDateTime::Mar, 2024), TipoEvento::Concimazione, "mezza dose"});
    p->SetExtra(e);
    return p;
}

} // namespace

TEST(QuickFilter, WordsAreFoldedAndSplitOnBlanks)
{
    const std::vector<std::string> none;
    EXPECT_EQ(QuickFilterWords(""), none);
    EXPECT_EQ(QuickFilterWords("   \t "), none);
    EXPECT_EQ(QuickFilterWords(U("  Varietà\tROSSA  n.\u00A0x ")),
              (std::vector<std::string>{"varieta", "rossa", "n.", "x"}));
    // A character beyond the first plane stays whole on either wchar_t width.
    EXPECT_EQ(QuickFilterWords(U("\xF0\x9F\x8C\xB1 Ōkami")),
              (std::vector<std::string>{"\xF0\x9F\x8C\xB1", "okami"}));
}

TEST(QuickFilter, EveryWordMustBeInSomeField)
{
    const std::unique_ptr<PiantaRecord> p = Plant();
    PiantaRecord mother;
    mother.SetNome("Madre di Rebecca");
    const PlantById parents = [&](PlantId id) { return id == 77 ? &mother : nullptr; };
    const std::string text = QuickFilterText(*p, parents);
    struct Row
    {
        const char* typed;
        bool found;
    } rows[] = {
        {"nepenthes", true},
        {"NEPENTHES rossa", true},        // two words, two fields
        {"varieta", true},                // accents and case ignored
        {"ventricosa lago perlite", true},
        {"piu grandi", true},
        {"rebecca.jpg", true},            // a photo of the plant's own
        {"opt", false},                   // the stand-in's path is not the plant's
        {"be-3044", true},
        {"serra", true},
        {"regalata", true},
        {"talea", true},
        {"femmina", true},
        {"madre", true},                  // a parent of the catalogue, by its name
        {"marco", true},                  // a parent elsewhere, by its text
        {"concimazione dose", true},      // the diary's type and note
        {"nepenthes drosera", false},     // every word must be there
        {"rossa\nvivaio", true},         // a line break typed only separates
        {"rossavivaio", false},
        {"collezione", false},            // it was given away
        {"sconosciuta", false},
        {"2024", false},                  // dates are not texts
        {"rebeccasoper", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(MatchesWords(text, QuickFilterWords(U(row.typed))), row.found);
    }
    // No words: every plant.
    EXPECT_TRUE(MatchesWords(text, {}));
}

TEST(QuickFilter, APlantWithNothingRecordedIsInTheCollection)
{
    PiantaRecord p;
    p.SetNome("Drosera");
    const std::string text = QuickFilterText(p, PlantById());
    EXPECT_TRUE(MatchesWords(text, QuickFilterWords("collezione drosera")));
    EXPECT_FALSE(MatchesWords(text, QuickFilterWords("pi.jpg"))); // the default photos
    EXPECT_FALSE(MatchesWords(text, QuickFilterWords("sconosciuta")));
}

TEST(QuickFilter, NarrowingWords)
{
    struct Row
    {
        const char* wider;
        const char* narrower;
        bool narrows;
    } rows[] = {
        {"n", "ne", true},
        {"nep", "nepenthes rajah", true},
        {"nep raj", "rajah nepenthes", true},
        {"rajah", "raj", false},
        {"nep", "drosera", false},
        {"nep rajah", "nepenthes", false},
        {"", "x", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.wider) + " -> " + row.narrower);
        EXPECT_EQ(NarrowsWords(QuickFilterWords(row.wider), QuickFilterWords(row.narrower)),
                  row.narrows);
    }
}
