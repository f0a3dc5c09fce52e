#include "catalogue.h"

#include "cp1252.h"
#include "datetext.h"

#include <cstring>
#include <unordered_map>

namespace {

const char kMagic[] = "TRSave";
const size_t kMagicLen = 6;
// Count of the magic, the magic, the version.
const size_t kHeaderSize = 4 + kMagicLen + 4;
const int32_t kWrittenVersion = 3;

enum Field
{
    Nome, Genere, Specie, Sottospecie, Varieta, Dimensioni, Condizione,
    DataAcq, DataAgg, DataRinvaso, Provenienza, Substrato, Osserv,
    PathFoto1, PathFoto2, PathFoto3,
};

const Field kVersion3[] = {Nome, Genere, Specie, Sottospecie, Varieta, Dimensioni,
                           Condizione, DataAcq, DataAgg, DataRinvaso, Provenienza,
                           Substrato, Osserv, PathFoto1, PathFoto2, PathFoto3};
const Field kVersion2[] = {Nome, Genere, Specie, Sottospecie, Varieta, Condizione,
                           DataAcq, DataAgg, DataRinvaso, Provenienza, Substrato,
                           Osserv, PathFoto1, PathFoto2, PathFoto3};
const Field kVersion1[] = {Nome, Genere, Varieta, Condizione, DataAcq, DataAgg,
                           DataRinvaso, Provenienza, Substrato, Osserv, PathFoto1};

struct Layout
{
    const Field* fields;
    size_t count;
};

Layout LayoutOf(int32_t version)
{
    switch (version)
    {
    case 1: return {kVersion1, sizeof kVersion1 / sizeof kVersion1[0]};
    case 2: return {kVersion2, sizeof kVersion2 / sizeof kVersion2[0]};
    case 3: return {kVersion3, sizeof kVersion3 / sizeof kVersion3[0]};
    default: return {nullptr, 0};
    }
}

bool IsDate(Field f)
{
    return f == DataAcq || f == DataAgg || f == DataRinvaso;
}

const char* DateFieldName(Field f)
{
    return f == DataAcq ? "dtDataAcq" : f == DataAgg ? "dtDataAgg" : "dtDataRinvaso";
}

void SetDate(PiantaRecord& r, Field f, const wxDateTime& d)
{
    if (f == DataAcq)
        r.SetDataAcq(d);
    else if (f == DataAgg)
        r.SetDataAgg(d);
    else
        r.SetDataRinvaso(d);
}

const wxString& TextOf(const PiantaRecord& r, Field f)
{
    switch (f)
    {
    case Nome: return r.Nome();
    case Genere: return r.Genere();
    case Specie: return r.Specie();
    case Sottospecie: return r.Sottospecie();
    case Varieta: return r.Varieta();
    case Dimensioni: return r.Dimensioni();
    case Condizione: return r.Condizione();
    case Provenienza: return r.Provenienza();
    case Substrato: return r.Substrato();
    case Osserv: return r.Osserv();
    case PathFoto1: return r.PathFoto1();
    case PathFoto2: return r.PathFoto2();
    default: return r.PathFoto3();
    }
}

const wxDateTime& DateOf(const PiantaRecord& r, Field f)
{
    return f == DataAcq ? r.DataAcq() : f == DataAgg ? r.DataAgg() : r.DataRinvaso();
}

PiantaRecord::UnreadDate UnreadOf(Field f)
{
    return f == DataAcq   ? PiantaRecord::UnreadDate::Acq
           : f == DataAgg ? PiantaRecord::UnreadDate::Agg
                          : PiantaRecord::UnreadDate::Rinvaso;
}

// Reads little-endian items and never trusts a stored length beyond the
// bytes that are really there.
class ByteReader
{
public:
    ByteReader(const char* data, size_t size)
        : m_p(reinterpret_cast<const unsigned char*>(data)), m_left(size)
    {
    }

    bool AtEnd() const { return m_left == 0; }

    bool U32(uint32_t& v)
    {
        if (m_left < 4)
            return Short();
        v = uint32_t(m_p[0]) | uint32_t(m_p[1]) << 8 | uint32_t(m_p[2]) << 16 |
            uint32_t(m_p[3]) << 24;
        m_p += 4;
        m_left -= 4;
        return true;
    }

    // A string's text; it ends at its first zero byte.
    bool Text(const char*& text, size_t& len)
    {
        uint32_t n;
        if (!U32(n))
            return false;
        if (n > m_left)
            return Short();
        text = reinterpret_cast<const char*>(m_p);
        const void* zero = std::memchr(text, 0, n);
        len = zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : n;
        m_p += n;
        m_left -= n;
        return true;
    }

private:
    bool Short()
    {
        m_p += m_left;
        m_left = 0;
        return false;
    }

    const unsigned char* m_p;
    size_t m_left;
};

void AppendU32(std::string& out, uint32_t v)
{
    const char b[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF),
                       char(v >> 24 & 0xFF)};
    out.append(b, 4);
}

void PatchU32(std::string& out, size_t at, uint32_t v)
{
    out[at] = char(v & 0xFF);
    out[at + 1] = char(v >> 8 & 0xFF);
    out[at + 2] = char(v >> 16 & 0xFF);
    out[at + 3] = char(v >> 24 & 0xFF);
}

} // namespace

void DecodeCatalogue(const char* data, size_t size, CatalogueRead& result)
{
    ByteReader in(data, size);
    const char* text;
    size_t len;
    if (!in.Text(text, len) || len != kMagicLen || std::memcmp(text, kMagic, kMagicLen) != 0)
    {
        result.status = CatalogueStatus::NotCatalogue;
        return;
    }
    uint32_t raw;
    if (!in.U32(raw))
    {
        result.status = CatalogueStatus::BadVersion;
        return;
    }
    result.version = static_cast<int32_t>(raw);
    const Layout layout = LayoutOf(result.version);
    if (!layout.fields)
    {
        result.status = CatalogueStatus::BadVersion;
        return;
    }
    result.status = CatalogueStatus::Ok;

    // A catalogue repeats few dates many times; each distinct text is
    // turned into a local date once.
    // No record is shorter than its length fields: room for the most the
    // file can hold, so the list never regrows (each regrowth frees a large
    // block, and glibc then sweeps every small free block it holds).
    result.records.Entries().reserve(size / (4 * layout.count));
    std::unordered_map<std::string, wxDateTime> dates;
    wxString scratch; // takes each field's old value, and gives its buffer to the next
    while (!in.AtEnd())
    {
        auto* record = new PiantaRecord;
        bool complete = true;
        for (size_t i = 0; i < layout.count && complete; ++i)
        {
            const Field f = layout.fields[i];
            complete = in.Text(text, len);
            if (!complete)
                break;
            if (!IsDate(f))
            {
                if (!result.datesOnly)
                {
                    // Straight into the record: a huge text must not exist twice.
                    Cp1252DecodeInto(text, len, scratch);
                    record->TakeText(TextOf(*record, f), scratch);
                }
                continue;
            }
            wxDateTime date; // unset unless the text is a date
            if (len > 0)
            {
                std::string key(text, len);
                auto hit = dates.find(key);
                if (hit != dates.end())
                    date = hit->second;
                else if (ParseFileDate(Cp1252Decode(text, len), date))
                    dates.emplace(std::move(key), date);
                else
                {
                    const wxString unread = Cp1252Decode(text, len);
                    result.badDates.push_back({result.records.GetCount(), DateFieldName(f),
                                               unread});
                    SetDate(*record, f, wxDateTime());
                    record->SetUnreadDateText(UnreadOf(f), unread);
                    continue;
                }
            }
            SetDate(*record, f, date);
        }
        if (!complete)
        {
            delete record;
            result.cutShort = true;
            // The dates of the dropped record are not the file's to report.
            while (!result.badDates.empty() &&
                   result.badDates.back().record == result.records.GetCount())
                result.badDates.pop_back();
            break;
        }
        result.records.Add(record);
    }
}

void ReadCatalogueFile(const wxString& path, CatalogueRead& result)
{
    std::string bytes;
    // The magic and the version first: a large file of another kind chosen
    // by mistake is refused without reading it into memory.
    if (!ReadWholeFile(path, bytes, result.ioError, kHeaderSize))
    {
        result.status = CatalogueStatus::NotCatalogue;
        return;
    }
    {
        CatalogueRead head;
        DecodeCatalogue(bytes.data(), bytes.size(), head);
        if (head.status != CatalogueStatus::Ok)
        {
            result.status = head.status;
            result.version = head.version;
            return;
        }
    }
    if (!ReadWholeFile(path, bytes, result.ioError))
    {
        result.status = CatalogueStatus::NotCatalogue;
        return;
    }
    DecodeCatalogue(bytes.data(), bytes.size(), result);
}

void EncodeCatalogue(const PianteArrayPtr& records, std::string& bytes,
                     std::vector<size_t>& changedRecords)
{
    bytes.clear();
    changedRecords.clear();
    AppendU32(bytes, kMagicLen);
    bytes.append(kMagic, kMagicLen);
    AppendU32(bytes, static_cast<uint32_t>(kWrittenVersion));
    for (size_t r = 0; r < records.GetCount(); ++r)
    {
        const PiantaRecord& record = *records[r];
        bool exact = true;
        for (const Field f : kVersion3)
        {
            const size_t at = bytes.size();
            AppendU32(bytes, 0);
            if (IsDate(f))
            {
                const wxDateTime& date = DateOf(record, f);
                if (date.IsValid())
                    exact &= AppendFileDateText(date, bytes);
                else
                    exact &= Cp1252AppendEncoded(record.UnreadDateText(UnreadOf(f)), bytes);
            }
            else
                exact &= Cp1252AppendEncoded(TextOf(record, f), bytes);
            PatchU32(bytes, at, static_cast<uint32_t>(bytes.size() - at - 4));
        }
        if (!exact)
            changedRecords.push_back(r);
    }
}

CatalogueWrite WriteCatalogueFile(const wxString& path, const PianteArrayPtr& records,
                                  const WriteFunction& write)
{
    CatalogueWrite result;
    std::string bytes;
    EncodeCatalogue(records, bytes, result.changedRecords);
    result.ok = AtomicSave(path, bytes, result.error, write);
    result.readOnly = !result.ok && IsReadOnlyFile(path);
    return result;
}

wxString CompleteCatalogueName(const wxString& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == wxString::npos ? 0 : slash + 1;
    if (nameStart == path.length())
        return path; // a folder, not a name
    const size_t dot = path.find_last_of('.');
    // A dot that only starts a hidden file's name is no extension.
    if (dot == wxString::npos || dot <= nameStart)
        return path + ".dat";
    if (dot + 1 == path.length())
        return path + "dat";
    return path;
}
