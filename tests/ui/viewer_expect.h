#ifndef TARSENIO_TESTS_VIEWER_EXPECT_H
#define TARSENIO_TESTS_VIEWER_EXPECT_H

#include "ImgDlg.h"
#include "testimages.h"

#include <wx/testing.h>

inline wxStaticBitmap* ViewerPicture(wxDialog* dlg)
{
    return wxDynamicCast(dlg->FindWindow(ImgDlg::ID_STCBMPMOSTRAFOTO), wxStaticBitmap);
}

// What the viewer showed when it opened.
struct ViewerSeen
{
    bool shown = false;
    wxString title;
    wxSize window, picture;
    bool hasBitmap = false;
    wxImage image; // the picture's pixels, invalid when it was empty
};

inline void NoteViewer(ImgDlg* dlg, ViewerSeen& seen)
{
    seen.shown = true;
    seen.title = dlg->GetTitle();
    seen.window = dlg->GetSize();
    const wxStaticBitmap* pic = ViewerPicture(dlg);
    seen.picture = pic->GetSize();
    seen.image = ShownImage(pic);
    seen.hasBitmap = seen.image.IsOk();
}

// Answers the viewer under wxTEST_DIALOG after noting what it shows.
class ExpectViewer : public wxExpectModalBase<ImgDlg, ExpectViewer>
{
public:
    explicit ExpectViewer(ViewerSeen& seen) : mSeen(&seen) {}

protected:
    int OnInvoked(ImgDlg* dlg) const override
    {
        NoteViewer(dlg, *mSeen);
        return wxID_CANCEL;
    }

private:
    ViewerSeen* mSeen;
};

#endif
