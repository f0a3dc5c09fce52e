#include "datetext.h"

#include <gtest/gtest.h>

namespace {

struct ReadRow
{
    const char* text;
    int day, month, year; // 0: does not parse
};

} // namespace

TEST(FileDate, ReadingTexts)
{
    const ReadRow rows[] = {
        {"05/03/09", 5, 3, 2009},
        {"5/3/9", 5, 3, 2009},
        {"31/12/30", 31, 12, 2030},
        {"01/01/31", 1, 1, 1931},
        {"29/02/00", 29, 2, 2000},
        {"29/02/24", 29, 2, 2024},
        {"05/03/09 e poi", 5, 3, 2009},
        {"05/03/09/", 5, 3, 2009},
        // Four digits are the year itself; old files never hold them.
        {"15/04/2009", 15, 4, 2009},
        {"05/03/2031", 5, 3, 2031},
        {"31/12/1930", 31, 12, 1930},
        {"01/01/0500", 1, 1, 500},
        {"29/02/2000", 29, 2, 2000},
        {"15/04/20091", 15, 4, 2009},
        // Three digits: the first two, as a two-digit year.
        {"15/04/200", 15, 4, 2020},
        {"29/02/09", 0, 0, 0},
        {"31/04/09", 0, 0, 0},
        {"29/02/1900", 0, 0, 0},
        // No table can carry a year 0000: kept as a text that is no date.
        {"01/01/0000", 0, 0, 0},
        {"01/01/00000", 0, 0, 0},
        {"01/01/0001", 1, 1, 1},
        {"01/01/000", 1, 1, 2000},
        {"", 0, 0, 0},
        {" 05/03/09", 0, 0, 0},
        {"x5/03/09", 0, 0, 0},
        {"05-03-09", 0, 0, 0},
        {"00/03/09", 0, 0, 0},
        {"32/03/09", 0, 0, 0},
        {"05/00/09", 0, 0, 0},
        {"05/13/09", 0, 0, 0},
        {"123/04/09", 0, 0, 0},
        {"05/03/", 0, 0, 0},
        {"05/03", 0, 0, 0},
        {"05/03/a9", 0, 0, 0},
    };
    for (const ReadRow& row : rows)
    {
        SCOPED_TRACE(row.text);
        const wxDateTime untouched(1, wxDateTime::Jan, 1990, 12, 0);
        wxDateTime d = untouched;
        const bool ok = ParseFileDate(row.text, d);
        ASSERT_EQ(ok, row.day != 0);
        if (!ok)
        {
            EXPECT_EQ(d, untouched);
            continue;
        }
        EXPECT_EQ(d, wxDateTime(static_cast<wxDateTime::wxDateTime_t>(row.day),
                                static_cast<wxDateTime::Month>(row.month - 1), row.year));
        EXPECT_EQ(d.GetHour(), 0);
        EXPECT_EQ(d.GetMinute(), 0);
    }
}

// Two digits wherever they read back as the same year, so old files stay
// byte for byte the same; four digits elsewhere; every one reads back.
TEST(FileDate, WritingAndReadingBack)
{
    struct Row
    {
        int day, month, year;
        const char* text;
    } rows[] = {
        {5, 3, 2009, "05/03/09"},
        {31, 12, 2030, "31/12/30"},
        {1, 1, 1931, "01/01/31"},
        {29, 2, 2000, "29/02/00"},
        {5, 3, 2031, "05/03/2031"},
        {31, 12, 1930, "31/12/1930"},
        {15, 6, 1925, "15/06/1925"},
        {1, 1, 500, "01/01/0500"},
        {1, 1, 1, "01/01/0001"},
        {31, 12, 99, "31/12/0099"},
        {1, 3, 100, "01/03/0100"},
        {28, 2, 1900, "28/02/1900"},
        {31, 12, 9999, "31/12/9999"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        const auto month = static_cast<wxDateTime::Month>(row.month - 1);
        const auto day = static_cast<wxDateTime::wxDateTime_t>(row.day);
        EXPECT_EQ(FileDateText(wxDateTime(day, month, row.year, 18, 30)), row.text);
        wxDateTime back;
        ASSERT_TRUE(ParseFileDate(row.text, back));
        EXPECT_EQ(back, wxDateTime(day, month, row.year));
    }
    EXPECT_EQ(FileDateText(wxDateTime()), "");
    std::string out;
    EXPECT_FALSE(AppendFileDateText(wxDateTime(1, wxDateTime::Jan, 10000), out));
    EXPECT_FALSE(AppendFileDateText(wxDateTime(31, wxDateTime::Dec, 0), out));
    EXPECT_EQ(out, "");
}

// The screen follows the order of the locale's short date format, with the
// year in two digits; a format it cannot follow gives way to the fallback.
TEST(ScreenDate, FormatFromTheLocalesShortDate)
{
    struct Row
    {
        const char* locale;
        const char* screen;
    };
    const Row rows[] = {
        {"%d/%m/%Y", "%d/%m/%y"}, // it_IT
        {"%m/%d/%Y", "%m/%d/%y"}, // en_US
        {"%m/%d/%y", "%m/%d/%y"}, // C
        {"%d/%m/%y", "%d/%m/%y"}, // en_GB
        {"%d.%m.%Y", "%d.%m.%y"}, // de_DE
        {"%Y-%m-%d", "%y-%m-%d"}, // sv_SE
        {"%Y. %m. %d.", "%y. %m. %d."},
        {"%e/%m/%Y", "%d/%m/%y"},
        {"%d %b %Y", "FALLBACK"}, // a month's name
        {"%x", "FALLBACK"},
        {"%d/%m", "FALLBACK"},
        {"%d/%m/%Y/%d", "FALLBACK"},
        {"%d/%m/%Y %", "FALLBACK"},
        {"", "FALLBACK"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ScreenFormatFor(r.locale, "FALLBACK"), r.screen) << r.locale;
}
