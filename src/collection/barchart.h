#ifndef TARSENIO_BARCHART_H
#define TARSENIO_BARCHART_H

#include "statistics.h"

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

// A statistic drawn as horizontal bars, laid out once in pixels so that the
// window (through wxDC), its PNG and the SVG of the window and of the
// collection page show the same drawing.

struct ChartText
{
    enum Anchor { Start, Middle, End };
    wxString text;
    int x = 0, y = 0; // y is the baseline
    Anchor anchor = Start;
    int size = 13;    // pixels
    bool bold = false;
};

struct ChartBar
{
    int x = 0, y = 0, width = 0, height = 0;
    wxString label; // whole, where the drawn one may be shortened
    wxString value;
};

struct ChartLine
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool axis = false; // the axis itself, not a grid line
};

struct ChartDrawing
{
    int width = 0, height = 0;
    wxString title;
    uint32_t colour = 0x3f7d4e; // the bars, as 0xRRGGBB
    std::vector<ChartLine> lines; // grid first, then the axes
    std::vector<ChartBar> bars;
    std::vector<ChartText> texts; // title, labels, values, ticks
};

// Sizes of the layout: the drawing is kChartWidth wide and
// kChartTop + rows * kChartRowHeight + kChartBottom high (one row when
// the table has none, to say so). Past kChartMostBars rows, the last bar
// stands for all the rows from there on.
const int kChartWidth = 560; // two side by side on a page 1280 wide
const int kChartTop = 40;
const int kChartRowHeight = 24;
const int kChartBottom = 34;
const size_t kChartMostBars = 30;

ChartDrawing LayoutBarChart(const StatTable& table);

// A label cut to `most` characters with an ellipsis, a character beyond the
// first plane counted as one and never split.
wxString ShortLabel(const wxString& label, size_t most);

// The drawing as SVG: a document of its own (with the XML declaration), or
// an element to put inside a page. cssClass names the element's class.
std::string ChartSvg(const ChartDrawing& chart, bool document, const char* cssClass = "chart");

#endif
