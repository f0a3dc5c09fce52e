#include "jpegheader.h"

#include <wx/log.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

namespace {

bool ReadByte(wxInputStream& in, int& b)
{
    b = in.GetC();
    return b != wxEOF;
}

bool ReadWord(wxInputStream& in, int& w)
{
    int hi, lo;
    if (!ReadByte(in, hi) || !ReadByte(in, lo))
        return false;
    w = (hi << 8) | lo;
    return true;
}

bool IsFrameHeader(int marker)
{
    // SOF0..SOF15; C4, C8 and CC share the range but are other segments.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

bool ReadJpegSize(wxInputStream& in, int& width, int& height)
{
    int b0, b1;
    if (!ReadByte(in, b0) || !ReadByte(in, b1) || b0 != 0xFF || b1 != 0xD8)
        return false;

    for (;;)
    {
        int b;
        if (!ReadByte(in, b) || b != 0xFF)
            return false;
        int marker;
        do
        {
            if (!ReadByte(in, marker))
                return false;
        } while (marker == 0xFF); // fill bytes
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        if (marker == 0xD9 || marker == 0xDA)
            return false; // image data or its end before any frame header

        int length;
        if (!ReadWord(in, length) || length < 2)
            return false;
        if (IsFrameHeader(marker))
        {
            int precision, h, w;
            if (length < 7 || !ReadByte(in, precision) || !ReadWord(in, h) || !ReadWord(in, w))
                return false;
            if (w <= 0 || h <= 0)
                return false; // height given later in the scan: not worth the trouble
            width = w;
            height = h;
            return true;
        }
        // Segments are at most 64 KiB; skipping reads them, which also works
        // on streams that cannot seek.
        char skip[512];
        for (int left = length - 2; left > 0;)
        {
            const int n = left < static_cast<int>(sizeof skip) ? left : static_cast<int>(sizeof skip);
            if (static_cast<int>(in.Read(skip, n).LastRead()) != n)
                return false;
            left -= n;
        }
    }
}

bool ReadJpegSize(const wxString& path, int& width, int& height)
{
    if (path.empty() || !wxFileExists(path))
        return false;
    // Only a look ahead: the real load that follows reports any problem.
    wxLogNull quiet;
    wxFileInputStream file(path);
    if (!file.IsOk())
        return false;
    wxBufferedInputStream in(file);
    return ReadJpegSize(in, width, height);
}

int JpegReduction(int width, int height, int targetWidth, int targetHeight)
{
    for (int f = 8; f > 1; f /= 2)
        if (width / f >= targetWidth && height / f >= targetHeight)
            return f;
    return 1;
}
