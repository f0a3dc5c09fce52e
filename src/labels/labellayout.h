#ifndef TARSENIO_LABELLAYOUT_H
#define TARSENIO_LABELLAYOUT_H

#include "labelsheet.h"
#include "piantarecord.h"

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

// The plant fields a label can show. The scientific ones (genus, species,
// subspecies) print in italics.
enum class LabelField
{
    Nome,
    Genere,
    Specie,
    Sottospecie,
    Varieta,
    Dimensioni,
    Condizione,
    Acquisto,
    Rinvaso,
    Aggiornamento,
    Provenienza,
    Substrato,
    Osserv,
    // What a grower records beyond the sixteen fields: those that tell one
    // pot from another on the bench.
    Codice,
    Luogo,
    Propagazione,
    Sesso,
    Incrocio, // seed parent × pollen parent
};

// A line of a label: its fields, joined by a space.
using LabelLineFields = std::vector<LabelField>;

// Every field, in the order of the list above.
const std::vector<LabelField>& AllLabelFields();
// The name of a field as the command line writes it ("nome", "genere", ...).
wxString LabelFieldName(LabelField field);
bool IsScientificField(LabelField field);

// Name; genus and species; variety; purchase date.
std::vector<LabelLineFields> DefaultLabelLines();

struct LabelOptions
{
    LabelSheet sheet = LabelSheetPresets().front();
    std::vector<LabelLineFields> lines = DefaultLabelLines();
    int copies = 1; // labels of each plant, one after the other
    int start = 1;  // first place used on the first sheet: 1 = top left, across then down
};

// The option values as the command line gives them; an empty text keeps the
// default.
struct LabelOptionTexts
{
    wxString sheet;  // a preset name, or custom:COLS,ROWS,W,H,TOP,LEFT,HGAP,VGAP
    wxString fields; // "nome,genere+specie,varieta,acquisto"
    wxString copies;
    wxString start;
};
// Fills options from the texts; on failure returns false with a reason
// naming the option, and leaves options alone.
bool ParseLabelOptions(const LabelOptionTexts& texts, LabelOptions& options, wxString& error);
// Lines of fields: "," between lines, "+" between the fields of a line.
bool ParseLabelFields(const wxString& text, std::vector<LabelLineFields>& lines, wxString& error);
// Empty when options can be printed; otherwise why not.
wxString LabelOptionsProblem(const LabelOptions& options);

// Rows of the catalogue as the user numbers them, from 1: "1,3,5-9". Gives
// the 0-based indices in catalogue order, each once. Fails with a reason for
// an empty list, a number that is not a row of the rowCount, or a range
// that runs backwards.
bool ParseRowList(const wxString& text, size_t rowCount, std::vector<size_t>& indices,
                  wxString& error);
// 0..count-1: every plant.
std::vector<size_t> AllRows(size_t count);

// Type sizes in points.
constexpr double kLabelMaxPt = 11.0;
constexpr double kLabelMinPt = 5.0;
// Room kept free inside each edge of a label, in mm.
constexpr double kLabelPaddingMm = 1.5;

// A piece of a line in one style: its characters, as the label's font
// prints them (LabelFont()).
struct LabelRun
{
    std::u32string text;
    bool italic = false;
    double x = 0;     // mm from the page's left edge
    double width = 0; // mm

    wxString Text() const;
    // The text as the PDF shows it: "?" for what the font lacks.
    wxString Printed() const;
};

struct LabelLine
{
    std::vector<LabelRun> runs;
    double size = 0;     // points
    double x = 0;        // left end, mm from the page's left edge
    double baseline = 0; // mm from the page's top edge
    double width = 0;    // mm
    bool cut = false;    // ended with "…" because even the smallest type was too wide

    wxString Text() const;
};

// One label on a page.
struct PlacedLabel
{
    size_t plant = 0; // index into the catalogue
    int page = 0;     // from 0
    int place = 0;    // on its page, from 0 (top left), across then down
    LabelRect rect;
    std::vector<LabelLine> lines; // the fields that are empty are left out
};

// The pieces of one line of a plant's label, before fitting: the texts of
// its fields, line breaks and other control characters made spaces. A parent
// of the catalogue prints by its name when catalogue is given.
std::vector<LabelRun> LabelLineRuns(const PiantaRecord& plant, const LabelLineFields& fields,
                                    const PianteArrayPtr* catalogue = nullptr);

// Sets a line at size points in room mm wide: kept if it fits; otherwise
// shrunk to fit, down to kLabelMinPt; below that, kept at kLabelMinPt and cut
// with "…". Runs are placed from x = 0.
LabelLine FitLabelLine(std::vector<LabelRun> runs, double size, double room);

// The width in mm of text at size points in the labels' font.
double LabelTextWidth(const std::u32string& text, bool italic, double size);

// How many labels a job makes, and on how many pages.
size_t LabelCount(size_t plants, const LabelOptions& options);
int LabelPages(size_t plants, const LabelOptions& options);

// Label number n (from 0) of the job: its place, and its plant's lines set
// inside its rectangle (centred both ways, inside the padding).
PlacedLabel LayOutLabel(const PianteArrayPtr& catalogue, const std::vector<size_t>& rows,
                        const LabelOptions& options, size_t n);

// The first sheet, for a preview: every place of the grid, and the labels
// printed on it.
struct LabelSheetPreview
{
    std::vector<LabelRect> places;
    std::vector<PlacedLabel> labels;
    size_t totalLabels = 0;
    int pages = 0;
};
LabelSheetPreview PreviewFirstSheet(const PianteArrayPtr& catalogue,
                                    const std::vector<size_t>& rows,
                                    const LabelOptions& options);

#endif
