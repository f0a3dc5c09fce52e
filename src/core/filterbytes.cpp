/*
 * Turns filters into length-prefixed bytes and back, and keeps those bytes as one section of a
 * catalogue's kept trailer. Each filter is a u32 length and a body of fields, and a rule is a
 * field whose value is again a run of fields, so the same reader walks both levels. A rule that
 * cannot be understood is held raw and written back raw, while broken framing in a filter's own
 * fields ends the decoding. Storing goes through a copy of the trailer, so its other sections
 * survive a change of filters.
 */
#include "filterbytes.h"

#include "trailer.h"

#include <cstring>
#include <memory>

namespace {

// These numbers are in the stored bytes, so changing one changes how existing filters read. The
// two levels number separately: key 1 is a name in a filter but a field in a rule.
enum FilterKey : uint8_t { FilterName = 1, FilterMatch = 2, FilterRuleKey = 3 };
enum RuleKey : uint8_t { RuleField = 1, RuleCondition = 2, RuleValue = 3, RuleUnit = 4, RuleEvent = 5 };

void PutU32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// The caller makes sure four bytes are there. The cast through unsigned char keeps a byte such as
// 0xFF from being sign-extended over the higher bits.
uint32_t GetU32(const char* p)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// A match of "any" comes out as 02, 01 00 00 00, 01: key, length, value.
void PutField(std::string& s, uint8_t key, const std::string& value)
{
    s.push_back(static_cast<char>(key));
    PutU32(s, static_cast<uint32_t>(value.size()));
    s += value;
}

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer b = text.utf8_str();
    return std::string(b.data(), b.length());
}

// Fields (u8 key, u32 length, value) one at a time.
class Fields
{
public:
    Fields(const char* p, size_t n) : m_p(p), m_left(n) {}
    bool Done() const { return m_left == 0; }
    // False when the next field runs past the bytes.
    bool Next(uint8_t& key, const char*& value, uint32_t& size)
    {
        if (m_left < 5)
            return false;
        key = static_cast<uint8_t>(m_p[0]);
        size = GetU32(m_p + 1);
        // Compared by subtraction, which the check above keeps from wrapping; 5 + size could
        // overflow for a huge length.
        if (size > m_left - 5)
            return false;
        // Points into the caller's bytes, with the five header bytes just before it; ReadFilter
        // steps back over them to keep a whole field.
        value = m_p + 5;
        m_p += 5 + size;
        m_left -= 5 + size;
        return true;
    }

private:
    const char* m_p;
    size_t m_left;
};

// Looks a stored name up by trying the values from 0 up to count, so the enum must have no gaps.
// out is untouched when no name matches.
template <typename Enum>
bool Named(const std::string& name, const char* (*nameOf)(Enum), Enum count, Enum& out)
{
    for (uint8_t i = 0; i < static_cast<uint8_t>(count); ++i)
        if (name == nameOf(static_cast<Enum>(i)))
        {
            out = static_cast<Enum>(i);
            return true;
        }
    return false;
}

// A rule's fields; false when anything is not this program's to read.
bool ReadRule(const char* p, uint32_t n, FilterRule& r)
{
    Fields in(p, n);
    bool field = false, condition = false;
    uint8_t key;
    const char* v;
    uint32_t size;
    while (!in.Done())
    {
        if (!in.Next(key, v, size))
            return false;
        const std::string value(v, size);
        switch (key)
        {
        case RuleField:
            if (!(field = Named(value, FilterFieldName, FilterField::Count, r.field)))
                return false;
            break;
        case RuleCondition:
            if (!(condition =
                      Named(value, FilterConditionName, FilterCondition::Count, r.condition)))
                return false;
            break;
        case RuleValue: r.value = wxString::FromUTF8(v, size); break;
        case RuleUnit:
            // The unit is stored as a number, unlike the field and condition, so the order of
            // TimeUnit is part of the format.
            if (size != 1 || static_cast<uint8_t>(v[0]) > static_cast<uint8_t>(TimeUnit::Years))
                return false;
            r.unit = static_cast<TimeUnit>(v[0]);
            break;
        case RuleEvent:
            if (size != 1)
                return false;
            r.eventType = static_cast<uint8_t>(v[0]);
            break;
        // One unknown key refuses the whole rule: read without it, the rule could select other
        // plants.
        default: return false;
        }
    }
    // A rule needs both names, in whichever order they came, and a condition that suits the
    // field's kind.
    return field && condition && Applies(r.condition, KindOf(r.field));
}

// One filter's fields; false when they are damaged.
bool ReadFilter(const char* p, uint32_t n, PlantFilter& f)
{
    Fields in(p, n);
    uint8_t key;
    const char* v;
    uint32_t size;
    while (!in.Done())
    {
        if (!in.Next(key, v, size))
            return false;
        // A match that is not a single byte of 0 or 1 falls through to the unknown fields and is
        // kept as it came.
        if (key == FilterName)
            f.name = wxString::FromUTF8(v, size);
        else if (key == FilterMatch && size == 1 && static_cast<uint8_t>(v[0]) <= 1)
            f.matchAny = v[0] == 1;
        else if (key == FilterRuleKey)
        {
            FilterRule r;
            if (!ReadRule(v, size, r))
            {
                // ReadRule may have filled some members before it gave up, so they are cleared
                // before the raw bytes go in.
                r = FilterRule();
                r.known = false;
                r.unread.assign(v, size);
            }
            f.rules.push_back(std::move(r));
        }
        else
            f.unknownFields.append(v - 5, 5 + size);
    }
    return true;
}

const std::string* FindSection(const KeptTrailer* kept)
{
    if (!kept)
        return nullptr;
    // Eight bytes are the section's id and length, which come before the filters themselves.
    for (const std::string& s : kept->sections)
        if (s.size() >= 8 && GetU32(s.data()) == kSavedFiltersSection)
            return &s;
    return nullptr;
}

} // namespace

std::string EncodeFilters(const std::vector<PlantFilter>& filters)
{
    std::string out;
    for (const PlantFilter& f : filters)
    {
        std::string body;
        PutField(body, FilterName, Utf8(f.name));
        PutField(body, FilterMatch, std::string(1, f.matchAny ? '\1' : '\0'));
        for (const FilterRule& r : f.rules)
        {
            std::string rule;
            if (!r.Readable())
                rule = r.unread;
            else
            {
                PutField(rule, RuleField, FilterFieldName(r.field));
                PutField(rule, RuleCondition, FilterConditionName(r.condition));
                if (!r.value.empty())
                    PutField(rule, RuleValue, Utf8(r.value));
                // Written for these two conditions only; for others the unit is dropped and reads
                // back as the default.
                if (r.condition == FilterCondition::InLast ||
                    r.condition == FilterCondition::NotInLast)
                    PutField(rule, RuleUnit, std::string(1, static_cast<char>(r.unit)));
                if (r.field == FilterField::Evento)
                    PutField(rule, RuleEvent, std::string(1, static_cast<char>(r.eventType)));
            }
            PutField(body, FilterRuleKey, rule);
        }
        body += f.unknownFields;
        PutU32(out, static_cast<uint32_t>(body.size()));
        out += body;
    }
    return out;
}

bool DecodeFilters(const char* data, size_t size, std::vector<PlantFilter>& filters)
{
    filters.clear();
    while (size)
    {
        if (size < 4)
            return false;
        const uint32_t n = GetU32(data);
        if (n > size - 4)
            return false;
        PlantFilter f;
        if (!ReadFilter(data + 4, n, f))
            return false;
        filters.push_back(std::move(f));
        data += 4 + n;
        size -= 4 + n;
    }
    return true;
}

size_t CountFilters(const char* data, size_t size)
{
    std::vector<PlantFilter> filters;
    DecodeFilters(data, size, filters);
    return filters.size();
}

std::string SavedFiltersBytes(const PianteArrayPtr& plants)
{
    const std::string* s = FindSection(plants.Kept());
    return s ? s->substr(8) : std::string();
}

void SetSavedFiltersBytes(PianteArrayPtr& plants, const std::string& bytes)
{
    std::unique_ptr<KeptTrailer> kept(plants.Kept() ? new KeptTrailer(*plants.Kept())
                                                    : new KeptTrailer);
    auto& sections = kept->sections;
    // Removes every filter section, not just the first, so at most one is left after the new one
    // is added.
    for (auto it = sections.begin(); it != sections.end();)
        it = it->size() >= 8 && GetU32(it->data()) == kSavedFiltersSection ? sections.erase(it)
                                                                            : it + 1;
    if (!bytes.empty())
    {
        std::string section;
        PutU32(section, kSavedFiltersSection);
        PutU32(section, static_cast<uint32_t>(bytes.size()));
        section += bytes;
        sections.push_back(std::move(section));
    }
    // With nothing left to keep, a null trailer is handed over instead of an empty one.
    if (sections.empty() && kept->unknownVersion.empty())
        kept.reset();
    plants.SetKept(std::move(kept));
}

std::vector<PlantFilter> SavedFilters(const PianteArrayPtr& plants, bool* damaged)
{
    std::vector<PlantFilter> filters;
    const std::string bytes = SavedFiltersBytes(plants);
    const bool ok = DecodeFilters(bytes.data(), bytes.size(), filters);
    if (damaged)
        *damaged = !ok;
    return filters;
}
