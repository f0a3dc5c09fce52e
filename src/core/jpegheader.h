#ifndef TARSENIO_JPEGHEADER_H
#define TARSENIO_JPEGHEADER_H

#include <wx/string.h>

#include <cstddef>

class wxInputStream;

// What a JPEG says of itself before its pixels: the size as stored, and how
// the camera was held (EXIF orientation 1 to 8; 1, upright, when it says
// nothing or something out of range).
struct JpegInfo
{
    int width = 0;
    int height = 0;
    int orientation = 1;
};

// Reads the frame header, and the EXIF orientation of an APP1 segment
// before it, without decoding. False when the stream is not a JPEG or its
// header cannot be reached.
bool ReadJpegInfo(wxInputStream& in, JpegInfo& info);
bool ReadJpegInfo(const wxString& path, JpegInfo& info);

// The orientation tag of IFD0 in the payload of an APP1 segment (starting
// with "Exif\0\0"); 1 when there is none or it is out of range.
int ExifOrientation(const unsigned char* payload, size_t n);

// The largest of 1, 2, 4 and 8 by which a JPEG of width x height can be
// reduced while decoding and still be at least target wide and high.
int JpegReduction(int width, int height, int targetWidth, int targetHeight);

#endif
