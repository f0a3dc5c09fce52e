// What GTK's accessibility tree holds: the names ATK gives a screen reader.
#ifdef __WXGTK__

#include "EntryDlg.h"

#include "logcapture.h"
#include "testimages.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/testing.h>

#include <atk/atk.h>
#include <gtk/gtk.h>

namespace {

wxString SpokenName(wxWindow* win)
{
    AtkObject* acc = gtk_widget_get_accessible(static_cast<GtkWidget*>(win->GetHandle()));
    return wxString::FromUTF8(atk_object_get_name(acc));
}

void Press(wxButton* b)
{
    wxCommandEvent click(wxEVT_BUTTON, b->GetId());
    click.SetEventObject(b);
    b->GetEventHandler()->ProcessEvent(click);
}

} // namespace

// "Agg. foto" renames its slot's picture after the file chosen; a cancelled
// choice leaves the name, and a file that is no image says so.
TEST(ScreenReaderGtk, PhotoSlotFollowsTheFileChosen)
{
    TempFolder dir;
    const wxString photo =
        Save(MakeImage(40, 30, Quarters(40, 30)), dir / "orto.png", wxBITMAP_TYPE_PNG);
    const wxString text = WriteBytes(dir / "note.txt", std::string("non una foto"));
    EntryDlg dlg(nullptr);
    dlg.InitDialog();
    EXPECT_EQ(SpokenName(dlg.WxStcBmpFoto2), "Foto 2: nessuna foto");

    wxTEST_DIALOG(Press(dlg.WxBtnAggFoto2), wxExpectModal<wxFileDialog>(photo));
    EXPECT_EQ(SpokenName(dlg.WxStcBmpFoto2), "Foto 2: orto.png");
    EXPECT_EQ(SpokenName(dlg.WxStcBmpFoto1), "Foto 1: nessuna foto");

    wxTEST_DIALOG(Press(dlg.WxBtnAggFoto2), wxExpectModal<wxFileDialog>(text, wxID_CANCEL));
    EXPECT_EQ(SpokenName(dlg.WxStcBmpFoto2), "Foto 2: orto.png");

    LogCapture log;
    wxTEST_DIALOG(Press(dlg.WxBtnAggFoto2), wxExpectModal<wxFileDialog>(text));
    EXPECT_EQ(SpokenName(dlg.WxStcBmpFoto2), "Foto 2: note.txt, immagine non leggibile");
    log.Take();
}

#endif
