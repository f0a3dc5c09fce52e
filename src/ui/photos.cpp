/*
 * Shows plant photos in picture controls and lets the user choose new ones. Both filling a slot
 * and adding a photo go through ShowPhoto, asking it to keep the old picture on failure, and
 * settle the slot's path from its result. The screen reader's text is updated in the same place as
 * the bitmap, so the two stay in step.
 */
#include "photos.h"

#include "apppath.h"
#include "chosenpath.h"
#include "placeholder.h"
#include "screenreader.h"
#include "translate.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/file.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <algorithm>

wxBitmap BitmapOf(const wxImage& img)
{
    return img.IsOk() ? wxBitmap(img, -1) : wxNullBitmap;
}

wxString PlaceholderPath()
{
    const wxString mAppDir = wxFindAppPath(wxTheApp->argv[0], wxGetCwd(), "MYAPPDIR");
    return mAppDir + "/" + kPlaceholderName;
}

bool ShowPhoto(wxStaticBitmap* picture, const wxString& path, OnLoadFailure onFailure)
{
    const wxSize sz = picture->GetSize();
    const wxImage img = LoadPhoto(path, sz);
    const bool loaded = img.IsOk();
    // Leaves before anything is touched, so the spoken name also stays that of the picture still
    // on screen.
    if (!loaded && onFailure == OnLoadFailure::KeepPicture)
        return false;
    const wxColour background = picture->GetParent()->GetBackgroundColour();
    const wxImage framed = FramePhoto(img, sz, background, wxIMAGE_QUALITY_NORMAL);
    // In the other mode a failed load gets this far, and the empty picture stands in for it, as it
    // does when framing fails.
    picture->SetBitmap(framed.IsOk() ? BitmapOf(framed) : EmptyPictureFor(picture));
    ReportPhotoToScreenReaders(picture, path, loaded);
    return loaded;
}

wxBitmap EmptyPictureFor(const wxStaticBitmap* picture)
{
#ifdef __WXMSW__
    const wxSize sz = picture->GetSize();
    // An image needs at least one pixel each way: a control of 0 by 40 gets one of 1 by 40.
    wxImage blank(std::max(1, sz.x), std::max(1, sz.y));
    const wxColour background = picture->GetParent()->GetBackgroundColour();
    blank.SetRGB(wxRect(blank.GetSize()), background.Red(), background.Green(), background.Blue());
    return wxBitmap(blank);
#else
    (void)picture;
    return wxNullBitmap;
#endif
}

void TransferPhoto(wxStaticBitmap* picture, wxString& path, const wxString& placeholderPath)
{
    if (IsPlaceholderPath(path))
        return;
    if (!ShowPhoto(picture, path, OnLoadFailure::KeepPicture))
        path = placeholderPath;
}

wxString ChoosePhotoFile(wxWindow* parent)
{
    // The empty folder and file name are not looked up: a catalogue answers
    // the empty text with its own header.
    wxFileDialog fdlg(parent, _("Scegli un'immagine"), wxEmptyString, wxEmptyString, PhotoWildcard(), wxFD_OPEN,
                      wxDefaultPosition, wxDefaultSize, wxFileDialogNameStr);
    if (fdlg.ShowModal() != wxID_OK)
        return wxString();
    return ChosenPath(fdlg);
}

// Meant for a file that has already failed to load: the last text is reached by ruling out a
// missing file and one without read access.
wxString RefusedPhotoText(const wxString& path)
{
    if (!wxFileExists(path))
        return wxString::Format(_("Il file %s non esiste."), path);
    if (!wxFile::Access(path, wxFile::read))
        return wxString::Format(_U8("Il file %s non si può leggere."), path);
    return wxString::Format(_U8("Il file %s non è un'immagine che il programma sa leggere."),
                            path);
}

bool AddPhoto(wxWindow* parent, wxStaticBitmap* picture, wxString& path)
{
    const wxString chosen = ChoosePhotoFile(parent);
    if (chosen.empty())
        return false;
    bool loaded;
    {
        // Our own box says what is wrong, not the toolkit's.
        wxLogNull quiet;
        // The log is silenced for the load alone; the block ends before the box below opens.
        loaded = ShowPhoto(picture, chosen, OnLoadFailure::KeepPicture);
    }
    if (!loaded)
    {
        // The slot keeps the photo it had.
        wxMessageDialog box(parent, RefusedPhotoText(chosen), _("Foto non aggiunta"),
                            wxOK | wxICON_ERROR);
        box.ShowModal();
        return false;
    }
    // Written last, so a cancelled or refused choice leaves the caller's path alone.
    path = chosen;
    return true;
}

wxImage ViewerImage(const wxString &path, const wxSize &room)
{
    // For a room of 800 by 600, a photo of 1000 by 400 becomes 800 by 320, while one of 640 by 480
    // is not enlarged.
    return FitPhoto(LoadPhoto(path, room), room, Fit::ShrinkOnly, wxIMAGE_QUALITY_NORMAL);
}

