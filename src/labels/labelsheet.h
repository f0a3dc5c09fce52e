#ifndef TARSENIO_LABELSHEET_H
#define TARSENIO_LABELSHEET_H

#include <wx/string.h>

#include <vector>

// Every sheet is A4, portrait; measures are in millimetres.
constexpr double kSheetWidthMm = 210.0;
constexpr double kSheetHeightMm = 297.0;

// A sheet of adhesive labels: a grid of equal labels, counted from the top
// left corner of the page.
struct LabelSheet
{
    wxString name; // "3x7-63.5x38.1", or "custom:…" for a sheet of the user's
    int columns = 0;
    int rows = 0;
    double labelWidth = 0;
    double labelHeight = 0;
    double top = 0;  // page edge to the first row
    double left = 0; // page edge to the first column
    double hgap = 0; // between two columns
    double vgap = 0; // between two rows

    int Capacity() const { return columns * rows; }
};

// A rectangle on the page, from its top left corner.
struct LabelRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The common A4 sheets, each named by its grid and label size.
const std::vector<LabelSheet>& LabelSheetPresets();

// A preset by name ("3x7-63.5x38.1"), or a custom sheet written as
// "custom:COLS,ROWS,W,H,TOP,LEFT,HGAP,VGAP" (millimetres, "." as the
// decimal point, since "," separates the values). On failure returns false
// with a reason and leaves sheet alone.
bool ParseLabelSheet(const wxString& text, LabelSheet& sheet, wxString& error);

// A custom sheet from its measures; refuses one that does not fit on A4 or
// whose labels are too small for a line of text.
bool MakeCustomSheet(int columns, int rows, double labelWidth, double labelHeight, double top,
                     double left, double hgap, double vgap, LabelSheet& sheet, wxString& error);

// Empty when the sheet's grid lies on the page with labels of a usable size;
// otherwise why not.
wxString SheetProblem(const LabelSheet& sheet);

// The label at a place of the sheet: 0 is top left, counted across then down.
LabelRect LabelRectAt(const LabelSheet& sheet, int place);

#endif
