/*
 * Paints a laid-out chart on any wxDC; ChartImage runs the same painting into a bitmap, and
 * PngBytes encodes the resulting image in memory.
 */
#include "chartdraw.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/mstream.h>

namespace {

wxColour Rgb(uint32_t rgb)
{
    return wxColour((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

} // namespace

void DrawChart(wxDC& dc, const ChartDrawing& chart)
{
    for (const ChartLine& l : chart.lines)
    {
        // Lines are drawn first, so that bars and texts lie over them.
        dc.SetPen(wxPen(Rgb(l.axis ? 0x4a5a4c : 0xdfe5da)));
        dc.DrawLine(l.x1, l.y1, l.x2, l.y2);
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Rgb(chart.colour)));
    for (const ChartBar& b : chart.bars)
        if (b.width > 0)
            dc.DrawRoundedRectangle(b.x, b.y, b.width, b.height, 2);
    dc.SetTextForeground(Rgb(0x1d2a1f));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const ChartText& t : chart.texts)
    {
        // The layout's pixels are CSS pixels, 96 to the inch: 0.75 points.
        wxFontInfo info(t.size * 0.75);
        info.Family(wxFONTFAMILY_SWISS).Bold(t.bold);
        dc.SetFont(wxFont(info));
        wxCoord w = 0, h = 0, descent = 0;
        // Measured after SetFont, since the extent depends on the font. With h 16 and descent 4, a
        // baseline at 100 puts the top at 88.
        dc.GetTextExtent(t.text, &w, &h, &descent);
        int x = t.x;
        if (t.anchor == ChartText::Middle)
            x -= w / 2;
        else if (t.anchor == ChartText::End)
            x -= w;
        // The layout gives baselines, as SVG does; a DC wants the top.
        dc.DrawText(t.text, x, t.y - (h - descent));
    }
}

wxImage ChartImage(const ChartDrawing& chart)
{
    wxBitmap bitmap(chart.width, chart.height, 24);
    {
        // The inner block ends the DC, which releases the bitmap before it is converted.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DrawChart(dc, chart);
    }
    return bitmap.ConvertToImage();
}

std::string PngBytes(const wxImage& image)
{
    // Registered only if absent, so repeated exports add no second handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream out;
    if (!image.IsOk() || !image.SaveFile(out, wxBITMAP_TYPE_PNG))
        return std::string();
    // Reached only after a successful save, so there are bytes to copy.
    std::string bytes(static_cast<size_t>(out.GetLength()), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}
