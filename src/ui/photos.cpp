#include "photos.h"

#include "ImgDlg.h"
#include "apppath.h"
#include "chosenpath.h"
#include "jpegheader.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/intl.h>

namespace {

const wxSize kViewerSize(800, 600);

// An invalid image makes the toolkit assert; the program wants an empty picture.
wxBitmap BitmapOf(const wxImage& img)
{
    return img.IsOk() ? wxBitmap(img, -1) : wxNullBitmap;
}

} // namespace

wxString PlaceholderPath()
{
    const wxString mAppDir = wxFindAppPath(wxTheApp->argv[0], wxGetCwd(), "MYAPPDIR");
    return mAppDir + "/pi.jpg";
}

wxImage LoadPhoto(const wxString& path, const wxSize& size)
{
    wxImage img;
    int w, h;
    if (ReadJpegSize(path, w, h))
    {
        const int f = JpegReduction(w, h, size.x, size.y);
        if (f > 1)
        {
            // The JPEG handler halves its decoding scale until the image fits
            // these bounds; rounded up, they stop it exactly at 1/f.
            img.SetOption(wxIMAGE_OPTION_MAX_WIDTH, (w + f - 1) / f);
            img.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, (h + f - 1) / f);
        }
    }
    img.LoadFile(path, wxBITMAP_TYPE_ANY, -1);
    return img;
}

bool ShowPhoto(wxStaticBitmap* picture, const wxString& path, OnLoadFailure onFailure)
{
    const wxSize sz = picture->GetSize();
    wxImage img = LoadPhoto(path, sz);
    const bool loaded = img.IsOk();
    if (!loaded && onFailure == OnLoadFailure::KeepPicture)
        return false;
    if (loaded && img.GetSize() != sz)
        img = img.Scale(sz.x, sz.y, wxIMAGE_QUALITY_NORMAL);
    picture->SetBitmap(BitmapOf(img));
    return loaded;
}

void TransferPhoto(wxStaticBitmap* picture, wxString& path, const wxString& placeholderPath)
{
    if (!ShowPhoto(picture, path, OnLoadFailure::KeepPicture))
        path = placeholderPath;
}

wxString PhotoWildcard()
{
    wxString wildcard =
        _("JPG files (*.jpg)|*.jpg|BMP files (*.bmp)|*.bmp|GIF files (*.gif)|*.gif|");
    // The toolkit asserts on a separator with no filter after it.
    if (wildcard.EndsWith("|"))
        wildcard.RemoveLast();
    return wildcard;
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

bool AddPhoto(wxWindow* parent, wxStaticBitmap* picture, wxString& path)
{
    const wxString chosen = ChoosePhotoFile(parent);
    if (chosen.empty())
        return false;
    path = chosen;
    ShowPhoto(picture, path);
    return true;
}

wxImage ViewerImage(const wxString& path)
{
    wxImage img = LoadPhoto(path, kViewerSize);
    if (img.IsOk() && (img.GetWidth() > kViewerSize.x || img.GetHeight() > kViewerSize.y))
        img = img.Scale(kViewerSize.x, kViewerSize.y, wxIMAGE_QUALITY_NORMAL);
    return img;
}

void ShowPhotoEnlarged(const wxString& path)
{
    const wxImage img = ViewerImage(path);
    const wxBitmap bmp = BitmapOf(img);
    ImgDlg dlg(nullptr, 1, "Mostra foto", wxDefaultPosition, wxDefaultSize, IMGDLG_STYLE);
    dlg.MostraFoto(bmp);
    dlg.ShowModal();
}
