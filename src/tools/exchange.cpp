/*
 * Writes a catalogue as CSV or JSON and reads it back. The table kFields ties each key to the
 * getter and setter of a plant record, and the header, the writers and the readers all work from
 * it; ValueOf turns a field into text and Assign turns text into a field. The readers empty the
 * caller's list first and again on failure, so it ends up either complete or empty, and set ok as
 * their last step. Unknown columns or fields only cause a warning.
 */
#include "exchange.h"

#include "csv.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <memory>
#include <map>

namespace exchange {
namespace {

enum class Kind { Text, Date };

// One pair of accessors is set, as kind says, and the other is null, so kind must be tested before
// a call through them.
struct Field
{
    const char* key;
    Kind kind;
    wxString (PiantaRecord::*getText)() const;
    void (PiantaRecord::*setText)(const wxString&);
    wxDateTime (PiantaRecord::*getDate)() const;
    void (PiantaRecord::*setDate)(const wxDateTime&);
};

// The second argument is pasted into the method names: TEXT_FIELD("Nome", Nome) points to GetNome
// and SetNome.
#define TEXT_FIELD(key, name) {key, Kind::Text, &PiantaRecord::Get##name, &PiantaRecord::Set##name, nullptr, nullptr}
#define DATE_FIELD(key, name) {key, Kind::Date, nullptr, nullptr, &PiantaRecord::Get##name, &PiantaRecord::Set##name}

// The order here is the order of the CSV columns and of the JSON keys. The 16 must match the
// number of entries: with fewer, the rest would have a null key, which Keys() and FindField cannot
// handle.
const std::array<Field, 16> kFields = {{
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
}};

#undef TEXT_FIELD
#undef DATE_FIELD

// The length is passed along, so a NUL character inside the text does not cut it short.
std::string Utf8(const wxString& s)
{
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

std::string ValueOf(const PiantaRecord& p, const Field& f)
{
    return f.kind == Kind::Text ? Utf8((p.*f.getText)()) : IsoDate((p.*f.getDate)());
}

// Sets one field from its text; an empty date leaves the new plant's value.
bool Assign(PiantaRecord& p, const Field& f, const std::string& value, std::string& why)
{
    // wxString::FromUTF8 gives an empty string for broken input, so without this test the text
    // would be lost with no message.
    if (!IsValidUtf8(value))
    {
        why = "text that is not UTF-8";
        return false;
    }
    if (f.kind == Kind::Text)
    {
        (p.*f.setText)(wxString::FromUTF8(value.data(), value.size()));
        return true;
    }
    if (value.empty())
        return true;
    wxDateTime d;
    if (!ParseIsoDate(value, d))
    {
        why = "\"" + value + "\" is not a date in the form YYYY-MM-DD";
        return false;
    }
    (p.*f.setDate)(d);
    return true;
}

// The match is exact, case included; null means an unknown name, which the readers skip with a
// warning.
const Field* FindField(const std::string& key)
{
    for (const Field& f : kFields)
        if (key == f.key)
            return &f;
    return nullptr;
}

// Also drops the plants added before the fault. The new result leaves behind any warnings gathered
// so far.
ImportResult Fail(PianteArrayPtr& plants, std::string message)
{
    plants.Clear();
    ImportResult r;
    r.error = std::move(message);
    return r;
}

} // namespace

const std::vector<std::string>& Keys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const Field& f : kFields)
            k.push_back(f.key);
        return k;
    }();
    return keys;
}

// Formats in local time, the zone in which ParseIsoDate builds its dates, so a day does not shift
// on the way out and back. An invalid date gives an empty text.
std::string IsoDate(const wxDateTime& date)
{
    if (!date.IsValid())
        return std::string();
    return Utf8(date.Format("%Y-%m-%d", wxDateTime::Local));
}

bool ParseIsoDate(const std::string& t, wxDateTime& date)
{
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return false;
    // With digits alone in these places, std::stoi cannot throw, and signs or spaces such as "+1"
    // do not slip through.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9')
            return false;
    const int y = std::stoi(t.substr(0, 4));
    const int m = std::stoi(t.substr(5, 2));
    const int d = std::stoi(t.substr(8, 2));
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    // The length of the month depends on the year: "2024-02-29" passes, "2023-02-29" does not.
    // wxDateTime counts months from 0, hence m - 1, and m must be known to be 1 to 12 before the
    // cast.
    if (d > wxDateTime::GetNumberOfDays(wxDateTime::Month(m - 1), y))
        return false;
    date = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), wxDateTime::Month(m - 1), y);
    return date.IsValid();
}

// Gives the offset of the first byte of the first bad sequence, or npos when there is none; an
// empty text is valid.
size_t FirstInvalidUtf8(const std::string& s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;)
    {
        const unsigned char c = p[i];
        size_t len;
        unsigned cp;
        // The lead byte tells the length of the sequence and holds the top bits of the character.
        // A continuation byte with no lead, 0x80 to 0xBF, falls through to the last branch.
        if (c < 0x80) { ++i; continue; }
        else if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return i;
        // A sequence cut off by the end of the text; without this the loop below would read past
        // it.
        if (i + len > n)
            return i;
        for (size_t k = 1; k < len; ++k)
        {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            // Each continuation byte adds six bits: for C3 A8, 3 is shifted to 0xC0 and 0x28 is
            // added, giving 0xE8, "è".
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Indexed by len: the smallest character that needs that many bytes. C0 80 decodes to 0,
        // below 0x80, and is refused as overlong; so are the surrogates and what lies beyond
        // 0x10FFFF.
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

std::string ToCsv(const PianteArrayPtr& plants, char sep)
{
    std::string out;
    csv::AppendRow(out, Keys(), sep);
    // Reused for each plant; the loop overwrites every cell, so nothing carries over.
    std::vector<std::string> row(kFields.size());
    for (size_t i = 0; i < plants.GetCount(); ++i)
    {
        for (size_t f = 0; f < kFields.size(); ++f)
            row[f] = ValueOf(*plants[i], kFields[f]);
        csv::AppendRow(out, row, sep);
    }
    return out;
}

std::string ToJson(const PianteArrayPtr& plants)
{
    // ordered_json keeps keys in the order they are added, here that of kFields; plain json would
    // sort them by name.
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (size_t i = 0; i < plants.GetCount(); ++i)
    {
        nlohmann::ordered_json o = nlohmann::ordered_json::object();
        for (const Field& f : kFields)
        {
            const std::string v = ValueOf(*plants[i], f);
            // A missing date is written as null, which FromJson takes as no date; an empty text
            // stays "".
            if (f.kind == Kind::Date && v.empty())
                o[f.key] = nullptr;
            else
                o[f.key] = v;
        }
        all.push_back(std::move(o));
    }
    return all.dump(2) + "\n";
}

ImportResult FromCsv(const std::string& textIn, PianteArrayPtr& plants)
{
    plants.Clear();
    // A byte-order mark, as some spreadsheets write, is not part of the header.
    const std::string text =
        textIn.compare(0, 3, "\xEF\xBB\xBF") == 0 ? textIn.substr(3) : textIn;
    const size_t bad = FirstInvalidUtf8(text);
    if (bad != std::string::npos)
    {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(bad), '\n');
        return Fail(plants, "line " + std::to_string(line) + ": text that is not UTF-8");
    }
    const char sep = csv::DetectSeparator(text);
    std::vector<csv::Row> rows;
    std::string error;
    if (!csv::Parse(text, sep, rows, error))
        return Fail(plants, error);
    if (rows.empty())
        return Fail(plants, "line 1: no header row");

    ImportResult result;
    // Maps each position of the header to its field. An unknown column gets a null entry, which
    // keeps the later positions in step with the cells of a row.
    std::vector<const Field*> columns;
    for (const std::string& name : rows[0].fields)
    {
        const Field* f = FindField(name);
        // Only known columns may not repeat, since the second would overwrite the first; unknown
        // ones are ignored however often they occur.
        for (const Field* seen : columns)
            if (f && seen == f)
                return Fail(plants, "line 1: the column " + name + " appears twice");
        if (!f)
            result.warnings.push_back("ignoring the unknown column \"" + name + "\"");
        columns.push_back(f);
    }

    for (size_t r = 1; r < rows.size(); ++r)
    {
        const csv::Row& row = rows[r];
        // Tested before the cells are read by column number, which would otherwise run past the
        // end of a short row.
        if (row.fields.size() != columns.size())
            return Fail(plants, "line " + std::to_string(row.line) + ": " +
                                    std::to_string(row.fields.size()) + " fields where the header has " +
                                    std::to_string(columns.size()));
        // The unique_ptr frees the half-filled plant if a cell is refused; release() hands over a
        // finished one. Fields without a column keep the values of a new record.
        auto plant = std::make_unique<PiantaRecord>();
        for (size_t c = 0; c < columns.size(); ++c)
        {
            if (!columns[c])
                continue;
            std::string why;
            if (!Assign(*plant, *columns[c], row.fields[c], why))
                return Fail(plants, "line " + std::to_string(row.line) + ", field " +
                                        columns[c]->key + ": " + why);
        }
        plants.Add(plant.release());
    }
    result.ok = true;
    return result;
}

ImportResult FromJson(const std::string& text, PianteArrayPtr& plants)
{
    plants.Clear();
    nlohmann::json doc;
    try
    {
        doc = nlohmann::json::parse(text);
    }
    catch (const nlohmann::json::parse_error& e)
    {
        return Fail(plants, std::string("broken JSON: ") + e.what());
    }
    if (!doc.is_array())
        return Fail(plants, "the JSON text must be an array of plants");

    ImportResult result;
    // Remembers unknown names over the whole array, so a stray field in 200 plants gives one
    // warning, not 200.
    std::map<std::string, bool> warned;
    for (size_t r = 0; r < doc.size(); ++r)
    {
        const std::string where = "record " + std::to_string(r + 1);
        const nlohmann::json& o = doc[r];
        if (!o.is_object())
            return Fail(plants, where + ": not an object");
        auto plant = std::make_unique<PiantaRecord>();
        for (auto it = o.begin(); it != o.end(); ++it)
        {
            const Field* f = FindField(it.key());
            if (!f)
            {
                if (!warned[it.key()])
                    result.warnings.push_back("ignoring the unknown field \"" + it.key() + "\"");
                warned[it.key()] = true;
                continue;
            }
            const nlohmann::json& v = it.value();
            // Null is accepted for a date and leaves the new plant's value; for a text field it
            // falls to the next test and fails, as a number would.
            if (f->kind == Kind::Date && v.is_null())
                continue;
            if (!v.is_string())
                return Fail(plants, where + ", field " + f->key + ": expected " +
                                        (f->kind == Kind::Date ? "a date text or null" : "a text") +
                                        ", found " + v.type_name());
            std::string why;
            if (!Assign(*plant, *f, v.get<std::string>(), why))
                return Fail(plants, where + ", field " + f->key + ": " + why);
        }
        plants.Add(plant.release());
    }
    result.ok = true;
    return result;
}

} // namespace exchange
