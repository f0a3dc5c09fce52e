#ifndef TARSENIO_TESTS_LOGCAPTURE_H
#define TARSENIO_TESTS_LOGCAPTURE_H

#include <wx/log.h>

// Takes the toolkit's log messages for the length of a test. The GUI log
// target would show them later, at idle time, in a modal dialog that nobody
// answers; here they are kept so that a test can check them.
class LogCapture : public wxLog
{
public:
    LogCapture() { mPrevious = wxLog::SetActiveTarget(this); }
    ~LogCapture() override { wxLog::SetActiveTarget(mPrevious); }

    // Every message so far, one a line; cleared by Take.
    wxString Take()
    {
        wxString all;
        all.swap(mText);
        return all;
    }

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override
    {
        if (level <= wxLOG_Message) // what the user would have seen
            mText << msg << "\n";
    }

private:
    wxLog* mPrevious = nullptr;
    wxString mText;
};

#endif
