/*
 * Checks the geometry of label sheets and the text form they are parsed from. Presets are held to
 * their own names and to the A4 size; custom sheets go through ParseLabelSheet, whose eight
 * numbers are columns, rows, label width, label height, top, left, horizontal gap and vertical
 * gap. LabelRectAt then gives the places to compare. Refusals are matched by a fragment of the
 * error text.
 */
#include "labelsheet.h"

#include <gtest/gtest.h>

TEST(LabelSheet, EveryPresetIsCentredOnA4AndNamedByItsGrid)
{
    ASSERT_EQ(LabelSheetPresets().size(), 7u);
    for (const LabelSheet& s : LabelSheetPresets())
    {
        SCOPED_TRACE(s.name.ToStdString());
        EXPECT_EQ(SheetProblem(s), "");
        EXPECT_EQ(s.name, wxString::Format("%dx%d-%gx%g", s.columns, s.rows, s.labelWidth,
                                           s.labelHeight));
        // The last place is the bottom right label, so the space beyond it must equal the left and
        // top margins for the grid to be centred. The 0.01 mm allows for rounding.
        const LabelRect last = LabelRectAt(s, s.Capacity() - 1);
        EXPECT_NEAR(kSheetWidthMm - (last.x + last.width), s.left, 0.01);
        EXPECT_NEAR(kSheetHeightMm - (last.y + last.height), s.top, 0.01);
        LabelSheet parsed;
        wxString error;
        ASSERT_TRUE(ParseLabelSheet(s.name, parsed, error)) << error;
        EXPECT_EQ(parsed.Capacity(), s.Capacity());
    }
}

TEST(LabelSheet, PlacesRunAcrossThenDown)
{
    LabelSheet s;
    wxString error;
    ASSERT_TRUE(ParseLabelSheet("custom:3,4,50,40,10,5,7,3", s, error)) << error;
    // One step across is 50 + 7 = 57 and one step down is 40 + 3 = 43. Place 11 is column 2, row
    // 3: x = 5 + 2 * 57 = 119, y = 10 + 3 * 43 = 139.
    const struct
    {
        int place;
        double x, y;
    } cases[] = {{0, 5, 10}, {1, 62, 10}, {2, 119, 10}, {3, 5, 53}, {11, 119, 139}};
    for (const auto& c : cases)
    {
        const LabelRect r = LabelRectAt(s, c.place);
        EXPECT_DOUBLE_EQ(r.x, c.x) << c.place;
        EXPECT_DOUBLE_EQ(r.y, c.y) << c.place;
        EXPECT_DOUBLE_EQ(r.width, 50);
        EXPECT_DOUBLE_EQ(r.height, 40);
    }
}

TEST(LabelSheet, ParsesCustomSheetsAndRefusesBadOnes)
{
    const struct
    {
        const char* text;
        const char* errorPart; // nullptr: accepted
    } cases[] = {
        {"custom:2,3,90,60,20,10,10,5", nullptr},
        {"CUSTOM: 1, 1, 210, 297, 0, 0, 0, 0", nullptr},
        {"3X7-63.5X38.1", nullptr},
        {"custom:2,3,90,60,20,10,10", "8"},
        {"custom:2,3,90,60,20,10,10,5,1", "8"},
        {"custom:2,3,90,60,20,10,10,5,", "8"},
        {"custom:0,3,90,60,20,10,10,5", "righe"},
        {"custom:2,3,90,60,20,10,x,5", "\"x\""},
        {"custom:2,3,90,60,20,10,-1,5", "\"-1\""},
        {"custom:2,3,100,60,20,10,10,5", "A4"},   // 10 + 200 + 10 > 210
        {"custom:2,5,90,60,20,10,10,5", "A4"},    // 20 + 300 + 20 > 297
        {"custom:2,3,9,60,20,10,10,5", "almeno"}, // too narrow for a line
        {"custom:2,3,90,5,20,10,10,5", "almeno"},
        {"custom:2,3,90,60,20,10,10,5.5.5", "5.5.5"},
        {"3x7-63.5x38", "3x7-63.5x38.1"}, // the error lists the presets
        {"", "sconosciuto"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        LabelSheet sheet;
        // A value that no accepted text gives, to show that a refusal leaves the caller's sheet
        // untouched.
        sheet.columns = -7;
        wxString error;
        const bool ok = ParseLabelSheet(c.text, sheet, error);
        EXPECT_EQ(ok, c.errorPart == nullptr) << error;
        if (c.errorPart)
        {
            EXPECT_NE(error.find(wxString::FromUTF8(c.errorPart)), wxString::npos) << error;
            EXPECT_EQ(sheet.columns, -7);
        }
    }
    LabelSheet s;
    wxString error;
    ASSERT_TRUE(ParseLabelSheet("custom:2,3,90,60,20,10,10,5.5", s, error));
    EXPECT_EQ(s.columns, 2);
    EXPECT_EQ(s.rows, 3);
    EXPECT_DOUBLE_EQ(s.labelWidth, 90);
    EXPECT_DOUBLE_EQ(s.labelHeight, 60);
    EXPECT_DOUBLE_EQ(s.top, 20);
    EXPECT_DOUBLE_EQ(s.left, 10);
    EXPECT_DOUBLE_EQ(s.hgap, 10);
    EXPECT_DOUBLE_EQ(s.vgap, 5.5);
}
