// Characters older versions show as "?", noted at the detail dialog's OK.
#include "EntryDlg.h"
#include "codepagecheck.h"

#include "dialogs.h"
#include "logcapture.h"
#include "testimages.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

namespace {

// A plain char literal would be converted by the current locale, so the UTF-8 of the source is
// named explicitly.
wxString U8(const char* s) { return wxString::FromUTF8(s); }

// The note about characters older versions show as "?": what it lists.
class ExpectNote : public wxExpectModalBase<wxMessageDialog, ExpectNote>
{
public:
    explicit ExpectNote(const wxString& list) : m_list(list) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetCaption(), "Nota sui caratteri");
        // The blank line is part of the comparison, so a field listed ahead of the expected ones
        // fails too.
        EXPECT_TRUE(dlg->GetMessage().EndsWith("\n\n" + m_list)) << dlg->GetMessage();
        EXPECT_TRUE(dlg->GetMessage().Contains("\"?\""));
        EXPECT_FALSE(dlg->GetMessageDialogStyle() & wxYES_NO) << "a note, not a question";
        return wxID_OK;
    }

private:
    wxString m_list;
};

// ProcessEvent runs the handlers before it returns, so a box opened by the click falls within the
// dialog check around this call.
void PressOk(EntryDlg& dlg)
{
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(dlg.WxButtonOK);
    dlg.WxButtonOK->GetEventHandler()->ProcessEvent(click);
}

} // namespace

TEST(CodePageCheck, ListsEachFieldWithTheCharactersItWouldLose)
{
    struct Row
    {
        std::vector<FieldText> fields;
        const char* list;
    };
    // The accented letter and the euro sign are kept, so they are not listed. A character is
    // listed once per field even when it occurs twice, a NUL is shown by its code, and of the 13
    // Greek letters 12 are listed before the ellipsis.
    const Row rows[] = {
        {{{"Nome", U8("Drosera à €")}, {"Specie", "capensis"}}, ""},
        {{{"Nome", U8("Łódź")}}, "Nome: Ł ź\n"},
        {{{"Nome", "ok"}, {"Provenienza", U8("白山")}, {"Osservazioni", U8("🌱 e 🌱, Ł")}},
         "Provenienza: 白 山\nOsservazioni: 🌱 Ł\n"},
        {{{"Nome", wxString(L"a\0b", 3)}}, "Nome: U+0000\n"},
        {{{"Nome", U8("αβγδεζηθικλμν")}}, "Nome: α β γ δ ε ζ η θ ι κ λ μ …\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(UnstorableCharsList(row.fields), U8(row.list));

    EXPECT_EQ(FieldName("Nome:"), "Nome");
    EXPECT_EQ(FieldName(U8("Varietà/Cultivar: ")), U8("Varietà/Cultivar"));
    EXPECT_EQ(FieldName("Foto 1"), "Foto 1");
}

// The texts are kept whole: OK notes what older versions will show as "?"
// and closes, and the same texts are not noted twice in a session.
TEST(CodePageCheck, OkNotesOnceWhatOlderVersionsShowAsQuestionMarks)
{
    // Each round has a new dialog with the same texts, so the silence of the second shows that
    // what was noted outlives the dialog.
    for (int time = 0; time < 2; ++time)
    {
        EntryDlg dlg(nullptr);
        bool pressed = false;
        // Queued before ShowModal, to run once its event loop does.
        dlg.CallAfter([&] {
            dlg.WxEditNome->SetValue(U8("Łódź"));
            dlg.WxEditSpecie->SetValue(U8("白山"));
            if (time == 0)
            {
                wxTEST_DIALOG(PressOk(dlg), ExpectNote(U8("Nome: Ł ź\nSpecie: 白 山\n")));
            }
            else
            {
                EXPECT_NO_DIALOG(PressOk(dlg));
            }
            pressed = true;
            // Still modal here means that OK did not close the dialog. Ending it with another code
            // makes the ShowModal check fail.
            if (dlg.IsModal())
                dlg.EndModal(wxID_ABORT); // fail rather than hang
        });
        EXPECT_EQ(dlg.ShowModal(), wxID_OK);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(dlg.GetM_nomePianta(), U8("Łódź"));
        EXPECT_EQ(dlg.GetmSpecie(), U8("白山"));
    }
}

TEST(CodePageCheck, APhotoChosenNowCountsAndPlainTextsPassWithoutABox)
{
    TempFolder dir;
    LogCapture log;
    const wxString photo =
        Save(MakeImage(20, 20, Checker), dir / U8("白山.png"), wxBITMAP_TYPE_PNG);
    EntryDlg dlg(nullptr);
    // ShowModal would do this itself. The dialog is not shown here, so it is called by hand,
    // before the typing it could overwrite.
    dlg.InitDialog();
    dlg.WxEditNome->SetValue(U8("Dionea è già qui €"));
    EXPECT_NO_DIALOG(EXPECT_TRUE(dlg.Validate()));

    wxCommandEvent click(wxEVT_BUTTON, EntryDlg::ID_WXBTNAGGFOTO2);
    wxTEST_DIALOG(dlg.WxBtnAggFoto2->GetEventHandler()->ProcessEvent(click),
                  wxExpectModal<wxFileDialog>(photo));
    ASSERT_EQ(dlg.GetmPathFoto2(), photo);
    // The name passed the check above, so the photo's file name is all that is listed.
    wxTEST_DIALOG(EXPECT_TRUE(dlg.Validate()), ExpectNote(U8("Foto 2: 白 山\n")));
}
