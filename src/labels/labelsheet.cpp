/*
 * Describes sheets of labels: a table of presets, a parser for the user's own sheets, and the sum
 * that turns a place number into a rectangle on the page. ParseLabelSheet tries the presets first
 * and copies a match as it stands; a custom text is split, its numbers are checked one by one, and
 * MakeCustomSheet then has SheetProblem judge the grid as a whole. The caller's sheet is assigned
 * only when these checks have passed.
 */
#include "labelsheet.h"
#include "splittext.h"
#include "translate.h"

#include <wx/translation.h>

namespace {

// Each grid is centred on the page, as the makers cut them. Gaps of 2.5 mm
// between columns where three or more columns leave room, none between rows.
const std::vector<LabelSheet> kPresets = {
    // name               cols rows  width  height    top   left  hgap  vgap
    {"3x7-63.5x38.1",      3,   7,   63.5,  38.1,  15.15,  7.25,  2.5,  0.0},
    {"3x7-70x42.3",        3,   7,   70.0,  42.3,   0.45,  0.0,   0.0,  0.0},
    {"3x8-63.5x33.9",      3,   8,   63.5,  33.9,  12.9,   7.25,  2.5,  0.0},
    {"3x8-70x37",          3,   8,   70.0,  37.0,   0.5,   0.0,   0.0,  0.0},
    {"2x7-99.1x38.1",      2,   7,   99.1,  38.1,  15.15,  4.65,  2.5,  0.0},
    {"4x10-48.5x25.4",     4,  10,   48.5,  25.4,  21.5,   8.0,   0.0,  0.0},
    {"5x13-38.1x21.2",     5,  13,   38.1,  21.2,  10.7,   4.75,  2.5,  0.0},
};

// The smallest label that holds one line of the smallest type inside its
// padding.
const double kMinLabelWidthMm = 10.0;
// Padding of 1.5 mm at top and bottom leaves 3 mm, and type of 5 points is about 1.8 mm high.
const double kMinLabelHeightMm = 6.0;
// Rounding of the table's decimals must not make a flush grid overflow.
const double kSlackMm = 1e-6;

} // namespace

// LabelOptions takes the first preset as its default, so the table must not be empty, and a new
// first entry changes that default.
const std::vector<LabelSheet>& LabelSheetPresets()
{
    return kPresets;
}

// Counts are tested first, so the sums below never see a negative number of gaps.
wxString SheetProblem(const LabelSheet& s)
{
    if (s.columns < 1 || s.rows < 1)
        return _("il foglio deve avere almeno una colonna e una riga");
    if (s.labelWidth < kMinLabelWidthMm || s.labelHeight < kMinLabelHeightMm)
        return wxString::Format(_U8("l'etichetta deve misurare almeno %g × %g mm"),
                                kMinLabelWidthMm, kMinLabelHeightMm);
    if (s.top < 0 || s.left < 0 || s.hgap < 0 || s.vgap < 0)
        return _("margini e spazi non possono essere negativi");
    // There is one gap fewer than there are labels. For "3x7-63.5x38.1" the right edge is 7.25 + 3
    // × 63.5 + 2 × 2.5 = 202.75 mm, and the bottom 15.15 + 7 × 38.1 = 281.85 mm.
    const double right = s.left + s.columns * s.labelWidth + (s.columns - 1) * s.hgap;
    const double bottom = s.top + s.rows * s.labelHeight + (s.rows - 1) * s.vgap;
    if (right > kSheetWidthMm + kSlackMm || bottom > kSheetHeightMm + kSlackMm)
        return wxString::Format(_U8("le etichette escono dal foglio A4 (%g × %g mm su 210 × 297 mm)"),
                                right, bottom);
    return wxString();
}

bool MakeCustomSheet(int columns, int rows, double labelWidth, double labelHeight, double top,
                     double left, double hgap, double vgap, LabelSheet& sheet, wxString& error)
{
    LabelSheet s;
    s.columns = columns;
    s.rows = rows;
    s.labelWidth = labelWidth;
    s.labelHeight = labelHeight;
    s.top = top;
    s.left = left;
    s.hgap = hgap;
    s.vgap = vgap;
    s.name = wxString::Format("custom:%d,%d,%g,%g,%g,%g,%g,%g", columns, rows, labelWidth,
                              labelHeight, top, left, hgap, vgap);
    // Also clears error on success, since SheetProblem returns an empty text for a good sheet.
    error = SheetProblem(s);
    if (!error.empty())
        return false;
    sheet = s;
    return true;
}

bool ParseLabelSheet(const wxString& text, LabelSheet& sheet, wxString& error)
{
    const wxString trimmed = wxString(text).Trim().Trim(false);
    for (const LabelSheet& preset : kPresets)
        if (trimmed.CmpNoCase(preset.name) == 0)
        {
            sheet = preset;
            return true;
        }
    wxString values;
    // The prefix is matched in lower case, so "Custom:" works too; what follows it lands in
    // values.
    if (!trimmed.Lower().StartsWith("custom:", &values))
    {
        wxString names;
        for (const LabelSheet& preset : kPresets)
            names += (names.empty() ? "" : ", ") + preset.name;
        error = wxString::Format(_("foglio sconosciuto \"%s\": scegliere tra %s, oppure "
                                   "custom:COLS,ROWS,W,H,TOP,LEFT,HGAP,VGAP (mm)"),
                                 text, names);
        return false;
    }
    // Empty pieces count: a comma after the eighth value makes nine and is refused.
    // "custom:2,5,90,50,10,10,5,0" gives 2 columns and 5 rows that end at 195 and 260 mm.
    const std::vector<wxString> parts = SplitAll(values, ',');
    if (parts.size() != 8)
    {
        error = wxString::Format(_("un foglio custom vuole 8 valori separati da virgole, non %d"),
                                 static_cast<int>(parts.size()));
        return false;
    }
    long counts[2];
    // The limit of 100 also keeps the later casts from long to int within range.
    for (int i = 0; i < 2; ++i)
        if (!wxString(parts[i]).Trim().Trim(false).ToLong(&counts[i]) || counts[i] < 1 ||
            counts[i] > 100)
        {
            error = wxString::Format(_U8("\"%s\" non è un numero di colonne o righe (1-100)"), parts[i]);
            return false;
        }
    double mm[6];
    // ToCDouble reads "." as the decimal point whatever the locale. The range is written as a
    // negated test so that NaN, which fails both comparisons, is refused as well.
    for (int i = 0; i < 6; ++i)
        if (!wxString(parts[i + 2]).Trim().Trim(false).ToCDouble(&mm[i]) || !(mm[i] >= 0 && mm[i] <= 1000))
        {
            error = wxString::Format(_U8("\"%s\" non è una misura in millimetri"), parts[i + 2]);
            return false;
        }
    return MakeCustomSheet(static_cast<int>(counts[0]), static_cast<int>(counts[1]), mm[0], mm[1],
                           mm[2], mm[3], mm[4], mm[5], sheet, error);
}

// Place 4 of "3x7-63.5x38.1" is column 1, row 1: x = 7.25 + 66 = 73.25 and y = 15.15 + 38.1 =
// 53.25. The sheet needs at least one column, or the division fails; place is not checked against
// Capacity().
LabelRect LabelRectAt(const LabelSheet& s, int place)
{
    const int column = place % s.columns;
    const int row = place / s.columns;
    LabelRect r;
    r.x = s.left + column * (s.labelWidth + s.hgap);
    r.y = s.top + row * (s.labelHeight + s.vgap);
    r.width = s.labelWidth;
    r.height = s.labelHeight;
    return r;
}
