#include "photoload.h"

#include "jpegheader.h"

#include <wx/stream.h>

namespace {

// The JPEG handler halves its decoding scale until the image fits these
// bounds; rounded up, they stop it exactly at the reduction wanted.
void AskForReduction(wxImage& img, int w, int h, const wxSize& size)
{
    const int f = JpegReduction(w, h, size.x, size.y);
    if (f > 1)
    {
        img.SetOption(wxIMAGE_OPTION_MAX_WIDTH, (w + f - 1) / f);
        img.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, (h + f - 1) / f);
    }
}

} // namespace

wxImage LoadPhoto(const wxString& path, const wxSize& size)
{
    wxImage img;
    int w, h;
    if (ReadJpegSize(path, w, h))
        AskForReduction(img, w, h, size);
    img.LoadFile(path, wxBITMAP_TYPE_ANY, -1);
    return img;
}

wxImage LoadPhoto(wxInputStream& in, const wxSize& size)
{
    wxImage img;
    const wxFileOffset start = in.TellI();
    int w, h;
    if (ReadJpegSize(in, w, h))
        AskForReduction(img, w, h, size);
    in.Reset(); // the look ahead may have met the end of a short file
    if (in.SeekI(start) == wxInvalidOffset)
        return wxImage();
    img.LoadFile(in, wxBITMAP_TYPE_ANY, -1);
    return img;
}
