#ifndef TARSENIO_CHARTDRAW_H
#define TARSENIO_CHARTDRAW_H

#include "barchart.h"

#include <wx/dc.h>
#include <wx/image.h>

// A chart's drawing on the screen or in a picture, the same as its SVG.
void DrawChart(wxDC& dc, const ChartDrawing& chart);

// The drawing as a picture of its own size, on white.
wxImage ChartImage(const ChartDrawing& chart);

// The picture as PNG bytes; empty when it cannot be made.
std::string PngBytes(const wxImage& image);

#endif
