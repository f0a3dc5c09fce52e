#ifndef TARSENIO_TESTS_DIALOGS_H
#define TARSENIO_TESTS_DIALOGS_H

// Expectations for wxTEST_DIALOG that also check what a dialog says.
#include "wildcards.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <vector>

// A message box with this caption, message and buttons/icon style.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    ExpectMessage(const wxString& caption, const wxString& message, long style,
                  int answer = wxID_OK)
        : m_caption(caption), m_message(message), m_style(style), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetCaption(), m_caption);
        EXPECT_EQ(dlg->GetMessage(), m_message);
        const long buttons = wxOK | wxCANCEL | wxYES_NO | wxHELP | wxICON_MASK | wxNO_DEFAULT;
        EXPECT_EQ(dlg->GetMessageDialogStyle() & buttons, m_style);
        return m_answer;
    }

    wxString m_caption, m_message;
    long m_style;
    int m_answer;
};

// A box whose message only has to contain some text.
class ExpectMessageWith : public wxExpectModalBase<wxMessageDialog, ExpectMessageWith>
{
public:
    ExpectMessageWith(const wxString& caption, const wxString& part)
        : m_caption(caption), m_part(part)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetCaption(), m_caption);
        EXPECT_NE(dlg->GetMessage().Find(m_part), wxNOT_FOUND) << dlg->GetMessage();
        return wxID_OK;
    }

    wxString m_caption, m_part;
};

// A box whose main text, caption and second text hold these parts.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox>
{
public:
    ExpectBox(const wxString& caption, const wxString& message, std::vector<wxString> details)
        : m_caption(caption), m_message(message), m_details(std::move(details))
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetCaption(), m_caption);
        EXPECT_NE(dlg->GetMessage().Find(m_message), wxNOT_FOUND) << dlg->GetMessage();
        for (const wxString& part : m_details)
            EXPECT_NE(dlg->GetExtendedMessage().Find(part), wxNOT_FOUND)
                << "\"" << part << "\" not in: " << dlg->GetExtendedMessage();
        return wxID_OK;
    }

    wxString m_caption, m_message;
    std::vector<wxString> m_details;
};

// A box with this caption, answered with one of its buttons.
class ExpectAnswer : public wxExpectModalBase<wxMessageDialog, ExpectAnswer>
{
public:
    ExpectAnswer(const wxString& caption, int answer) : m_caption(caption), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetCaption(), m_caption) << dlg->GetMessage();
        return m_answer;
    }

    wxString m_caption;
    int m_answer;
};

// A list to choose from: checks which line it starts on and picks one.
class ExpectChoice : public wxExpectModalBase<wxSingleChoiceDialog, ExpectChoice>
{
public:
    ExpectChoice(int shown, int chosen) : m_shown(shown), m_chosen(chosen) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetSelection(), m_shown);
        dlg->SetSelection(m_chosen);
        return wxID_OK;
    }

    int m_shown, m_chosen;
};

// The catalogue's file dialog: its message and style, answered with a path
// (or cancelled).
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog>
{
public:
    ExpectFileDialog(const wxString& message, long style, const wxString& path,
                     int answer = wxID_OK, const wxString& directory = wxString())
        : m_message(message), m_style(style), m_path(path), m_answer(answer),
          m_directory(directory)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetMessage(), m_message);
        EXPECT_EQ(dlg->GetWildcard(), CatalogueWildcard());
        EXPECT_EQ(dlg->GetDirectory(), m_directory);
        for (long flag : {wxFD_OPEN, wxFD_SAVE, wxFD_OVERWRITE_PROMPT, wxFD_FILE_MUST_EXIST,
                          wxFD_CHANGE_DIR, wxFD_MULTIPLE})
            EXPECT_EQ(dlg->HasFdFlag(flag), (m_style & flag) != 0) << "flag " << flag;
        if (m_answer == wxID_OK)
            dlg->SetPath(m_path);
        return m_answer;
    }

    wxString m_message;
    long m_style;
    wxString m_path;
    int m_answer;
    wxString m_directory;
};

// A file chooser answered with a path and, for a save, one of its filters.
class ExpectChooser : public wxExpectModalBase<wxFileDialog, ExpectChooser>
{
public:
    explicit ExpectChooser(const wxString& path, int filter = -1) : m_path(path), m_filter(filter) {}

protected:
    int OnInvoked(wxFileDialog* dlg) const override
    {
        if (m_filter >= 0)
            dlg->SetFilterIndex(m_filter);
        dlg->SetPath(m_path);
        return wxID_OK;
    }
    wxString m_path;
    int m_filter;
};

inline ExpectFileDialog ExpectOpen(const wxString& path, int answer = wxID_OK)
{
    return ExpectFileDialog("Scegli il file da caricare", wxFD_OPEN, path, answer);
}

inline ExpectFileDialog ExpectSave(const wxString& path, int answer = wxID_OK)
{
    return ExpectFileDialog("Salva il file", wxFD_SAVE, path, answer);
}

// The save chooser shown again after a refused replacement, in that folder.
inline ExpectFileDialog ExpectSaveAgain(const wxString& folder, const wxString& path,
                                        int answer = wxID_OK)
{
    return ExpectFileDialog("Salva il file", wxFD_SAVE, path, answer, folder);
}

inline ExpectMessage ExpectQuestion(const wxString& message, int answer)
{
    return ExpectMessage("Salvataggio", message, wxYES_NO | wxCANCEL, answer);
}

inline ExpectMessage ExpectWriteError()
{
    return ExpectMessage("Errore di scrittura", "Impossibile salvare il file", wxOK);
}

// A dialog class nobody shows: an expectation of it lets a wxTEST_DIALOG
// block demand that no dialog at all appears.
class NeverShownDialog : public wxDialog
{
};

#define EXPECT_NO_DIALOG(code)                                                                    \
    wxTEST_DIALOG(code, wxExpectDismissableModal<NeverShownDialog>(wxID_OK).Optional())

#endif
