#include "piantarecord.h"

#include <wx/debug.h>

PiantaRecord::PiantaRecord()
    : strCondizione("Buona"),
      strPathFoto1("pi.jpg"),
      strPathFoto3("pi.jpg"),
      strPathFoto2("pi.jpg"),
      strDimensioni()
{
    // One instant for all three dates, to the second.
    wxDateTime now = wxDateTime::Now();
    now.SetMillisecond(0);
    dtDataAcq = now;
    dtDataAgg = now;
    dtDataRinvaso = now;
}

void PianteArrayPtr::Add(PiantaRecord* record, size_t copies)
{
    wxCHECK_RET(record, "null record");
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
