/*
 * Checks which characters of a text are reported as absent from code page 1252: whole code points,
 * each once, in order of first appearance. The rule is tried on wxString and on raw UTF-16 input,
 * and CharText is checked to turn a code point back into text.
 */
#include "cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<char32_t> Missing(const char* utf8)
{
    return Cp1252Missing(wxString::FromUTF8(utf8));
}

} // namespace

TEST(Cp1252Missing, NamesEachCharacterTheCodePageLacksOnce)
{
    using V = std::vector<char32_t>;
    EXPECT_EQ(Missing(""), V());
    // Accents, the euro, curly quotes and the dash all fit.
    EXPECT_EQ(Missing("Varietà «€ 5» – “Œuvre” Ž"), V());
    EXPECT_EQ(Missing("Łódź"), (V{0x141, 0x17A}));
    EXPECT_EQ(Missing("白山"), (V{0x767D, 0x5C71}));
    // The second Ł and ź add nothing, and ó fits the code page.
    EXPECT_EQ(Missing("Łódź, Łask, źle"), (V{0x141, 0x17A}));
    EXPECT_EQ(Missing("seme 🌱 ok"), (V{0x1F331}));
    EXPECT_EQ(Missing("ok ✓"), (V{0x2713}));
    // The explicit length carries the text past its NUL, which itself counts as missing.
    EXPECT_EQ(Cp1252Missing(wxString(L"a\0b", 3)), (V{0}));
}

TEST(Cp1252Missing, ASurrogatePairIsOneCharacter)
{
    using V = std::vector<char32_t>;
    const std::u16string sprout = u"x🌱y🌱";
    EXPECT_EQ(Cp1252MissingUtf16(sprout.data(), sprout.size()), (V{0x1F331}));
    const std::u16string latin = u"Varietà €";
    EXPECT_EQ(Cp1252MissingUtf16(latin.data(), latin.size()), V());
    // Halves without their partner stay what they are.
    const char16_t lone[] = {0xD83C, u'a', 0xDF31, 0xD83C};
    // Neither 0xD83C has a low half right after it, and 0xDF31 follows an ordinary letter, so
    // nothing pairs; the second 0xD83C is a repeat.
    EXPECT_EQ(Cp1252MissingUtf16(lone, 4), (V{0xD83C, 0xDF31}));
}

TEST(Cp1252Missing, CharTextGivesTheCharacterBack)
{
    const struct
    {
        char32_t c;
        const char* utf8;
    } rows[] = {{U'a', "a"}, {0xE0, "à"}, {0x141, "Ł"}, {0x767D, "白"}, {0x1F331, "🌱"}};
    for (const auto& r : rows)
        EXPECT_EQ(CharText(r.c), wxString::FromUTF8(r.utf8)) << r.utf8;
}
