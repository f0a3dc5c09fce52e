#ifndef TARSENIO_JPEGHEADER_H
#define TARSENIO_JPEGHEADER_H

#include <wx/string.h>

class wxInputStream;

// Reads the pixel size of a JPEG from its frame header without decoding it.
// False when the stream is not a JPEG or its header cannot be reached.
bool ReadJpegSize(wxInputStream& in, int& width, int& height);
bool ReadJpegSize(const wxString& path, int& width, int& height);

// The largest of 1, 2, 4 and 8 by which a JPEG of width x height can be
// reduced while decoding and still be at least target wide and high.
int JpegReduction(int width, int height, int targetWidth, int targetHeight);

#endif
