#include "piantarecord.h"

#include <wx/debug.h>

#include <ctime>

PiantaRecord::PiantaRecord()
    : strCondizione(L"Buona"),
      strPathFoto1(L"pi.jpg"),
      strPathFoto3(L"pi.jpg"),
      strPathFoto2(L"pi.jpg"),
      strDimensioni()
{
    // One instant for all three dates, to the second. Taken from time()
    // rather than wxDateTime::Now(), which goes through mktime() and so
    // re-reads the time zone file for every record a load creates.
    const wxDateTime now(std::time(nullptr));
    dtDataAcq = now;
    dtDataAgg = now;
    dtDataRinvaso = now;
}

const wxString& PiantaRecord::UnreadDateText(UnreadDate which) const
{
    static const wxString none;
    return unreadDates ? unreadDates->text[static_cast<int>(which)] : none;
}

void PiantaRecord::SetUnreadDateText(UnreadDate which, const wxString& text)
{
    if (!unreadDates)
    {
        if (text.empty())
            return;
        unreadDates.reset(new UnreadDates);
    }
    unreadDates->text[static_cast<int>(which)] = text;
}

void PianteArrayPtr::Add(PiantaRecord* record, size_t copies)
{
    wxCHECK_RET(record, "null record");
    wxCHECK_RET(copies == 1, "a record is held once"); // Clear would free it twice
    m_items.insert(m_items.end(), copies, record);
}

void PianteArrayPtr::Insert(PiantaRecord* record, size_t index, size_t copies)
{
    wxCHECK_RET(record, "null record");
    wxCHECK_RET(index <= m_items.size(), "index out of range");
    m_items.insert(m_items.begin() + index, copies, record);
}

void PianteArrayPtr::RemoveAt(size_t index, size_t count)
{
    if (index >= m_items.size())
        return;
    if (count > m_items.size() - index)
        count = m_items.size() - index;
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}

void PianteArrayPtr::Clear()
{
    std::vector<PiantaRecord*> old;
    old.swap(m_items);
    for (PiantaRecord* r : old)
        delete r;
}
