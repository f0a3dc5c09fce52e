/*
 * Checks how photos are loaded, scaled, shown and chosen, using generated image files and a real
 * picture control. A test writes an image into the fixture's folder, passes its path to the
 * function under test, then reads the control's bitmap back and compares pixels or sizes. Toolkit
 * messages gather in the fixture's log, so a step whose messages don't matter has to take them
 * before a later check expects none. File dialogs and message boxes are answered by expectations
 * instead of a user.
 */
#include "photos.h"

#include "../exifsegment.h"
#include "dialogs.h"
#include "logcapture.h"
#include "probe.h"
#include "testimages.h"

#include <gtest/gtest.h>

#include <vector>

#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/stdpaths.h>
#include <wx/testing.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

namespace {

// A window with one 200x200 picture, as a photo slot has.
class PhotoSlot : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // folder for its images.
        ASSERT_FALSE(dir.Path().empty());
        frame.reset(new wxFrame(nullptr, wxID_ANY, "slot"));
        // The frame owns the picture and deletes it with itself; the raw pointer is good only
        // while frame lives.
        picture = new wxStaticBitmap(frame.get(), 1023, wxNullBitmap, wxPoint(40, 270),
                                     wxSize(200, 200), 0);
    }

    wxImage Shown() const { return ShownImage(picture); }

    // The type argument picks the format, not the extension, so a test can put PNG data in a .jpg.
    // PNG is lossless, hence the exact comparisons.
    wxString Png(const char* name, int w, int h, const PixelFn& colour)
    {
        return Save(MakeImage(w, h, colour), dir / name, wxBITMAP_TYPE_PNG);
    }

    // JPEG alters colours slightly, so pixels that come from here are compared with a tolerance.
    wxString Jpeg(const char* name, int w, int h, const PixelFn& colour)
    {
        return Save(MakeImage(w, h, colour), dir / name, wxBITMAP_TYPE_JPEG);
    }

    // Members are destroyed in reverse order: the window goes first, while the log and the folder
    // still exist.
    TempFolder dir;
    LogCapture log;
    WindowPtr<wxFrame> frame;
    wxStaticBitmap* picture = nullptr;
};

// Saves and restores an environment variable.
struct EnvScope
{
    // wasSet tells a variable that was unset from one set to an empty string, which value alone
    // could not.
    explicit EnvScope(const wxString& n) : name(n) { wasSet = wxGetEnv(name, &value); }
    ~EnvScope() { wasSet ? wxSetEnv(name, value) : wxUnsetEnv(name); }
    wxString name, value;
    bool wasSet;
};

} // namespace

// One factor scales both sides so that the longer one fills 200; the frame's background fills what
// is left, half on each side.
TEST_F(PhotoSlot, ThumbnailsAre200By200WithThePhotoInItsProportions)
{
    // Same size: shown as it is, pixel for pixel.
    const wxImage same = MakeImage(200, 200, [](int x, int y) { return wxColour(x, y, x ^ y); });
    ASSERT_TRUE(ShowPhoto(picture, Save(same, dir / "same.png", wxBITMAP_TYPE_PNG)));
    EXPECT_TRUE(SamePixels(Shown(), same));

    // Twice as large: 2x2 blocks averaged, so the checker becomes one grey.
    ASSERT_TRUE(ShowPhoto(picture, Png("double.png", 400, 400, Checker)));
    wxImage shown = Shown();
    ASSERT_EQ(shown.GetSize(), wxSize(200, 200));
    // The odd steps, 0, 37, 74 and 0, 41, 82, land on even and odd rows and columns alike.
    for (int y = 0; y < 200; y += 37)
        for (int x = 0; x < 200; x += 41)
            EXPECT_TRUE(Near(shown, x, y, wxColour(100, 100, 100), 0)) << x << "," << y;

    // 4:3 fitted across, on the window's background above and below.
    const wxColour background = frame->GetBackgroundColour();
    ASSERT_TRUE(ShowPhoto(picture, Png("wide.png", 800, 600, Quarters(800, 600))));
    shown = Shown();
    ASSERT_EQ(shown.GetSize(), wxSize(200, 200));
    // The quarters meet at 400,300 in the file. At 4 to 1, column 99 averages 396 to 399 and
    // column 100 starts at 400, so the four middle pixels are unmixed and need no tolerance.
    EXPECT_TRUE(Near(shown, 99, 99, *wxRED, 0));
    EXPECT_TRUE(Near(shown, 100, 99, wxColour(0, 255, 0), 0));
    EXPECT_TRUE(Near(shown, 99, 100, *wxBLUE, 0));
    EXPECT_TRUE(Near(shown, 100, 100, *wxWHITE, 0));
    // 800x600 becomes 200x150, in rows 25 to 174. Rows 24 and 175 are the background next to the
    // photo, 0 and 199 the outer edges.
    for (int y : {0, 24, 175, 199})
        EXPECT_TRUE(Near(shown, 100, y, background, 0)) << y;
    EXPECT_TRUE(Near(shown, 0, 25, *wxRED, 0));
    EXPECT_TRUE(Near(shown, 199, 174, *wxWHITE, 0));

    // Smaller: enlarged by repeating pixels, 2 by 2, into a 200x100 band.
    ASSERT_TRUE(ShowPhoto(picture, Png("small.png", 100, 50, [](int x, int y) {
        // Every source pixel gets its own colour, at most 198 and 196, so one misplaced pixel
        // shows.
        return wxColour(x * 2, y * 4, 7);
    })));
    shown = Shown();
    ASSERT_EQ(shown.GetSize(), wxSize(200, 200));
    // Counted rather than checked one by one, or a fault could print 40,000 failures.
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
        {
            const bool band = y >= 50 && y < 150;
            // Integer division finds the source pixel: x = 5 comes from column 2, red 4; y = 53 is
            // row 3 of the band, from source row 1, green 4.
            wrong += !Near(shown, x, y,
                           band ? wxColour(x / 2 * 2, (y - 50) / 2 * 4, 7) : background, 0);
        }
    EXPECT_EQ(wrong, 0);

    // A phone's portrait, stored on its side: upright, centred across.
    const wxImage stored = MakeImage(400, 300, [](int x, int) {
        return x < 200 ? *wxBLUE : wxColour(255, 255, 0);
    });
    // Orientation 6 means a quarter turn clockwise for display, so the blue left half ends on top.
    // The upright 300x400 shrinks to 150x200, leaving 25 columns of background on each side.
    ASSERT_TRUE(ShowPhoto(picture, WriteBytes(dir / "portrait.jpg",
                                              WithOrientation(JpegBytes(stored), 6))));
    shown = Shown();
    EXPECT_TRUE(Near(shown, 100, 50, *wxBLUE, 8));
    EXPECT_TRUE(Near(shown, 100, 150, wxColour(255, 255, 0), 8));
    EXPECT_TRUE(Near(shown, 10, 100, background, 0));
    EXPECT_TRUE(Near(shown, 190, 100, background, 0));

    EXPECT_EQ(picture->GetSize(), wxSize(200, 200));
    EXPECT_EQ(log.Take(), "");
}

// The decoder's reduction is the largest of 2, 4 and 8 that leaves both sides at or above the
// target, with fractions rounded up: 1001x803 by 4 is 250.25x200.75, so 251x201. By 8, 1599x1199
// would be 200x150, too low although wide enough.
TEST_F(PhotoSlot, LargeJpegsAreReducedWhileDecodedButNeverBelowTheTarget)
{
    struct Row
    {
        int w, h;
        wxSize target, expected;
    };
    const Row rows[] = {
        {2400, 1800, {200, 200}, {300, 225}}, // by 8
        {1001, 803, {200, 200}, {251, 201}},  // by 4, rounded up
        {1599, 1199, {200, 200}, {400, 300}}, // by 4: by 8 would fall below 200
        {3000, 150, {200, 200}, {3000, 150}}, // too low to reduce
        {1600, 1200, {800, 600}, {800, 600}}, // the viewer's size, by 2
        {300, 300, {200, 200}, {300, 300}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.w << "x" << row.h);
        const wxString path = Jpeg("r.jpg", row.w, row.h, Quarters(row.w, row.h));
        EXPECT_EQ(LoadPhoto(path, row.target).GetSize(), row.expected);
    }

    // What the user sees is the photo, fitted across the square as ever.
    ASSERT_TRUE(ShowPhoto(picture, Jpeg("big.jpg", 2400, 1800, Quarters(2400, 1800))));
    const wxImage shown = Shown();
    ASSERT_EQ(shown.GetSize(), wxSize(200, 200));
    EXPECT_TRUE(Near(shown, 100, 10, frame->GetBackgroundColour(), 0));
    // Sampled well inside each quarter, away from the borders where JPEG blurs colours together.
    EXPECT_TRUE(Near(shown, 50, 50, *wxRED, 8));
    EXPECT_TRUE(Near(shown, 150, 50, wxColour(0, 255, 0), 8));
    EXPECT_TRUE(Near(shown, 50, 150, *wxBLUE, 8));
    EXPECT_TRUE(Near(shown, 150, 150, *wxWHITE, 8));
    EXPECT_EQ(log.Take(), "");
}

// The path is both input and result: kept if the photo loads, replaced by the placeholder's path
// if not. The picture is left alone on failure.
TEST_F(PhotoSlot, TransferKeepsWhatLoadsAndFallsBackToThePlaceholderPath)
{
    const wxString placeholder = "/somewhere/pi.jpg";
    const wxString photo = Png("photo.png", 200, 200, Quarters(200, 200));
    wxString path = photo;
    TransferPhoto(picture, path, placeholder);
    EXPECT_EQ(path, photo);
    const wxImage before = Shown();
    EXPECT_TRUE(SamePixels(before, MakeImage(200, 200, Quarters(200, 200))));

    // A photo deleted since it was chosen: the picture keeps what it showed.
    const wxString gone = Png("gone.png", 50, 50, Checker);
    ASSERT_TRUE(wxRemoveFile(gone));
    path = gone;
    TransferPhoto(picture, path, placeholder);
    EXPECT_EQ(path, placeholder);
    EXPECT_TRUE(SamePixels(Shown(), before));
    EXPECT_TRUE(log.Take().Contains(gone)) << "the toolkit names the missing file";

    path = "";
    TransferPhoto(picture, path, placeholder);
    EXPECT_EQ(path, placeholder);
    EXPECT_TRUE(SamePixels(Shown(), before));
    // Cleared so that the check after the loop sees only what the stored placeholder names cause.
    log.Take();

    // The record's own bare "pi.jpg", and any program's placeholder, name
    // no photo: nothing is looked for, not even a pi.jpg in the working
    // directory, and the path stays as the record has it.
    const wxString oldCwd = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(dir.Path()));
    // A white image where the bare name would lead: if it were opened, the picture would no longer
    // match before.
    Png("pi.jpg", 20, 20, [](int, int) { return *wxWHITE; });
    for (const char* stored : {"pi.jpg", "C:\\Programmi\\Tarsenio/pi.jpg", "/gone/pi.jpg"})
    {
        path = stored;
        TransferPhoto(picture, path, placeholder);
        EXPECT_EQ(path, stored);
        EXPECT_TRUE(SamePixels(Shown(), before)) << stored;
    }
    EXPECT_EQ(log.Take(), "");
    // The working directory belongs to the whole process, so later tests would inherit it.
    wxSetWorkingDirectory(oldCwd);
}

TEST_F(PhotoSlot, PlaceholderBesideTheProgramUnlessTheVariableSaysOtherwise)
{
    // Has to come before the variable is changed, as it records the value to put back, even when
    // an assertion ends the test early.
    EnvScope env("MYAPPDIR");
    wxUnsetEnv("MYAPPDIR");
    const wxFileName beside(wxPathOnly(wxStandardPaths::Get().GetExecutablePath()), "pi.jpg");
    EXPECT_TRUE(wxFileName(PlaceholderPath()).SameAs(beside)) << PlaceholderPath();
    // The build puts our placeholder there, and it fills a slot unscaled.
    EXPECT_TRUE(ShowPhoto(picture, PlaceholderPath()));
    EXPECT_EQ(Shown().GetSize(), wxSize(200, 200));

    wxSetEnv("MYAPPDIR", "/opt/tarsenio/");
    // The variable's value is used as it stands with "/pi.jpg" added, so its own trailing slash
    // gives two.
    EXPECT_EQ(PlaceholderPath(), "/opt/tarsenio//pi.jpg");
    EXPECT_EQ(log.Take(), "");
}

// Each row goes through ShowPhoto, TransferPhoto and ViewerImage, which must agree on whether the
// file loads.
TEST_F(PhotoSlot, BadFilesNeitherCrashNorHang)
{
    const char text[] = "not a photo at all\n";
    const wxString jpeg = Jpeg("whole.jpg", 1600, 1200, Quarters(1600, 1200));
    wxFFile whole(jpeg, "rb");
    std::vector<char> bytes(whole.Length());
    ASSERT_EQ(whole.Read(bytes.data(), bytes.size()), bytes.size());
    ASSERT_TRUE(wxFileName::Mkdir(dir / "folder.jpg"));

    enum Outcome
    {
        Fails,
        Loads
    };
    struct Row
    {
        const char* what;
        wxString path;
        Outcome outcome;
    };
    const Row rows[] = {
        {"missing file", dir / "missing.jpg", Fails},
        {"empty path", "", Fails},
        {"text named .jpg", WriteBytes(dir / "text.jpg", text, sizeof text - 1), Fails},
        {"JPEG cut after its header", WriteBytes(dir / "head.jpg", bytes.data(), 600), Fails},
        // libjpeg fills what is missing in grey and warns: it still shows.
        {"JPEG cut in half", WriteBytes(dir / "half.jpg", bytes.data(), bytes.size() / 2), Loads},
        {"PNG named .jpg", Png("png.jpg", 30, 30, Checker), Loads},
        {"1x1 image", Png("dot.png", 1, 1, Checker), Loads},
        {"a folder", dir / "folder.jpg", Fails},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const bool loads = row.outcome == Loads;
        EXPECT_EQ(ShowPhoto(picture, row.path), loads);
        const wxImage shown = Shown();
        // A failed ShowPhoto empties the picture, whereas TransferPhoto keeps it. The folder row
        // follows one that loads, so a leftover image would be noticed.
        EXPECT_EQ(shown.IsOk(), loads);
        if (loads)
            EXPECT_EQ(shown.GetSize(), wxSize(200, 200));
        EXPECT_EQ(picture->GetSize(), wxSize(200, 200)) << "an empty picture keeps its size";
        // TransferPhoto may overwrite its path, and the rows are const.
        wxString path = row.path;
        TransferPhoto(picture, path, "/x/pi.jpg");
        EXPECT_EQ(path, loads ? row.path : wxString("/x/pi.jpg"));
        const wxImage big = ViewerImage(row.path);
        EXPECT_EQ(big.IsOk(), loads);
        // Nothing that failed went unreported.
        const wxString messages = log.Take();
        if (!loads)
            EXPECT_NE(messages, "");
    }
}

TEST_F(PhotoSlot, FileDialogReturnsTheChoiceOrNothing)
{
    const wxString photo = Png("chosen.png", 400, 400, Checker);
    // Differs from both expected results, so a call that assigned nothing would fail.
    wxString chosen = "unchanged";
    wxTEST_DIALOG(chosen = ChoosePhotoFile(frame.get()), wxExpectModal<wxFileDialog>(photo));
    EXPECT_EQ(chosen, photo);
    // The dialog holds a path here too, but Cancel must discard it.
    wxTEST_DIALOG(chosen = ChoosePhotoFile(frame.get()),
                  wxExpectModal<wxFileDialog>(photo, wxID_CANCEL));
    EXPECT_EQ(chosen, "");
}

namespace {

// The defaults differ from what the test expects, so a dialog that was not examined cannot pass.
struct FileDialogSeen
{
    wxString message, wildcard;
    long style = 0;
    wxWindow* parent = nullptr;
    int filterIndex = -1;
};

class ExpectPhotoDialog : public wxExpectModalBase<wxFileDialog, ExpectPhotoDialog>
{
public:
    // The results live outside, because the toolkit copies expectations and OnInvoked is const;
    // seen must outlive the wxTEST_DIALOG call.
    explicit ExpectPhotoDialog(FileDialogSeen& seen) : mSeen(&seen) {}

protected:
    int OnInvoked(wxFileDialog* dlg) const override
    {
        mSeen->message = dlg->GetMessage();
        mSeen->wildcard = dlg->GetWildcard();
        mSeen->style = dlg->GetWindowStyle();
        mSeen->parent = dlg->GetParent();
        mSeen->filterIndex = dlg->GetFilterIndex();
        // Ends the dialog with no file chosen, since only its settings matter.
        return wxID_CANCEL;
    }

private:
    FileDialogSeen* mSeen;
};

} // namespace

TEST_F(PhotoSlot, FileDialogOffersJpgBmpGifPngInAnyCase)
{
    frame->Show(); // a hidden window cannot own a dialog
    FileDialogSeen seen;
    wxTEST_DIALOG(ChoosePhotoFile(frame.get()), ExpectPhotoDialog(seen));
    EXPECT_EQ(seen.message, "Scegli un'immagine");
    EXPECT_EQ(seen.parent, frame.get());
    EXPECT_TRUE(seen.style & wxFD_OPEN);
    // wxFD_CHANGE_DIR would move the process's working directory to the folder of the chosen
    // photo.
    EXPECT_FALSE(seen.style & (wxFD_FILE_MUST_EXIST | wxFD_CHANGE_DIR));
    EXPECT_EQ(seen.filterIndex, 0);
    wxArrayString descriptions, filters;
    // Fatal unless there are four pairs, as the lines below index them.
    ASSERT_EQ(wxParseCommonDialogsFilter(seen.wildcard, descriptions, filters), 4);
    EXPECT_EQ(descriptions[0], "JPG files (*.jpg)");
    // The description mentions only *.jpg, but .jpeg files are let through as well.
    EXPECT_EQ(filters[0], AnyCasePattern("jpg") + ";" + AnyCasePattern("jpeg"));
    EXPECT_EQ(descriptions[1], "BMP files (*.bmp)");
    EXPECT_EQ(filters[1], AnyCasePattern("bmp"));
    EXPECT_EQ(descriptions[2], "GIF files (*.gif)");
    EXPECT_EQ(filters[2], AnyCasePattern("gif"));
    EXPECT_EQ(descriptions[3], "PNG files (*.png)");
    EXPECT_EQ(filters[3], AnyCasePattern("png"));
}

TEST_F(PhotoSlot, AddPhotoReplacesPathAndPictureOnlyWhenConfirmed)
{
    const wxString first = Png("first.png", 200, 200, Quarters(200, 200));
    wxString path = first;
    ASSERT_TRUE(ShowPhoto(picture, path));
    const wxImage before = Shown();

    wxTEST_DIALOG(AddPhoto(frame.get(), picture, path),
                  wxExpectModal<wxFileDialog>(Png("other.png", 400, 400, Checker), wxID_CANCEL));
    EXPECT_EQ(path, first);
    EXPECT_TRUE(SamePixels(Shown(), before));

    // Already on disk: the cancelled call above wrote it while building its expectation.
    const wxString other = dir / "other.png";
    wxTEST_DIALOG(AddPhoto(frame.get(), picture, path), wxExpectModal<wxFileDialog>(other));
    EXPECT_EQ(path, other);
    EXPECT_TRUE(Near(Shown(), 10, 10, wxColour(100, 100, 100), 0));

    // Not an image: refused in our own box, the slot as it was, nothing from
    // the toolkit.
    const char text[] = "plain text";
    // The name fits the GIF filter, so only the content can give it away.
    const wxString notes = WriteBytes(dir / "notes.gif", text, sizeof text - 1);
    const wxImage shown = Shown();
    // Expectations are met in the order listed: the file dialog first, then the error box.
    wxTEST_DIALOG(EXPECT_FALSE(AddPhoto(frame.get(), picture, path)),
                  wxExpectModal<wxFileDialog>(notes),
                  ExpectMessage("Foto non aggiunta", RefusedPhotoText(notes), wxOK | wxICON_ERROR));
    EXPECT_EQ(path, other);
    EXPECT_TRUE(SamePixels(Shown(), shown));
    EXPECT_EQ(log.Take(), "");
}
