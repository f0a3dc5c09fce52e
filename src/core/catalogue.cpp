#include "catalogue.h"

#include "savetarget.h"

#include "cp1252.h"
#include "datetext.h"

#include <wx/translation.h>

#include <algorithm>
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

const size_t kFieldCount = PathFoto3 + 1;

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

// The record's member that a field is, as reports name it.
const char* FieldName(Field f)
{
    static const char* const names[kFieldCount] = {
        "strNome", "strGenere", "strSpecie", "strSottospecie", "strVarieta", "strDimensioni",
        "strCondizione", "dtDataAcq", "dtDataAgg", "dtDataRinvaso", "strProvenienza",
        "strSubstrato", "strOsserv", "strPathFoto1", "strPathFoto2", "strPathFoto3"};
    return names[f];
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
    size_t Left() const { return m_left; }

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

void PutU32(char* out, uint32_t v)
{
    out[0] = char(v & 0xFF);
    out[1] = char(v >> 8 & 0xFF);
    out[2] = char(v >> 16 & 0xFF);
    out[3] = char(v >> 24 & 0xFF);
}

// "dd/mm/yyyy"
const size_t kLongestDateText = 10;

// The file text of each distinct date, made once: a catalogue repeats few
// dates many times, and each local-time conversion costs the C library a
// look at the time zone file.
class DateTexts
{
public:
    // Writes the text of date at out (room for kLongestDateText); returns
    // its length. Clears exact for a date the text cannot hold.
    size_t Write(const wxDateTime& date, char* out, bool& exact)
    {
        if (!date.IsValid())
            return 0;
        const wxLongLong_t key = date.GetValue().GetValue();
        auto known = m_texts.find(key);
        if (known == m_texts.end())
        {
            Text t;
            std::string s;
            t.ok = AppendFileDateText(date, s);
            t.len = static_cast<unsigned char>(s.size());
            std::memcpy(t.bytes, s.data(), s.size());
            known = m_texts.emplace(key, t).first;
        }
        exact &= known->second.ok;
        std::memcpy(out, known->second.bytes, known->second.len);
        return known->second.len;
    }

private:
    struct Text
    {
        char bytes[kLongestDateText];
        unsigned char len;
        bool ok;
    };
    std::unordered_map<wxLongLong_t, Text> m_texts;
};

// Adds records to a read, or hands them to a visitor, piece by piece of a
// file or all at once.
class RecordDecoder
{
public:
    RecordDecoder(Layout layout, CatalogueRead& result, const RecordVisitor* visit = nullptr)
        : m_layout(layout), m_setsAll(layout.count == kFieldCount), m_result(result),
          m_visit(visit)
    {
        if (m_setsAll)
            return;
        // The texts an older version lacks are a new plant's.
        const PiantaRecord plant;
        for (size_t f = 0; f < kFieldCount; ++f)
            if (!IsDate(Field(f)))
                Cp1252AppendEncoded(TextOf(plant, Field(f)), m_defaults[f]);
        for (size_t f = 0; f < kFieldCount; ++f)
            m_record.fields[f] = m_defaults[f];
    }

    // Decodes the records that lie whole at the start of data; returns the
    // bytes they take. What follows is the start of an unfinished record.
    size_t Decode(const char* data, size_t size)
    {
        ByteReader in(data, size);
        size_t used = 0;
        while (!m_stopped && !in.AtEnd() && One(in))
            used = size - in.Left();
        return used;
    }

    // The visitor asked to stop.
    bool Stopped() const { return m_stopped; }
    size_t Count() const { return m_count; }

private:
    bool One(ByteReader& in)
    {
        // The whole record is found before anything is made of it.
        for (size_t i = 0; i < m_layout.count; ++i)
        {
            const char* text;
            size_t len;
            if (!in.Text(text, len))
                return false;
            m_record.fields[m_layout.fields[i]] = std::string_view(text, len);
        }
        if (m_visit)
        {
            for (size_t d = 0; d < 3; ++d)
                m_record.dates[d] = ReadDate(Field(DataAcq + d));
            ++m_count;
            m_stopped = !(*m_visit)(m_record);
            return true;
        }
        // Without its texts a record keeps a new plant's.
        auto* record = m_setsAll && !m_result.datesOnly ? new PiantaRecord(PiantaRecord::Blank())
                                                        : new PiantaRecord;
        for (size_t i = 0; i < m_layout.count; ++i)
        {
            const Field f = m_layout.fields[i];
            const std::string_view text = m_record.fields[f];
            if (IsDate(f))
            {
                const wxDateTime date = ReadDate(f);
                SetDate(*record, f, date);
                if (!text.empty() && !date.IsValid())
                    record->SetUnreadDateText(UnreadOf(f), m_result.badDates.back().text);
            }
            else if (!m_result.datesOnly)
            {
                // Straight into the record: a huge text must not exist twice.
                Cp1252DecodeInto(text.data(), text.size(), m_scratch);
                record->TakeText(TextOf(*record, f), m_scratch);
            }
        }
        ++m_count;
        m_result.records.Add(record);
        return true;
    }

    // The date of a field of the record just found; an unset one for an
    // empty text, and for a text that is no date, which is reported.
    wxDateTime ReadDate(Field f)
    {
        const std::string_view text = m_record.fields[f];
        wxDateTime date;
        if (!text.empty() && !Date(text.data(), text.size(), date))
            m_result.badDates.push_back(
                {m_count, FieldName(f), Cp1252Decode(text.data(), text.size())});
        return date;
    }

    // A catalogue repeats few dates many times; each distinct text is
    // turned into a local date once. The usual texts ("dd/mm/yy") are keyed
    // by their eight bytes; a text holds no zero byte, so zero padding
    // keeps shorter ones apart.
    bool Date(const char* text, size_t len, wxDateTime& date)
    {
        if (len > sizeof(uint64_t))
            return ParseFileDate(Cp1252Decode(text, len), date);
        uint64_t key = 0;
        std::memcpy(&key, text, len);
        const auto known = m_dates.find(key);
        if (known != m_dates.end())
        {
            date = known->second;
            return true;
        }
        if (!ParseFileDate(Cp1252Decode(text, len), date))
            return false;
        m_dates.emplace(key, date);
        return true;
    }

    const Layout m_layout;
    const bool m_setsAll; // every field is in the file: no defaults needed
    CatalogueRead& m_result;
    const RecordVisitor* m_visit;
    bool m_stopped = false;
    size_t m_count = 0; // records found so far
    FileRecord m_record;
    std::string m_defaults[kFieldCount];
    std::unordered_map<uint64_t, wxDateTime> m_dates;
    wxString m_scratch; // takes each field's old value, and gives its buffer to the next
};

// Checks the magic and the version; the layout of the records when both
// are good, and the offset where they start.
Layout DecodeHeader(const char* data, size_t size, CatalogueRead& result, size_t& recordsAt)
{
    ByteReader in(data, size);
    const char* text;
    size_t len;
    if (!in.Text(text, len) || len != kMagicLen || std::memcmp(text, kMagic, kMagicLen) != 0)
    {
        result.status = CatalogueStatus::NotCatalogue;
        return {nullptr, 0};
    }
    uint32_t raw;
    if (!in.U32(raw))
    {
        result.status = CatalogueStatus::BadVersion;
        return {nullptr, 0};
    }
    result.version = static_cast<int32_t>(raw);
    const Layout layout = LayoutOf(result.version);
    result.status = layout.fields ? CatalogueStatus::Ok : CatalogueStatus::BadVersion;
    recordsAt = size - in.Left();
    return layout;
}

// No record is shorter than its length fields: room for the most a file of
// this size can hold, so the list never regrows (each regrowth frees a
// large block, and glibc then sweeps every small free block it holds).
void ReserveRecords(CatalogueRead& result, size_t fileSize, const Layout& layout)
{
    result.records.Entries().reserve(fileSize / (4 * layout.count));
}

} // namespace

namespace {

// The bytes after the last whole record: the extended data, or a record
// cut short. hashBefore gives the hash of the file's bytes before them,
// asked only when there is a trailer.
void ReadEnd(const char* rest, size_t size, const std::function<uint64_t()>& hashBefore,
             size_t count, CatalogueRead& result, bool keepRecords)
{
    if (size == 0)
        return;
    if (!IsTrailer(rest, size))
    {
        result.cutShort = true;
        return;
    }
    TrailerBytes item(rest, size);
    ReadTrailer(item, hashBefore, count, keepRecords ? &result.records : nullptr, result.trailer,
                keepRecords ? nullptr : result.trailerPlants);
}

// A trailer read from the file a piece at a time through the buffer that
// held the records, starting with what of it the buffer holds.
class FileTrailer : public TrailerInput
{
public:
    FileTrailer(const wxString& path, InputFile& file, std::string& buffer, size_t at, size_t have,
                uint64_t start, uint64_t size)
        : m_path(path), m_file(file), m_buffer(buffer), m_at(at), m_have(have), m_start(start),
          m_left(size), m_size(size)
    {
    }

    const char* Next(size_t n) override
    {
        if (n > m_left)
            return nullptr;
        if (m_have - m_at < n)
        {
            std::memmove(&m_buffer[0], m_buffer.data() + m_at, m_have - m_at);
            m_have -= m_at;
            m_at = 0;
            if (m_buffer.size() < n)
                m_buffer.resize(n);
            while (m_have < n)
            {
                size_t got = 0;
                if (!m_file.Read(&m_buffer[m_have], m_buffer.size() - m_have, got, m_error) ||
                    got == 0)
                    return nullptr;
                m_have += got;
            }
        }
        const char* at = m_buffer.data() + m_at;
        m_at += n;
        m_left -= n;
        return at;
    }
    size_t Left() const override { return m_left; }
    // Why the file could not be read on, if it could not.
    const wxString& Error() const { return m_error; }
    std::string Whole() override
    {
        // Rare (a trailer set aside): the file is read again up to it.
        std::string item;
        InputFile again;
        wxString error;
        if (!again.Open(m_path, error))
            return item;
        std::string piece(1 << 20, '\0');
        for (uint64_t skipped = 0, end = m_start + m_size; skipped < end;)
        {
            size_t got = 0;
            if (!again.Read(&piece[0], piece.size(), got, error) || got == 0)
                break;
            const uint64_t from = std::max(skipped, m_start);
            if (skipped + got > from)
                item.append(piece.data() + (from - skipped),
                            std::min<uint64_t>(skipped + got, end) - from);
            skipped += got;
        }
        return item;
    }

private:
    const wxString& m_path;
    InputFile& m_file;
    std::string& m_buffer;
    size_t m_at, m_have;
    const uint64_t m_start; // the item's place in the file
    uint64_t m_left;
    const uint64_t m_size;
    wxString m_error;
};

} // namespace

void DecodeCatalogue(const char* data, size_t size, CatalogueRead& result)
{
    size_t at = 0;
    const Layout layout = DecodeHeader(data, size, result, at);
    if (!layout.fields)
        return;
    ReserveRecords(result, size, layout);
    RecordDecoder decoder(layout, result);
    at += decoder.Decode(data + at, size - at);
    ReadEnd(
        data + at, size - at, [&] { return TrailerHash(kTrailerHashStart, data, at); },
        decoder.Count(), result, !result.datesOnly);
}

namespace {

void ReadFile(const wxString& path, CatalogueRead& result, size_t pieceSize,
              const RecordVisitor* visit)
{
    InputFile file;
    if (!file.Open(path, result.ioError))
    {
        result.status = CatalogueStatus::NotCatalogue;
        return;
    }
    // The file goes through one small buffer rather than into memory whole:
    // the records alone are five times the file, and the bytes stay in the
    // processor's cache between the read and the decoding.
    std::string piece(std::max(pieceSize, kHeaderSize), '\0');
    size_t have = 0;
    bool atEnd = false;
    auto fill = [&]() {
        while (have < piece.size() && !atEnd)
        {
            size_t got = 0;
            if (!file.Read(&piece[have], piece.size() - have, got, result.ioError))
                return false;
            atEnd = got == 0;
            have += got;
        }
        return true;
    };
    auto fail = [&]() {
        result.records.Clear();
        result.badDates.clear();
        result.cutShort = false;
        result.status = CatalogueStatus::NotCatalogue;
    };
    if (!fill())
        return fail();

    // The magic and the version first: a large file of another kind chosen
    // by mistake is refused without reading on.
    size_t at = 0;
    const Layout layout = DecodeHeader(piece.data(), std::min(have, kHeaderSize), result, at);
    if (!layout.fields)
        return;
    if (!visit)
        ReserveRecords(result, file.Size(), layout);
    RecordDecoder decoder(layout, result, visit);
    size_t done = 0; // bytes of the file before the piece
    bool trailer = false; // found at `at`, and read by itself
    for (;;)
    {
        at += decoder.Decode(piece.data() + at, have - at);
        if (decoder.Stopped())
            return;
        if (atEnd)
            break;
        // The extended data is read a piece at a time, never whole.
        if ((trailer = IsTrailerStart(piece.data() + at, have - at, file.Size() - done - at)))
            break;
        // The unfinished record goes to the front; one larger than the
        // buffer makes it grow.
        std::memmove(&piece[0], piece.data() + at, have - at);
        have -= at;
        done += at;
        at = 0;
        // What is left of the file at once: a trailer, or a huge note,
        // would otherwise pass through every doubling, each a copy.
        if (have == piece.size())
            piece.resize(std::max<uint64_t>(piece.size() * 2, file.Size() > done ? file.Size() - done : 0));
        if (!fill())
            return fail();
    }
    // The records' bytes are gone from the buffer: a trailer has them read
    // again, which a catalogue without one never pays for.
    const size_t recordsEnd = done + at;
    const auto hash = [&] {
        uint64_t h = kTrailerHashStart;
        InputFile again;
        wxString error;
        if (!again.Open(path, error))
            return ~h;
        std::string buffer(std::min<size_t>(recordsEnd, 1 << 20), '\0');
        for (size_t left = recordsEnd; left;)
        {
            size_t got = 0;
            if (!again.Read(&buffer[0], std::min(left, buffer.size()), got, error) || got == 0)
                return ~h;
            h = TrailerHash(h, buffer.data(), got);
            left -= got;
        }
        return h;
    };
    const bool keepRecords = !visit && !result.datesOnly;
    if (!trailer)
        return ReadEnd(piece.data() + at, have - at, hash, decoder.Count(), result, keepRecords);
    FileTrailer item(path, file, piece, at, have, recordsEnd, file.Size() - recordsEnd);
    ReadTrailer(item, hash, decoder.Count(), keepRecords ? &result.records : nullptr,
                result.trailer, keepRecords ? nullptr : result.trailerPlants);
    if (!item.Error().empty())
    {
        result.ioError = item.Error();
        result.trailer = TrailerReport();
        if (result.trailerPlants)
            result.trailerPlants->clear();
        fail();
    }
}

} // namespace

void ReadCatalogueFile(const wxString& path, CatalogueRead& result, size_t pieceSize)
{
    ReadFile(path, result, pieceSize, nullptr);
}

void VisitCatalogueFile(const wxString& path, CatalogueRead& result, const RecordVisitor& visit,
                        size_t pieceSize)
{
    ReadFile(path, result, pieceSize, &visit);
}

namespace {

// The records lie all over the heap: while one is encoded, the processor
// is asked for the one after the next (measured: a tenth off the encoding).
void Prefetch(const PianteArrayPtr& records, size_t r)
{
    if (r + 2 >= records.GetCount())
        return;
    const char* next = reinterpret_cast<const char*>(records[r + 2]);
    for (size_t line = 0; line < sizeof(PiantaRecord); line += 64)
        __builtin_prefetch(next + line);
}

// The magic and the version that start a written file.
void PutHeader(std::string& bytes)
{
    bytes.resize(kHeaderSize);
    PutU32(&bytes[0], kMagicLen);
    std::memcpy(&bytes[4], kMagic, kMagicLen);
    PutU32(&bytes[4 + kMagicLen], static_cast<uint32_t>(kWrittenVersion));
}

const size_t kWritePiece = 1 << 20;

// Encodes the records into bytes; whenever bytes holds `piece` or more,
// hands them to put and starts again from an empty buffer. Returns false
// when put does, or, with tooLong set, at a text longer than longest.
// Appends one record's bytes; false, with tooLong set, at a text longer
// than longest (nothing of the record stays). exact turns false when a text
// lost characters Windows-1252 cannot hold.
bool AppendRecord(const PiantaRecord& record, size_t r, std::string& bytes, DateTexts& dates,
                  uint64_t longest, std::optional<TooLongText>& tooLong, bool& exact)
{
    // Every character is one byte: the room a record needs is known up
    // to its dates, so its texts go straight to their place. One record
    // at a time, while it is in the processor's cache.
    size_t most = 0;
    for (const Field f : kVersion3)
    {
        const size_t length = IsDate(f) ? record.UnreadDateText(UnreadOf(f)).length()
                                        : TextOf(record, f).length();
        // Its count would be cut to four bytes, and the rest of the
        // file read as garbage.
        if (length > longest)
        {
            tooLong = TooLongText{r, FieldName(f), longest};
            return false;
        }
        most += 4 + length + (IsDate(f) ? kLongestDateText : 0);
    }
    size_t used = bytes.size();
    if (used + most > bytes.capacity())
        bytes.reserve(std::max(2 * bytes.capacity(), used + most));
    bytes.resize(used + most);
    for (const Field f : kVersion3)
    {
        char* out = &bytes[used];
        size_t n;
        if (!IsDate(f))
            n = Cp1252Encode(TextOf(record, f), out + 4, exact);
        else if (DateOf(record, f).IsValid())
            n = dates.Write(DateOf(record, f), out + 4, exact);
        else // a text of the file that was no date goes back as it was
            n = Cp1252Encode(record.UnreadDateText(UnreadOf(f)), out + 4, exact);
        PutU32(out, static_cast<uint32_t>(n));
        used += 4 + n;
    }
    bytes.resize(used);
    return true;
}

// The hash of a whole file of these records, encoded once more a piece at
// a time.
uint64_t HashOfRecords(const PianteArrayPtr& records)
{
    std::string bytes;
    PutHeader(bytes);
    uint64_t hash = kTrailerHashStart;
    DateTexts dates;
    std::optional<TooLongText> tooLong;
    for (size_t r = 0; r < records.GetCount(); ++r)
    {
        bool exact = true;
        AppendRecord(*records[r], r, bytes, dates, kLongestCatalogueText, tooLong, exact);
        if (bytes.size() >= kWritePiece || r + 1 == records.GetCount())
        {
            hash = TrailerHash(hash, bytes.data(), bytes.size());
            bytes.clear();
        }
    }
    return records.IsEmpty() ? TrailerHash(hash, bytes.data(), bytes.size()) : hash;
}

// A large trailer, or a huge note, goes out a piece at a time too; empty
// bytes are handed on once as they are.
bool SendInPieces(const std::string& bytes, size_t piece, const ByteSink& put)
{
    for (size_t at = 0; at < bytes.size(); at += piece)
        if (!put(bytes.data() + at, std::min(piece, bytes.size() - at)))
            return false;
    return bytes.empty() ? put(bytes.data(), 0) : true;
}

// Encodes the records into bytes; whenever bytes holds `piece` or more,
// hands them to put and starts again from an empty buffer. Returns false
// when put does, or, with tooLong set, at a text longer than longest.
bool EncodeInPieces(const PianteArrayPtr& records, std::string& bytes,
                    std::vector<size_t>& changedRecords, size_t piece, const ByteSink& put,
                    uint64_t longest, std::optional<TooLongText>& tooLong)
{
    changedRecords.clear();
    PutHeader(bytes);
    DateTexts dates;
    // Hashed as they go out (on another thread) only when a trailer is sure
    // to follow.
    const bool trailer = HasTrailerData(records);
    std::optional<EarlyTrailer> early;
    std::optional<BackgroundHash> hashing;
    if (trailer)
    {
        early.emplace(records);
        if (put)
            hashing.emplace();
    }
    uint64_t hash = kTrailerHashStart;
    for (size_t r = 0; r < records.GetCount(); ++r)
    {
        Prefetch(records, r);
        bool exact = true;
        if (!AppendRecord(*records[r], r, bytes, dates, longest, tooLong, exact))
            return false;
        if (!exact)
            changedRecords.push_back(r);
        if (bytes.size() >= piece)
        {
            if (hashing)
                hashing->Add(bytes.data(), bytes.size());
            if (!put(bytes.data(), bytes.size()))
                return false;
            bytes.clear();
        }
    }
    if (trailer || !changedRecords.empty())
    {
        if (hashing)
        {
            hashing->Add(bytes.data(), bytes.size());
            hash = hashing->Finish();
        }
        else if (trailer || !put)
            hash = TrailerHash(hash, bytes.data(), bytes.size());
        else
            hash = HashOfRecords(records); // texts outside the code page, nothing else: rare
        std::string item;
        if (!(early ? early->Make(changedRecords, hash, item)
                    : MakeTrailer(records, changedRecords, hash, item)))
            return false;
        if (!put)
        {
            bytes += item;
            return true;
        }
        // Sent after the records as it was made, never joined to them.
        return SendInPieces(bytes, piece, put) && SendInPieces(item, piece, put);
    }
    return !put || SendInPieces(bytes, piece, put);
}

// Gives the record its file bytes; false for a text too long for a file.
bool MakeFileBytes(const PiantaRecord& record, size_t r, DateTexts& dates)
{
    auto bytes = std::make_shared<std::string>();
    std::optional<TooLongText> tooLong;
    bool exact = true;
    if (!AppendRecord(record, r, *bytes, dates, kLongestCatalogueText, tooLong, exact))
        return false;
    bytes->shrink_to_fit();
    record.SetFileBytes(std::move(bytes));
    return true;
}

} // namespace

std::string TooLongTextWhy(const TooLongText& t)
{
    return std::string(
        wxString::Format(_("a text longer than a catalogue file can hold (at most %llu bytes)"),
                         static_cast<unsigned long long>(t.longest))
            .utf8_str());
}

std::string FieldKey(const wxString& field)
{
    wxString key = field;
    if (!key.StartsWith("dt", &key))
        key.StartsWith("str", &key);
    return std::string(key.utf8_str());
}

bool EncodeCatalogue(const PianteArrayPtr& records, std::string& bytes,
                     std::vector<size_t>& changedRecords)
{
    std::optional<TooLongText> tooLong;
    return EncodeInPieces(records, bytes, changedRecords, std::string::npos, ByteSink(),
                          kLongestCatalogueText, tooLong);
}

CatalogueWrite WriteCatalogueFile(const wxString& path, const PianteArrayPtr& records,
                                  const WriteFunction& write, uint64_t longestText)
{
    CatalogueWrite result;
    // Written as it is made, a megabyte at a time: no copy of the whole
    // file in memory, and each piece goes out while it is in the cache.
    std::string piece;
    piece.reserve(2 * kWritePiece);
    result.ok = AtomicSave(
        path,
        [&](const ByteSink& put) {
            return EncodeInPieces(records, piece, result.changedRecords, kWritePiece, put,
                                  longestText, result.tooLong);
        },
        result.error, write);
    if (result.tooLong)
    {
        const TooLongText& t = *result.tooLong;
        result.error = wxString::Format(_("record %zu (\"%s\"), field %s: %s"), t.record + 1,
                                        records[t.record]->Nome().Left(40),
                                        wxString::FromUTF8(FieldKey(t.field)),
                                        wxString::FromUTF8(TooLongTextWhy(t)));
    }
    result.readOnly = !result.ok && IsReadOnlyFile(path);
    result.notRegularFile = !result.ok && IsNotRegularFile(path);
    return result;
}

struct CatalogueEncoder::Impl
{
    Impl(const ByteSink& p, uint64_t l) : put(p), longest(l) {}

    const ByteSink& put;
    const uint64_t longest;
    std::string bytes;
    DateTexts dates;
    bool ok = true;
    size_t added = 0; // records
    std::optional<TooLongText> tooLong;
    // Whether a trailer follows is known only at the end, when the bytes
    // are gone: every byte is hashed as it goes.
    uint64_t hash = kTrailerHashStart;
    bool hashed = true;
    bool putAny = false;
    TrailerBuilder trailer;

    bool Put(const char* data, size_t size)
    {
        if (hashed)
            hash = TrailerHash(hash, data, size);
        putAny = true;
        return ok = ok && put(data, size);
    }

    bool Flush()
    {
        Put(bytes.data(), bytes.size());
        bytes.clear();
        return ok;
    }
};

CatalogueEncoder::CatalogueEncoder(const ByteSink& put, uint64_t longestText)
    : m(new Impl(put, longestText))
{
    PutHeader(m->bytes);
}

CatalogueEncoder::~CatalogueEncoder() = default;

bool CatalogueEncoder::Add(const FileRecord& record, const PiantaExtra* extra,
                           const std::string* const* wholeUtf8)
{
    if (!m->ok)
        return false;
    // Checked before anything of the record goes out.
    for (const Field f : kVersion3)
        if (!IsDate(f) && record.fields[f].size() > m->longest)
        {
            m->tooLong = TooLongText{m->added, FieldName(f), m->longest};
            return m->ok = false;
        }
    ++m->added;
    std::string& bytes = m->bytes;
    for (const Field f : kVersion3)
    {
        const size_t at = bytes.size();
        if (IsDate(f))
        {
            bytes.resize(at + 4 + kLongestDateText);
            bool exact = true;
            const size_t n = m->dates.Write(record.dates[f - DataAcq], &bytes[at + 4], exact);
            PutU32(&bytes[at], static_cast<uint32_t>(n));
            bytes.resize(at + 4 + n);
            continue;
        }
        const std::string_view text = record.fields[f];
        bytes.resize(at + 4);
        PutU32(&bytes[at], static_cast<uint32_t>(text.size()));
        if (text.size() < kWritePiece)
            bytes.append(text);
        else if (m->Flush())
            m->Put(text.data(), text.size()); // a huge text goes out as it is
    }
    if ((extra && !extra->IsEmpty()) || wholeUtf8)
        m->trailer.Add(m->added - 1, extra, wholeUtf8);
    return bytes.size() < kWritePiece ? m->ok : m->Flush();
}

void CatalogueEncoder::HashNothing()
{
    if (!m->putAny)
        m->hashed = false;
}

void CatalogueEncoder::HashAll()
{
    if (!m->putAny)
        m->hashed = true;
}

bool CatalogueEncoder::NeedsHash() const
{
    return !m->hashed && !m->trailer.Empty();
}

uint64_t CatalogueEncoder::Hash()
{
    m->Flush();
    return m->hash;
}

bool CatalogueEncoder::Finish(const uint64_t* recordsHash)
{
    if (!m->Flush() || m->trailer.Empty())
        return m->ok;
    if (!m->hashed && !recordsHash)
        return m->ok = false;
    std::string item;
    if (!m->trailer.Make(m->added, nullptr, recordsHash ? *recordsHash : m->hash, item))
        return m->ok = false;
    // Not hashed: the hash is of the bytes before it.
    return m->ok = m->put(item.data(), item.size());
}

const TooLongText* CatalogueEncoder::TooLong() const
{
    return m->tooLong ? &*m->tooLong : nullptr;
}

wxString CompleteCatalogueName(const wxString& path)
{
    return CompleteFileName(path, "dat");
}

bool PrepareFileBytes(const PianteArrayPtr& records, size_t& next, size_t budget)
{
    DateTexts dates;
    for (size_t made = 0; next < records.GetCount(); ++next)
    {
        const PiantaRecord& record = *records[next];
        if (record.FileBytes())
            continue;
        if (made++ == budget)
            return false;
        MakeFileBytes(record, next, dates);
    }
    return true;
}

namespace {

// Whether a record's texts lost characters in its file bytes: only a '?'
// there can be one.
bool LostCharacters(const PiantaRecord& record, const std::string& bytes)
{
    if (!std::memchr(bytes.data(), '?', bytes.size()))
        return false;
    std::string scratch;
    for (const Field f : kVersion3)
        if (!IsDate(f) && !Cp1252AppendEncoded(TextOf(record, f), scratch))
            return true;
    return false;
}

// The trailer after the records' pieces, when the catalogue needs one.
bool AddTrailerPiece(const PianteArrayPtr& records, FilePieces& pieces)
{
    std::vector<size_t> inexact;
    for (size_t r = 0; r < records.GetCount(); ++r)
        if (LostCharacters(*records[r], *pieces[r + 1]))
            inexact.push_back(r);
    if (inexact.empty() && !HasTrailerData(records))
        return true;
    uint64_t hash = kTrailerHashStart;
    for (const auto& piece : pieces)
        hash = TrailerHash(hash, piece->data(), piece->size());
    auto item = std::make_shared<std::string>();
    if (!MakeTrailer(records, inexact, hash, *item))
        return false;
    if (!item->empty())
        pieces.push_back(std::move(item));
    return true;
}

} // namespace

bool CataloguePieces(const PianteArrayPtr& records, FilePieces& pieces)
{
    pieces.clear();
    pieces.reserve(records.GetCount() + 1);
    auto header = std::make_shared<std::string>();
    PutHeader(*header);
    pieces.push_back(std::move(header));
    DateTexts dates;
    const size_t count = records.GetCount();
    for (size_t r = 0; r < count; ++r)
    {
        // Records and the counts of their bytes lie all over the heap: both
        // are asked for ahead, or each plant waits for memory twice.
        if (r + 16 < count)
            __builtin_prefetch(records[r + 16]);
        // make_shared puts the count just before the bytes' string.
        if (r + 8 < count && records[r + 8]->FileBytes())
            __builtin_prefetch(reinterpret_cast<const char*>(records[r + 8]->FileBytes().get()) - 16, 1);
        const PiantaRecord& record = *records[r];
        if (!record.FileBytes() && !MakeFileBytes(record, r, dates))
            return false;
        pieces.push_back(record.FileBytes());
    }
    return AddTrailerPiece(records, pieces);
}
