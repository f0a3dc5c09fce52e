/*
 * Checks the text folding behind name lookups and the two ways of finding a plant by the start of
 * its name. Folding drops case and accents and spreads characters such as Æ over several letters.
 * FoldedStartsWith, FoldedContains and FoldedEquals get the text raw but expect the second
 * argument already folded, while FindPlantByName and the index take a prefix as typed. The index
 * is built from a plant list, is handed the same list again at each search, and has to agree with
 * the plain search from each start row.
 */
#include "namesearch.h"

#include <gtest/gtest.h>

namespace {

// The literals are UTF-8. wxString's plain constructor would read them in the locale's encoding,
// so text with accents has to come through here.
wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

// The records pass to the list, which frees them in its destructor. The order of the names gives
// the row numbers the tests expect.
void Fill(PianteArrayPtr& plants, std::initializer_list<const char*> names)
{
    for (const char* n : names)
    {
        auto* p = new PiantaRecord;
        p->SetNome(U(n));
        plants.Add(p);
    }
}

} // namespace

TEST(NameSearch, FoldsCaseAndAccents)
{
    struct Row
    {
        const char* text;
        // Folding can lengthen a text: "Æsop" has four letters and becomes the five of "aesop", so
        // positions in the two do not line up.
        const char* folded;
    } rows[] = {
        {"Varietà rossa", "varieta rossa"},
        {"Èrica", "erica"},
        {"ÀÁÂÃÄÅàáâãäå", "aaaaaaaaaaaa"},
        {"ÇçÑñÝýÿŸ", "ccnnyyyy"},
        {"ÈÉÊËèéêë ÌÍÎÏìíîï ÒÓÔÕÖØòóôõöø ÙÚÛÜùúûü", "eeeeeeee iiiiiiii oooooooooooo uuuuuuuu"},
        {"Æsop Œil Straße þorn Ĳssel", "aesop oeil strasse thorn ijssel"},
        {"ŠšŽžŁłĆčĞğŐőŰűſ", "sszzllccggoouus"},
        {"e\xCC\x81rica", "erica"}, // a combining accent after the letter
        {"D. × hybrida 2", "d. × hybrida 2"},
        {"Дрозера", "Дрозера"},
        {"", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FoldText(U(row.text)), U(row.folded));
    }
}

// A prefix may end inside what one character folds to: "Straße" becomes "strasse", and "stras"
// stops after the first s of the ß yet still matches.
TEST(NameSearch, PrefixMatchesTheFoldedName)
{
    struct Row
    {
        const char* text;
        const char* prefix;
        bool match;
    } rows[] = {
        {"Varietà rossa", "varieta", true}, {"Varietà rossa", "VARIETÀ R", true},
        {"Èrica", "erica", true},          {"Èrica", "è", true},
        {"Straße", "strass", true},        {"Straße", "stras", true},
        {"Æsop", "ae", true},              {"Æsop", "a", true},
        {"Erica", "erica rossa", false},   {"Erica", "rica", false},
        {"", "a", false},                  {"qualunque", "", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.text) + " / " + row.prefix);
        EXPECT_EQ(FoldedStartsWith(U(row.text), FoldText(U(row.prefix))), row.match);
    }
}

// An empty part is contained in every text but equals only an empty one.
TEST(NameSearch, ContainsAndEqualsFoldBothSides)
{
    struct Row
    {
        const char* text;
        const char* part;
        bool contains;
        bool equals;
    } rows[] = {
        {"Sarracenia 'Varietà Ōkami'", "varieta okami", true, false},
        {"Straße", "STRASSE", true, true},
        {"Èrica", "rica", true, false},
        {"Erica", "erica rossa", false, false},
        {"rosa 🌱", "🌱", true, false},
        {"", "", true, true},
        {"qualunque", "", true, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.text) + " / " + row.part);
        EXPECT_EQ(FoldedContains(U(row.text), FoldText(U(row.part))), row.contains);
        EXPECT_EQ(FoldedEquals(U(row.text), FoldText(U(row.part))), row.equals);
    }
}

TEST(NameSearch, FindsFromTheStartRowAndWraps)
{
    PianteArrayPtr plants;
    Fill(plants, {"Nepenthes", "Èrica", "Drosera", "erica bianca", "Varietà rossa"});
    struct Row
    {
        const char* prefix;
        size_t start;
        // The start row itself is searched first: "erica" from 1 gives 1. From 4 the search passes
        // "Varietà rossa", wraps to row 0 and stops at 1. A start past the end, such as 99 with
        // five rows, still finds row 0.
        long found;
    } rows[] = {
        {"erica", 0, 1},     {"erica", 1, 1}, {"erica", 2, 3},   {"erica", 4, 1},
        {"varieta", 0, 4},   {"VARIETA R", 2, 4}, {"d", 3, 2},  {"erica b", 0, 3},
        {"sarracenia", 0, -1}, {"n", 99, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.prefix) + " from " + std::to_string(row.start));
        EXPECT_EQ(FindPlantByName(plants, U(row.prefix), row.start), row.found);
    }
    EXPECT_EQ(FindPlantByName(PianteArrayPtr(), "a", 0), -1);
}

// The index finds what the plain search finds, for prefixes shorter and
// longer than what it keeps of each name, and names shorter than that.
// Beyond U+FFFF a character is two wchar_t on Windows: the sprouts 🌱 and 🌲
// share their first half, and a name's head of four holds only that half.
TEST(NameSearch, CharactersBeyondTheBasicPlane)
{
    EXPECT_EQ(FoldText(U("🌱 Drosera")), U("🌱 drosera"));
    PianteArrayPtr plants;
    Fill(plants, {"Abc🌲", "Abc🌱x"});
    FoldedNameIndex index;
    index.Build(plants);
    const struct
    {
        const char* prefix;
        long found;
    } rows[] = {{"abc🌱", 1}, {"ABC🌲", 0}, {"abc🌱X", 1}, {"abc🌳", -1}, {"abc🌲x", -1}};
    // Where wchar_t has 16 bits, the heads of both names match "abc🌱", so the index must go on to
    // the full name to answer 1 and not 0, and to refuse "abc🌳".
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.prefix);
        EXPECT_EQ(FindPlantByName(plants, U(row.prefix), 0), row.found);
        EXPECT_EQ(index.Find(plants, U(row.prefix), 0), row.found);
    }
}

TEST(NameSearch, IndexFindsWhatTheSearchFinds)
{
    PianteArrayPtr plants;
    // "Èrica" and "ERICA" fold alike, so the start row decides between them; "Æ" grows to two
    // letters, and one name is empty.
    Fill(plants, {"Nepenthes", "Èrica", "Dro", "erica bianca", "Varietà rossa", "", "Æ",
                  "Straße", "Ær", "ERICA", "d"});
    FoldedNameIndex index;
    EXPECT_FALSE(index.Fits(plants));
    index.Build(plants);
    ASSERT_TRUE(index.Fits(plants));
    const char* prefixes[] = {"",      "e",     "er",  "eric",    "erica",   "erica ",
                              "ERICA B", "èrica", "d",  "dr",      "dro",     "drosera",
                              "ae",    "aer",   "æ",   "strass",  "strasse", "varieta rossa",
                              "x",     "nepenthes rajah"};
    // The start runs up to the count itself, one past the last row, to cover the wrap from there.
    for (const char* prefix : prefixes)
        for (size_t start = 0; start <= plants.GetCount(); ++start)
        {
            SCOPED_TRACE(std::string(prefix) + " from " + std::to_string(start));
            EXPECT_EQ(index.Find(plants, U(prefix), start),
                      FindPlantByName(plants, U(prefix), start));
        }
    // An index describes the list as it was when built. Fits tells the caller that the list has
    // changed and Build is due again.
    plants.Add(new PiantaRecord);
    EXPECT_FALSE(index.Fits(plants));
    index.Clear();
    EXPECT_EQ(index.Find(plants, "e", 0), -1);
}
