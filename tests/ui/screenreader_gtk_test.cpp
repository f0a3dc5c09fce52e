// What GTK's accessibility tree holds: the names ATK gives a screen reader.
#ifdef __WXGTK__

#include "EntryDlg.h"

#include "plants.h"
#include "probe.h"
#include "testimages.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/testing.h>

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <vector>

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

// The rows a list reported as the one under its cursor, oldest first.
struct ReportedRows
{
    explicit ReportedRows(AtkObject* list) : list(list)
    {
        handler = g_signal_connect(list, "active-descendant-changed",
                                   G_CALLBACK(+[](AtkObject*, gpointer row, gpointer self) {
                                       static_cast<ReportedRows*>(self)->rows.push_back(
                                           ATK_OBJECT(g_object_ref(row)));
                                   }),
                                   this);
    }
    ~ReportedRows()
    {
        g_signal_handler_disconnect(list, handler);
        for (AtkObject* row : rows)
            g_object_unref(row);
    }
    AtkObject* list;
    gulong handler;
    std::vector<AtkObject*> rows;
};

bool Has(AtkObject* obj, AtkStateType state)
{
    AtkStateSet* states = atk_object_ref_state_set(obj);
    const bool has = atk_state_set_contains_state(states, state);
    g_object_unref(states);
    return has;
}

wxString Attribute(AtkObject* obj, const char* name)
{
    AtkAttributeSet* attributes = atk_object_get_attributes(obj);
    wxString value = "none";
    for (GSList* a = attributes; a; a = a->next)
        if (g_str_equal(static_cast<AtkAttribute*>(a->data)->name, name))
            value = static_cast<AtkAttribute*>(a->data)->value;
    atk_attribute_set_free(attributes);
    return value;
}

} // namespace

// The list, which GTK sees as a window without rows, reports each row the
// cursor reaches as a row of its own, selected or not, with its place.
TEST(ScreenReaderGtk, ListReportsTheRowUnderItsCursor)
{
    auto frm = MakeMainWindow();
    frm->Show();
    LunerbaFrmProbe probe(*frm);
    Fill(probe.Collezione(), {"Nepenthes", "Drosera", "Sarracenia"});
    frm->AggiornaLista();
    wxListCtrl* list = probe.List();
    // The rows' window, below the much lower header.
    wxWindow* rowsWindow = nullptr;
    for (wxWindow* child : list->GetChildren())
        if (!rowsWindow || child->GetSize().y > rowsWindow->GetSize().y)
            rowsWindow = child;
    AtkObject* listAcc =
        gtk_widget_get_accessible(static_cast<GtkWidget*>(rowsWindow->GetHandle()));
    EXPECT_EQ(atk_object_get_role(listAcc), ATK_ROLE_LIST);
    EXPECT_STREQ(atk_object_get_name(listAcc), "Lista piante");

    ReportedRows reported(listAcc);
    const long both = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
    list->SetItemState(1, both, both);
    ASSERT_EQ(reported.rows.size(), 1u);
    AtkObject* first = reported.rows[0];
    EXPECT_STREQ(atk_object_get_name(first), "Drosera");
    EXPECT_TRUE(wxString::FromUTF8(atk_object_get_description(first)).StartsWith("Genere: Drosera"));
    EXPECT_EQ(atk_object_get_role(first), ATK_ROLE_LIST_ITEM);
    EXPECT_EQ(atk_object_get_parent(first), listAcc);
    EXPECT_EQ(atk_object_get_index_in_parent(first), 1);
    EXPECT_EQ(Attribute(first, "posinset"), "2");
    EXPECT_EQ(Attribute(first, "setsize"), "3");
    EXPECT_TRUE(Has(first, ATK_STATE_FOCUSED));
    EXPECT_TRUE(Has(first, ATK_STATE_SELECTED)) << "selected after the cursor came";

    // Deselected where it stands: the same row, no longer selected.
    list->SetItemState(1, 0, wxLIST_STATE_SELECTED);
    EXPECT_EQ(reported.rows.size(), 1u);
    EXPECT_FALSE(Has(first, ATK_STATE_SELECTED));

    // The cursor moves on: a new row, and the old one loses the cursor.
    list->SetItemState(2, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    ASSERT_EQ(reported.rows.size(), 2u);
    EXPECT_STREQ(atk_object_get_name(reported.rows[1]), "Sarracenia");
    EXPECT_FALSE(Has(reported.rows[1], ATK_STATE_SELECTED));
    EXPECT_FALSE(Has(first, ATK_STATE_FOCUSED));
}

// "Agg. foto" renames its slot's picture after the file chosen; a cancelled
// choice or a file refused leaves the name.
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

    // A file that is no image is refused: the slot keeps its photo and name.
    wxTEST_DIALOG(Press(dlg.WxBtnAggFoto2), wxExpectModal<wxFileDialog>(text),
                  wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(SpokenName(dlg.WxStcBmpFoto2), "Foto 2: orto.png");
}

#endif
