/*
 * Packs plant data that the fixed records cannot hold into one block of bytes beside them, and
 * gives it back to the records when a catalogue is read. To write, TrailerBuilder gathers one
 * entry per plant and Make puts a head before them and adds the sections kept from the last
 * reading. To read, ReadTrailer checks the head, walks the sections and hands plant entries to
 * PlantsApplier, while another thread hashes the records. The hash ties the block to its records:
 * if it differs, or the bytes prove damaged, what was given is taken back and the block is set
 * aside whole.
 */
#include "trailer.h"

#include "cp1252.h"
#include "datetext.h"
#include "daycache.h"
#include "fileio.h"
#include "filterbytes.h"

#include <wx/filefn.h>
#include <wx/strconv.h>
#include <wx/time.h>
#include <wx/translation.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// The zero is spelt out, so the array is exactly eight bytes and sizeof gives the length that is
// written and compared.
const char kTrailerMagic[8] = {'T', 'R', 'E', 'x', 't', 'r', 'a', '\0'};
// Magic, version, records, hash.
const size_t kTrailerHead = 8 + 4 + 4 + 8;
// A section that speaks of the records by their place: a program that does
// not know it keeps it only while the records stay as they were.
const uint32_t kTiedToRecords = 0x80000000u;
const uint32_t kPlantsSection = kTiedToRecords | 1;

// These numbers are stored in files: a key may be added, but one in use must keep its number and
// its value's type. ReadPlant keeps a field whose key it does not know, so a new key survives a
// program that lacks it.
enum Key : uint8_t
{
    KeyId = 1,
    KeyCodice = 2,
    KeyLuogo = 3,
    KeyStato = 4,
    KeyDataStato = 5,
    KeyQuantita = 6,
    KeyPrezzo = 7,
    KeyPropagazione = 8,
    KeySesso = 9,
    KeySeedParentId = 10,
    KeySeedParentText = 11,
    KeyPollenParentId = 12,
    KeyPollenParentText = 13,
    KeyEvento = 14,
    KeyWholeText = 32, // + the field's place in a record, 0 to 15
};

// The record's texts by their place in a version-3 record; the dates'
// places are null (a date text is always in the code page).
using TextView = const wxString& (PiantaRecord::*)() const;
// The position is stored as well: a whole text's key is 32 plus its place here, so Provenienza, at
// place 10, has key 42. Reordering the table would put texts from existing files into the wrong
// fields.
const TextView kTexts[16] = {
    &PiantaRecord::Nome,        &PiantaRecord::Genere,    &PiantaRecord::Specie,
    &PiantaRecord::Sottospecie, &PiantaRecord::Varieta,   &PiantaRecord::Dimensioni,
    &PiantaRecord::Condizione,  nullptr,                  nullptr,
    nullptr,                    &PiantaRecord::Provenienza, &PiantaRecord::Substrato,
    &PiantaRecord::Osserv,      &PiantaRecord::PathFoto1, &PiantaRecord::PathFoto2,
    &PiantaRecord::PathFoto3};

// A text's UTF-8, zero characters included.
std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// A local day as a decimal number: 5 March 2024 gives 2024 * 10000 + 3 * 100 + 5 = 20240305,
// tm.mon counting from 0. An unset date gives 0, which FromDayNumber turns back into an unset
// date.
uint32_t DayNumber(const wxDateTime& d)
{
    if (!d.IsValid())
        return 0;
    // One cache for each thread, so the applier's workers and the early maker need no lock here.
    thread_local DayCache<long long, uint32_t> made;
    const long long key = d.GetValue().GetValue();
    auto& slot = made.For(key);
    // A slot may still be new or hold another date, so both the flag and the key must agree before
    // its value is used.
    if (slot.used && slot.key == key)
        return slot.value;
    const wxDateTime::Tm tm = d.GetTm(wxDateTime::Local);
    const uint32_t n = static_cast<uint32_t>(tm.year) * 10000 + (tm.mon + 1) * 100 + tm.mday;
    slot.key = key;
    slot.value = n;
    slot.used = true;
    return n;
}

wxDateTime FromDayNumber(uint32_t n)
{
    thread_local DayCache<uint32_t, wxDateTime> made;
    auto& slot = made.For(n);
    if (slot.used && slot.key == n)
        return slot.value;
    // 20240305 splits into 2024, 3 and 5. The month is checked before GetNumberOfDays is asked, as
    // the conditions are tested in order; a day such as 20230229 gives an unset date and is not
    // put in the cache.
    const int year = static_cast<int>(n / 10000), month = static_cast<int>(n / 100 % 100),
              day = static_cast<int>(n % 100);
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > wxDateTime::GetNumberOfDays(wxDateTime::Month(month - 1), year))
        return wxDateTime();
    slot.key = n;
    slot.value = LocalMidnight(day, wxDateTime::Month(month - 1), year);
    slot.used = true;
    return slot.value;
}

// wxWidgets fills the time zone it keeps in a static on its first call,
// which two threads that convert days at once would race to do: it is
// asked once before they start.
void KnowTimeZone()
{
    (void)wxGetTimeZone();
}

// Writes items in place at the end of a buffer, with no string of their
// own: a trailer holds a million events.
class Out
{
public:
    // Holds a reference: the string must outlive the writer, and several writers may append to the
    // same one in turn.
    explicit Out(std::string& s) : m_s(s) {}

    void U8(uint8_t v) { m_s.push_back(static_cast<char>(v)); }
    void U32(uint32_t v)
    {
        // Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02
        // 01.
        const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
                           static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24 & 0xFF)};
        m_s.append(b, 4);
    }
    void U64(uint64_t v)
    {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    // Starts an item whose length is filled in by End.
    size_t Begin()
    {
        // Reserves four bytes and returns the offset just after them. It is an offset and not a
        // pointer because the string may move as it grows before End uses it.
        U32(0);
        return m_s.size();
    }
    void End(size_t at)
    {
        const uint32_t n = static_cast<uint32_t>(m_s.size() - at);
        for (int i = 0; i < 4; ++i)
            m_s[at - 4 + i] = static_cast<char>(n >> (8 * i) & 0xFF);
    }
    // A field is one key byte, four length bytes, then the value. ReadPlant counts on this head of
    // five bytes when it steps back from a value to its key.
    void Field(Key key, const char* value, size_t size)
    {
        U8(key);
        U32(static_cast<uint32_t>(size));
        m_s.append(value, size);
    }
    void Field(Key key, const std::string& value) { Field(key, value.data(), value.size()); }
    void Text(Key key, const wxString& text)
    {
        // An empty text takes no field: the reader starts from empty texts, so leaving it out says
        // the same.
        if (text.empty())
            return;
        const wxScopedCharBuffer bytes = text.utf8_str();
        Field(key, bytes.data(), bytes.length());
    }
    void Text(Key key, const Utf8Text& text)
    {
        if (!text.empty())
            Field(key, text.Bytes());
    }
    void Raw(const std::string& bytes) { m_s += bytes; }
    // The width of T goes into the file, and ValueNumber accepts no other width. Changing a
    // member's type therefore changes the format, even if its values still fit.
    template <typename T>
    void Number(Key key, T v)
    {
        U8(key);
        U32(sizeof(T));
        char b[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i)
            b[i] = static_cast<char>(static_cast<uint64_t>(v) >> (8 * i) & 0xFF);
        m_s.append(b, sizeof(T));
    }
    // The length covers one type byte, four day bytes and the note, which has no length of its
    // own: a note of 3 bytes gives 8.
    void Event(const EventoDiario& ev)
    {
        const std::string& note = ev.note.Bytes();
        U8(KeyEvento);
        U32(static_cast<uint32_t>(5 + note.size()));
        U8(static_cast<uint8_t>(ev.type));
        U32(DayNumber(ev.date));
        m_s += note;
    }

private:
    std::string& m_s;
};

// A cursor over bytes it does not own. A copy moves on its own, which lets ReadPlant go through
// the same bytes twice.
class In
{
public:
    In(const char* p, size_t n) : m_p(reinterpret_cast<const unsigned char*>(p)), m_left(n) {}

    size_t Left() const { return m_left; }
    bool Bytes(size_t n, const char*& at)
    {
        // The length is compared with what is left before the pointer moves, so a huge length read
        // from a damaged file cannot overflow; on failure the cursor stays where it was.
        if (n > m_left)
            return false;
        at = reinterpret_cast<const char*>(m_p);
        m_p += n;
        m_left -= n;
        return true;
    }
    template <typename T>
    bool Number(T& v)
    {
        const char* at;
        if (!Bytes(sizeof(T), at))
            return false;
        uint64_t x = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            x |= uint64_t(static_cast<unsigned char>(at[i])) << (8 * i);
        v = static_cast<T>(x);
        return true;
    }

private:
    const unsigned char* m_p;
    size_t m_left;
};

// A field's value as a number of exactly its own size.
template <typename T>
bool ValueNumber(const char* value, size_t size, T& v)
{
    In in(value, size);
    // The size is tested first, so a value of another width leaves v as it was and the caller can
    // keep the field as an unknown one.
    return size == sizeof(T) && in.Number(v);
}

void WriteParent(Out& out, const Genitore& g, Key idKey, Key textKey)
{
    // Id 0 stands for no linked plant and is not written; the text is written on its own account,
    // so a parent may have either, both or neither.
    if (g.plant)
        out.Number(idKey, g.plant);
    out.Text(textKey, g.text);
}

// One plant's fields: its data, then its texts that the code page lacks,
// each whole (wholeUtf8: the sixteen places, null where the record's text
// is exact), then the fields a later program wrote.
void WritePlant(Out& out, const PiantaExtra* e, const std::string* const* wholeUtf8)
{
    if (e)
    {
        // Fields equal to their defaults are left out, and the reader starts from the same
        // defaults. Changing a default in PiantaExtra would thus change what existing files mean.
        const PiantaExtra none;
        if (e->id)
            out.Number(KeyId, e->id);
        out.Text(KeyCodice, e->codice);
        out.Text(KeyLuogo, e->luogo);
        if (e->stato != none.stato)
            out.Number(KeyStato, static_cast<uint8_t>(e->stato));
        if (e->dataStato.IsValid())
            out.Number(KeyDataStato, DayNumber(e->dataStato));
        if (e->quantita != none.quantita)
            out.Number(KeyQuantita, e->quantita);
        // A price of 0 is written, since it differs from having no price.
        if (e->prezzoCentesimi)
            out.Number(KeyPrezzo, *e->prezzoCentesimi);
        if (e->propagazione != none.propagazione)
            out.Number(KeyPropagazione, static_cast<uint8_t>(e->propagazione));
        if (e->sesso != none.sesso)
            out.Number(KeySesso, static_cast<uint8_t>(e->sesso));
        WriteParent(out, e->seedParent, KeySeedParentId, KeySeedParentText);
        WriteParent(out, e->pollenParent, KeyPollenParentId, KeyPollenParentText);
        for (const EventoDiario& ev : e->diario)
            out.Event(ev);
    }
    if (wholeUtf8)
        for (size_t f = 0; f < 16; ++f)
            if (kTexts[f] && wholeUtf8[f])
                out.Field(Key(KeyWholeText + f), *wholeUtf8[f]);
    // These bytes still carry their keys and lengths from ReadPlant, so they are appended without
    // a new head.
    if (e)
        out.Raw(e->unknownFields);
}

// The old fields' whole texts a plant's data holds, by field.
using WholeTexts = std::vector<std::pair<uint8_t, wxString>>;

// A plant's fields, one at a time; false when they run past their bytes.
struct PlantField
{
    uint8_t key;
    uint32_t size;
    const char* value;
};
// The order of the three reads is the order in the file, and the last one needs the size that the
// second has just read.
bool NextField(In& in, PlantField& f)
{
    return in.Number(f.key) && in.Number(f.size) && in.Bytes(f.size, f.value);
}

// Bytes kept as they are, as a wxString made of them would read: bytes that
// are no UTF-8 make an empty text.
Utf8Text Utf8TextOf(const char* value, size_t size)
{
    bool ascii = true;
    for (size_t i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(value[i]) < 0x80;
    // Plain ASCII is valid UTF-8 and skips the converter, which is asked only for a length (no
    // output buffer) to learn whether the bytes are valid.
    if (!ascii && wxMBConvStrictUTF8().ToWChar(nullptr, 0, value, size) == wxCONV_FAILED)
        return Utf8Text();
    return Utf8Text::FromBytes(value, size);
}

// Reads one plant's fields; false, with nothing read, when they run past
// their bytes.
bool ReadPlant(In in, PiantaExtra& e, WholeTexts& whole, size_t& events)
{
    // The first pass, on a copy of the cursor, checks that the fields fill their bytes exactly and
    // counts the diary's events. Only then does the second pass fill anything, so a damaged entry
    // leaves e and whole untouched, and the diary grows in one allocation.
    PlantField f;
    size_t diary = 0;
    for (In count = in; count.Left();)
    {
        if (!NextField(count, f))
            return false;
        diary += f.key == KeyEvento;
    }
    e.diario.reserve(diary);
    while (in.Left() && NextField(in, f))
    {
        const char* value = f.value;
        const uint32_t size = f.size;
        const auto text = [&] { return wxString::FromUTF8(value, size); };
        const auto utf8 = [&] { return Utf8TextOf(value, size); };
        bool known = true;
        switch (f.key)
        {
        case KeyId: known = ValueNumber(value, size, e.id); break;
        case KeyCodice: e.codice = utf8(); break;
        case KeyLuogo: e.luogo = utf8(); break;
        // The enum is filled through a reference to its byte, so its underlying type must stay one
        // byte wide.
        case KeyStato: known = ValueNumber(value, size, reinterpret_cast<uint8_t&>(e.stato)); break;
        case KeyDataStato:
        {
            uint32_t day = 0;
            if ((known = ValueNumber(value, size, day)))
                e.dataStato = FromDayNumber(day);
            break;
        }
        case KeyQuantita: known = ValueNumber(value, size, e.quantita); break;
        case KeyPrezzo:
        {
            int64_t cents;
            if ((known = ValueNumber(value, size, cents)))
                e.prezzoCentesimi = cents;
            break;
        }
        case KeyPropagazione:
            known = ValueNumber(value, size, reinterpret_cast<uint8_t&>(e.propagazione));
            break;
        case KeySesso: known = ValueNumber(value, size, reinterpret_cast<uint8_t&>(e.sesso)); break;
        case KeySeedParentId: known = ValueNumber(value, size, e.seedParent.plant); break;
        case KeySeedParentText: e.seedParent.text = utf8(); break;
        case KeyPollenParentId: known = ValueNumber(value, size, e.pollenParent.plant); break;
        case KeyPollenParentText: e.pollenParent.text = utf8(); break;
        case KeyEvento:
        {
            // Needs at least the type and the day, 5 bytes; with fewer the event is kept as an
            // unknown field. With exactly 5 the note stays empty.
            In v(value, size);
            uint8_t type = 0;
            uint32_t day = 0;
            if ((known = v.Number(type) && v.Number(day)))
            {
                e.diario.emplace_back();
                EventoDiario& ev = e.diario.back();
                ev.type = static_cast<TipoEvento>(type);
                ev.date = FromDayNumber(day);
                if (size > 5)
                    ev.note = Utf8TextOf(value + 5, size - 5);
                ++events;
            }
            break;
        }
        default:
            // Places 7 to 9, the dates, have no text accessor: keys 39 to 41 fall to the unknown
            // fields rather than call through a null pointer.
            if (f.key >= KeyWholeText && f.key < KeyWholeText + 16 && kTexts[f.key - KeyWholeText])
                whole.emplace_back(static_cast<uint8_t>(f.key - KeyWholeText), text());
            else
                known = false;
        }
        // The five bytes before the value are this field's key and length in the same buffer. A
        // value of 3 bytes is kept as 8, ready for WritePlant to write back. Known keys with a
        // value of the wrong size come here too.
        if (!known)
            e.unknownFields.append(value - 5, 5 + size);
    }
    return true;
}

void SetAside(std::string item, const wxString& why, TrailerReport& report)
{
    report.state = TrailerState::SetAside;
    report.setAside = std::move(item);
    report.why = why;
}

// The caller must have four bytes at p, as Number's answer is not looked at.
uint32_t U32At(const char* p)
{
    uint32_t v = 0;
    In(p, 4).Number(v);
    return v;
}

// What a trailer gave to records, to be taken back should it prove damaged
// or not theirs once read to its end.
class Given
{
public:
    // With null records there is nothing to undo, and TakeBack returns at once.
    explicit Given(PianteArrayPtr* records) : m_records(records) {}

    void Data(size_t index) { m_plants.push_back(index); }
    // The record's text before the trailer's whole one replaced it.
    void Text(size_t index, uint8_t field, wxString before)
    {
        m_texts.push_back({index, field, std::move(before)});
    }
    void TakeBack()
    {
        if (!m_records)
            return;
        for (const size_t index : m_plants)
        {
            // The data is emptied, not put back to what it was: the trailer must be applied to
            // records that had no extra data yet.
            PiantaRecord& record = *(*m_records)[index];
            record.SetExtra(PiantaExtra());
            record.DropIdentity();
        }
        // Last given first: a text given twice goes back to the record's.
        for (auto t = m_texts.rbegin(); t != m_texts.rend(); ++t)
        {
            PiantaRecord& record = *(*m_records)[t->index];
            record.TakeText((record.*kTexts[t->field])(), t->before);
        }
        m_plants.clear();
        m_texts.clear();
    }

private:
    struct Before
    {
        size_t index;
        uint8_t field;
        wxString before;
    };
    PianteArrayPtr* m_records;
    std::vector<size_t> m_plants;
    std::vector<Before> m_texts;
};

// Gives the plants' entries of a trailer to their records, a batch of
// entries at a time on a few threads once there are many (each entry is a
// record of its own, so no two threads meet); with plantsOut, in order on
// the calling thread.
class PlantsApplier
{
public:
    PlantsApplier(PianteArrayPtr* records, std::vector<TrailerPlant>* plantsOut)
        : m_records(records), m_plantsOut(plantsOut)
    {
    }
    // Leaving the scope early, by an exception too, still joins the workers, which use this
    // object's members. A second Finish is harmless, as the batch and the workers are already
    // cleared.
    ~PlantsApplier() { Finish(); }

    // One entry: the record's index and its fields.
    void Add(uint32_t index, const char* body, uint32_t size)
    {
        // In order for plantsOut; a huge entry (a note of many megabytes)
        // at once rather than copied into a batch.
        if (m_plantsOut || size >= kBatch)
            return Apply(index, body, size, m_given.front());
        // The entry gets the same head as in the file, index then size, lowest byte first, because
        // ApplyBatch reads it with U32At.
        const char head[8] = {char(index), char(index >> 8), char(index >> 16), char(index >> 24),
                              char(size),  char(size >> 8),  char(size >> 16),  char(size >> 24)};
        m_batch.append(head, 8);
        m_batch.append(body, size);
        if (m_batch.size() >= kBatch)
            Submit();
    }
    // Waits for every batch; false when an entry was damaged.
    bool Finish()
    {
        if (!m_batch.empty())
        {
            // A trailer that never filled a batch is applied here, with no thread started.
            if (m_workers.empty())
                ApplyBatch(m_batch, m_given.front());
            else
                Submit();
            m_batch.clear();
        }
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // Set under the lock: otherwise a worker could test the flag, miss this change and
            // then sleep through the wake-up that follows.
            m_closed = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_workers)
            t.join();
        m_workers.clear();
        return !m_damaged;
    }
    // The total is complete only after Finish has joined the workers.
    size_t Events() const { return m_events; }
    void TakeBack()
    {
        for (Given& g : m_given)
            g.TakeBack();
    }

private:
    static const size_t kBatch = 1 << 18;

    void Submit()
    {
        if (m_workers.empty())
        {
            const unsigned cores = std::thread::hardware_concurrency();
            // With 2 cores or fewer, or when the count is unknown (0), no worker is made; 4 cores
            // give 2 workers, 8 give the limit of 3.
            const unsigned n = cores > 2 ? std::min(cores - 2, 3u) : 0;
            // Every Given exists before the first thread starts, so the deque no longer changes
            // while workers hold references into it. Each worker writes to its own, which needs no
            // lock; the first stays with the calling thread.
            for (unsigned i = 0; i < n; ++i)
                m_given.emplace_back(m_records);
            for (unsigned i = 0; i < n; ++i)
                m_workers.emplace_back(&PlantsApplier::Work, this, std::ref(m_given[i + 1]));
            // Without workers the list stays empty, so each later batch also comes through here
            // and is applied on the calling thread.
            if (m_workers.empty())
            {
                ApplyBatch(m_batch, m_given.front());
                m_batch.clear();
                return;
            }
        }
        std::unique_lock<std::mutex> hold(m_lock);
        // A few batches ahead at most: the trailer is never held whole.
        m_room.wait(hold, [this] { return m_queue.size() < 2 * m_workers.size(); });
        m_queue.push_back(std::move(m_batch));
        hold.unlock();
        m_wake.notify_one();
        // The batch was moved away, so a fresh string takes its place, with some room for the
        // entry that carries it past kBatch.
        m_batch = std::string();
        m_batch.reserve(kBatch + 4096);
    }

    void Work(Given& given)
    {
        for (;;)
        {
            std::string batch;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                // After closing, a worker returns only once the queue is empty, so batches already
                // queued are still applied.
                m_wake.wait(hold, [this] { return !m_queue.empty() || m_closed; });
                if (m_queue.empty())
                    return;
                batch = std::move(m_queue.front());
                m_queue.pop_front();
            }
            m_room.notify_one();
            ApplyBatch(batch, given);
        }
    }

    void ApplyBatch(const std::string& batch, Given& given)
    {
        for (size_t at = 0; at < batch.size();)
        {
            // Both numbers were checked by ReadTrailer before Add, so the index is within the
            // records and the size within the batch.
            const uint32_t index = U32At(&batch[at]), size = U32At(&batch[at + 4]);
            Apply(index, &batch[at + 8], size, given);
            at += 8 + size;
        }
    }

    void Apply(uint32_t index, const char* body, uint32_t size, Given& given)
    {
        // One damaged entry condemns the whole trailer, so the other threads stop spending time on
        // theirs.
        if (m_damaged)
            return;
        // The entry is read into locals first: a damaged one never reaches its record.
        PiantaExtra extra;
        WholeTexts whole;
        size_t events = 0;
        if (!ReadPlant(In(body, size), extra, whole, events))
        {
            m_damaged = true;
            return;
        }
        m_events += events;
        if (m_plantsOut)
        {
            m_plantsOut->emplace_back();
            TrailerPlant& p = m_plantsOut->back();
            p.index = index;
            p.extra = std::move(extra);
            for (auto& w : whole)
                p.whole[w.first] = std::move(w.second);
        }
        if (!m_records)
            return;
        PiantaRecord& record = *(*m_records)[index];
        if (!extra.IsEmpty())
        {
            record.SetExtra(std::move(extra));
            given.Data(index);
        }
        // An empty whole text, which is also what invalid UTF-8 becomes, does not replace the text
        // already in the record.
        for (auto& w : whole)
            if (!w.second.empty())
            {
                // TakeText must leave the record's former text in its second argument: the next
                // line stores that argument as the text to put back.
                record.TakeText((record.*kTexts[w.first])(), w.second);
                given.Text(index, w.first, std::move(w.second));
            }
    }

    // Must stay declared before m_given, whose initializer reads it: members are built in the
    // order of declaration.
    PianteArrayPtr* const m_records;
    std::vector<TrailerPlant>* const m_plantsOut;
    // The calling thread's first, then one for each worker.
    std::deque<Given> m_given{Given(m_records)};
    std::vector<std::thread> m_workers;
    std::string m_batch;
    std::deque<std::string> m_queue;
    std::mutex m_lock;
    // Both go with m_lock: m_wake tells workers of a batch or of the closing, m_room tells Submit
    // that the queue got shorter.
    std::condition_variable m_wake, m_room;
    bool m_closed = false;
    std::atomic<bool> m_damaged{false};
    std::atomic<size_t> m_events{0};
};

// Joins a thread however its scope is left.
class Joined
{
public:
    // Destroying a thread that was not joined ends the program, and this one writes to a local of
    // ReadTrailer. It must be declared after what the thread uses, so that it is joined before
    // that goes away.
    explicit Joined(std::thread t) : m_t(std::move(t)) {}
    ~Joined() { Join(); }
    void Join()
    {
        if (m_t.joinable())
            m_t.join();
    }

private:
    std::thread m_t;
};

} // namespace

// Takes the running value and returns the next, so a text hashed in pieces, in order, gives the
// same result as in one call. The bytes are read as unsigned: a sign-extended one would change the
// upper bits.
uint64_t TrailerHash(uint64_t hash, const char* data, size_t size)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}

// Add queues pieces and one thread hashes them in the order they came, on which the result
// depends. The lock guards the queue, the spare buffers and the flag. The hash is not guarded:
// only the thread touches it until Finish has joined it.
struct BackgroundHash::Impl
{
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::string> pending;
    std::vector<std::string> spare; // buffers already hashed, for the next pieces
    bool finished = false;
    uint64_t hash = kTrailerHashStart;
    std::thread hashing;

    void Run()
    {
        std::unique_lock<std::mutex> hold(lock);
        for (;;)
        {
            changed.wait(hold, [this] { return !pending.empty() || finished; });
            if (pending.empty())
                return;
            std::string piece = std::move(pending.front());
            pending.pop_front();
            hold.unlock();
            // Hashing runs without the lock, so Add can queue the next piece meanwhile.
            hash = TrailerHash(hash, piece.data(), piece.size());
            hold.lock();
            spare.push_back(std::move(piece));
            // One condition serves both sides, Add waiting for room and Run for work, hence waking
            // all waiters.
            changed.notify_all();
        }
    }
};

BackgroundHash::BackgroundHash() : m(new Impl)
{
    // Started only when Impl is complete, as Run uses its lock, condition and queue at once.
    m->hashing = std::thread(&Impl::Run, m.get());
}

BackgroundHash::~BackgroundHash()
{
    Finish();
}

void BackgroundHash::Add(const char* data, size_t size)
{
    std::unique_lock<std::mutex> hold(m->lock);
    // A few pieces ahead at most.
    m->changed.wait(hold, [this] { return m->pending.size() < 4; });
    std::string piece;
    if (!m->spare.empty())
    {
        piece = std::move(m->spare.back());
        m->spare.pop_back();
    }
    hold.unlock();
    // The copy is made outside the lock into a used buffer when there is one. Only one thread may
    // call Add: two could queue their pieces in either order.
    piece.assign(data, size);
    hold.lock();
    m->pending.push_back(std::move(piece));
    m->changed.notify_all();
}

// Pieces still queued are hashed before the thread ends. Calling it again returns the same hash,
// as the destructor relies on, but no Add may follow: nothing would take its piece from the queue.
uint64_t BackgroundHash::Finish()
{
    {
        std::lock_guard<std::mutex> hold(m->lock);
        m->finished = true;
    }
    m->changed.notify_all();
    if (m->hashing.joinable())
        m->hashing.join();
    return m->hash;
}

bool IsTrailer(const char* data, size_t size)
{
    return IsTrailerStart(data, size, size);
}

bool IsTrailerStart(const char* data, size_t have, uint64_t left)
{
    if (have < 4 + sizeof kTrailerMagic || left < have)
        return false;
    // The count is one more than the bytes after it: an item of 104 bytes has 100 after its count
    // and must say 101. Needing both this and the magic keeps other data from passing as a
    // trailer.
    return U32At(data) == left - 4 + 1 &&
           std::memcmp(data + 4, kTrailerMagic, sizeof kTrailerMagic) == 0;
}

// Gives the next n bytes in place and moves past them; with fewer left it returns null and does
// not move.
const char* TrailerBytes::Next(size_t n)
{
    if (n > Left())
        return nullptr;
    const char* at = m_item + m_at;
    m_at += n;
    return at;
}

// Works through the item once, from the front, and reports the outcome in report. recordsHash is
// called on another thread while the records are being changed, so it must not read them. Entries
// are added after those already in plantsOut.
void ReadTrailer(TrailerInput& item, const std::function<uint64_t()>& recordsHash,
                 size_t recordCount, PianteArrayPtr* records, TrailerReport& report,
                 std::vector<TrailerPlant>* plantsOut)
{
    report = TrailerReport();
    const char* head = item.Next(4 + sizeof kTrailerMagic + 4); // count, magic, version
    if (!head)
        return SetAside(item.Whole(), _("a part of it is damaged"), report);
    const uint32_t version = U32At(head + 4 + sizeof kTrailerMagic);
    report.version = version;
    // Nothing after the version can be relied on here, so the bytes are kept as they are, without
    // the leading count, which Make works out again.
    if (version != kTrailerVersion)
    {
        report.state = TrailerState::UnknownVersion;
        if (records)
        {
            std::unique_ptr<KeptTrailer> kept(new KeptTrailer);
            kept->unknownVersion = item.Whole().substr(4);
            records->SetKept(std::move(kept));
        }
        return;
    }
    head = item.Next(4 + 8);
    if (!head)
        return SetAside(item.Whole(), _("a part of it is damaged"), report);
    uint32_t count;
    uint64_t hash;
    {
        In in(head, 12);
        in.Number(count);
        in.Number(hash);
    }
    report.records = count;
    const wxString changed = _("the plants before it were changed by another program");
    // Cheaper than the hash, and it also makes count a valid bound for the records' indexes below.
    if (count != recordCount)
        return SetAside(item.Whole(), changed, report);

    // The records' hash (a pass over the whole file) is made while the
    // plants get their data; whatever was given is taken back if it does
    // not match, or if the trailer proves damaged further on.
    uint64_t recordsHashValue = 0;
    KnowTimeZone();
    Joined hashing(std::thread([&] { recordsHashValue = recordsHash(); }));
    std::unique_ptr<KeptTrailer> kept(new KeptTrailer);
    PlantsApplier applier(records, plantsOut);
    const size_t plantsBefore = plantsOut ? plantsOut->size() : 0;
    bool damaged = false;
    // Wider than an index and starting below 0, so that index 0 is accepted first. It is not reset
    // between sections: indexes must rise through the whole trailer, so no record comes twice and
    // no two workers get the same one.
    int64_t last = -1;
    while (!damaged && item.Left())
    {
        const char* at = item.Next(8);
        if (!at)
        {
            damaged = true;
            break;
        }
        const uint32_t tag = U32At(at), length = U32At(at + 4);
        if (tag != kPlantsSection)
        {
            // Kept with its tag and length, so Make can append the section unchanged. Saved
            // filters are kept the same way but not counted as unknown.
            std::string section(at, 8);
            const char* data = item.Next(length);
            if (!data)
            {
                damaged = true;
                break;
            }
            section.append(data, length);
            kept->sections.push_back(std::move(section));
            report.unknownSections += tag != kSavedFiltersSection;
            if (tag == kSavedFiltersSection)
                report.savedFilters = CountFilters(data, length);
            continue;
        }
        for (uint32_t left = length; left;)
        {
            // left >= 8 is tested before left - 8 is computed, which would otherwise wrap around.
            // With 20 bytes left, an entry may have a body of up to 12, which brings left to
            // exactly 0; a remainder of 1 to 7 bytes is damage.
            const char* entry = left >= 8 ? item.Next(8) : nullptr;
            const uint32_t index = entry ? U32At(entry) : 0, bytes = entry ? U32At(entry + 4) : 0;
            const char* body = entry && bytes <= left - 8 ? item.Next(bytes) : nullptr;
            if (!body || index >= count || static_cast<int64_t>(index) <= last)
            {
                damaged = true;
                break;
            }
            applier.Add(index, body, bytes);
            left -= 8 + bytes;
            last = index;
            ++report.plants;
        }
    }
    // Finish stands first so that it runs even when damage was already found: the workers must be
    // done before anything is taken back.
    damaged = !applier.Finish() || damaged;
    report.events = applier.Events();
    // The hash may be read only after this join.
    hashing.Join();
    if (recordsHashValue != hash || damaged)
    {
        applier.TakeBack();
        if (plantsOut)
            plantsOut->resize(plantsBefore);
        report.events = 0;
        report.unknownSections = 0;
        report.savedFilters = 0;
        // On a hash mismatch no plant counts as read; on damage alone the report keeps the number
        // of entries reached. When both are true, the mismatch is the reason given.
        if (recordsHashValue != hash)
            report.plants = 0;
        return SetAside(item.Whole(), recordsHashValue != hash ? changed : _("a part of it is damaged"),
                        report);
    }
    report.state = TrailerState::Applied;
    // Remembered for the next save: Make compares it with the new hash to decide whether sections
    // tied to the records still hold.
    kept->recordsHash = recordsHashValue;
    if (records && !kept->sections.empty())
        records->SetKept(std::move(kept));
}

// Looks at kept sections and extra data only. Texts that the code page lacks are not searched for,
// so a catalogue without either may still need a trailer for those.
bool HasTrailerData(const PianteArrayPtr& records)
{
    if (records.Kept())
        return true;
    for (size_t r = 0; r < records.GetCount(); ++r)
        if (records[r]->Extra())
            return true;
    return false;
}

// Plants must be added by rising index, since ReadTrailer takes any other order for damage. Each
// entry is the index, a length and the plant's fields.
void TrailerBuilder::Add(size_t index, const PiantaExtra* extra,
                         const std::string* const* wholeUtf8)
{
    Out out(m_plants);
    out.U32(static_cast<uint32_t>(index));
    const size_t at = out.Begin();
    WritePlant(out, extra, wholeUtf8);
    out.End(at);
    ++m_count;
}

bool TrailerBuilder::Make(size_t recordCount, const KeptTrailer* kept, uint64_t recordsHash,
                          std::string& item) const
{
    item.clear();
    // Once a plant has an entry of ours, the later program's trailer is not written and a new one
    // is made instead.
    if (m_plants.empty() && kept && !kept->unknownVersion.empty())
    {
        // Nothing of ours: the later program's trailer goes back as it was
        // (its records hash tells it whether the plants changed since).
        Out(item).U32(static_cast<uint32_t>(kept->unknownVersion.size() + 1));
        item += kept->unknownVersion;
        return true;
    }
    // The sections go straight after a head whose size is filled in last:
    // the plants' entries are copied once.
    Out head(item);
    const size_t at = head.Begin();
    item.append(kTrailerMagic, sizeof kTrailerMagic);
    head.U32(kTrailerVersion);
    head.U32(static_cast<uint32_t>(recordCount));
    head.U64(recordsHash);
    item.reserve(item.size() + 8 + m_plants.size());
    Out s(item);
    if (!m_plants.empty())
    {
        s.U32(kPlantsSection);
        s.U32(static_cast<uint32_t>(m_plants.size()));
        item += m_plants;
    }
    if (kept)
        for (const std::string& section : kept->sections)
        {
            // A kept section begins with its tag. With a changed hash, tag 0x80000005 would be
            // dropped and tag 5 kept, as only the first has the bit that ties it to the records.
            uint32_t tag = 0;
            In(section.data(), section.size()).Number(tag);
            if (!(tag & kTiedToRecords) || recordsHash == kept->recordsHash)
                item += section;
        }
    // The item holds just the count's 4 bytes and the 24 of the head, 28 in all. An empty item
    // with true means that no trailer is needed; an empty one with false, below, that it cannot be
    // written.
    if (item.size() == at + kTrailerHead)
    {
        item.clear(); // no section: no trailer
        return true;
    }
    const uint64_t size = item.size() - at;
    // Both numbers are stored in 32 bits. The section's length was already cut to 32 bits above,
    // so its full size is tested here before the item is let out.
    if (size + 1 > 0xFFFFFFFFu || m_plants.size() > 0xFFFFFFFFu)
    {
        item.clear();
        return false;
    }
    // The count is one more than the bytes that follow it.
    const uint32_t count = static_cast<uint32_t>(size + 1);
    // Written by hand because End would store the plain size, without the extra one.
    for (int i = 0; i < 4; ++i)
        item[at - 4 + i] = static_cast<char>(count >> (8 * i) & 0xFF);
    return true;
}

namespace {

// The plants' entries of a trailer: every record with data of its own, or
// listed in inexact (ascending) and with texts the code page lacks.
void AddPlants(const PianteArrayPtr& records, const std::vector<size_t>& inexact,
               TrailerBuilder& builder)
{
    // Moves along inexact in step with the records: with {2, 5} it goes to 1 at record 2 and to 2
    // at record 5. A list out of order would stop matching at the first lower index.
    size_t next = 0; // in inexact
    // Reused from plant to plant to save allocations. wholeOf points into these strings, which
    // holds because builder.Add copies the bytes before the next plant overwrites them.
    std::string whole[16];
    const std::string* wholeOf[16];
    std::string scratch;
    for (size_t r = 0; r < records.GetCount(); ++r)
    {
        const bool lost = next < inexact.size() && inexact[next] == r;
        next += lost;
        const PiantaRecord& record = *records[r];
        if (!lost && !record.Extra())
            continue;
        for (size_t f = 0; f < 16; ++f)
        {
            wholeOf[f] = nullptr;
            if (!lost || !kTexts[f])
                continue;
            const wxString& text = (record.*kTexts[f])();
            scratch.clear();
            // Only a text that cannot be encoded is stored whole; the record's own bytes are
            // enough for the others.
            if (!Cp1252AppendEncoded(text, scratch))
            {
                whole[f] = Utf8(text);
                wholeOf[f] = &whole[f];
            }
        }
        builder.Add(r, record.Extra(), lost ? wholeOf : nullptr);
    }
}

} // namespace

bool MakeTrailer(const PianteArrayPtr& records, const std::vector<size_t>& inexact,
                 uint64_t recordsHash, std::string& item)
{
    TrailerBuilder builder;
    AddPlants(records, inexact, builder);
    return builder.Make(records.GetCount(), records.Kept(), recordsHash, item);
}

struct EarlyTrailer::Impl
{
    explicit Impl(const PianteArrayPtr& r) : records(r) {}

    // A reference read from the other thread: the records must outlive this object and stay
    // unchanged until that thread has been joined.
    const PianteArrayPtr& records;
    TrailerBuilder builder;
    std::thread making;
};

EarlyTrailer::EarlyTrailer(const PianteArrayPtr& records) : m(new Impl(records))
{
    KnowTimeZone();
    // Starts before it is known which texts the code page lacks, so it builds the entries with an
    // empty list.
    m->making = std::thread([this] { AddPlants(m->records, {}, m->builder); });
}

EarlyTrailer::~EarlyTrailer()
{
    if (m->making.joinable())
        m->making.join();
}

bool EarlyTrailer::Make(const std::vector<size_t>& inexact, uint64_t recordsHash,
                        std::string& item)
{
    if (m->making.joinable())
        m->making.join();
    // The entries made early lack the whole texts, so they are dropped and the trailer is made
    // anew with the list.
    if (!inexact.empty())
        return MakeTrailer(m->records, inexact, recordsHash, item);
    return m->builder.Make(m->records.GetCount(), m->records.Kept(), recordsHash, item);
}

bool KeepSetAsideTrailer(const wxString& cataloguePath, const std::string& item,
                         wxString& keptPath, wxString& error)
{
    // Tries ".trailer", then ".trailer-2" up to ".trailer-999". keptPath ends as the name used,
    // whether the copy was written now or was already there. A file that differs or cannot be read
    // is left alone and the next name is tried.
    for (int n = 1; n < 1000; ++n)
    {
        keptPath = cataloguePath + ".trailer" + (n > 1 ? wxString::Format("-%d", n) : wxString());
        if (!wxFileExists(keptPath))
            return AtomicSave(keptPath, item, error);
        // Opening the same file again keeps no second copy.
        std::string there;
        wxString readError;
        if (ReadWholeFile(keptPath, there, readError) && there == item)
            return true;
    }
    error = _("too many set-aside copies beside the catalogue");
    return false;
}
