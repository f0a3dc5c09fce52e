// New, Modify and Delete as the main window runs them, with the detail
// dialog and the error box answered by wxTEST_DIALOG.
#include "entrydlg_expect.h"
#include "logcapture.h"
#include "photos.h"
#include "probe.h"
#include "testimages.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace {

// Small image files that load, so that photo paths survive a showing.
struct PhotoFiles
{
    PhotoFiles()
    {
        // CreateTempFileName makes a file, not a folder. Its unique name is taken over by removing
        // the file and making a folder in its place.
        dir = wxFileName::CreateTempFileName("tarsenio-photos");
        wxRemoveFile(dir);
        wxMkdir(dir);
        for (int i = 0; i < 3; ++i)
        {
            path[i] = wxFileName(dir, wxString::Format("foto%d.png", i + 1)).GetFullPath();
            wxImage img(4, 4);
            img.SaveFile(path[i], wxBITMAP_TYPE_PNG);
        }
    }
    ~PhotoFiles() { wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE); }
    wxString dir;
    wxString path[3];
};

// The error box: records what it showed and answers OK.
struct ErrorBox : wxExpectModalBase<wxMessageDialog, ErrorBox>
{
    // The count is reached through a pointer because OnInvoked is const and could not change a
    // plain member. The counter must outlive the box.
    explicit ErrorBox(int* shown) : shown(shown) {}
    int* shown;

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        ++*shown;
        EXPECT_EQ(dlg->GetCaption(), "Errore");
        EXPECT_EQ(dlg->GetMessage(), "Devi almeno specificare il genere");
        // The mask drops the icon and other style bits; what remains must be an OK button alone.
        EXPECT_EQ(dlg->GetMessageDialogStyle() & (wxYES_NO | wxCANCEL | wxOK), wxOK);
        EXPECT_EQ(dlg->GetParent(), nullptr);
        return wxID_OK;
    }
};

// Fails on any modal dialog and keeps it from blocking the run.
struct NoDialog : wxModalDialogHook
{
    // The hook works from here until the object goes out of scope, so it is declared after the
    // set-up and kept alive through the commands it watches.
    NoDialog() { Register(); }
    ~NoDialog() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog* dlg) override
    {
        ++shown;
        ADD_FAILURE() << "unexpected dialog " << dlg->GetClassInfo()->GetClassName();
        // A result other than wxID_NONE stops the dialog from being shown, and the caller gets
        // this as its answer.
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

void Select(wxListCtrl* list, long row)
{
    // Goes through the control and not through the frame's own state. EditsTheSelectedPlant checks
    // itemSelected right after this call, so the frame has to follow the list.
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void PickGenus(EntryDlg& d, const char* genus)
{
    // The match is case sensitive and the name must be one the dialog offers. For another name
    // FindString gives wxNOT_FOUND, which leaves the dialog without a genus.
    d.WxComboBoxGenere->SetSelection(d.WxComboBoxGenere->FindString(genus, true));
}

// What the user types in a fresh dialog, genus aside.
void TypeEverything(EntryDlg& d, const PhotoFiles& photos)
{
    // Each text differs from the others, so two fields swapped on the way to the record show up in
    // ExpectTypedValues.
    d.WxEditNome->SetValue("Pianta nuova");
    d.WxEditSpecie->SetValue("capensis");
    d.WxEditSottospecie->SetValue("ssp");
    d.WxEditVarieta->SetValue("alba");
    d.WxEditDimensioni->SetValue("5 cm");
    d.WxCBCondizione->SetSelection(2); // "Discreta"
    // Fixed dates in the past, so a picker's default of today cannot pass for what was typed.
    d.WxDatePickerAcquisto->SetValue(wxDateTime(5, wxDateTime::Mar, 2009));
    d.WxDPCDataRinvaso->SetValue(wxDateTime(1, wxDateTime::Apr, 2010));
    d.WxEditProvenienza->SetValue("mercatino");
    d.WxEditSubstrato->SetValue("torba");
    d.WxMemoOss->SetValue("riga 1\nriga 2");
    d.SetmPathFoto1(photos.path[0]); // as a chosen photo would
    d.SetmPathFoto2(photos.path[1]);
    d.SetmPathFoto3(photos.path[2]);
}

// Counterpart of TypeEverything: a value changed there must be changed here as well. Genus and
// update time are left to the tests, which expect different things of them.
void ExpectTypedValues(const PiantaRecord& p, const PhotoFiles& photos)
{
    EXPECT_EQ(p.GetNome(), "Pianta nuova");
    EXPECT_EQ(p.GetSpecie(), "capensis");
    EXPECT_EQ(p.GetSottospecie(), "ssp");
    EXPECT_EQ(p.GetVarieta(), "alba");
    EXPECT_EQ(p.GetDimensioni(), "5 cm");
    EXPECT_EQ(p.GetCondizione(), "Discreta");
    EXPECT_EQ(p.GetDataAcq(), wxDateTime(5, wxDateTime::Mar, 2009));
    EXPECT_EQ(p.GetDataRinvaso(), wxDateTime(1, wxDateTime::Apr, 2010));
    EXPECT_EQ(p.GetProvenienza(), "mercatino");
    EXPECT_EQ(p.GetSubstrato(), "torba");
    EXPECT_EQ(p.GetOsserv(), "riga 1\nriga 2");
    EXPECT_EQ(p.GetPathFoto1(), photos.path[0]);
    EXPECT_EQ(p.GetPathFoto2(), photos.path[1]);
    EXPECT_EQ(p.GetPathFoto3(), photos.path[2]);
}

// Made with new and handed to the collection by the tests, which do not delete it themselves.
PiantaRecord* Plant(const char* name, const char* genus)
{
    auto* p = new PiantaRecord;
    p->SetNome(name);
    p->SetGenere(genus);
    return p;
}

} // namespace

TEST(NewCommand, AddsThePlantEnteredWithTheInstantTheButtonWasPressed)
{
    PhotoFiles photos;
    // Escape confirms this dialog just as OK does, so the same plant is expected from both
    // answers.
    for (EntryDlgAnswer answer : {EntryDlgAnswer::Ok, EntryDlgAnswer::Escape})
    {
        auto frm = MakeMainWindow();
        LunerbaFrmProbe probe(*frm);
        wxDateTime shownUpdate;
        wxString shownLabel;
        // Taken just before the command. With the time taken just after it, this brackets the
        // update time, whose exact value the test cannot know.
        const wxDateTime before = wxDateTime::Now();
        // The dialog opens and closes inside SendCommand, so the whole command runs within the
        // check and the callback fills in the fields while the dialog is open.
        wxTEST_DIALOG(SendCommand(frm.get(), 1002, wxEVT_BUTTON),
                      wxExpectModal<EntryDlg>(
                          [&](EntryDlg& d) {
                              // Kept for the comparison with the record: were the time taken again
                              // at confirmation, the two would differ.
                              shownUpdate = d.GetmDataAgg();
                              shownLabel = d.WxSTDataAgg->GetLabel();
                              TypeEverything(d, photos);
                              PickGenus(d, "Drosera");
                          },
                          answer));
        const wxDateTime after = wxDateTime::Now();

        ASSERT_EQ(probe.Collezione().GetCount(), 1u);
        const PiantaRecord& p = *probe.Collezione()[0];
        EXPECT_EQ(p.GetGenere(), "Drosera");
        ExpectTypedValues(p, photos);
        EXPECT_EQ(p.GetDataAgg(), shownUpdate); // the press, not the confirmation
        EXPECT_TRUE(p.GetDataAgg().IsBetween(before, after));
        EXPECT_EQ(shownLabel, before.Format("%d/%m/%y"));
        EXPECT_TRUE(probe.modified());
        EXPECT_EQ(probe.Totale()->GetLabel(), "1");
        EXPECT_EQ(probe.List()->GetItemCount(), 1);
        // A new plant is not selected for the user, whereas a modified one stays selected.
        EXPECT_FALSE(probe.itemSelected());
    }
}

TEST(NewCommand, UntouchedDialogGivesTodayAndNoTexts)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    // The genus has to be picked even here, as the command would otherwise show its error box and
    // open the dialog again.
    wxTEST_DIALOG(SendCommand(frm.get(), 1002, wxEVT_BUTTON),
                  wxExpectModal<EntryDlg>([](EntryDlg& d) { PickGenus(d, "Nepenthes"); }));
    ASSERT_EQ(probe.Collezione().GetCount(), 1u);
    const PiantaRecord& p = *probe.Collezione()[0];
    // Today is midnight, so the equality below also shows that the purchase date has no time of
    // day.
    const wxDateTime today = wxDateTime::Today();
    EXPECT_EQ(p.GetDataAcq(), today);
    EXPECT_FALSE(p.GetDataRinvaso().IsValid()); // a new plant is not repotted yet
    for (const wxString& text : {p.GetNome(), p.GetSpecie(), p.GetSottospecie(), p.GetVarieta(),
                                 p.GetDimensioni(), p.GetCondizione(), p.GetProvenienza(),
                                 p.GetSubstrato(), p.GetOsserv()})
        EXPECT_EQ(text, "");
}

TEST(NewCommand, MissingGenusShowsTheErrorThenTheTypedValuesAgain)
{
    PhotoFiles photos;
    struct Case { EntryDlgAnswer first; EntryDlgAnswer second; bool added; };
    // Escape in the first dialog leads to the same error as OK, since both confirm.
    const Case cases[] = {
        {EntryDlgAnswer::Ok, EntryDlgAnswer::Ok, true},
        {EntryDlgAnswer::Escape, EntryDlgAnswer::Ok, true},
        {EntryDlgAnswer::Ok, EntryDlgAnswer::CloseBox, false}, // the close box abandons
    };
    for (const Case& c : cases)
    {
        // Both answers packed into one number for the failure message: the first times ten plus
        // the second.
        SCOPED_TRACE(int(c.first) * 10 + int(c.second));
        auto frm = MakeMainWindow();
        LunerbaFrmProbe probe(*frm);
        int errors = 0;
        wxDateTime firstUpdate, secondUpdate;
        wxString nameAgain, genusAgain, gradeAgain, memoAgain, photoAgain;
        wxDateTime boughtAgain;
        // The expectations are met in this order: the dialog, the error box, the dialog again. A
        // dialog of another kind in between, or one that does not come, fails the test.
        wxTEST_DIALOG(
            SendCommand(frm.get(), 1002, wxEVT_BUTTON),
            wxExpectModal<EntryDlg>(
                [&](EntryDlg& d) {
                    firstUpdate = d.GetmDataAgg();
                    // No genus is picked here, which is what brings up the error box.
                    TypeEverything(d, photos);
                },
                c.first),
            ErrorBox(&errors),
            wxExpectModal<EntryDlg>(
                [&](EntryDlg& d) {
                    secondUpdate = d.GetmDataAgg();
                    nameAgain = d.WxEditNome->GetValue();
                    genusAgain = d.WxComboBoxGenere->GetValue();
                    gradeAgain = d.WxCBCondizione->GetValue();
                    memoAgain = d.WxMemoOss->GetValue();
                    boughtAgain = d.WxDatePickerAcquisto->GetValue();
                    photoAgain = d.GetmPathFoto3();
                    PickGenus(d, "Sarracenia");
                },
                c.second));

        EXPECT_EQ(errors, 1);
        EXPECT_EQ(nameAgain, "Pianta nuova");
        // The genus was left out the first time, so it must still be empty and not filled with
        // some default.
        EXPECT_EQ(genusAgain, "");
        EXPECT_EQ(gradeAgain, "Discreta");
        EXPECT_EQ(memoAgain, "riga 1\nriga 2");
        EXPECT_EQ(boughtAgain, wxDateTime(5, wxDateTime::Mar, 2009));
        EXPECT_EQ(photoAgain, photos.path[2]);
        // Reopening the dialog does not take a new time: the update time stays that of the button
        // press, however many rounds the entry takes.
        EXPECT_EQ(secondUpdate, firstUpdate);
        EXPECT_EQ(probe.modified(), c.added);
        // Stops the test on a wrong count, because the lines below index the first plant.
        ASSERT_EQ(probe.Collezione().GetCount(), c.added ? 1u : 0u);
        if (c.added)
        {
            EXPECT_EQ(probe.Collezione()[0]->GetGenere(), "Sarracenia");
            ExpectTypedValues(*probe.Collezione()[0], photos);
            EXPECT_EQ(probe.Collezione()[0]->GetDataAgg(), firstUpdate);
        }
    }
}

TEST(NewCommand, CloseBoxAddsNothingAndAsksNothing)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    // The genus is picked so that the close box alone explains why nothing is added. A question or
    // an error box would fail here as an unexpected dialog.
    wxTEST_DIALOG(SendCommand(frm.get(), 1002, wxEVT_BUTTON),
                  wxExpectModal<EntryDlg>([](EntryDlg& d) { PickGenus(d, "Drosera"); },
                                          EntryDlgAnswer::CloseBox));
    EXPECT_EQ(probe.Collezione().GetCount(), 0u);
    EXPECT_FALSE(probe.modified());
}

TEST(NewCommand, AppendsAfterASort)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    probe.Collezione().Add(Plant("b", "Drosera"));
    probe.Collezione().Add(Plant("a", "Drosera"));
    // Column 0 holds the name, so the plants added as b, a now stand as a, b.
    ASSERT_TRUE(frm->OrdinaColonne(0));
    wxTEST_DIALOG(SendCommand(frm.get(), 1002, wxEVT_BUTTON),
                  wxExpectModal<EntryDlg>([](EntryDlg& d) {
                      // This name sorts before "a". Finding it at index 2 shows that the new plant
                      // goes to the end and that the sort is not applied again.
                      d.WxEditNome->SetValue("0 primo per nome");
                      PickGenus(d, "Drosera");
                  }));
    ASSERT_EQ(probe.Collezione().GetCount(), 3u);
    EXPECT_EQ(probe.Collezione()[0]->GetNome(), "a");
    EXPECT_EQ(probe.Collezione()[1]->GetNome(), "b");
    EXPECT_EQ(probe.Collezione()[2]->GetNome(), "0 primo per nome");
}

TEST(ModifyCommand, EditsTheSelectedPlant)
{
    PhotoFiles photos;
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    probe.Collezione().Add(Plant("primo", "Drosera"));
    // The dialog's lists offer neither this genus nor this grade, so both boxes come up empty
    // below, while the record has to keep its texts.
    PiantaRecord* target = Plant("secondo", "Dionea acchiappamosche");
    target->SetCondizione("Splendida");
    // The time of day is there on purpose: after OK the date is expected without it.
    target->SetDataAcq(wxDateTime(5, wxDateTime::Mar, 2009, 14, 30));
    // An old update time, to tell the value shown in the dialog, 07/04/08, from the one that OK
    // sets.
    target->SetDataAgg(wxDateTime(7, wxDateTime::Apr, 2008, 9, 15));
    target->SetOsserv("vecchie\nnote");
    target->SetPathFoto1(photos.path[0]);
    target->SetPathFoto2(photos.path[1]);
    target->SetPathFoto3(photos.path[2]);
    probe.Collezione().Add(target);
    // The plants were added straight to the collection, so the list has to be filled before a row
    // can be selected. The order matters: a refill also clears the selection.
    frm->AggiornaLista();
    Select(probe.List(), 1);
    ASSERT_TRUE(probe.itemSelected());

    wxString shownName, shownGenus, shownGrade, shownLabel;
    const wxDateTime before = wxDateTime::Now();
    wxTEST_DIALOG(SendCommand(frm.get(), 1003, wxEVT_BUTTON),
                  wxExpectModal<EntryDlg>([&](EntryDlg& d) {
                      shownName = d.WxEditNome->GetValue();
                      shownGenus = d.WxComboBoxGenere->GetValue();
                      shownGrade = d.WxCBCondizione->GetValue();
                      shownLabel = d.WxSTDataAgg->GetLabel();
                      d.WxEditNome->SetValue("secondo, rinominato");
                  }));
    const wxDateTime after = wxDateTime::Now();

    EXPECT_EQ(shownName, "secondo");
    EXPECT_EQ(shownGenus, "");
    EXPECT_EQ(shownGrade, "");
    EXPECT_EQ(shownLabel, "07/04/08");
    ASSERT_EQ(probe.Collezione().GetCount(), 2u);
    // Compares pointers. The checks that follow read through target, so the collection must still
    // hold that very record.
    ASSERT_EQ(probe.Collezione()[1], target); // changed in place
    EXPECT_EQ(target->GetNome(), "secondo, rinominato");
    // A genus or grade the lists do not offer is kept when nothing was picked.
    EXPECT_EQ(target->GetGenere(), "Dionea acchiappamosche");
    EXPECT_EQ(target->GetCondizione(), "Splendida");
    EXPECT_EQ(target->GetDataAcq(), wxDateTime(5, wxDateTime::Mar, 2009));
    EXPECT_EQ(target->GetOsserv(), "vecchie\nnote");
    EXPECT_EQ(target->GetPathFoto2(), photos.path[1]);
    EXPECT_TRUE(target->GetDataAgg().IsBetween(before, after));
    EXPECT_EQ(probe.Collezione()[0]->GetNome(), "primo");
    EXPECT_TRUE(probe.modified());
    // The changed plant stays selected, for the next command.
    EXPECT_TRUE(probe.itemSelected());
    EXPECT_EQ(probe.nItem(), 1);
    // The row was refreshed with the new name without a call to AggiornaLista by the test.
    EXPECT_EQ(probe.List()->GetItemText(1, 0), "secondo, rinominato");
}

TEST(ModifyCommand, RowActivationOpensTheSameDialogAndCloseBoxKeepsThePlant)
{
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    probe.Collezione().Add(Plant("uno", "Drosera"));
    // Kept from before the command, to show that abandoning the dialog leaves the update time
    // alone too.
    const wxDateTime agg = probe.Collezione()[0]->GetDataAgg();
    frm->AggiornaLista();
    Select(probe.List(), 0);

    wxString shownName;
    // Built by hand, as a double click or Enter on a row would send it. List events travel up to
    // the parent windows, so sending it to the list also reaches a handler bound on the frame.
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, 1004);
    activate.SetEventObject(probe.List());
    wxTEST_DIALOG(probe.List()->GetEventHandler()->ProcessEvent(activate),
                  wxExpectModal<EntryDlg>(
                      [&](EntryDlg& d) {
                          shownName = d.WxEditNome->GetValue();
                          // A change made and then abandoned: the record must still say "uno"
                          // afterwards.
                          d.WxEditNome->SetValue("cambiato");
                      },
                      EntryDlgAnswer::CloseBox));
    EXPECT_EQ(shownName, "uno");
    EXPECT_EQ(probe.Collezione()[0]->GetNome(), "uno");
    EXPECT_EQ(probe.Collezione()[0]->GetDataAgg(), agg);
    EXPECT_FALSE(probe.modified());
}

TEST(DeleteCommand, RemovesTheSelectedPlantAtOnce)
{
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    // The middle one of three is deleted, so that removing the wrong neighbour shows in the names
    // left: "uno" at 0 and "tre" at 1.
    for (const char* name : {"uno", "due", "tre"})
        probe.Collezione().Add(Plant(name, "Drosera"));
    frm->AggiornaLista();
    Select(probe.List(), 1);

    NoDialog noDialog; // no question is asked
    SendCommand(frm.get(), 1005, wxEVT_BUTTON);
    ASSERT_EQ(probe.Collezione().GetCount(), 2u);
    EXPECT_EQ(probe.Collezione()[0]->GetNome(), "uno");
    EXPECT_EQ(probe.Collezione()[1]->GetNome(), "tre");
    EXPECT_TRUE(probe.modified());
    EXPECT_EQ(probe.Totale()->GetLabel(), "2");
    EXPECT_FALSE(probe.itemSelected());

    // Nothing selected any more: a second press does nothing.
    const DocumentEdit* last = probe.Document().NextUndo();
    SendCommand(frm.get(), 1005, wxEVT_BUTTON);
    EXPECT_EQ(probe.Collezione().GetCount(), 2u);
    // The count alone would miss an edit that removed nothing. The same edit on top of the undo
    // history shows that none was recorded.
    EXPECT_EQ(probe.Document().NextUndo(), last) << "a second edit was made";
}

TEST(ModifyAndDelete, DoNothingWithoutASelection)
{
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    NoDialog noDialog;

    // Empty catalogue, then a catalogue where no row was ever selected.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        SendCommand(frm.get(), 1003, wxEVT_BUTTON);
        SendCommand(frm.get(), 1005, wxEVT_BUTTON);
        // Round 0 has no plants and round 1 has the one added at the end of round 0.
        EXPECT_EQ(probe.Collezione().GetCount(), size_t(round));
        EXPECT_FALSE(probe.modified());
        // Added after the checks and straight to the collection, which does not mark the catalogue
        // as modified. After the loop there are two plants, hence the count of 2 further down.
        probe.Collezione().Add(Plant("uno", "Drosera"));
        frm->AggiornaLista();
    }

    // A selection that a refill has cleared.
    Select(probe.List(), 0);
    frm->AggiornaLista();
    SendCommand(frm.get(), 1003, wxEVT_BUTTON);
    SendCommand(frm.get(), 1005, wxEVT_BUTTON);
    EXPECT_EQ(probe.Collezione().GetCount(), 2u);
    EXPECT_FALSE(probe.modified());
    EXPECT_EQ(noDialog.shown, 0);
}

namespace {

// The pictures of the three slots, invalid where a picture is empty.
struct SlotPictures
{
    wxImage shown[3];
    // Called from the dialog's callback, while its controls exist. The images stay here for the
    // checks made after the command has returned.
    void Take(const EntryDlg& d)
    {
        const wxStaticBitmap* pictures[] = {d.WxStcBmpFoto1, d.WxStcBmpFoto2, d.WxStcBmpFoto3};
        for (int i = 0; i < 3; ++i)
            shown[i] = ShownImage(pictures[i]);
    }
};

// Scaled to the 200 by 200 of a slot, so it can be compared pixel by pixel with what the dialog
// shows. An image that did not load is returned as it is, since Scale needs a valid one.
wxImage PlaceholderThumbnail()
{
    wxImage img(PlaceholderPath(), wxBITMAP_TYPE_ANY);
    return img.IsOk() ? img.Scale(200, 200) : img;
}

} // namespace

TEST(NewCommand, ANewPlantGetsThePlaceholderInEverySlot)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    SlotPictures seen;
    wxTEST_DIALOG(SendCommand(frm.get(), 1002, wxEVT_BUTTON),
                  wxExpectModal<EntryDlg>([&](EntryDlg& d) {
                      seen.Take(d);
                      PickGenus(d, "Drosera");
                  }));
    ASSERT_EQ(probe.Collezione().GetCount(), 1u);
    const PiantaRecord& p = *probe.Collezione()[0];
    const wxString placeholder = PlaceholderPath();
    // The paths below could agree even with no file behind them, so the file itself is checked
    // first.
    EXPECT_TRUE(wxFileExists(placeholder)) << placeholder;
    EXPECT_EQ(p.GetPathFoto1(), placeholder);
    EXPECT_EQ(p.GetPathFoto2(), placeholder);
    EXPECT_EQ(p.GetPathFoto3(), placeholder);
    for (const wxImage& shown : seen.shown)
        EXPECT_TRUE(SamePixels(shown, PlaceholderThumbnail()));
}

// Slot 1 gets something that does not load; slots 2 and 3 real photos. The
// bad slot shows the placeholder but its path is kept (a drive not mounted,
// a path written on another system).
TEST(ModifyCommand, APhotoThatDoesNotLoadIsKept)
{
    TempFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const wxString camera =
        Save(MakeImage(800, 600, Quarters(800, 600)), dir / "camera.jpg", wxBITMAP_TYPE_JPEG);
    // PNG data under a .jpg name. It counts as one of the good photos, so loading must go by the
    // content and not by the extension.
    const wxString pngNamedJpg =
        Save(MakeImage(30, 30, Checker), dir / "png.jpg", wxBITMAP_TYPE_PNG);

    // Saved and then removed, which leaves an ordinary path with nothing behind it.
    const wxString deleted = Save(MakeImage(8, 8, Checker), dir / "gone.jpg", wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(wxRemoveFile(deleted));
    const wxString text = dir / "text.jpg";
    // The temporary wxFFile closes at the end of the statement, so the text is on disk before the
    // path is used.
    wxFFile(text, "wb").Write(wxString("not a photo\n"));
    wxString truncated = dir / "cut.jpg";
    {
        wxFFile whole(camera, "rb");
        std::vector<char> head(600);
        // A full read shows that there were 600 bytes to take. The copy then begins as a real JPEG
        // and breaks off.
        ASSERT_EQ(whole.Read(head.data(), head.size()), head.size());
        wxFFile(truncated, "wb").Write(head.data(), head.size());
    }
    // A folder passes a check that the path exists, but it cannot be read as a picture.
    ASSERT_TRUE(wxFileName::Mkdir(dir / "folder.jpg"));

    struct Row
    {
        const char* what;
        wxString path;
    };
    const Row rows[] = {
        {"deleted file", deleted},       {"empty path", ""},
        {"text named .jpg", text},       {"JPEG cut after its header", truncated},
        {"a folder", dir / "folder.jpg"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Declared before the window, so that what the toolkit logs about the bad photo is caught
        // here and can be checked at the end of the row.
        LogCapture log;
        auto frm = MakeMainWindow();
        frm->Show();
        LunerbaFrmProbe probe(*frm);
        PiantaRecord* plant = Plant("con foto", "Drosera");
        plant->SetPathFoto1(row.path);
        plant->SetPathFoto2(camera);
        plant->SetPathFoto3(pngNamedJpg);
        probe.Collezione().Add(plant);
        frm->AggiornaLista();
        Select(probe.List(), 0);

        SlotPictures seen;
        // Nothing is edited. The default answer confirms the dialog, so each path goes through OK
        // just as it was loaded.
        wxTEST_DIALOG(SendCommand(frm.get(), 1003, wxEVT_BUTTON),
                      wxExpectModal<EntryDlg>([&](EntryDlg& d) { seen.Take(d); }));

        EXPECT_EQ(plant->GetPathFoto1(), row.path);
        EXPECT_EQ(plant->GetPathFoto2(), camera);
        EXPECT_EQ(plant->GetPathFoto3(), pngNamedJpg);
        EXPECT_EQ(plant->GetGenere(), "Drosera");
        // Confirming is enough to mark the catalogue as modified, even with no field changed.
        EXPECT_TRUE(probe.modified());
        // The bad slot goes on showing the placeholder; the photos are thumbnails.
        EXPECT_TRUE(SamePixels(seen.shown[0], PlaceholderThumbnail()));
        EXPECT_EQ(seen.shown[1].GetSize(), wxSize(200, 200));
        // The photo is squeezed from 800x600 to 200x200 without keeping its proportions, so the
        // quarters meet at 100, 100. The points 50, 50 and 150, 150 are the centres of the first
        // and last quarter, far from the edges; the 8 allows for JPEG loss.
        EXPECT_TRUE(Near(seen.shown[1], 50, 50, *wxRED, 8));
        EXPECT_TRUE(Near(seen.shown[1], 150, 150, *wxWHITE, 8));
        EXPECT_EQ(seen.shown[2].GetSize(), wxSize(200, 200));
        EXPECT_NE(log.Take(), "") << "the toolkit tells";
    }
}

// An unset date (the file's text for it included) and a photo that does not
// load stay as they are unless the user sets that picker or picks a photo
// for that slot.
TEST(ModifyCommand, UnsetDatesAndMissingPhotosChangeOnlyWhenTheUserSetsThem)
{
    PhotoFiles photos;
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    PiantaRecord* plant = Plant("vecchia", "Drosera");
    // A default wxDateTime is invalid, which is how a record says that a date is not set.
    plant->SetDataAcq(wxDateTime());
    // The purchase picker is not touched below, so this text has to come through OK unchanged,
    // with the date still unset.
    plant->SetUnreadDateText(PiantaRecord::UnreadDate::Acq, "primavera 2009");
    plant->SetDataRinvaso(wxDateTime());
    // Neither this path nor the next is created by the test. Slot 1 is left alone and must keep
    // its path; slot 2 gets a new photo and must lose it.
    plant->SetPathFoto1("/media/disco/foto1.jpg");
    plant->SetPathFoto2("C:\\Foto\\foto2.jpg");
    probe.Collezione().Add(plant);
    frm->AggiornaLista();
    Select(probe.List(), 0);

    const wxDateTime picked(1, wxDateTime::Jun, 2011);
    LogCapture log; // the photos that do not load are reported by the toolkit
    wxTEST_DIALOG(SendCommand(frm.get(), 1003, wxEVT_BUTTON),
                  wxExpectModal<EntryDlg>([&](EntryDlg& d) {
                      d.WxDPCDataRinvaso->SetValue(picked);
                      // SetValue sends no event, so the one that a user's choice would cause is
                      // sent by hand.
                      wxDateEvent changed(d.WxDPCDataRinvaso, picked, wxEVT_DATE_CHANGED);
                      d.WxDPCDataRinvaso->GetEventHandler()->ProcessEvent(changed);
                      wxCommandEvent press(wxEVT_BUTTON, EntryDlg::ID_WXBTNAGGFOTO2);
                      // A check inside a check: the file dialog opens while the detail dialog is
                      // still being answered, and the inner expectation takes it.
                      wxTEST_DIALOG(d.WxBtnAggFoto2Click(press),
                                    wxExpectModal<wxFileDialog>(photos.path[1]));
                  }));

    EXPECT_FALSE(plant->GetDataAcq().IsValid());
    EXPECT_EQ(plant->UnreadDateText(PiantaRecord::UnreadDate::Acq), "primavera 2009");
    EXPECT_EQ(plant->GetDataRinvaso(), picked);
    EXPECT_EQ(plant->GetPathFoto1(), "/media/disco/foto1.jpg");
    EXPECT_EQ(plant->GetPathFoto2(), photos.path[1]);
    EXPECT_TRUE(probe.modified());
}

// A plant without a repotting date shows an empty picker, not today: OK
// untouched leaves it without one, as the list and the file show it. A date
// the user empties leaves the plant without that date.
TEST(ModifyCommand, NoRepottingDateShowsEmptyAndStaysUnset)
{
    auto frm = MakeMainWindow();
    LunerbaFrmProbe probe(*frm);
    PiantaRecord* plant = Plant("mai rinvasata", "Drosera");
    plant->SetDataAcq(wxDateTime(5, wxDateTime::Mar, 2009));
    plant->SetDataRinvaso(wxDateTime());
    probe.Collezione().Add(plant);
    frm->AggiornaLista();

    // Starts as true, so that the check below also fails if the callback does not run.
    bool repotShown = true;
    Select(probe.List(), 0);
    wxTEST_DIALOG(SendCommand(frm.get(), 1003, wxEVT_BUTTON),
                  wxExpectModal<EntryDlg>([&](EntryDlg& d) {
                      repotShown = d.WxDPCDataRinvaso->GetValue().IsValid();
                  }));
    EXPECT_FALSE(repotShown);
    ASSERT_EQ(probe.Collezione().GetCount(), 1u);
    EXPECT_FALSE(probe.Collezione()[0]->GetDataRinvaso().IsValid());
    EXPECT_EQ(probe.Collezione()[0]->GetDataAcq(), wxDateTime(5, wxDateTime::Mar, 2009));
    // Column 6 is the purchase date, written as day, month and two-digit year.
    EXPECT_EQ(probe.List()->GetItemText(0, 6), "05/03/09");

    // The purchase date emptied by the user.
    Select(probe.List(), 0);
    wxTEST_DIALOG(SendCommand(frm.get(), 1003, wxEVT_BUTTON),
                  wxExpectModal<EntryDlg>([&](EntryDlg& d) {
                      // No date event is sent this time: the empty picker is enough for OK to
                      // clear a date that was set.
                      d.WxDatePickerAcquisto->SetValue(wxInvalidDateTime);
                  }));
    EXPECT_FALSE(probe.Collezione()[0]->GetDataAcq().IsValid());
    // The list shows an unset date as an empty cell, and the command itself has refreshed the row.
    EXPECT_EQ(probe.List()->GetItemText(0, 6), "");
}
