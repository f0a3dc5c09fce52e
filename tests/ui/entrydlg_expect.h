#ifndef TARSENIO_TESTS_ENTRYDLG_EXPECT_H
#define TARSENIO_TESTS_ENTRYDLG_EXPECT_H

#include "EntryDlg.h"

#include <wx/testing.h>

#include <functional>

// How a test ends a showing of the detail dialog.
enum class EntryDlgAnswer
{
    Ok,       // the OK button
    Escape,   // the Escape key
    CloseBox, // the title bar's close box; a hooked showing is not modal, so
              // it closes without asking about changes, as "No" would
};

// Plays one showing of the detail dialog under wxTEST_DIALOG: the start of
// the showing (members into controls), then the test's own work on the
// controls, then the chosen ending through the dialog's own handlers.
template <>
class wxExpectModal<EntryDlg> : public wxExpectModalBase<EntryDlg>
{
public:
    explicit wxExpectModal(std::function<void(EntryDlg&)> work = {},
                           EntryDlgAnswer answer = EntryDlgAnswer::Ok)
        : m_work(std::move(work)), m_answer(answer)
    {
    }

protected:
    int OnInvoked(EntryDlg* dlg) const override
    {
        dlg->InitDialog();
        if (m_work)
            m_work(*dlg);
        switch (m_answer)
        {
            case EntryDlgAnswer::Ok:
            {
                wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                click.SetEventObject(dlg->WxButtonOK);
                dlg->WxButtonOK->GetEventHandler()->ProcessEvent(click);
                return wxID_OK;
            }
            case EntryDlgAnswer::Escape:
            {
                wxKeyEvent key(wxEVT_CHAR_HOOK);
                key.m_keyCode = WXK_ESCAPE;
                key.SetEventObject(dlg);
                dlg->ProcessWindowEvent(key);
                return wxID_OK;
            }
            case EntryDlgAnswer::CloseBox:
                dlg->Close();
                return wxID_CANCEL;
        }
        return wxID_NONE;
    }

private:
    std::function<void(EntryDlg&)> m_work;
    EntryDlgAnswer m_answer;
};

#endif
