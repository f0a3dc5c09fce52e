/*
 * Keeps one plant's values and the ordered list that owns the records. Setters that change a
 * record end in Touch(), which drops its cached file bytes, while Swap and CopyFrom carry the
 * bytes along with the values they encode. Extra data and unread date texts are allocated on first
 * need. The list holds raw pointers: Clear deletes them, whereas Detach hands them to the caller
 * until Reattach puts them back.
 */
#include "piantarecord.h"

#include <wx/debug.h>

#include <ctime>
#include <unordered_set>
#include <utility>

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
    // Static, so that the returned reference outlives the call.
    static const wxString none;
    return unreadDates ? unreadDates->text[static_cast<int>(which)] : none;
}

void PiantaRecord::SetUnreadDateText(UnreadDate which, const wxString& text)
{
    if (!unreadDates)
    {
        // Clearing a text that was not kept changes nothing: no allocation, and the cached bytes
        // stay valid.
        if (text.empty())
            return;
        unreadDates.reset(new UnreadDates);
    }
    // Setting a date clears its text, so a caller that sets both must set the date first.
    unreadDates->text[static_cast<int>(which)] = text;
    Touch();
}

void PiantaRecord::SetExtra(const PiantaExtra& v)
{
    SetExtra(PiantaExtra(v));
}

void PiantaRecord::SetExtra(PiantaExtra&& v)
{
    // Read before the old data is freed or overwritten. An empty value on a plant with identity 42
    // therefore still leaves an extra holding 42.
    const PlantId id = v.id ? v.id : Identity();
    if (v.IsEmpty() && id == 0)
        extra.reset();
    else
    {
        if (!extra)
            extra.reset(new PiantaExtra);
        *extra = std::move(v);
        extra->id = id;
    }
    Touch();
}

PiantaExtra PiantaRecord::TakeExtra()
{
    if (!extra)
        return PiantaExtra();
    // The identity leaves with the data: Identity() is 0 until a value carrying it is set again.
    PiantaExtra taken = std::move(*extra);
    extra.reset();
    Touch();
    return taken;
}

PlantId PiantaRecord::EnsureIdentity()
{
    if (!extra)
        extra.reset(new PiantaExtra);
    if (extra->id == 0)
    {
        extra->id = NewPlantId();
        Touch();
    }
    return extra->id;
}

void PiantaRecord::DropIdentity()
{
    if (!extra)
        return;
    // Cleared before the test, since an identity alone makes the data non-empty. A plant that had
    // nothing else then frees its extra.
    extra->id = 0;
    if (extra->IsEmpty())
        extra.reset();
    Touch();
}

void PiantaRecord::Swap(PiantaRecord& other) noexcept
{
    using std::swap;
    // No Touch() here: each record's bytes move with the values they were made from. A new member
    // must be added both here and in CopyFrom.
    swap(unreadDates, other.unreadDates);
    swap(extra, other.extra);
    swap(fileBytes, other.fileBytes);
    strGenere.swap(other.strGenere);
    strVarieta.swap(other.strVarieta);
    swap(dtDataAcq, other.dtDataAcq);
    strOsserv.swap(other.strOsserv);
    strSubstrato.swap(other.strSubstrato);
    strCondizione.swap(other.strCondizione);
    strProvenienza.swap(other.strProvenienza);
    swap(dtDataAgg, other.dtDataAgg);
    strNome.swap(other.strNome);
    strPathFoto1.swap(other.strPathFoto1);
    swap(dtDataRinvaso, other.dtDataRinvaso);
    strSpecie.swap(other.strSpecie);
    strSottospecie.swap(other.strSottospecie);
    strPathFoto3.swap(other.strPathFoto3);
    strPathFoto2.swap(other.strPathFoto2);
    strDimensioni.swap(other.strDimensioni);
}

void PiantaRecord::CopyFrom(const PiantaRecord& other)
{
    if (&other == this)
        return;
    unreadDates.reset(other.unreadDates ? new UnreadDates(*other.unreadDates) : nullptr);
    // A deep copy, identity included; DropIdentity is what makes the copy a separate plant.
    extra.reset(other.extra ? new PiantaExtra(*other.extra) : nullptr);
    // Shared, not duplicated: the bytes are immutable, and a change to either record drops only
    // its own pointer.
    fileBytes = other.fileBytes;
    strGenere = other.strGenere;
    strVarieta = other.strVarieta;
    dtDataAcq = other.dtDataAcq;
    strOsserv = other.strOsserv;
    strSubstrato = other.strSubstrato;
    strCondizione = other.strCondizione;
    strProvenienza = other.strProvenienza;
    dtDataAgg = other.dtDataAgg;
    strNome = other.strNome;
    strPathFoto1 = other.strPathFoto1;
    dtDataRinvaso = other.dtDataRinvaso;
    strSpecie = other.strSpecie;
    strSottospecie = other.strSottospecie;
    strPathFoto3 = other.strPathFoto3;
    strPathFoto2 = other.strPathFoto2;
    strDimensioni = other.strDimensioni;
}

std::vector<PianteArrayPtr::Placed> PianteArrayPtr::Detach(
    const std::vector<const PiantaRecord*>& which)
{
    std::vector<Placed> placed;
    if (which.empty())
        return placed;
    // A hash set keeps this to one pass, however many records are wanted.
    const std::unordered_set<const PiantaRecord*> wanted(which.begin(), which.end());
    size_t kept = 0;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        // The index is the place before any removal: taking B and D from A B C D gives 1 and 3 and
        // leaves A C.
        if (wanted.count(m_items[i]))
            placed.push_back({i, m_items[i]});
        else
            m_items[kept++] = m_items[i];
    }
    m_items.resize(kept);
    return placed;
}

void PianteArrayPtr::Reattach(const std::vector<Placed>& placed)
{
    if (placed.empty())
        return;
    std::vector<PiantaRecord*> merged;
    merged.reserve(m_items.size() + placed.size());
    size_t old = 0;
    for (const Placed& p : placed)
    {
        // Remaining entries fill up to the record's old place. With A C and places 1 and 3, A goes
        // in, then B, C and D. When they run out, the record goes at the end.
        while (merged.size() < p.index && old < m_items.size())
            merged.push_back(m_items[old++]);
        merged.push_back(p.record);
    }
    merged.insert(merged.end(), m_items.begin() + static_cast<std::ptrdiff_t>(old), m_items.end());
    // Swapped in last, so a failed allocation above leaves the catalogue as it was.
    m_items.swap(merged);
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
    // An index equal to the count is allowed and appends.
    wxCHECK_RET(index <= m_items.size(), "index out of range");
    m_items.insert(m_items.begin() + index, copies, record);
}

void PianteArrayPtr::RemoveAt(size_t index, size_t count)
{
    if (index >= m_items.size())
        return;
    // Compared with what is left, because index + count could wrap around. With 5 entries, index 3
    // and count 10 remove 2.
    if (count > m_items.size() - index)
        count = m_items.size() - index;
    // Drops pointers only; the records live on and are the caller's to free or insert again.
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}

void PianteArrayPtr::Clear()
{
    // The list is emptied before the first delete, so it never holds a freed record.
    std::vector<PiantaRecord*> old;
    old.swap(m_items);
    for (PiantaRecord* r : old)
        delete r;
}
