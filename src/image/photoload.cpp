/*
 * Loads photos at a reduced size where the JPEG header allows it, turns them upright, and scales
 * or frames them for display. Both loaders read the header first, because the reduction must be
 * set on the image before decoding and the orientation is applied after it.
 */
#include "photoload.h"

#include "jpegheader.h"

#include <wx/stream.h>

namespace {

// The JPEG handler halves its decoding scale until the image fits these
// bounds; rounded up, they stop it exactly at the reduction wanted. The
// wanted size is upright; the stored one may be turned a quarter.
void AskForReduction(wxImage& img, const JpegInfo& info, wxSize size)
{
    if (SwapsAxes(info.orientation))
        size = wxSize(size.y, size.x);
    const int w = info.width, h = info.height;
    const int f = JpegReduction(w, h, size.x, size.y);
    if (f > 1)
    {
        // With w = 4001 and f = 4 the bound is (4001 + 3) / 4 = 1001: half size is still too wide,
        // a quarter fits.
        img.SetOption(wxIMAGE_OPTION_MAX_WIDTH, (w + f - 1) / f);
        img.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, (h + f - 1) / f);
    }
}

} // namespace

wxImage LoadPhoto(const wxString& path, const wxSize& size)
{
    wxImage img;
    JpegInfo info;
    // When no header can be read, no bounds are set and the image is decoded in full.
    if (ReadJpegInfo(path, info))
        AskForReduction(img, info, size);
    img.LoadFile(path, wxBITMAP_TYPE_ANY, -1);
    return OrientPhoto(img, info.orientation);
}

wxImage LoadPhoto(wxInputStream& in, const wxSize& size)
{
    wxImage img;
    const wxFileOffset start = in.TellI();
    JpegInfo info;
    if (ReadJpegInfo(in, info))
        AskForReduction(img, info, size);
    in.Reset(); // the look ahead may have met the end of a short file
    // Decoding must begin where the header reading began, which need not be the start of the
    // stream; if seeking back fails, the result is an invalid image.
    if (in.SeekI(start) == wxInvalidOffset)
        return wxImage();
    img.LoadFile(in, wxBITMAP_TYPE_ANY, -1);
    return OrientPhoto(img, info.orientation);
}

wxImage OrientPhoto(const wxImage& stored, int orientation)
{
    // Orientation 1 is already upright, and values outside 1 to 8 are treated the same way.
    if (!stored.IsOk() || orientation < 2 || orientation > 8)
        return stored;
    const int w = stored.GetWidth(), h = stored.GetHeight();
    const bool swap = SwapsAxes(orientation);
    wxImage upright(swap ? h : w, swap ? w : h, false);
    OrientPixels(stored.GetData(), w, h, 3, orientation, upright.GetData());
    if (stored.HasAlpha())
    {
        upright.InitAlpha();
        OrientPixels(stored.GetAlpha(), w, h, 1, orientation, upright.GetAlpha());
    }
    // The mask is a colour, not a plane: its pixels were turned with the others, so only the
    // colour is carried over.
    if (stored.HasMask())
        upright.SetMaskColour(stored.GetMaskRed(), stored.GetMaskGreen(), stored.GetMaskBlue());
    return upright;
}

wxImage FitPhoto(const wxImage& img, const wxSize& box, Fit fit, wxImageResizeQuality quality)
{
    if (!img.IsOk())
        return img;
    int w, h;
    FitInBox(img.GetWidth(), img.GetHeight(), box.x, box.y, fit, w, h);
    if (w == img.GetWidth() && h == img.GetHeight())
        return img;
    return img.Scale(w, h, quality);
}

wxImage FramePhoto(const wxImage& img, const wxSize& box, const wxColour& background,
                   wxImageResizeQuality quality)
{
    // An invalid image or empty box gives img back unframed, so the result does not always have
    // the size of box.
    if (!img.IsOk() || box.x <= 0 || box.y <= 0)
        return img;
    wxImage photo = FitPhoto(img, box, Fit::Always, quality);
    if (photo.HasMask() && !photo.HasAlpha())
        photo.InitAlpha(); // the mask colour becomes transparency
    wxImage frame(box.x, box.y, false);
    frame.SetRGB(wxRect(box), background.Red(), background.Green(), background.Blue());
    // A 200 by 150 photo in a 200 by 200 box gets left 0 and top 25. The copy below does no
    // clipping, so it relies on the fitted photo being no larger than the box.
    const int left = (box.x - photo.GetWidth()) / 2, top = (box.y - photo.GetHeight()) / 2;
    const unsigned char* alpha = photo.HasAlpha() ? photo.GetAlpha() : nullptr;
    const unsigned char bg[3] = {background.Red(), background.Green(), background.Blue()};
    for (int y = 0; y < photo.GetHeight(); ++y)
    {
        const unsigned char* src = photo.GetData() + 3 * y * photo.GetWidth();
        unsigned char* dst = frame.GetData() + 3 * ((top + y) * box.x + left);
        for (int x = 0; x < photo.GetWidth(); ++x, src += 3, dst += 3)
        {
            const int a = alpha ? *alpha++ : 255;
            // Adding 127 rounds to nearest: src 100 over bg 0 at alpha 129 is 12900 / 255, about
            // 50.6, stored as 51. At alpha 255 the source value comes through unchanged.
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<unsigned char>((src[c] * a + bg[c] * (255 - a) + 127) / 255);
        }
    }
    return frame;
}
