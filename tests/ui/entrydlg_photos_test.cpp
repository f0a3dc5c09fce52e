// The photo slots of the detail dialog: what a showing does with the paths,
// "Agg. foto" and "Ingrandisci".
#include "EntryDlg.h"
#include "photos.h"

#include "dialogs.h"
#include "logcapture.h"
#include "testimages.h"
#include "viewer_expect.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

namespace {

struct Slot
{
    wxButton* EntryDlg::*add;
    wxButton* EntryDlg::*enlarge;
    wxStaticBitmap* EntryDlg::*picture;
    wxString (EntryDlg::*get)() const;
    void (EntryDlg::*set)(wxString);
};

const Slot kSlots[] = {
    {&EntryDlg::wxBtnAggFoto1, &EntryDlg::BtnIngrandisci1, &EntryDlg::WxStcBmpFoto1,
     &EntryDlg::GetmPathFoto1, &EntryDlg::SetmPathFoto1},
    {&EntryDlg::WxBtnAggFoto2, &EntryDlg::BtnIngrandisci2, &EntryDlg::WxStcBmpFoto2,
     &EntryDlg::GetmPathFoto2, &EntryDlg::SetmPathFoto2},
    {&EntryDlg::WxBtnAggFoto3, &EntryDlg::BtnIngrandisci3, &EntryDlg::WxStcBmpFoto3,
     &EntryDlg::GetmPathFoto3, &EntryDlg::SetmPathFoto3},
};

wxImage Shown(const EntryDlg& d, const Slot& s) { return ShownImage(d.*s.picture); }

// Presses a button the way the toolkit delivers a click.
void Press(wxButton* b)
{
    wxCommandEvent click(wxEVT_BUTTON, b->GetId());
    click.SetEventObject(b);
    b->GetEventHandler()->ProcessEvent(click);
}

// The three paths and pictures of a dialog, to tell whether anything moved.
struct Slots
{
    wxString path[3];
    wxImage shown[3];
    explicit Slots(const EntryDlg& d)
    {
        for (int i = 0; i < 3; ++i)
        {
            path[i] = (d.*kSlots[i].get)();
            shown[i] = Shown(d, kSlots[i]);
        }
    }
    bool operator==(const Slots& o) const
    {
        for (int i = 0; i < 3; ++i)
            if (path[i] != o.path[i] || shown[i].IsOk() != o.shown[i].IsOk() ||
                (shown[i].IsOk() && !SamePixels(shown[i], o.shown[i])))
                return false;
        return true;
    }
};

// Works in another folder for the length of a test.
struct WorkingDirectory
{
    explicit WorkingDirectory(const wxString& dir) : old(wxGetCwd())
    {
        EXPECT_TRUE(wxSetWorkingDirectory(dir));
    }
    ~WorkingDirectory() { wxSetWorkingDirectory(old); }
    wxString old;
};

} // namespace

TEST(EntryDlgPhotos, BarePiJpgIsThePlaceholderAndStaysAsStored)
{
    TempFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    LogCapture log;
    // A pi.jpg of the user's in the working folder is not what a record's
    // bare "pi.jpg" means.
    Save(MakeImage(20, 20, [](int, int) { return *wxWHITE; }), dir / "pi.jpg", wxBITMAP_TYPE_JPEG);

    EntryDlg dlg(nullptr); // from where the placeholder is found, whatever argv[0]
    dlg.SetmPathFoto1("pi.jpg");
    dlg.SetmPathFoto2("C:\\Programmi\\Tarsenio/pi.jpg");
    {
        WorkingDirectory cwd(dir.Path());
        dlg.InitDialog();
    }
    EXPECT_EQ(dlg.GetmPathFoto1(), "pi.jpg");
    EXPECT_EQ(dlg.GetmPathFoto2(), "C:\\Programmi\\Tarsenio/pi.jpg");
    const wxImage placeholder = Shown(dlg, kSlots[2]); // slot 3 was left as built
    ASSERT_TRUE(placeholder.IsOk());
    EXPECT_TRUE(SamePixels(Shown(dlg, kSlots[0]), placeholder));
    EXPECT_TRUE(SamePixels(Shown(dlg, kSlots[1]), placeholder));

    ViewerSeen seen;
    wxTEST_DIALOG(Press(dlg.BtnIngrandisci1), ExpectViewer(seen));
    EXPECT_TRUE(SamePixels(seen.image, wxImage(PlaceholderPath())));
    EXPECT_TRUE(dlg.TransferDataFromWindow());
    EXPECT_EQ(dlg.GetmPathFoto1(), "pi.jpg");
    EXPECT_EQ(log.Take(), "") << "nothing looked for, nothing reported";
}

TEST(EntryDlgPhotos, AddPhotoSetsPathAndPictureOrChangesNothing)
{
    TempFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const wxString photo =
        Save(MakeImage(400, 400, Quarters(400, 400)), dir / "chosen.png", wxBITMAP_TYPE_PNG);
    for (int n = 0; n < 3; ++n)
    {
        SCOPED_TRACE(testing::Message() << "slot " << n + 1);
        const Slot& slot = kSlots[n];
        EntryDlg dlg(nullptr);
        dlg.InitDialog();
        const Slots before(dlg);

        wxTEST_DIALOG(Press(dlg.*slot.add), wxExpectModal<wxFileDialog>(photo, wxID_CANCEL));
        EXPECT_TRUE(Slots(dlg) == before);

        wxTEST_DIALOG(Press(dlg.*slot.add), wxExpectModal<wxFileDialog>(photo));
        EXPECT_EQ((dlg.*slot.get)(), photo);
        const wxImage shown = Shown(dlg, slot);
        ASSERT_EQ(shown.GetSize(), wxSize(200, 200));
        EXPECT_TRUE(Near(shown, 50, 50, *wxRED, 0));
        EXPECT_TRUE(Near(shown, 150, 150, *wxWHITE, 0));
        // The other slots are untouched.
        const Slots after(dlg);
        for (int i = 0; i < 3; ++i)
            if (i != n)
            {
                EXPECT_EQ(after.path[i], before.path[i]);
                EXPECT_TRUE(SamePixels(after.shown[i], before.shown[i]));
            }

        // The choice is what OK gives back.
        EXPECT_TRUE(dlg.TransferDataFromWindow());
        EXPECT_EQ((dlg.*slot.get)(), photo);
    }
}

// A chosen file that is no photo is refused in our own box, which names it
// and says why; the slot keeps its photo and path, and the toolkit reports
// nothing of its own.
TEST(EntryDlgPhotos, AFileThatIsNoPhotoIsRefusedAndTheSlotStays)
{
    TempFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const wxString photo = Save(MakeImage(20, 20, [](int, int) { return *wxRED; }),
                                dir / "rossa.png", wxBITMAP_TYPE_PNG);
    const wxString table =
        WriteBytes(dir / "piante.csv", std::string("Nome;Genere\nx;Drosera\n"));
    const wxString broken =
        WriteBytes(dir / "rotta.jpg", std::string("\xFF\xD8\xFF\xE0 no more", 13));
    struct Case
    {
        wxString chosen;
        const char* why;
    };
    const Case cases[] = {
        {table, "non è un'immagine che il programma sa leggere"},
        {broken, "non è un'immagine che il programma sa leggere"},
        {dir / "sparita.jpg", "non esiste"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        LogCapture log;
        EntryDlg dlg(nullptr);
        dlg.SetmPathFoto2(photo);
        dlg.InitDialog();
        const Slots before(dlg);
        wxTEST_DIALOG(Press(dlg.WxBtnAggFoto2), wxExpectModal<wxFileDialog>(c.chosen),
                      ExpectMessage("Foto non aggiunta",
                                    "Il file " + c.chosen + " " + wxString::FromUTF8(c.why) + ".",
                                    wxOK | wxICON_ERROR));
        EXPECT_TRUE(Slots(dlg) == before);
        EXPECT_FALSE(dlg.PhotoChosen(2));
        EXPECT_TRUE(dlg.TransferDataFromWindow());
        EXPECT_EQ(dlg.GetmPathFoto2(), photo);
        EXPECT_EQ(log.Take(), "") << "the toolkit's own report";
    }
}

TEST(EntryDlgPhotos, EnlargeShowsTheSlotsCurrentPhotoAndLeavesTheSlotsAlone)
{
    TempFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const wxString wide =
        Save(MakeImage(1000, 100, Quarters(1000, 100)), dir / "wide.png", wxBITMAP_TYPE_PNG);
    const wxString small =
        Save(MakeImage(640, 480, Checker), dir / "small.png", wxBITMAP_TYPE_PNG);

    EntryDlg dlg(nullptr);
    dlg.SetmPathFoto2(wide);
    dlg.InitDialog();
    // Slot 3 is given a photo in this showing, not through the record.
    wxTEST_DIALOG(Press(dlg.WxBtnAggFoto3), wxExpectModal<wxFileDialog>(small));
    const Slots before(dlg);

    ViewerSeen seen[3];
    for (int i = 0; i < 3; ++i)
        wxTEST_DIALOG(Press(dlg.*kSlots[i].enlarge), ExpectViewer(seen[i]));
    EXPECT_TRUE(Slots(dlg) == before);

    for (const ViewerSeen& s : seen)
    {
        EXPECT_TRUE(s.shown);
        EXPECT_TRUE(s.hasBitmap);
        EXPECT_EQ(s.window, wxSize(808, 645));
    }
    // The placeholder at its own size.
    EXPECT_EQ(seen[0].picture, wxSize(200, 200));
    EXPECT_TRUE(SamePixels(seen[0].image, wxImage(PlaceholderPath())));
    // Fitted across the area in its proportions.
    EXPECT_EQ(seen[1].picture, wxSize(800, 80));
    EXPECT_TRUE(Near(seen[1].image, 200, 20, *wxRED, 0));
    EXPECT_TRUE(Near(seen[1].image, 600, 60, *wxWHITE, 0));
    // The photo chosen a moment ago, unscaled.
    EXPECT_EQ(seen[2].picture, wxSize(640, 480));
    EXPECT_TRUE(SamePixels(seen[2].image, MakeImage(640, 480, Checker)));
}

namespace {

// Closes the viewer with its close box as soon as its modal loop runs.
struct CloseViewerWhenShown : wxModalDialogHook
{
    CloseViewerWhenShown() { Register(); }
    ~CloseViewerWhenShown() override { Unregister(); }
    ViewerSeen seen;

protected:
    int Enter(wxDialog* dlg) override
    {
        if (auto* viewer = dynamic_cast<ImgDlg*>(dlg)) // ImgDlg has no class info of its own
        {
            NoteViewer(viewer, seen);
            viewer->CallAfter([viewer] { viewer->Close(); });
        }
        return wxID_NONE; // the real modal loop runs
    }
    void Exit(wxDialog*) override {}
};

} // namespace

// Real modal loops, the viewer's inside the detail dialog's.
TEST(EntryDlgPhotos, ClosingTheViewerReturnsToTheDialog)
{
    TempFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const wxString photo =
        Save(MakeImage(800, 600, Quarters(800, 600)), dir / "photo.png", wxBITMAP_TYPE_PNG);
    EntryDlg dlg(nullptr);
    dlg.SetmPathFoto1(photo);
    CloseViewerWhenShown closer;
    bool same = false, stillShown = false;
    dlg.CallAfter([&] {
        const Slots before(dlg);
        Press(dlg.BtnIngrandisci1); // returns when the viewer is closed
        same = Slots(dlg) == before;
        stillShown = dlg.IsShown() && dlg.IsModal();
        Press(dlg.WxButtonOK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_TRUE(closer.seen.shown);
    EXPECT_EQ(closer.seen.picture, wxSize(800, 600));
    EXPECT_TRUE(same);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(dlg.GetmPathFoto1(), photo);
    wxTheApp->ProcessIdle(); // nothing was left queued for deletion
}
