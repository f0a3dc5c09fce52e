#ifndef TARSENIO_LABELFONTS_H
#define TARSENIO_LABELFONTS_H

#include <array>

// The standard PDF fonts the labels use, in WinAnsiEncoding (Windows-1252):
// no font file to embed, and every character of a catalogue prints.
constexpr const char* kLabelEncoding = "WinAnsiEncoding";
const char* LabelFontName(bool italic);

// Advance width of each byte in thousandths of the type size, as the PDF
// writer's own font metrics give it; the layout and the writer measure with
// the same numbers.
const std::array<double, 256>& LabelFontWidths(bool italic);

// How far the font reaches above and below the baseline, in thousandths of
// the type size (both fonts share them).
struct LabelFontExtent
{
    double ascent = 0;
    double descent = 0; // positive
};
LabelFontExtent LabelFontVerticalExtent();

#endif
