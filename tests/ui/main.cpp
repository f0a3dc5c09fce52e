// Runs the GUI tests inside a real wxApp (under Xvfb in the test run).
#include "LunerbaFrm.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {
class TestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        // A message that no test captured goes to the output: the GUI log
        // target would show it in a modal box that nobody answers, and the
        // run would hang.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        // Settings of the tests' own, never the user's.
        m_config = wxFileName::CreateTempFileName("tarsenio-ui-settings");
        wxConfigBase::Set(new wxFileConfig("tarsenio", wxEmptyString, m_config, wxEmptyString,
                                           wxCONFIG_USE_LOCAL_FILE));
        // Recovery copies and kept versions too.
        m_data = wxFileName::CreateTempFileName("tarsenio-ui-data");
        wxRemoveFile(m_data);
        wxMkdir(m_data);
        LunerbaFrm::SetDataFolder(m_data);
        return true;
    }

    int OnExit() override
    {
        delete wxConfigBase::Set(nullptr);
        wxRemoveFile(m_config);
        wxFileName::Rmdir(m_data, wxPATH_RMDIR_RECURSIVE);
        return wxApp::OnExit();
    }

    // A failed toolkit check fails the test instead of opening a dialog
    // that nobody will answer.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override
    {
        ADD_FAILURE_AT(wxString(file).utf8_str(), line)
            << "wx assertion in " << wxString(func) << ": " << wxString(cond) << " "
            << wxString(msg);
    }

private:
    wxString m_config, m_data;
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!wxEntryStart(argc, argv))
        return 2;
    if (!wxTheApp->CallOnInit())
        return 2;
    const int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
