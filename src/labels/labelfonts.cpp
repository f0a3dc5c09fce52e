#include "labelfonts.h"

#include <hpdf.h>

namespace {

struct Metrics
{
    std::array<double, 256> widths{};
    LabelFontExtent extent;
};

Metrics LoadMetrics(bool italic)
{
    Metrics m;
    auto& widths = m.widths;
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    HPDF_Font font = pdf ? HPDF_GetFont(pdf, LabelFontName(italic), kLabelEncoding) : nullptr;
    for (int b = 1; b < 256; ++b)
    {
        const HPDF_BYTE byte = static_cast<HPDF_BYTE>(b);
        // 500, a typical width, only if the library failed: the layout then
        // stays usable, and the writer reports the library's failure itself.
        widths[b] = font ? HPDF_Font_TextWidth(font, &byte, 1).width : 500.0;
    }
    // Typical values, as above.
    m.extent.ascent = font ? HPDF_Font_GetAscent(font) : 720.0;
    m.extent.descent = font ? -HPDF_Font_GetDescent(font) : 210.0;
    if (pdf)
        HPDF_Free(pdf);
    return m;
}

} // namespace

const char* LabelFontName(bool italic)
{
    return italic ? "Helvetica-Oblique" : "Helvetica";
}

namespace {

const Metrics& FontMetrics(bool italic)
{
    static const Metrics roman = LoadMetrics(false);
    static const Metrics oblique = LoadMetrics(true);
    return italic ? oblique : roman;
}

} // namespace

const std::array<double, 256>& LabelFontWidths(bool italic)
{
    return FontMetrics(italic).widths;
}

LabelFontExtent LabelFontVerticalExtent()
{
    return FontMetrics(false).extent;
}
