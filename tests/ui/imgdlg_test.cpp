/*
 * Checks the photo viewer from the file on disk to the window on screen. Photos are written to a
 * temporary folder, ViewerImage loads one and fits it into 800x600, MostraFoto puts the bitmap in
 * the dialog, and ViewerPicture gets the control to measure. ShowModal blocks until the dialog
 * ends, so the closing tests queue their steps with CallAfter beforehand and look at the results
 * once it returns.
 */
#include "ImgDlg.h"
#include "photos.h"

#include "../exifsegment.h"
#include "logcapture.h"
#include "testimages.h"
#include "viewer_expect.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/testing.h>


TEST(ImgDlg, BuiltAsAPictureOnly)
{
    ImgDlg dlg(nullptr, 1, "Mostra foto", wxDefaultPosition, wxDefaultSize, IMGDLG_STYLE);
    EXPECT_EQ(dlg.GetTitle(), "Mostra foto");
    EXPECT_EQ(dlg.GetSize(), wxSize(808, 645));
    EXPECT_FALSE(dlg.HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(dlg.HasFlag(wxMAXIMIZE_BOX));
    EXPECT_TRUE(dlg.HasFlag(wxCLOSE_BOX));
    ASSERT_EQ(dlg.GetChildren().GetCount(), 1u);
    wxStaticBitmap* pic = ViewerPicture(&dlg);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(pic->GetSize(), wxSize(800, 600));
    EXPECT_TRUE(pic->IsEnabled()) << "a disabled picture is drawn faded";
    EXPECT_FALSE(pic->AcceptsFocus());
    EXPECT_EQ(pic->GetFont().GetPointSize(), 12);
    EXPECT_FALSE(pic->GetBitmap().IsOk());
}

TEST(ImgDlg, LargePhotosFittedInProportionSmallOnesAtTheirOwnSize)
{
    TempFolder dir;
    struct Row
    {
        int w, h;
        wxSize shown;
    };
    // The larger reduction wins and the other side is rounded to the nearest pixel: 801x600 is
    // scaled by 800/801, so 600 becomes 599.25 and then 599, while 800x601 gives a width of
    // 798.67, shown as 799.
    const Row rows[] = {
        {800, 600, {800, 600}}, {801, 600, {800, 599}}, {800, 601, {799, 600}},
        {1000, 100, {800, 80}}, {100, 1000, {60, 600}}, {640, 480, {640, 480}},
        {1600, 1200, {800, 600}},
    };
    // One dialog takes all the photos in turn, so the picture has to grow again after a smaller
    // one while the window keeps its size.
    ImgDlg dlg(nullptr);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.w << "x" << row.h);
        const wxImage photo = MakeImage(row.w, row.h, Checker);
        const wxImage img = ViewerImage(Save(photo, dir / "p.png", wxBITMAP_TYPE_PNG));
        ASSERT_EQ(img.GetSize(), row.shown);
        if (row.shown == wxSize(row.w, row.h))
            EXPECT_TRUE(SamePixels(img, photo)) << "unscaled";
        EXPECT_TRUE(dlg.MostraFoto(wxBitmap(img, -1)));
        EXPECT_EQ(ViewerPicture(&dlg)->GetSize(), row.shown);
        EXPECT_EQ(ViewerPicture(&dlg)->GetPosition(), wxPoint(0, 0));
        EXPECT_EQ(dlg.GetSize(), wxSize(808, 645));
    }
    // The last photo, 1600x1200: 2x2 blocks averaged, as the thumbnails are.
    const wxImage halved = ViewerImage(dir / "p.png");
    // Pixel (401, 299) comes from the source block at x 802-803 and y 598-599.
    EXPECT_TRUE(Near(halved, 401, 299, wxColour(100, 100, 100), 0));

    // A phone's portrait, stored on its side, stands upright.
    const wxImage stored = MakeImage(1200, 900, [](int x, int) {
        return x < 600 ? *wxBLUE : wxColour(255, 255, 0);
    });
    const wxString portrait =
        WriteBytes(dir / "portrait.jpg", WithOrientation(JpegBytes(stored), 6));
    const wxImage upright = ViewerImage(portrait);
    ASSERT_EQ(upright.GetSize(), wxSize(450, 600));
    EXPECT_TRUE(Near(upright, 225, 100, *wxBLUE, 8));
    EXPECT_TRUE(Near(upright, 225, 500, wxColour(255, 255, 0), 8));
}

TEST(ImgDlg, CloseBoxEndsTheModalLoopAndLeavesTheObjectToItsOwner)
{
    ImgDlg dlg(nullptr);
    bool closed = false, scheduled = false, stillModal = false;
    // Runs inside the modal loop. The captured locals outlive it because ShowModal returns only
    // afterwards.
    dlg.CallAfter([&] {
        closed = dlg.Close(); // what the close box does
        // Queued for deletion, the stack object would be deleted by the
        // toolkit too; take it off the queue so that the run goes on.
        scheduled = wxTheApp->IsScheduledForDestruction(&dlg);
        wxPendingDelete.DeleteObject(&dlg);
        stillModal = dlg.IsModal();
        if (stillModal)
            dlg.EndModal(wxID_ABORT); // fail rather than hang
    });
    dlg.ShowModal();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(scheduled);
    EXPECT_FALSE(stillModal);
    EXPECT_FALSE(dlg.IsModal());
    EXPECT_FALSE(dlg.IsShown());
}

TEST(ImgDlg, EnlargedPhotoOpensTheViewerWithIt)
{
    TempFolder dir;
    LogCapture log;
    const wxString wide =
        Save(MakeImage(1000, 100, Checker), dir / "wide.png", wxBITMAP_TYPE_PNG);
    ViewerSeen seen;
    wxTEST_DIALOG(ShowPhotoEnlarged(wide), ExpectViewer(seen));
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "Mostra foto");
    EXPECT_EQ(seen.window, wxSize(808, 645));
    EXPECT_EQ(seen.picture, wxSize(800, 80));
    EXPECT_TRUE(seen.hasBitmap);

    // A file that does not load still opens the viewer, empty.
    ViewerSeen empty;
    wxTEST_DIALOG(ShowPhotoEnlarged(dir / "missing.jpg"), ExpectViewer(empty));
    EXPECT_TRUE(empty.shown);
    EXPECT_FALSE(empty.hasBitmap);
    // The failed load must be logged with the file's name, and LogCapture keeps that message from
    // the active log target.
    EXPECT_TRUE(log.Take().Contains("missing.jpg"));
}

TEST(ImgDlg, EscapeClosesTheViewer)
{
    ImgDlg dlg(nullptr);
    bool stillModal = true;
    dlg.CallAfter([&] {
        // The key event is handed straight to the dialog, so the test needs neither keyboard focus
        // nor real input.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(&dlg);
        dlg.ProcessWindowEvent(key);
        stillModal = dlg.IsModal();
        if (stillModal)
            dlg.EndModal(wxID_ABORT); // fail rather than hang
    });
    dlg.ShowModal();
    EXPECT_FALSE(stillModal);
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(&dlg));
}
