#ifndef TARSENIO_PHOTOS_H
#define TARSENIO_PHOTOS_H

#include "photoload.h"
#include "wildcards.h"

#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/string.h>

class wxWindow;

// The image that stands in a photo slot without a usable photo: pi.jpg in the
// program's directory, looked up afresh from the current working directory.
wxString PlaceholderPath();

enum class OnLoadFailure
{
    EmptyPicture, // the picture is emptied
    KeepPicture,  // the picture keeps what it showed
};

// Shows the file upright in the picture, fitted in its own proportions and
// centred on the background of the picture's window; the bitmap has the
// picture's size. Returns whether the file loaded.
bool ShowPhoto(wxStaticBitmap* picture, const wxString& path,
               OnLoadFailure onFailure = OnLoadFailure::EmptyPicture);

// What a picture shows when it shows nothing. GTK draws no null bitmap, and
// the tests see one as empty; Windows' picture control asserts when it
// paints one, so there it is the background colour at the picture's size.
wxBitmap EmptyPictureFor(const wxStaticBitmap* picture);

// One slot when the dialog is shown: a path that does not load becomes the
// placeholder path and its picture stays as it was. A placeholder path (the
// record's bare "pi.jpg" too) is kept as it is and shows the placeholder
// the picture already has: it names no photo to look for.
void TransferPhoto(wxStaticBitmap* picture, wxString& path, const wxString& placeholderPath);

// The file dialog of "Agg. foto": the chosen file's full path, "" when cancelled.
wxString ChoosePhotoFile(wxWindow* parent);

// "Agg. foto": a confirmed choice of a photo that loads replaces the slot's
// path and picture. A file that does not load is refused in a box that says
// why, and the slot stays as it was. False when nothing was replaced.
bool AddPhoto(wxWindow* parent, wxStaticBitmap* picture, wxString& path);

// Why a chosen file cannot be a photo, naming it.
wxString RefusedPhotoText(const wxString& path);

// An invalid image makes the toolkit assert; the program wants an empty picture.
wxBitmap BitmapOf(const wxImage& img);

// The viewer's picture at 96 dpi.
inline const wxSize kViewerSize(800, 600);

// The image for the viewer, upright: larger than room (the viewer's picture
// in the screen's pixels) in either direction means fitted into it in its
// own proportions; otherwise its own size.
wxImage ViewerImage(const wxString &path, const wxSize &room = kViewerSize);

#endif
