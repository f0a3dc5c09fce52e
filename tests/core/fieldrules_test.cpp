/*
 * Checks how field values are matched and normalised: a text against a list of choices, a picked
 * date down to its day, and line breaks to one form. FindChoice gives an index or wxNOT_FOUND, and
 * ChoiceValue must accept either, since it turns that result back into the choice's own text. The
 * tests share no state.
 */
#include "fieldrules.h"

#include <gtest/gtest.h>

TEST(FieldRules, ChoiceMatchIgnoresCaseAndGivesTheChoicesOwnText)
{
    wxArrayString choices;
    // The last entry differs from the first only in case, so finding 0 and not 3 shows which one
    // wins.
    for (const char* c : {"Drosera", "Drosophyllum", "In semina", "drosera"})
        choices.Add(c);
    struct Case { const char* value; int index; };
    const Case cases[] = {
        {"Drosera", 0}, {"DROSERA", 0}, // the first match wins
        {"drosophyllum", 1}, {"in Semina", 2},
        {"Dros", wxNOT_FOUND}, {"Drosera ", wxNOT_FOUND}, {"", wxNOT_FOUND},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FindChoice(choices, c.value), c.index);
    }
    EXPECT_EQ(ChoiceValue(choices, 1), "Drosophyllum");
    // An index outside the list gives an empty text; 4 is one past the last of the four choices.
    EXPECT_EQ(ChoiceValue(choices, wxNOT_FOUND), "");
    EXPECT_EQ(ChoiceValue(choices, 4), "");
    EXPECT_EQ(FindChoice(wxArrayString(), ""), wxNOT_FOUND);
}

// Translated choices: a value matches a choice by its shown text or by the
// text the catalogue stores for it, in any case.
TEST(FieldRules, TranslatedChoiceMatchesEitherText)
{
    // The lists run in parallel: entry 1 is Good in one and Buona in the other, so both texts give
    // 1.
    wxArrayString shown, stored;
    for (const char* c : {"Excellent", "Good", "Fair"})
        shown.Add(c);
    for (const char* c : {"Ottima", "Buona", "Discreta"})
        stored.Add(c);
    struct Case { const char* value; int index; };
    const Case cases[] = {
        {"Buona", 1}, {"buona", 1}, {"Good", 1}, {"GOOD", 1},
        {"Discreta", 2}, {"Mediocre", wxNOT_FOUND}, {"", wxNOT_FOUND},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FindChoice(shown, c.value, stored), c.index);
    }
    // Without the second list only the shown texts can match.
    EXPECT_EQ(FindChoice(shown, "Buona"), wxNOT_FOUND);
}

TEST(FieldRules, PickerKeepsTheDayAtLocalMidnight)
{
    const wxDateTime day = PickerDay(wxDateTime(5, wxDateTime::Mar, 2009, 14, 30, 12, 345));
    // Equality also covers the minutes, seconds and milliseconds, which the hour alone would not.
    EXPECT_EQ(day, wxDateTime(5, wxDateTime::Mar, 2009));
    EXPECT_EQ(day.GetHour(), 0);
    EXPECT_EQ(PickerDay(wxDateTime(1, wxDateTime::Jan, 2000)), wxDateTime(1, wxDateTime::Jan, 2000));
    EXPECT_FALSE(PickerDay(wxInvalidDateTime).IsValid());
}

TEST(FieldRules, LineBreaksBecomeSingleLineFeeds)
{
    struct Case { const char* in; const char* out; };
    // A \r\n pair is one break and a lone \r is one too, so \n\r, the pair reversed, makes two.
    // Blanks beside a break are kept.
    const Case cases[] = {
        {"", ""},
        {"una riga", "una riga"},
        {"uno\ndue", "uno\ndue"},
        {"uno\r\ndue", "uno\ndue"},
        {"uno\rdue", "uno\ndue"},
        {"uno\r\n\r\ndue\r", "uno\n\ndue\n"},
        {"\n\r", "\n\n"},
        {"  blanks  \r\n  kept ", "  blanks  \n  kept "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(WithLineFeeds(c.in), c.out);
    }
}
