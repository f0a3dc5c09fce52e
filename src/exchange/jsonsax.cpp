#include "jsonsax.h"

#include "fileio.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace exchange {

namespace {

// A character of the text for the parser, leaving where it has got to as
// it goes: the parser itself tells no position until an error.
class TrackedChar
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackedChar(const char* p, const char** at) : m_p(p), m_at(at) {}
    reference operator*() const { return *m_p; }
    TrackedChar& operator++()
    {
        *m_at = ++m_p;
        return *this;
    }
    TrackedChar operator++(int)
    {
        TrackedChar was = *this;
        ++*this;
        return was;
    }
    bool operator==(const TrackedChar& o) const { return m_p == o.m_p; }
    bool operator!=(const TrackedChar& o) const { return m_p != o.m_p; }

private:
    const char* m_p;
    const char** m_at;
};

const size_t kUnknownSize = static_cast<size_t>(-1); // what nlohmann tells of a container's size

// Hands a parsed document to sax in the order of its text. Beside the tree
// it runs through the text itself, which is known sound by now and so needs
// no checks: that gives the place for progress, and a fraction's digits as
// written, which nlohmann hands on and the tree has lost.
class Walker
{
public:
    Walker(JsonSax& sax, const char* text, const char* end, const char** at)
        : m_sax(sax), m_p(text), m_end(end), m_at(at)
    {
        Moved();
    }

    bool Value(simdjson::dom::element e)
    {
        using Type = simdjson::dom::element_type;
        SkipSeparators();
        switch (e.type())
        {
        case Type::ARRAY:
        {
            Step(1);
            if (!m_sax.start_array(kUnknownSize))
                return false;
            const simdjson::dom::array array = e.get_array().value_unsafe();
            for (simdjson::dom::element child : array)
                if (!Value(child))
                    return false;
            SkipSeparators();
            Step(1);
            return m_sax.end_array();
        }
        case Type::OBJECT:
        {
            Step(1);
            if (!m_sax.start_object(kUnknownSize))
                return false;
            const simdjson::dom::object object = e.get_object().value_unsafe();
            for (simdjson::dom::key_value_pair field : object)
            {
                SkipSeparators();
                SkipString();
                m_buffer.assign(field.key.data(), field.key.size());
                if (!m_sax.key(m_buffer) || !Value(field.value))
                    return false;
            }
            SkipSeparators();
            Step(1);
            return m_sax.end_object();
        }
        case Type::STRING:
        {
            SkipString();
            const std::string_view s = e.get_string().value_unsafe();
            m_buffer.assign(s.data(), s.size());
            return m_sax.string(m_buffer);
        }
        case Type::INT64:
        case Type::UINT64:
        case Type::DOUBLE:
            return Number(e);
        case Type::BOOL:
        {
            const bool b = e.get_bool().value_unsafe();
            Step(b ? 4 : 5);
            return m_sax.boolean(b);
        }
        case Type::NULL_VALUE:
            Step(4);
            return m_sax.null();
        }
        return false;
    }

private:
    // nlohmann tells numbers apart by how they are written: a sign makes an
    // integer signed, a point or an exponent makes a fraction.
    bool Number(simdjson::dom::element e)
    {
        const char* start = m_p;
        while (m_p < m_end && ((*m_p >= '0' && *m_p <= '9') || *m_p == '-' || *m_p == '+' ||
                               *m_p == '.' || *m_p == 'e' || *m_p == 'E'))
            ++m_p;
        Moved();
        bool fraction = false;
        for (const char* c = start; c < m_p && !fraction; ++c)
            fraction = *c == '.' || *c == 'e' || *c == 'E';
        const bool negative = *start == '-';
        using Type = simdjson::dom::element_type;
        if (!fraction && e.type() == Type::INT64)
        {
            const int64_t v = e.get_int64().value_unsafe();
            return negative ? m_sax.number_integer(v) : m_sax.number_unsigned(static_cast<uint64_t>(v));
        }
        if (!fraction && e.type() == Type::UINT64)
            return m_sax.number_unsigned(e.get_uint64().value_unsafe());
        const double d = e.get_double().value_unsafe();
        if (!fraction && d == 0) // "-0", which a version of the tree may keep as a fraction
            return negative ? m_sax.number_integer(0) : m_sax.number_unsigned(0);
        m_buffer.assign(start, m_p);
        return m_sax.number_float(d, m_buffer);
    }

    void SkipSeparators()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r' ||
                               *m_p == ',' || *m_p == ':'))
            ++m_p;
    }

    // From the opening quote to past the closing one: the first quote
    // behind an even run of backslashes.
    void SkipString()
    {
        const char* q = m_p + 1;
        for (;;)
        {
            q = static_cast<const char*>(std::memchr(q, '"', static_cast<size_t>(m_end - q)));
            if (!q)
            {
                q = m_end; // cannot happen in a text the parser took
                break;
            }
            const char* b = q;
            while (b > m_p + 1 && b[-1] == '\\')
                --b;
            if ((q - b) % 2 == 0)
            {
                ++q;
                break;
            }
            ++q;
        }
        m_p = q;
        Moved();
    }

    void Step(size_t n)
    {
        m_p += n;
        Moved();
    }

    void Moved()
    {
        if (m_at)
            *m_at = m_p;
    }

    JsonSax& m_sax;
    const char* m_p;
    const char* const m_end;
    const char** m_at;
    std::string m_buffer; // the value handed to sax, which takes it by reference
};

} // namespace

std::optional<bool> QuickSaxParse(const std::string& text, JsonSax& sax, const char** at)
{
    // nlohmann passes over a byte order mark; simdjson refuses one.
    const size_t skip = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const char* start = text.data() + skip;
    const size_t size = text.size() - skip;
    // The tree of a large table fills as much memory as the text and more:
    // fresh memory that the system hands over page by page unless asked
    // otherwise. So the buffers are made here, before the parse would make
    // them, and reached through the members the parser keeps public.
    simdjson::dom::parser parser;
    const size_t capacity = std::max(size, simdjson::dom::MINIMAL_DOCUMENT_CAPACITY);
    if (capacity > parser.max_capacity() || parser.allocate(capacity) != simdjson::SUCCESS ||
        parser.doc.allocate(capacity) != simdjson::SUCCESS)
        return std::nullopt;
    PreferLargePages(parser.doc.tape.get(), capacity * sizeof(uint64_t));
    PreferLargePages(parser.doc.string_buf.get(), 5 * capacity / 3);
    if (parser.implementation)
        PreferLargePages(parser.implementation->structural_indexes.get(), capacity * sizeof(uint32_t));
    simdjson::dom::element root;
    simdjson::error_code failed;
    // simdjson reads a little past the end: a text with that much room
    // spare is read where it is, any other copied.
    if (text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING)
        failed = parser.parse(start, size, false).get(root);
    else
    {
        const simdjson::padded_string copy(start, size);
        failed = parser.parse(copy).get(root); // the tree keeps nothing of the copy
    }
    if (failed)
        return std::nullopt;
    Walker walker(sax, start, text.data() + text.size(), at);
    return walker.Value(root);
}

bool CarefulSaxParse(const std::string& text, JsonSax& sax, const char** at)
{
    if (!at)
        return nlohmann::json::sax_parse(text, &sax);
    *at = text.data();
    return nlohmann::json::sax_parse(TrackedChar(text.data(), at),
                                     TrackedChar(text.data() + text.size(), at), &sax);
}

bool SaxParse(const std::string& text, JsonSax& sax, const char** at)
{
    // Every text simdjson refuses goes to nlohmann, whose message and place
    // of the fault the import has always given.
    if (const std::optional<bool> quick = QuickSaxParse(text, sax, at))
        return *quick;
    return CarefulSaxParse(text, sax, at);
}

} // namespace exchange
