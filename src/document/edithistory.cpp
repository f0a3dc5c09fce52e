#include "edithistory.h"

void EditHistory::Add(std::unique_ptr<DocumentEdit> edit)
{
    // The saved point among what is dropped can no longer be reached.
    if (m_saved > static_cast<long>(m_done))
        m_saved = -1;
    m_edits.resize(m_done);
    m_edits.push_back(std::move(edit));
    ++m_done;
}

void EditHistory::Restart(bool saved)
{
    m_edits.clear();
    m_done = 0;
    m_saved = saved ? 0 : -1;
}
