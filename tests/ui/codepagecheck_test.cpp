// Characters a catalogue cannot hold, caught at the detail dialog's OK.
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

wxString U8(const char* s) { return wxString::FromUTF8(s); }

// The box about characters a catalogue cannot hold: what it lists, and the
// answer ("Continua" is wxID_YES, "Correggi" wxID_NO).
class ExpectUnstorable : public wxExpectModalBase<wxMessageDialog, ExpectUnstorable>
{
public:
    ExpectUnstorable(const wxString& list, int answer) : m_list(list), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetCaption(), "Caratteri non ammessi");
        EXPECT_TRUE(dlg->GetMessage().EndsWith("\n\n" + m_list)) << dlg->GetMessage();
        EXPECT_TRUE(dlg->GetMessage().Contains("\"?\""));
        EXPECT_EQ(dlg->GetYesLabel(), "Continua");
        EXPECT_EQ(dlg->GetNoLabel(), "Correggi");
        EXPECT_TRUE(dlg->GetMessageDialogStyle() & wxNO_DEFAULT);
        return m_answer;
    }

private:
    wxString m_list;
    int m_answer;
};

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

TEST(CodePageCheck, OkAsksAndCorreggiKeepsTheDialogOpen)
{
    EntryDlg dlg(nullptr);
    bool asked = false, stillOpen = false;
    wxString afterCorreggi = "unset";
    dlg.CallAfter([&] {
        dlg.WxEditNome->SetValue(U8("Łódź"));
        dlg.WxEditSpecie->SetValue(U8("白山"));
        const wxString list = U8("Nome: Ł ź\nSpecie: 白 山\n");
        wxTEST_DIALOG(PressOk(dlg), ExpectUnstorable(list, wxID_NO));
        stillOpen = dlg.IsModal() && dlg.IsShown();
        afterCorreggi = dlg.GetM_nomePianta();
        wxTEST_DIALOG(PressOk(dlg), ExpectUnstorable(list, wxID_YES));
        asked = true;
        if (dlg.IsModal())
            dlg.EndModal(wxID_ABORT); // fail rather than hang
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stillOpen) << "Correggi goes back to the dialog";
    EXPECT_EQ(afterCorreggi, "") << "nothing taken from the fields";
    // Continua: the texts as typed; the catalogue writes "?" for them.
    EXPECT_EQ(dlg.GetM_nomePianta(), U8("Łódź"));
    EXPECT_EQ(dlg.GetmSpecie(), U8("白山"));
}

TEST(CodePageCheck, APhotoChosenNowCountsAndPlainTextsPassWithoutABox)
{
    TempFolder dir;
    LogCapture log;
    const wxString photo =
        Save(MakeImage(20, 20, Checker), dir / U8("白山.png"), wxBITMAP_TYPE_PNG);
    EntryDlg dlg(nullptr);
    dlg.InitDialog();
    dlg.WxEditNome->SetValue(U8("Dionea è già qui €"));
    EXPECT_NO_DIALOG(EXPECT_TRUE(dlg.Validate()));

    wxCommandEvent click(wxEVT_BUTTON, EntryDlg::ID_WXBTNAGGFOTO2);
    wxTEST_DIALOG(dlg.WxBtnAggFoto2->GetEventHandler()->ProcessEvent(click),
                  wxExpectModal<wxFileDialog>(photo));
    ASSERT_EQ(dlg.GetmPathFoto2(), photo);
    wxTEST_DIALOG(EXPECT_FALSE(dlg.Validate()), ExpectUnstorable(U8("Foto 2: 白 山\n"), wxID_NO));
}
