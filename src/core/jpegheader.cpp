#include "jpegheader.h"

#include <wx/log.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

#include <cstring>
#include <vector>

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

bool ReadJpegInfo(wxInputStream& in, JpegInfo& info)
{
    int b0, b1;
    if (!ReadByte(in, b0) || !ReadByte(in, b1) || b0 != 0xFF || b1 != 0xD8)
        return false;

    int orientation = 1;
    bool exifSeen = false;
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
            info.width = w;
            info.height = h;
            info.orientation = orientation;
            return true;
        }
        if (marker == 0xE1 && !exifSeen)
        {
            // APP1: EXIF, or XMP, which also uses APP1 and is passed over.
            const int n = length - 2;
            std::vector<unsigned char> payload(static_cast<size_t>(n));
            if (n > 0 && static_cast<int>(in.Read(payload.data(), n).LastRead()) != n)
                return false;
            exifSeen = n >= 6 && std::memcmp(payload.data(), "Exif\0\0", 6) == 0;
            if (exifSeen)
                orientation = ExifOrientation(payload.data(), payload.size());
            continue;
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

bool ReadJpegInfo(const wxString& path, JpegInfo& info)
{
    if (path.empty() || !wxFileExists(path))
        return false;
    // Only a look ahead: the real load that follows reports any problem.
    wxLogNull quiet;
    wxFileInputStream file(path);
    if (!file.IsOk())
        return false;
    wxBufferedInputStream in(file);
    return ReadJpegInfo(in, info);
}

int ExifOrientation(const unsigned char* payload, size_t n)
{
    // "Exif\0\0", then a TIFF header: byte order, 42, the offset of IFD0;
    // offsets count from the TIFF header.
    const size_t kTiff = 6;
    if (n < kTiff + 8 || std::memcmp(payload, "Exif\0\0", 6) != 0)
        return 1;
    const unsigned char* t = payload + kTiff;
    const size_t size = n - kTiff;
    bool little;
    if (t[0] == 'I' && t[1] == 'I')
        little = true;
    else if (t[0] == 'M' && t[1] == 'M')
        little = false;
    else
        return 1;
    auto u16 = [t, little](size_t at) {
        return little ? unsigned(t[at]) | unsigned(t[at + 1]) << 8
                      : unsigned(t[at]) << 8 | unsigned(t[at + 1]);
    };
    auto u32 = [&u16, little](size_t at) {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    if (u16(2) != 42)
        return 1;
    const size_t ifd = u32(4);
    if (ifd < 8 || ifd > size - 2)
        return 1;
    const size_t entries = u16(ifd);
    for (size_t i = 0; i < entries; ++i)
    {
        const size_t e = ifd + 2 + 12 * i;
        if (e + 12 > size)
            return 1;
        const unsigned kOrientation = 0x0112, kShort = 3;
        if (u16(e) != kOrientation)
            continue;
        if (u16(e + 2) != kShort || u32(e + 4) != 1)
            return 1;
        const unsigned value = u16(e + 8); // a short sits at the start of the value field
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

int JpegReduction(int width, int height, int targetWidth, int targetHeight)
{
    for (int f = 8; f > 1; f /= 2)
        if (width / f >= targetWidth && height / f >= targetHeight)
            return f;
    return 1;
}
