#ifndef TARSENIO_PHOTOS_H
#define TARSENIO_PHOTOS_H

#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/string.h>

class wxWindow;

// The image that stands in a photo slot without a usable photo: pi.jpg in the
// program's directory, looked up afresh from the current working directory.
wxString PlaceholderPath();

// Loads a photo that will be shown at least `size` large. A JPEG of at least
// twice that size in both directions is reduced while it is decoded (by 2, 4
// or 8, never below `size`), which spares decoding every pixel of a camera
// photo for a thumbnail. Invalid image when the file does not load; the
// toolkit logs why.
wxImage LoadPhoto(const wxString& path, const wxSize& size);

enum class OnLoadFailure
{
    EmptyPicture, // the picture is emptied
    KeepPicture,  // the picture keeps what it showed
};

// Shows the file in the picture, scaled to exactly the picture's size without
// keeping proportions. Returns whether the file loaded.
bool ShowPhoto(wxStaticBitmap* picture, const wxString& path,
               OnLoadFailure onFailure = OnLoadFailure::EmptyPicture);

// One slot when the dialog is shown: a path that does not load becomes the
// placeholder path and its picture stays as it was.
void TransferPhoto(wxStaticBitmap* picture, wxString& path, const wxString& placeholderPath);

// The file dialog of "Agg. foto": the chosen file's full path, "" when cancelled.
wxString ChoosePhotoFile(wxWindow* parent);
// The filters of that dialog: JPG, BMP, GIF.
wxString PhotoWildcard();

// "Agg. foto": a confirmed choice replaces the slot's path and picture, even
// when the file turns out not to be an image. False when cancelled.
bool AddPhoto(wxWindow* parent, wxStaticBitmap* picture, wxString& path);

// The image for the viewer: larger than 800x600 in either direction means
// squeezed to exactly 800x600; otherwise its own size.
wxImage ViewerImage(const wxString& path);

// Shows the photo in the viewer until the user closes it.
void ShowPhotoEnlarged(const wxString& path);

#endif
