#ifndef TARSENIO_PHOTOLOAD_H
#define TARSENIO_PHOTOLOAD_H

#include "photogeometry.h"

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

class wxInputStream;

// Loads a photo upright, turned as its EXIF orientation says, for showing at
// least `size` large (upright too). A JPEG of at least twice that size in
// both directions is reduced while it is decoded (by 2, 4 or 8, never below
// `size`), which spares decoding every pixel of a camera photo for a
// thumbnail. Invalid image when the file does not load; the toolkit logs
// why. The detail dialog, the viewer and the catalogue page all decode
// through here.
wxImage LoadPhoto(const wxString& path, const wxSize& size);
// The same from a stream that can seek, read from its current position.
wxImage LoadPhoto(wxInputStream& in, const wxSize& size);

// The upright image of one stored with EXIF orientation 1 to 8.
wxImage OrientPhoto(const wxImage& stored, int orientation);

// The photo scaled into the box in its own proportions (FitInBox).
wxImage FitPhoto(const wxImage& img, const wxSize& box, Fit fit, wxImageResizeQuality quality);

// The photo fitted into the box and centred on a box-sized image of the
// background colour; a transparent part shows the background.
wxImage FramePhoto(const wxImage& img, const wxSize& box, const wxColour& background,
                   wxImageResizeQuality quality);

#endif
