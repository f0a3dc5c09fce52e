#ifndef TARSENIO_PHOTOLOAD_H
#define TARSENIO_PHOTOLOAD_H

#include <wx/image.h>
#include <wx/string.h>

class wxInputStream;

// Loads a photo that will be shown at least `size` large. A JPEG of at least
// twice that size in both directions is reduced while it is decoded (by 2, 4
// or 8, never below `size`), which spares decoding every pixel of a camera
// photo for a thumbnail. Invalid image when the file does not load; the
// toolkit logs why. The detail dialog and the catalogue page both decode
// through here.
wxImage LoadPhoto(const wxString& path, const wxSize& size);
// The same from a stream that can seek, read from its current position.
wxImage LoadPhoto(wxInputStream& in, const wxSize& size);

#endif
