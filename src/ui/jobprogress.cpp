/*
 * Keeps the user informed during a long job that runs on the window's own thread. Construction
 * disables the windows and starts the clock; the job then calls Update as it advances and stops
 * when it returns false. Destroying the object ends both the box and the disabling.
 */
#include "jobprogress.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Quick jobs show nothing; the window still repaints every tenth of a second.
const auto kShowAfter = std::chrono::seconds(1);
const auto kRepaintEvery = std::chrono::milliseconds(100);

} // namespace

JobProgress::JobProgress(wxWindow* parent, const wxString& title)
    : m_parent(parent), m_title(title), m_start(std::chrono::steady_clock::now()),
      m_lastPaint(m_start), m_disabler(new wxWindowDisabler())
{
}

// Defined here because unique_ptr needs the complete types to delete them. Members go in reverse
// order, so the box closes before the windows are enabled again.
JobProgress::~JobProgress() = default;

bool JobProgress::Update(size_t done, size_t total, const wxString& told)
{
    if (m_cancelled)
        return false;
    const auto now = std::chrono::steady_clock::now();
    // The final step, with done equal to total, is not held back.
    if (now - m_lastPaint < kRepaintEvery && done < total)
        return true;
    m_lastPaint = now;
    const int range = 1000;
    // 30 of 120 gives 250; the division is done in double, as whole numbers would give 0 until the
    // end.
    const int value = total ? static_cast<int>(static_cast<double>(done) / total * range) : 0;
    // A walk through folders knows no total: the count alone.
    const wxString text = !told.empty() ? told
                          : total   ? wxString::Format(_("%zu di %zu"), done, total)
                                    : wxString::Format("%zu", done);
    if (!m_box && now - m_start >= kShowAfter)
        m_box.reset(new wxProgressDialog(m_title, text, range, m_parent,
                                         wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE |
                                             wxPD_ELAPSED_TIME));
    // Held at 999, because reaching the full range would make the box hide itself while the job
    // may still be running.
    if (m_box)
        m_cancelled = total ? !m_box->Update(std::min(value, range - 1), text) : !m_box->Pulse(text);
    else if (wxTheApp)
        wxTheApp->Yield(true); // paint, without a box yet
    return !m_cancelled;
}
