#include "ImgDlg.h"

#include "photos.h"
#include "placeholder.h"
#include "uifont.h"

#include <wx/intl.h>

wxBEGIN_EVENT_TABLE(ImgDlg, wxDialog)
    EVT_CLOSE(ImgDlg::OnClose)
    EVT_CHAR_HOOK(ImgDlg::OnCharHook)
wxEND_EVENT_TABLE()

ImgDlg::ImgDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
               const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    CreateGUIControls();
}

ImgDlg::~ImgDlg() = default;

void ImgDlg::CreateGUIControls()
{
    SetTitle(_("Mostra foto"));
    SetIcon(wxNullIcon);
    SetSize(wxRect(FromDIP(wxPoint(8, 8)), FromDIP(wxSize(808, 645))));
    Center();

    StcBmpMostraFoto = new wxStaticBitmap(this, ID_STCBMPMOSTRAFOTO, wxNullBitmap,
                                          FromDIP(wxPoint(0, 0)), FromDIP(kViewerSize), 0);
    // Left enabled: GTK draws a disabled picture faded, and a static picture
    // takes no input anyway.
    StcBmpMostraFoto->SetFont(StandardFont(12));
}

bool ImgDlg::MostraFoto(wxBitmap bmp)
{
    StcBmpMostraFoto->SetBitmap(bmp.IsOk() ? bmp : EmptyPictureFor(StcBmpMostraFoto));
    // GTK centres a smaller picture in the control; at the bitmap's own size
    // the control keeps it in the top-left corner.
    if (bmp.IsOk())
        StcBmpMostraFoto->SetSize(bmp.GetSize());
    return true;
}

void ImgDlg::OnClose(wxCloseEvent& WXUNUSED(event))
{
    // The viewer lives on its caller's stack: ending the loop is all it may
    // do; Destroy() would queue a second, later deletion of that object.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void ImgDlg::OnCharHook(wxKeyEvent& event)
{
    // The viewer has no button for the toolkit's own Escape handling to press.
    if (event.GetKeyCode() == WXK_ESCAPE)
        Close();
    else
        event.Skip();
}

void ShowPhotoEnlarged(const wxString& path)
{
    ImgDlg dlg(nullptr, 1, "Mostra foto", wxDefaultPosition, wxDefaultSize, IMGDLG_STYLE);
    const wxImage img =
        ViewerImage(IsPlaceholderPath(path) ? PlaceholderPath() : path, dlg.FromDIP(kViewerSize));
    const wxBitmap bmp = BitmapOf(img);
    dlg.MostraFoto(bmp);
    dlg.ShowModal();
}
