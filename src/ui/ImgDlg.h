#ifndef TARSENIO_IMGDLG_H
#define TARSENIO_IMGDLG_H

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>

#define IMGDLG_STYLE (wxCAPTION | wxSYSTEM_MENU | wxDIALOG_NO_PARENT | wxMINIMIZE_BOX | wxCLOSE_BOX)

// The enlarged photo: one picture at the client origin and nothing else.
class ImgDlg : public wxDialog
{
public:
    enum
    {
        ID_STCBMPMOSTRAFOTO = 1001,
    };

    ImgDlg(wxWindow* parent, wxWindowID id = 1, const wxString& title = "Mostra foto",
           const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
           long style = IMGDLG_STYLE);
    ~ImgDlg() override;

    bool MostraFoto(wxBitmap bmp);

private:
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void CreateGUIControls();

    wxStaticBitmap* StcBmpMostraFoto = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// Shows the photo in the viewer until the user closes it; a placeholder path
// shows the placeholder.
void ShowPhotoEnlarged(const wxString& path);

#endif
