#ifndef TARSENIO_JOBPROGRESS_H
#define TARSENIO_JOBPROGRESS_H

#include <wx/string.h>

#include <chrono>
#include <memory>

class wxProgressDialog;
class wxWindowDisabler;
class wxWindow;

// Progress of a long job of the window (a page, labels, a search): a box
// with the count done and a Cancel button appears once the job has run for
// a second, and the window keeps repainting meanwhile.
class JobProgress
{
public:
    JobProgress(wxWindow* parent, const wxString& title);
    ~JobProgress();
    // False once the user pressed Cancel: the job stops at once. text, when
    // given, is shown instead of the count.
    bool Update(size_t done, size_t total, const wxString& text = wxString());
    bool Cancelled() const { return m_cancelled; }

private:
    wxWindow* m_parent;
    wxString m_title;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastPaint;
    std::unique_ptr<wxWindowDisabler> m_disabler; // no other command while the job runs
    std::unique_ptr<wxProgressDialog> m_box;
    bool m_cancelled = false;
};

#endif
