#include "exchange.h"

#include "catalogue.h"
#include "cp1252.h"
#include "csv.h"
#include "datetext.h"
#include "jsonsax.h"
#include "tablereason.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <memory>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <set>
#include <type_traits>

namespace exchange {
namespace {

// The sixteen fields' texts and dates, then the grower's records, each its
// own kind.
enum class Kind
{
    Text,
    Date,
    Codice,
    Luogo,
    Stato,
    DataStato,
    Quantita,
    Prezzo,
    Propagazione,
    Sesso,
    Id,
    SeedParent,
    PollenParent,
    Diario,
};

struct Field
{
    const char* key;
    Kind kind;
    const wxString& (PiantaRecord::*getText)() const;
    void (PiantaRecord::*setText)(const wxString&);
    const wxDateTime& (PiantaRecord::*getDate)() const;
    void (PiantaRecord::*setDate)(const wxDateTime&);
};

#define TEXT_FIELD(key, name) {key, Kind::Text, &PiantaRecord::name, &PiantaRecord::Set##name, nullptr, nullptr}
#define DATE_FIELD(key, name) {key, Kind::Date, nullptr, nullptr, &PiantaRecord::name, &PiantaRecord::Set##name}
#define EXTRA_FIELD(key, kind) {key, Kind::kind, nullptr, nullptr, nullptr, nullptr}

const std::array<Field, 28> kFields = {{
    TEXT_FIELD("Nome", Nome),
    TEXT_FIELD("Genere", Genere),
    TEXT_FIELD("Specie", Specie),
    TEXT_FIELD("Sottospecie", Sottospecie),
    TEXT_FIELD("Varieta", Varieta),
    TEXT_FIELD("Dimensioni", Dimensioni),
    TEXT_FIELD("Condizione", Condizione),
    DATE_FIELD("DataAcq", DataAcq),
    DATE_FIELD("DataAgg", DataAgg),
    DATE_FIELD("DataRinvaso", DataRinvaso),
    TEXT_FIELD("Provenienza", Provenienza),
    TEXT_FIELD("Substrato", Substrato),
    TEXT_FIELD("Osserv", Osserv),
    TEXT_FIELD("PathFoto1", PathFoto1),
    TEXT_FIELD("PathFoto2", PathFoto2),
    TEXT_FIELD("PathFoto3", PathFoto3),
    EXTRA_FIELD("Codice", Codice),
    EXTRA_FIELD("Luogo", Luogo),
    EXTRA_FIELD("Stato", Stato),
    EXTRA_FIELD("DataStato", DataStato),
    EXTRA_FIELD("Quantita", Quantita),
    EXTRA_FIELD("Prezzo", Prezzo),
    EXTRA_FIELD("Propagazione", Propagazione),
    EXTRA_FIELD("Sesso", Sesso),
    EXTRA_FIELD("Id", Id),
    EXTRA_FIELD("GenitoreSeme", SeedParent),
    EXTRA_FIELD("GenitorePolline", PollenParent),
    EXTRA_FIELD("Diario", Diario),
}};

#undef TEXT_FIELD
#undef DATE_FIELD
#undef EXTRA_FIELD

// The sixteen fields of a catalogue file's record come first.
const size_t kRecordFields = 16;
// The grower's records: the first field after the sixteen.
const Field& kFirstExtra = kFields[kRecordFields];
const Field& kDiario = kFields[kFields.size() - 1];

bool IsExtra(const Field& f) { return &f >= &kFirstExtra; }

// DataAcq; DataAgg and DataRinvaso follow, as in a catalogue file's record.
const size_t kFirstDate = 7;

// Text already checked as UTF-8, decoded without the toolkit's general
// converter (a million texts for a hundred thousand plants), straight into
// the string that becomes the field: a huge note must not exist twice.
void FromValidUtf8(const std::string& s, wxString& out)
{
    // Through one scratch buffer per thread, a piece at a time.
    const size_t piece = 1u << 16;
    thread_local std::vector<wchar_t> buf(piece);
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    out.clear();
    if (n > piece)
    {
        size_t chars = 0;
        for (size_t i = 0; i < n; ++i)
            chars += (p[i] & 0xC0) != 0x80;
        out.reserve(chars);
    }
    size_t used = 0;
    for (size_t i = 0; i < n;)
    {
        const unsigned char c = p[i];
        if (c < 0x80)
        {
            buf[used] = c;
            ++i;
        }
        else if (c < 0xE0)
        {
            buf[used] = static_cast<wchar_t>((c & 0x1F) << 6 | (p[i + 1] & 0x3F));
            i += 2;
        }
        else if (c < 0xF0)
        {
            buf[used] = static_cast<wchar_t>((c & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 |
                                             (p[i + 2] & 0x3F));
            i += 3;
        }
        else
        {
            const uint32_t code = (c & 0x07u) << 18 | (p[i + 1] & 0x3Fu) << 12 |
                                  (p[i + 2] & 0x3Fu) << 6 | (p[i + 3] & 0x3Fu);
            i += 4;
            if (sizeof(wchar_t) == 2)
            {
                // UTF-16 (Windows): a character beyond the first plane is a
                // surrogate pair, or it comes back as another character.
                buf[used++] = static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
                buf[used] = static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            }
            else
                buf[used] = static_cast<wchar_t>(code);
        }
        if (++used >= piece - 1)
        {
            out.append(buf.data(), used);
            used = 0;
        }
    }
    out.append(buf.data(), used);
}

void FromValidUtf8(const std::string& s, Utf8Text& out)
{
    out = Utf8Text::FromBytes(s.data(), s.size());
}

// A name as a table may spell it: no case, no accents, no spaces around.
wxString Folded(const wxString& name)
{
    // Latin-1's letters with accents, from U+00C0, as their plain letter.
    static const char kPlain[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyts"
                                 "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
    wxString trimmed = name;
    trimmed.Trim(true).Trim(false);
    wxString out;
    for (const wxUniChar c : trimmed)
    {
        const auto v = static_cast<uint32_t>(c.GetValue());
        if (v >= 0xC0 && v <= 0xFF && kPlain[v - 0xC0] != '/')
            out += kPlain[v - 0xC0];
        else
            out += wxString(c).Lower();
    }
    return out;
}

// The names of an enumeration's known codes, for a reason.
template <class E>
wxString NameList(const char* (*text)(E))
{
    wxString list;
    for (int c = 0; c < 256 && text(E(c)); ++c)
        if (*text(E(c)))
            list += (list.empty() ? "" : ", ") + wxString::FromUTF8(text(E(c)));
    return list;
}

// A name of an enumeration, matched without case or accents; a number is
// the code itself (one of a later program, which tables carry as such).
template <class E>
bool ParseName(const std::string& value, const char* (*text)(E), E& out, std::string& why)
{
    const wxString folded = Folded(wxString::FromUTF8(value));
    for (int c = 0; c < 256 && text(E(c)); ++c)
        if (Folded(wxString::FromUTF8(text(E(c)))) == folded)
        {
            out = E(c);
            return true;
        }
    unsigned long code;
    if (!folded.empty() && folded.find_first_not_of("0123456789") == wxString::npos &&
        folded.ToULong(&code) && code < 256)
    {
        out = E(code);
        return true;
    }
    why = Reason(_("\"%s\" is not one of %s"), FromUtf8(value), NameList(text));
    return false;
}

// A code's name, or its number when this program does not know it.
template <class E>
std::string NameOf(E code, const char* (*text)(E))
{
    const char* name = text(code);
    return name ? std::string(name) : std::to_string(static_cast<unsigned>(code));
}

std::string Utf8Of(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

const std::string& Utf8Of(const Utf8Text& text)
{
    return text.Bytes();
}

// A plant's identity as a table shows it: "#" and sixteen hex digits.
std::string IdText(PlantId id)
{
    static const char hex[] = "0123456789abcdef";
    std::string s = "#";
    for (int shift = 60; shift >= 0; shift -= 4)
        s += hex[(id >> shift) & 0xF];
    return s;
}

// Hex digits, "#" before them or not; false for none, too many or zero.
bool ParseId(const std::string& value, PlantId& id)
{
    const size_t from = !value.empty() && value[0] == '#';
    const size_t n = value.size() - from;
    if (n == 0 || n > 16)
        return false;
    id = 0;
    for (size_t i = from; i < value.size(); ++i)
    {
        const char c = value[i];
        const int digit = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return false;
        id = id << 4 | static_cast<PlantId>(digit);
    }
    return id != 0;
}

// A parent: a plant of the catalogue by its identity, a free text as
// itself. A free text that starts with "#" gets one more, so that it is
// never taken for an identity; an identity with a text has it after a space.
std::string ParentText(const Genitore& g)
{
    if (g.plant)
        return IdText(g.plant) + (g.text.empty() ? "" : " " + Utf8Of(g.text));
    const std::string text = Utf8Of(g.text);
    return !text.empty() && text[0] == '#' ? "#" + text : text;
}

void ParseParent(const std::string& value, Genitore& g)
{
    g = Genitore();
    if (value.size() >= 2 && value[0] == '#' && value[1] == '#')
    {
        FromValidUtf8(value.substr(1), g.text);
        return;
    }
    if (value.size() >= 17 && (value.size() == 17 || value[17] == ' ') &&
        ParseId(value.substr(0, 17), g.plant))
    {
        if (value.size() > 17)
            FromValidUtf8(value.substr(18), g.text);
        return;
    }
    FromValidUtf8(value, g.text);
}

std::string PrezzoCell(int64_t cents)
{
    std::string s = Utf8Of(PrezzoText(cents));
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

// The diary in one cell: an event a line, newest first as the plant keeps
// them, each "YYYY-MM-DD Tipo: nota" (no date when it has none, no colon
// when it has no note); in a note a backslash, a line break and a carriage
// return are written \\, \n and \r.
std::string DiaryCell(const std::vector<EventoDiario>& diario)
{
    std::string cell;
    for (const EventoDiario& ev : diario)
    {
        if (&ev != &diario.front())
            cell += '\n';
        if (ev.date.IsValid())
            cell += IsoDate(ev.date) + " ";
        cell += NameOf(ev.type, TipoEventoText);
        if (ev.note.empty())
            continue;
        cell += ": ";
        for (const char c : ev.note.Bytes())
            cell += c == '\\' ? std::string("\\\\") : c == '\n' ? std::string("\\n")
                    : c == '\r' ? std::string("\\r") : std::string(1, c);
    }
    return cell;
}

// The event of a cell's line; why says what is wrong with it.
bool ParseEvent(std::string line, EventoDiario& ev, std::string& why)
{
    ev = EventoDiario();
    if (line.size() >= 10 && (line.size() == 10 || line[10] == ' ') && line[4] == '-' &&
        line[7] == '-')
    {
        if (!ParseIsoDate(line.substr(0, 10), ev.date))
        {
            why = Reason(_("\"%s\" is not a date in the form YYYY-MM-DD"), FromUtf8(line.substr(0, 10)));
            return false;
        }
        line.erase(0, std::min<size_t>(11, line.size()));
    }
    const size_t colon = line.find(':');
    if (!ParseName(line.substr(0, colon), TipoEventoText, ev.type, why))
        return false;
    if (colon == std::string::npos)
        return true;
    size_t i = colon + 1 + (colon + 1 < line.size() && line[colon + 1] == ' ');
    std::string note;
    for (; i < line.size(); ++i)
    {
        if (line[i] == '\\' && i + 1 < line.size())
        {
            const char next = line[i + 1];
            if (next == '\\' || next == 'n' || next == 'r')
            {
                note += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
                ++i;
                continue;
            }
        }
        note += line[i];
    }
    ev.note = Utf8Text::FromBytes(note.data(), note.size());
    return true;
}

bool ParseDiary(const std::string& cell, std::vector<EventoDiario>& diario, std::string& why)
{
    diario.clear();
    size_t number = 0;
    for (size_t from = 0; from < cell.size();)
    {
        size_t end = cell.find('\n', from);
        if (end == std::string::npos)
            end = cell.size();
        // A spreadsheet may end a cell's lines with CR LF.
        const size_t last = end > from && cell[end - 1] == '\r' ? end - 1 : end;
        std::string line = cell.substr(from, last - from);
        from = end + 1;
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;
        ++number;
        EventoDiario ev;
        std::string wrong;
        if (!ParseEvent(std::move(line), ev, wrong))
        {
            why = Reason(_("event %zu: %s"), number, FromUtf8(wrong));
            return false;
        }
        diario.push_back(std::move(ev));
    }
    return true;
}

bool ParseQuantita(const std::string& value, int32_t& q)
{
    const wxString t = wxString::FromUTF8(value).Trim(true).Trim(false);
    long long n;
    if (t.empty() || t.find_first_not_of("-0123456789") != wxString::npos || !t.ToLongLong(&n) ||
        n < INT32_MIN || n > INT32_MAX)
        return false;
    q = static_cast<int32_t>(n);
    return true;
}

bool ParsePrezzoCell(const std::string& value, int64_t& cents)
{
    wxString t = wxString::FromUTF8(value).Trim(true).Trim(false);
    const bool negative = t.StartsWith("-", &t);
    if (!ParsePrezzo(t, cents))
        return false;
    cents = negative ? -cents : cents;
    return true;
}

// A field of the grower's records from its text; an empty text is the
// field's default.
bool ParseExtra(const Field& f, const std::string& value, PiantaExtra& e, std::string& why)
{
    const PiantaExtra none;
    const bool empty = value.empty();
    switch (f.kind)
    {
    case Kind::Codice: FromValidUtf8(value, e.codice); return true;
    case Kind::Luogo: FromValidUtf8(value, e.luogo); return true;
    case Kind::Stato:
        if (empty)
            return e.stato = none.stato, true;
        return ParseName(value, StatoText, e.stato, why);
    case Kind::Propagazione:
        if (empty)
            return e.propagazione = none.propagazione, true;
        return ParseName(value, PropagazioneText, e.propagazione, why);
    case Kind::Sesso:
        if (empty)
            return e.sesso = none.sesso, true;
        return ParseName(value, SessoText, e.sesso, why);
    case Kind::DataStato:
        e.dataStato = wxDateTime();
        if (empty || ParseIsoDate(value, e.dataStato))
            return true;
        why = Reason(_("\"%s\" is not a date in the form YYYY-MM-DD"), FromUtf8(value));
        return false;
    case Kind::Quantita:
        if (empty)
            return e.quantita = none.quantita, true;
        if (ParseQuantita(value, e.quantita))
            return true;
        why = Reason(_("\"%s\" is not a whole number"), FromUtf8(value));
        return false;
    case Kind::Prezzo:
    {
        e.prezzoCentesimi.reset();
        int64_t cents;
        if (empty)
            return true;
        if (ParsePrezzoCell(value, cents))
            return e.prezzoCentesimi = cents, true;
        why = Reason(_("\"%s\" is not a price with at most two decimals, such as 12.50"), FromUtf8(value));
        return false;
    }
    case Kind::Id:
        e.id = 0;
        if (empty || ParseId(value, e.id))
            return true;
        why = Reason(_("\"%s\" is not a plant's identity (\"#\" and up to 16 hex digits, not all zero)"),
                     FromUtf8(value));
        return false;
    case Kind::SeedParent: ParseParent(value, e.seedParent); return true;
    case Kind::PollenParent: ParseParent(value, e.pollenParent); return true;
    case Kind::Diario: return ParseDiary(value, e.diario, why);
    case Kind::Text:
    case Kind::Date: break;
    }
    return false;
}

// A field of the grower's records as its text; "" for the default.
std::string ExtraText(const Field& f, const PiantaExtra& e)
{
    const PiantaExtra none;
    switch (f.kind)
    {
    case Kind::Codice: return Utf8Of(e.codice);
    case Kind::Luogo: return Utf8Of(e.luogo);
    case Kind::Stato: return e.stato == none.stato ? "" : NameOf(e.stato, StatoText);
    case Kind::DataStato: return IsoDate(e.dataStato);
    case Kind::Quantita: return e.quantita == none.quantita ? "" : std::to_string(e.quantita);
    case Kind::Prezzo: return e.prezzoCentesimi ? PrezzoCell(*e.prezzoCentesimi) : "";
    case Kind::Propagazione:
        return e.propagazione == none.propagazione ? "" : NameOf(e.propagazione, PropagazioneText);
    case Kind::Sesso: return e.sesso == none.sesso ? "" : NameOf(e.sesso, SessoText);
    case Kind::Id: return e.id ? IdText(e.id) : "";
    case Kind::SeedParent: return ParentText(e.seedParent);
    case Kind::PollenParent: return ParentText(e.pollenParent);
    case Kind::Diario: return DiaryCell(e.diario);
    case Kind::Text:
    case Kind::Date: break;
    }
    return "";
}

// Where an import puts what it reads: plants, or the records of a
// catalogue file.
class PlantSink
{
public:
    virtual ~PlantSink() = default;
    // A new plant, with an imported plant's values until a field is set: a
    // new plant's, but for the purchase and repotting dates, which stay
    // unset (only the date of the last update is the program's to give).
    virtual void Begin() = 0;
    // Valid UTF-8, which the sink may take.
    virtual void Text(const Field& f, std::string& utf8) = 0;
    virtual void Date(const Field& f, const wxDateTime& date) = 0;
    // The plant's grower's records, as read so far.
    PiantaExtra& Extra() { return m_extra; }
    // The plant is whole; false when it could not be written: why then
    // says what of the plant was refused ("field Osserv: ..."), or stays
    // empty when the output failed.
    virtual bool End(std::string& why) = 0;
    // The plants ended so far.
    virtual size_t Count() const = 0;
    // A CSV table's columns, before its first plant.
    virtual void Columns(const std::vector<const Field*>&) {}

    // Before End: false, with why, when the plant's identity is another's
    // of the table.
    bool IdentityIsNew(std::string& why)
    {
        if (m_extra.id == 0 || m_ids.insert(m_extra.id).second)
            return true;
        why = Reason(_("field Id: %s is already another plant's identity (leave it empty for a new "
                       "plant)"),
                     IdText(m_extra.id));
        return false;
    }

protected:
    PiantaExtra m_extra;

private:
    std::set<PlantId> m_ids;
};

// Builds plants.
class PlantsSink : public PlantSink
{
public:
    explicit PlantsSink(PianteArrayPtr& plants) : m_plants(plants) {}
    void Begin() override
    {
        m_plant = std::make_unique<PiantaRecord>();
        m_plant->SetDataAcq(wxDateTime());
        m_plant->SetDataRinvaso(wxDateTime());
        m_extra = PiantaExtra();
    }
    void Text(const Field& f, std::string& utf8) override
    {
        FromValidUtf8(utf8, m_text);
        m_plant->TakeText(((*m_plant).*f.getText)(), m_text);
    }
    void Date(const Field& f, const wxDateTime& date) override { ((*m_plant).*f.setDate)(date); }
    bool End(std::string& why) override
    {
        if (!IdentityIsNew(why))
            return false;
        if (!m_extra.IsEmpty())
            m_plant->SetExtra(m_extra);
        m_plants.Add(m_plant.release());
        return true;
    }
    size_t Count() const override { return m_plants.GetCount(); }

private:
    PianteArrayPtr& m_plants;
    std::unique_ptr<PiantaRecord> m_plant;
    wxString m_text;
};

// Makes the records of a catalogue file, with no plant in between: a huge
// text exists once as the table's UTF-8 and once in the code page (and
// once more in UTF-8 when the code page lacks some of its characters, which
// the trailer then keeps whole).
class RecordsSink : public PlantSink
{
public:
    // now: the moment every plant is made (an encoding made again for its
    // hash must be the same bytes).
    RecordsSink(const ByteSink& put, ImportResult& result, uint64_t longestText, time_t now)
        : m_encoder(put, longestText), m_result(result), m_now(now)
    {
        const PiantaRecord plant;
        for (size_t f = 0; f < kFields.size(); ++f)
            if (kFields[f].kind == Kind::Text)
                Cp1252AppendEncoded((plant.*kFields[f].getText)(), m_defaults[f]);
    }

    void Begin() override
    {
        for (size_t f = 0; f < kRecordFields; ++f)
        {
            m_record.fields[f] = m_defaults[f];
            m_wholeOf[f] = nullptr;
        }
        m_extra = PiantaExtra();
        // As PlantsSink's: the last update is the moment the plant is made.
        m_record.dates[0] = m_record.dates[2] = wxDateTime();
        m_record.dates[1] = wxDateTime(m_now);
        m_unstorable = 0;
    }

    void Text(const Field& f, std::string& utf8) override
    {
        // Made over in place and taken: a huge note is not copied.
        const size_t i = static_cast<size_t>(&f - kFields.data());
        // Kept before it is made over, in case the code page lacks some of it.
        // (A zero character is one the file cannot hold either.)
        const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char c) {
            return c != 0 && static_cast<unsigned char>(c) < 0x80;
        });
        if (!plain)
            m_whole[i] = utf8;
        m_wholeOf[i] = nullptr;
        if (!Cp1252FromUtf8InPlace(utf8))
        {
            m_unstorable |= 1u << i;
            m_wholeOf[i] = &m_whole[i];
        }
        else if (m_whole[i].capacity() > (1u << 20))
            std::string().swap(m_whole[i]); // a huge note the file holds whole
        m_texts[i].swap(utf8);
        m_record.fields[i] = m_texts[i];
    }

    void Date(const Field& f, const wxDateTime& date) override
    {
        m_record.dates[&f - &kFields[kFirstDate]] = date;
    }

    bool End(std::string& why) override
    {
        if (!IdentityIsNew(why))
            return false;
        if (!m_encoder.Add(m_record, &m_extra, m_unstorable ? m_wholeOf : nullptr))
        {
            if (const TooLongText* t = m_encoder.TooLong())
                why = Reason(_("field %s: %s"), FromUtf8(FieldKey(t->field)), FromUtf8(TooLongTextWhy(*t)));
            return false;
        }
        // Named in the order of the fields, whatever the table's order.
        for (size_t f = 0; f < kFields.size(); ++f)
            if (m_unstorable & (1u << f))
                m_result.unstorable.emplace_back(m_count, kFields[f].key);
        ++m_count;
        return true;
    }

    size_t Count() const override { return m_count; }

    void Columns(const std::vector<const Field*>& columns) override
    {
        if (std::any_of(columns.begin(), columns.end(), [](const Field* f) { return f && IsExtra(*f); }))
            m_encoder.HashAll();
    }

    CatalogueEncoder& Encoder() { return m_encoder; }

private:
    CatalogueEncoder m_encoder;
    ImportResult& m_result;
    const time_t m_now;
    FileRecord m_record;
    std::string m_texts[16];
    std::string m_defaults[16];
    std::string m_whole[16];           // texts as the table has them, when not ASCII
    const std::string* m_wholeOf[16];  // those the code page lacks characters of

    uint32_t m_unstorable = 0; // this plant's texts that got a "?", a bit each
    size_t m_count = 0;
};

// Sets one field from its text; an empty date is an unset one, as a
// catalogue file holds it.
bool Assign(PlantSink& sink, const Field& f, std::string& value, std::string& why)
{
    if (!IsValidUtf8(value))
    {
        why = Reason(_("text that is not UTF-8"));
        return false;
    }
    if (f.kind == Kind::Text)
    {
        sink.Text(f, value);
        return true;
    }
    if (IsExtra(f))
        return ParseExtra(f, value, sink.Extra(), why);
    wxDateTime d;
    if (value.empty())
    {
        sink.Date(f, d);
        return true;
    }
    if (!ParseIsoDate(value, d))
    {
        why = Reason(_("\"%s\" is not a date in the form YYYY-MM-DD"), FromUtf8(value));
        return false;
    }
    sink.Date(f, d);
    return true;
}

const Field* FindField(std::string_view key)
{
    // Lengths first: a million keys are looked up in a big import.
    static const auto keys = [] {
        std::array<std::string_view, kFields.size()> k;
        for (size_t i = 0; i < k.size(); ++i)
            k[i] = kFields[i].key;
        return k;
    }();
    for (size_t i = 0; i < keys.size(); ++i)
        if (key == keys[i])
            return &kFields[i];
    // The one key a person may well type with its accent.
    static const Field* const quantita = [] {
        for (const Field& f : kFields)
            if (f.kind == Kind::Quantita)
                return &f;
        return static_cast<const Field*>(nullptr);
    }();
    return key == "Quantit\xC3\xA0" ? quantita : nullptr;
}

// A table's keys are columns, a JSON text's are fields.
enum class KeyKind { Column, Field };

wxString NoKnownKey(KeyKind kind)
{
    wxString keys;
    for (const Field& f : kFields)
        keys += (keys.empty() ? "" : ", ") + wxString(f.key);
    return wxString::Format(kind == KeyKind::Column ? _("no column is one of the plant's (%s)")
                                                    : _("no key is one of the plant's (%s)"),
                            keys);
}

// One line however many there are: a header of a million unknown columns
// must not print a million lines.
std::string IgnoringLine(KeyKind kind, const std::vector<std::string>& names)
{
    const size_t shown = 10;
    wxString list;
    for (size_t i = 0; i < names.size() && i < shown; ++i)
        list += (i ? ", \"" : "\"") + FromUtf8(names[i].substr(0, 40)) + "\"";
    if (names.size() > shown)
        list = wxString::Format(wxPLURAL("%s and %zu more", "%s and %zu more", names.size() - shown), list,
                                names.size() - shown);
    return kind == KeyKind::Column
               ? Reason(wxPLURAL("ignoring the unknown column %s", "ignoring the unknown columns %s",
                                 names.size()),
                        list)
               : Reason(wxPLURAL("ignoring the unknown field %s", "ignoring the unknown fields %s",
                                 names.size()),
                        list);
}

ImportResult Fail(std::string message)
{
    ImportResult r;
    r.error = std::move(message);
    return r;
}

} // namespace

namespace {

std::vector<std::string> KeysOf(size_t from, size_t to)
{
    std::vector<std::string> k;
    for (size_t f = from; f < to; ++f)
        k.push_back(kFields[f].key);
    return k;
}

} // namespace

const std::vector<std::string>& Keys()
{
    static const std::vector<std::string> keys = KeysOf(0, kRecordFields);
    return keys;
}

const std::vector<std::string>& ExtraKeys()
{
    static const std::vector<std::string> keys = KeysOf(kRecordFields, kFields.size());
    return keys;
}

std::vector<std::string> UnstorableFields(const PiantaRecord& plant)
{
    std::vector<std::string> keys;
    std::string bytes;
    for (const Field& f : kFields)
    {
        bytes.clear();
        if (f.kind == Kind::Text && !Cp1252AppendEncoded((plant.*f.getText)(), bytes))
            keys.push_back(f.key);
    }
    return keys;
}

std::string IsoDate(const wxDateTime& date)
{
    std::string s;
    AppendIsoDate(date, s);
    return s;
}

bool ParseIsoDate(const std::string& t, wxDateTime& date)
{
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return false;
    auto number = [&t](size_t from, size_t count, int& value) {
        value = 0;
        for (size_t i = from; i < from + count; ++i)
        {
            if (t[i] < '0' || t[i] > '9')
                return false;
            value = value * 10 + (t[i] - '0');
        }
        return true;
    };
    int y, m, d;
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d))
        return false;
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    if (d > wxDateTime::GetNumberOfDays(wxDateTime::Month(m - 1), y))
        return false;
    date = LocalMidnight(d, wxDateTime::Month(m - 1), y);
    return date.IsValid();
}

size_t FirstInvalidUtf8(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;)
    {
        // Plain ASCII eight bytes at a time.
        uint64_t eight;
        if (i + 8 <= n && (std::memcpy(&eight, p + i, 8), (eight & 0x8080808080808080u) == 0))
        {
            i += 8;
            continue;
        }
        const unsigned char c = p[i];
        size_t len;
        unsigned cp;
        if (c < 0x80) { ++i; continue; }
        else if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return i;
        if (i + len > n)
            return i;
        for (size_t k = 1; k < len; ++k)
        {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        static const unsigned minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return std::string::npos;
}

bool IsValidUtf8(const std::string& s)
{
    return FirstInvalidUtf8(s) == std::string::npos;
}

namespace {

// The character a text of the table holds: a record's texts are UTF-32, a
// file's are Windows-1252.
inline uint32_t CodePoint(wchar_t c) { return static_cast<uint32_t>(c); }
inline uint32_t CodePoint(unsigned char b) { return static_cast<uint32_t>(Cp1252Char(b)); }
// UTF-8 (the grower's records), asked only for its ASCII bytes.
inline uint32_t CodePoint(char c) { return static_cast<unsigned char>(c); }

// Writes a table a plant at a time, straight from the texts as they are
// held to UTF-8 with its quoting or escapes, and hands the bytes on a piece
// at a time when it has somewhere to put them: a table of a hundred
// thousand plants, or one huge note, is never held whole.
class TableWriter
{
public:
    // extended: a table with the columns of the grower's records (JSON
    // writes their keys whenever they hold more than the default).
    TableWriter(bool json, char sep, bool raw, bool extended, std::string& out, const ByteSink& put)
        : m_json(json), m_sep(sep), m_raw(raw), m_out(out), m_put(put),
          m_columns(json || extended ? kFields.size() : kRecordFields)
    {
        if (m_json)
            m_out += "[";
        else
        {
            std::vector<std::string> header = Keys();
            if (extended)
                header.insert(header.end(), ExtraKeys().begin(), ExtraKeys().end());
            csv::AppendRow(m_out, header, m_sep);
        }
    }

    // The grower's records of a plant (null: none), after its sixteen
    // fields: a default is an empty cell, or no key in JSON.
    void Extra(const PiantaExtra* e)
    {
        while (m_field >= kRecordFields && m_field < m_columns)
        {
            const Field& f = kFields[m_field];
            const std::string value = e ? ExtraText(f, *e) : std::string();
            if (!m_json)
                Text(value.data(), value.size());
            else if (value.empty())
                Next();
            else if (f.kind == Kind::Quantita)
            {
                Key();
                m_out += value;
                Next();
            }
            else if (f.kind == Kind::Diario)
                Diary(e->diario);
            else
                Text(value.data(), value.size());
        }
    }

    template <class Char>
    void Text(const Char* text, size_t n)
    {
        if (m_json)
        {
            Key();
            m_out.push_back('"');
            Append(text, n, false);
            m_out.push_back('"');
        }
        else
        {
            Separator();
            // A spreadsheet must show a formula-like text, not run it.
            const bool formula = !m_raw && csv::FormulaQuotes(text, n) != std::string::npos;
            bool quoted = false;
            for (size_t i = 0; i < n && !quoted; ++i)
                quoted = text[i] == Char(m_sep) || text[i] == '"' || text[i] == '\r' ||
                         text[i] == '\n';
            if (quoted)
                m_out.push_back('"');
            if (formula)
                m_out.push_back('\'');
            Append(text, n, quoted);
            if (quoted)
                m_out.push_back('"');
        }
        Next();
    }

    // As JSON writes it: an array of objects.
    void Diary(const std::vector<EventoDiario>& diario)
    {
        Key();
        m_out += "[";
        for (const EventoDiario& ev : diario)
        {
            m_out += &ev == &diario.front() ? "{\"Data\": " : ", {\"Data\": ";
            if (ev.date.IsValid())
                Quoted(IsoDate(ev.date));
            else
                m_out += "null";
            m_out += ", \"Tipo\": ";
            Quoted(NameOf(ev.type, TipoEventoText));
            m_out += ", \"Nota\": ";
            Quoted(ev.note.Bytes());
            m_out += "}";
        }
        m_out += "]";
        Next();
    }

    void Date(const wxDateTime& date)
    {
        m_date.clear();
        AppendIsoDate(date, m_date);
        if (m_json && m_date.empty())
        {
            Key();
            m_out += "null";
            Next();
            return;
        }
        Text(reinterpret_cast<const unsigned char*>(m_date.data()), m_date.size());
    }

    // Whatever is left goes to put; false when put failed, now or before.
    bool Finish()
    {
        if (m_json)
            m_out += m_plants ? "\n]\n" : "]\n";
        return !m_put || (m_ok && m_put(m_out.data(), m_out.size()));
    }

    bool Ok() const { return m_ok; }

private:
    void Quoted(const std::string& utf8)
    {
        m_out.push_back('"');
        Append(utf8.data(), utf8.size(), false);
        m_out.push_back('"');
    }

    void Key()
    {
        if (m_field == 0)
            m_out += m_plants ? ",\n  {" : "\n  {";
        else
            m_out += ", ";
        m_out.push_back('"');
        m_out += kFields[m_field].key;
        m_out += "\": ";
    }

    void Separator()
    {
        if (m_field)
            m_out.push_back(m_sep);
    }

    void Next()
    {
        if (++m_field < m_columns)
            return;
        m_field = 0;
        ++m_plants;
        m_out += m_json ? "}" : "\r\n";
        Flush();
    }

    void Flush()
    {
        const size_t kPiece = 1 << 20;
        if (!m_put || m_out.size() < kPiece)
            return;
        m_ok = m_ok && m_put(m_out.data(), m_out.size());
        m_out.clear();
    }

    // The text in UTF-8, with each quote doubled in a quoted CSV field and
    // JSON's escapes; a long one a slice at a time, so that the output
    // never holds it whole.
    template <class Char>
    void Append(const Char* text, size_t n, bool doubleQuotes)
    {
        const size_t kSlice = 1 << 16;
        for (size_t from = 0; from < n; from += kSlice)
        {
            const size_t end = std::min(n, from + kSlice);
            size_t at = m_out.size();
            m_out.resize(at + 6 * (end - from)); // "\u001f" is the longest
            char* dst = &m_out[0];
            for (size_t i = from; i < end; ++i)
            {
                // UTF-8 goes as it is, but for its escapes.
                if constexpr (std::is_same_v<Char, char>)
                    if (static_cast<unsigned char>(text[i]) >= 0x80)
                    {
                        dst[at++] = text[i];
                        continue;
                    }
                const uint32_t c = CodePoint(text[i]);
                if (c < 0x80)
                {
                    if (m_json && (c < 0x20 || c == '"' || c == '\\'))
                    {
                        at = Escape(c, dst, at);
                        continue;
                    }
                    if (c == '"' && doubleQuotes)
                        dst[at++] = '"';
                    dst[at++] = static_cast<char>(c);
                }
                else if (c < 0x800)
                {
                    dst[at++] = static_cast<char>(0xC0 | (c >> 6));
                    dst[at++] = static_cast<char>(0x80 | (c & 0x3F));
                }
                else if (c < 0x10000)
                {
                    dst[at++] = static_cast<char>(0xE0 | (c >> 12));
                    dst[at++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                    dst[at++] = static_cast<char>(0x80 | (c & 0x3F));
                }
                else
                {
                    dst[at++] = static_cast<char>(0xF0 | (c >> 18));
                    dst[at++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                    dst[at++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                    dst[at++] = static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            m_out.resize(at);
            Flush();
        }
    }

    static size_t Escape(uint32_t c, char* dst, size_t at)
    {
        const char* named = c == '"' ? "\\\"" : c == '\\' ? "\\\\" : c == '\n' ? "\\n"
                            : c == '\r' ? "\\r" : c == '\t' ? "\\t" : nullptr;
        if (named)
        {
            dst[at++] = named[0];
            dst[at++] = named[1];
            return at;
        }
        static const char hex[] = "0123456789abcdef";
        std::memcpy(dst + at, "\\u00", 4);
        dst[at + 4] = hex[c >> 4];
        dst[at + 5] = hex[c & 0xF];
        return at + 6;
    }

    const bool m_json;
    const char m_sep;
    const bool m_raw;
    std::string& m_out;
    const ByteSink& m_put;
    bool m_ok = true;
    std::string m_date;
    const size_t m_columns; // a plant's
    size_t m_field = 0;  // of the plant being written
    size_t m_plants = 0; // written whole
};

// Plants between two calls of a job's progress: often enough for a box
// that repaints ten times a second, rarely enough to cost nothing.
const size_t kPlantsPerProgress = 256;

bool WriteTable(const PianteArrayPtr& plants, bool json, char sep, bool raw, std::string& out,
                const WorkProgress& progress)
{
    out.clear();
    out.reserve(plants.GetCount() * (json ? 512 : 256));
    const ByteSink none;
    bool extended = false;
    for (size_t i = 0; i < plants.GetCount() && !extended; ++i)
        extended = plants[i]->Extra() != nullptr;
    TableWriter table(json, sep, raw, extended, out, none);
    for (size_t i = 0; i < plants.GetCount(); ++i)
    {
        if (i % kPlantsPerProgress == 0 && !GoOn(progress, i, plants.GetCount()))
            return false;
        for (size_t k = 0; k < kRecordFields; ++k)
        {
            const Field& f = kFields[k];
            if (f.kind == Kind::Date)
                table.Date(((*plants[i]).*f.getDate)());
            else
            {
                const wxString& text = ((*plants[i]).*f.getText)();
                table.Text(text.wx_str(), text.length());
            }
        }
        table.Extra(plants[i]->Extra());
    }
    table.Finish();
    return true;
}

} // namespace

std::string ToCsv(const PianteArrayPtr& plants, char sep, bool raw)
{
    std::string out;
    WriteTable(plants, false, sep, raw, out, {});
    return out;
}

std::string ToJson(const PianteArrayPtr& plants)
{
    std::string out;
    WriteTable(plants, true, ',', false, out, {});
    return out;
}

bool ToTable(const PianteArrayPtr& plants, bool json, char sep, std::string& out,
             const WorkProgress& progress)
{
    return WriteTable(plants, json, sep, false, out, progress);
}

bool ExportCatalogueFile(const wxString& path, CatalogueRead& read, bool json, char sep, bool raw,
                         const ByteSink& put)
{
    // The trailer comes after the records it speaks of: a first reading
    // finds it, keeping only the plants' data.
    std::vector<TrailerPlant> data;
    {
        CatalogueRead first;
        first.trailerPlants = &data;
        VisitCatalogueFile(path, first, [](const FileRecord&) { return true; });
        if (first.status != CatalogueStatus::Ok)
            data.clear();
    }
    bool extended = false;
    for (const TrailerPlant& p : data)
        extended = extended || !p.extra.IsEmpty();
    std::string out;
    TableWriter table(json, sep, raw, extended, out, put);
    size_t index = 0;
    auto next = data.begin();
    VisitCatalogueFile(path, read, [&](const FileRecord& record) {
        const TrailerPlant* own = next != data.end() && next->index == index ? &*next++ : nullptr;
        ++index;
        for (size_t f = 0; f < kRecordFields; ++f)
        {
            if (kFields[f].kind == Kind::Date)
                table.Date(record.dates[f - kFirstDate]);
            else if (own && !own->whole[f].empty())
                table.Text(own->whole[f].wx_str(), own->whole[f].length());
            else
                table.Text(reinterpret_cast<const unsigned char*>(record.fields[f].data()),
                           record.fields[f].size());
        }
        table.Extra(own && !own->extra.IsEmpty() ? &own->extra : nullptr);
        return table.Ok();
    });
    // Nothing of a file that is no catalogue, or could not be read, goes out.
    if (read.status != CatalogueStatus::Ok)
        return table.Ok();
    return table.Finish();
}

namespace {

ImportResult ImportCsv(const std::string& textIn, PlantSink& sink, bool raw,
                       const WorkProgress& progress)
{
    // A byte-order mark, as some spreadsheets write, is not part of the
    // header; skipped in place, as the text may be hundreds of MB.
    std::string_view text(textIn);
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const size_t bad = FirstInvalidUtf8(text);
    if (bad != std::string::npos)
    {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(bad), '\n');
        return Fail(Reason(_("line %zu: text that is not UTF-8"), static_cast<size_t>(line)));
    }
    const char sep = csv::DetectSeparator(text);
    ImportResult result;
    std::vector<const Field*> columns;
    std::string failure;
    bool stopped = false; // the sink could not take a plant
    bool cancelled = false;
    std::string unquoted;
    bool header = true;
    auto take = [&](csv::Row& row) {
        if (header)
        {
            header = false;
            std::vector<std::string> unknown;
            for (const std::string& name : row.fields)
            {
                const Field* f = FindField(name);
                if (f && std::find(columns.begin(), columns.end(), f) != columns.end())
                {
                    failure = Reason(_("line %zu: the column %s appears twice"), row.line, FromUtf8(name));
                    return false;
                }
                if (!f)
                    unknown.push_back(name);
                columns.push_back(f);
            }
            if (unknown.size() == columns.size())
            {
                failure = Reason(_("line %zu: %s"), row.line, NoKnownKey(KeyKind::Column));
                return false;
            }
            if (!unknown.empty())
                result.warnings.push_back(IgnoringLine(KeyKind::Column, unknown));
            sink.Columns(columns);
            return true;
        }
        if (row.fields.size() != columns.size())
        {
            failure = Reason(wxPLURAL("line %zu: %zu field where the header has %zu",
                                      "line %zu: %zu fields where the header has %zu", row.fields.size()),
                             row.line, row.fields.size(), columns.size());
            return false;
        }
        sink.Begin();
        for (size_t c = 0; c < columns.size(); ++c)
        {
            if (!columns[c])
                continue;
            std::string* value = &row.fields[c];
            // The quote that export put before a formula comes off.
            const size_t quotes = raw ? std::string::npos : csv::FormulaQuotes(value->data(), value->size());
            if (quotes != std::string::npos && quotes > 0)
            {
                unquoted.assign(*value, 1);
                value = &unquoted;
            }
            std::string why;
            if (!Assign(sink, *columns[c], *value, why))
            {
                failure = Reason(_("line %zu, field %s: %s"), row.line, columns[c]->key, FromUtf8(why));
                return false;
            }
        }
        std::string why;
        if (sink.End(why))
        {
            if (sink.Count() % kPlantsPerProgress == 0 &&
                !GoOn(progress, textIn.size() - text.size() + row.end, textIn.size()))
            {
                cancelled = true;
                return false;
            }
            return true;
        }
        if (why.empty())
            stopped = true;
        else
            failure = Reason(_("line %zu, %s"), row.line, FromUtf8(why));
        return false;
    };
    std::string error;
    if (!csv::ForEachRow(text, sep, take, error))
        return Fail(error);
    if (!failure.empty())
        return Fail(failure);
    if (cancelled)
    {
        result.cancelled = true;
        return result;
    }
    if (stopped)
        return result; // the output failed: not ok, no message, the warnings kept
    if (header)
        return Fail(Reason(_("line 1: no header row")));
    result.ok = true;
    return result;
}

} // namespace

namespace {

// Builds the plants while the text is parsed, with no document tree in
// between: a tree of a hundred thousand objects costs more than the rest of
// the import together.
class PlantReader : public nlohmann::json_sax<nlohmann::json>
{
public:
    PlantReader(PlantSink& sink, ImportResult& result) : m_sink(sink), m_result(result) {}

    // Told every few plants how far into the text the parser is.
    void Follow(const WorkProgress& progress, const std::string& text, const char* const& at)
    {
        m_progress = &progress;
        m_text = &text;
        m_at = &at;
    }

    std::string error;
    bool stopped = false; // the sink could not take a plant
    bool cancelled = false;

    // What an unknown key holds may nest, but not without end: deeper than
    // this is no table of plants.
    static constexpr int kMaxSkippedDepth = 64;

    bool null() override { return Value(nullptr, "null"); }
    bool boolean(bool) override { return Value(nullptr, "boolean"); }
    bool number_integer(number_integer_t v) override { return Number(v >= 0, static_cast<uint64_t>(v < 0 ? 0 - static_cast<uint64_t>(v) : v)); }
    bool number_unsigned(number_unsigned_t v) override { return Number(true, v); }
    bool number_float(number_float_t, const string_t&) override { return Value(nullptr, "number"); }
    bool string(string_t& val) override { return Value(&val, "string"); }
    bool binary(binary_t&) override { return Value(nullptr, "binary"); }

    bool start_object(std::size_t) override
    {
        if (m_skipping)
            return Deeper();
        if (m_depth == 0)
            return Stop(NotAnArray());
        if (m_depth == 2)
            return Container("object");
        if (m_depth == 4)
            return EventValue(nullptr, "object");
        if (m_depth == 3)
        {
            m_event = EventoDiario();
            m_eventSeen = 0;
            m_eventKey = EventKey::None;
            ++m_events;
            m_depth = 4;
            return true;
        }
        m_sink.Begin();
        m_seen = 0;
        m_seenUnknown.clear();
        m_depth = 2;
        return true;
    }

    bool key(string_t& name) override
    {
        if (m_skipping)
            return true;
        if (m_depth == 4)
            return EventKeyNamed(name);
        m_field = FindField(name);
        const bool repeated =
            m_field ? !See(*m_field) : !m_seenUnknown.insert(name).second;
        if (repeated)
            return Stop(Reason(_("%s: the key %s appears twice"), Where(), FromUtf8(name)));
        if (!m_field && m_unknownNames.insert(name).second)
            m_unknown.push_back(name);
        return true;
    }

    bool end_object() override
    {
        if (m_skipping)
            return Shallower();
        if (m_depth == 4)
        {
            if (!(m_eventSeen & (1u << static_cast<int>(EventKey::Tipo))))
                return Stop(EventWhy(Reason(_("no key Tipo"))));
            m_sink.Extra().diario.push_back(std::move(m_event));
            m_depth = 3;
            return true;
        }
        if (m_seen == 0)
            return Stop(Reason(_("%s: %s"), Where(), NoKnownKey(KeyKind::Field)));
        std::string why;
        if (!m_sink.End(why))
        {
            if (!why.empty())
                return Stop(Reason(_("%s, %s"), Where(), FromUtf8(why)));
            stopped = true;
            return false;
        }
        m_depth = 1;
        if (m_progress && m_sink.Count() % kPlantsPerProgress == 0 &&
            !GoOn(*m_progress, static_cast<size_t>(*m_at - m_text->data()), m_text->size()))
        {
            cancelled = true;
            return false;
        }
        return true;
    }

    bool start_array(std::size_t) override
    {
        if (m_skipping)
            return Deeper();
        if (m_depth == 0)
        {
            m_depth = 1;
            return true;
        }
        if (m_depth == 2 && m_field == &kDiario)
        {
            m_sink.Extra().diario.clear();
            m_events = 0;
            m_depth = 3;
            return true;
        }
        if (m_depth == 3)
            return ++m_events, Stop(EventWhy(Reason(_("not an object"))));
        if (m_depth == 4)
            return EventValue(nullptr, "array");
        return Container("array");
    }

    bool end_array() override
    {
        if (m_skipping)
            return Shallower();
        m_depth = m_depth == 3 ? 2 : 0;
        return true;
    }

    // The parser's own words are English and name its internals: the
    // reason gives the place instead.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        if (error.empty())
            brokenAt = position;
        return false;
    }

    size_t brokenAt = 0; // the byte after the last one read, when the text is no JSON

    // The warning about unknown keys, once for the whole text.
    void Finish()
    {
        if (!m_unknown.empty())
            m_result.warnings.push_back(IgnoringLine(KeyKind::Field, m_unknown));
    }

private:
    // A diary event's keys.
    enum class EventKey { None, Data, Tipo, Nota };

    wxString Where() const { return wxString::Format(_("record %zu"), m_sink.Count() + 1); }

    // Why the diary's event being read is refused.
    std::string EventWhy(const std::string& why) const
    {
        return Reason(_("%s, field %s: event %zu: %s"), Where(), kDiario.key, m_events, FromUtf8(why));
    }

    bool EventKeyNamed(const std::string& name)
    {
        m_eventKey = name == "Data" ? EventKey::Data : name == "Tipo" ? EventKey::Tipo
                     : name == "Nota" ? EventKey::Nota : EventKey::None;
        if (m_eventKey == EventKey::None)
            return Stop(EventWhy(Reason(_("unknown key %s (an event has Data, Tipo and Nota)"),
                                        FromUtf8(name.substr(0, 40)))));
        const uint32_t bit = 1u << static_cast<int>(m_eventKey);
        if (m_eventSeen & bit)
            return Stop(EventWhy(Reason(_("the key %s appears twice"), FromUtf8(name))));
        m_eventSeen |= bit;
        return true;
    }

    // A value of a diary event's key.
    bool EventValue(std::string* text, const char* kind)
    {
        std::string why;
        if (text && !IsValidUtf8(*text))
            why = Reason(_("text that is not UTF-8"));
        else if (m_eventKey == EventKey::Data)
        {
            m_event.date = wxDateTime();
            if (!text && std::strcmp(kind, "null") != 0)
                why = Reason(_("%s: expected a date text or null, found %s"), "Data", kind);
            else if (text && !text->empty() && !ParseIsoDate(*text, m_event.date))
                why = Reason(_("%s: \"%s\" is not a date in the form YYYY-MM-DD"), "Data",
                             FromUtf8(*text));
        }
        else if (!text && !(m_eventKey == EventKey::Nota && std::strcmp(kind, "null") == 0))
            why = Reason(_("%s: expected a text, found %s"),
                         m_eventKey == EventKey::Tipo ? "Tipo" : "Nota", kind);
        else if (m_eventKey == EventKey::Tipo)
        {
            std::string wrong;
            if (!ParseName(*text, TipoEventoText, m_event.type, wrong))
                why = Reason(_("%s: %s"), "Tipo", FromUtf8(wrong));
        }
        else if (text)
            m_event.note = Utf8Text::FromBytes(text->data(), text->size());
        return why.empty() || Stop(EventWhy(why));
    }

    // A whole number: Quantita's value, any other field's wrong kind.
    bool Number(bool positive, uint64_t magnitude)
    {
        if (m_skipping || m_depth != 2 || !m_field || m_field->kind != Kind::Quantita)
            return Value(nullptr, "number");
        if (positive ? magnitude > INT32_MAX : magnitude > uint64_t(INT32_MAX) + 1)
            return Stop(Reason(_("%s, field %s: %s"), Where(), m_field->key,
                               FromUtf8(Reason(_("%s is not a number of plants"),
                                               (positive ? "" : "-") + std::to_string(magnitude)))));
        m_sink.Extra().quantita = static_cast<int32_t>(positive ? static_cast<int64_t>(magnitude)
                                                                : -static_cast<int64_t>(magnitude));
        return true;
    }

    static std::string NotAnArray() { return Reason(_("the JSON text must be an array of plants")); }

    // False when the plant has had this key already.
    bool See(const Field& f)
    {
        const uint32_t bit = 1u << (&f - kFields.data());
        const bool first = (m_seen & bit) == 0;
        m_seen |= bit;
        return first;
    }

    bool Stop(std::string why)
    {
        error = std::move(why);
        return false;
    }

    // An object or array where a plant or a field's value belongs: only an
    // unknown key may hold one, and it is skipped whole.
    bool Container(const char* kind)
    {
        if (m_depth == 1)
            return Stop(Reason(_("%s: not an object"), Where()));
        if (m_field)
            return Value(nullptr, kind);
        m_skipping = 1;
        return true;
    }

    bool Deeper()
    {
        if (++m_skipping > kMaxSkippedDepth)
            return Stop(Reason(_("%s: an unknown field nests deeper than %d levels"), Where(),
                               kMaxSkippedDepth));
        return true;
    }

    bool Shallower()
    {
        --m_skipping;
        return true;
    }

    // A value at the top, as an element of the array, or as a field.
    bool Value(std::string* text, const char* kind)
    {
        if (m_skipping)
            return true;
        if (m_depth == 0)
            return Stop(NotAnArray());
        if (m_depth == 1)
            return Stop(Reason(_("%s: not an object"), Where()));
        if (m_depth == 3)
            return ++m_events, Stop(EventWhy(Reason(_("not an object"))));
        if (m_depth == 4)
            return EventValue(text, kind);
        if (!m_field)
            return true; // an unknown field, of any kind
        const Field& f = *m_field;
        if (!text && IsExtra(f))
        {
            if (std::strcmp(kind, "null") == 0)
                return true; // the default
            return Stop(Reason(f.kind == Kind::Diario
                                   ? _("%s, field %s: expected an array of events, found %s")
                                   : f.kind == Kind::Quantita
                                         ? _("%s, field %s: expected a whole number, found %s")
                                         : _("%s, field %s: expected a text, found %s"),
                               Where(), f.key, kind));
        }
        if (f.kind == Kind::Diario)
            return Stop(Reason(_("%s, field %s: expected an array of events, found %s"), Where(), f.key, kind));
        if (!text)
        {
            if (f.kind == Kind::Date && std::strcmp(kind, "null") == 0)
            {
                m_sink.Date(f, wxDateTime());
                return true;
            }
            return Stop(Reason(f.kind == Kind::Date ? _("%s, field %s: expected a date text or null, found %s")
                                                    : _("%s, field %s: expected a text, found %s"),
                               Where(), f.key, kind));
        }
        std::string why;
        if (!Assign(m_sink, f, *text, why))
            return Stop(Reason(_("%s, field %s: %s"), Where(), f.key, FromUtf8(why)));
        return true;
    }

    PlantSink& m_sink;
    ImportResult& m_result;
    const WorkProgress* m_progress = nullptr;
    const std::string* m_text = nullptr;
    const char* const* m_at = nullptr; // where the parser has read to
    const Field* m_field = nullptr;
    uint32_t m_seen = 0;                    // known keys of this plant, a bit each
    std::set<std::string> m_seenUnknown;    // unknown keys of this plant
    std::set<std::string> m_unknownNames;   // every unknown key, for the warning
    std::vector<std::string> m_unknown;     // the same, in order of appearance
    EventoDiario m_event;  // the diary's event being read
    uint32_t m_eventSeen = 0; // its keys, a bit each
    EventKey m_eventKey = EventKey::None;
    size_t m_events = 0; // of the plant's diary, so far
    // 0 outside, 1 in the array, 2 in a plant, 3 in its diary, 4 in an event
    int m_depth = 0;
    int m_skipping = 0; // levels inside an unknown key's object or array
};

} // namespace

namespace {

ImportResult ImportJson(const std::string& text, PlantSink& sink, const WorkProgress& progress)
{
    ImportResult result;
    PlantReader reader(sink, result);
    const char* at = text.data();
    if (progress)
        reader.Follow(progress, text, at);
    const bool parsed = SaxParse(text, reader, progress ? &at : nullptr);
    reader.Finish();
    if (reader.cancelled)
    {
        result.cancelled = true;
        return result;
    }
    if (reader.stopped)
        return result; // the output failed: not ok, no message, the warnings kept
    if (!parsed && !reader.error.empty())
        return Fail(reader.error);
    if (!parsed)
    {
        const size_t at = std::min(reader.brokenAt, text.size());
        const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
        return Fail(Reason(_("broken JSON, line %zu"), line));
    }
    result.ok = true;
    return result;
}

} // namespace

ImportResult ImportToCatalogue(const std::string& text, bool json, bool raw, const ByteSink& put,
                               uint64_t longestText)
{
    ImportResult result;
    const time_t now = std::time(nullptr);
    RecordsSink sink(put, result, longestText, now);
    // Only a trailer needs the bytes hashed. A CSV table's header tells
    // whether it has columns that bring one; a JSON text's keys may come
    // anywhere.
    if (!json)
        sink.Encoder().HashNothing();
    ImportResult r = json ? ImportJson(text, sink, {}) : ImportCsv(text, sink, raw, {});
    if (r.ok && sink.Encoder().NeedsHash())
    {
        // Texts outside the code page in a table without the new columns,
        // which is rare: the records are encoded once more, only hashed.
        ImportResult again;
        const ByteSink none = [](const char*, size_t) { return true; };
        RecordsSink hashing(none, again, longestText, now);
        ImportCsv(text, hashing, raw, {});
        const uint64_t hash = hashing.Encoder().Hash();
        if (!sink.Encoder().Finish(&hash))
            r.ok = false;
    }
    else if (r.ok && !sink.Encoder().Finish())
        r.ok = false; // the output failed: no message of its own
    r.unstorable = r.ok ? std::move(result.unstorable) : decltype(result.unstorable)();
    return r;
}

void RenewTakenIdentities(PianteArrayPtr& plants, const PianteArrayPtr& catalogue)
{
    std::set<PlantId> taken;
    for (size_t i = 0; i < catalogue.GetCount(); ++i)
        if (catalogue[i]->Identity())
            taken.insert(catalogue[i]->Identity());
    std::map<PlantId, PlantId> renewed;
    for (size_t i = 0; i < plants.GetCount(); ++i)
    {
        const PlantId id = plants[i]->Identity();
        if (id && taken.count(id))
        {
            plants[i]->DropIdentity();
            renewed[id] = plants[i]->EnsureIdentity();
        }
    }
    if (renewed.empty())
        return;
    for (size_t i = 0; i < plants.GetCount(); ++i)
    {
        if (!plants[i]->Extra())
            continue;
        PiantaExtra e = *plants[i]->Extra();
        bool moved = false;
        for (Genitore* g : {&e.seedParent, &e.pollenParent})
        {
            const auto to = renewed.find(g->plant);
            if (g->plant && to != renewed.end())
            {
                g->plant = to->second;
                moved = true;
            }
        }
        if (moved)
            plants[i]->SetExtra(e);
    }
}

ImportResult FromCsv(const std::string& text, PianteArrayPtr& plants, bool raw,
                     const WorkProgress& progress)
{
    plants.Clear();
    PlantsSink sink(plants);
    ImportResult r = ImportCsv(text, sink, raw, progress);
    if (!r.ok)
        plants.Clear();
    return r;
}

ImportResult FromJson(const std::string& text, PianteArrayPtr& plants,
                      const WorkProgress& progress)
{
    plants.Clear();
    PlantsSink sink(plants);
    ImportResult r = ImportJson(text, sink, progress);
    if (!r.ok)
        plants.Clear();
    return r;
}

} // namespace exchange
