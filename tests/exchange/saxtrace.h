#ifndef TARSENIO_SAXTRACE_H
#define TARSENIO_SAXTRACE_H

// A JSON reader's account of a text: every call it makes, in order, one a
// line, with the place the reader had got to at each end of an object or
// array. Two readers that agree on it leave the import nothing to tell them
// apart by. Shared by the tests and the fuzzer.
#include "jsonsax.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

class SaxTrace : public exchange::JsonSax
{
public:
    // Answers false to call number `stopAt` (from 1), true to the others.
    explicit SaxTrace(size_t stopAt = 0) : m_stopAt(stopAt) {}

    std::string trace;
    const char* at = nullptr;
    const char* text = nullptr; // where `at` counts from

    bool null() override { return Add("null"); }
    bool boolean(bool v) override { return Add(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return Add("int " + std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Add("uint " + std::to_string(v)); }
    bool number_float(number_float_t v, const string_t& s) override
    {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return Add("float " + std::to_string(bits) + " " + s);
    }
    bool string(string_t& v) override { return Add("string " + std::to_string(v.size()) + " " + v); }
    bool binary(binary_t&) override { return Add("binary"); }
    bool start_object(std::size_t n) override { return Add("{ " + std::to_string(n)); }
    bool key(string_t& v) override { return Add("key " + std::to_string(v.size()) + " " + v); }
    bool end_object() override { return Add("} @" + Place()); }
    bool start_array(std::size_t n) override { return Add("[ " + std::to_string(n)); }
    bool end_array() override { return Add("] @" + Place()); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override
    {
        trace += "error " + std::to_string(position) + " " + std::to_string(e.id) + "\n";
        return false;
    }

private:
    std::string Place() const { return at && text ? std::to_string(at - text) : "-"; }

    bool Add(const std::string& line)
    {
        trace += line + "\n";
        return ++m_calls != m_stopAt;
    }

    size_t m_stopAt;
    size_t m_calls = 0;
};

// Both readers over the text, answering false to call `stopAt`: empty when
// they agree (or the quick one left the text to the other), else both
// accounts.
inline std::string QuickAndCarefulDisagree(const std::string& text, size_t stopAt = 0,
                                           bool* quickTookIt = nullptr)
{
    SaxTrace quick(stopAt), careful(stopAt);
    quick.text = careful.text = text.data();
    const std::optional<bool> q = exchange::QuickSaxParse(text, quick, &quick.at);
    const bool c = exchange::CarefulSaxParse(text, careful, &careful.at);
    if (quickTookIt)
        *quickTookIt = q.has_value();
    if (!q)
        return quick.trace.empty() ? "" : "the quick reader refused the text after calls:\n" + quick.trace;
    if (*q == c && quick.trace == careful.trace)
        return "";
    return std::string("quick ") + (*q ? "true" : "false") + ":\n" + quick.trace + "careful " +
           (c ? "true" : "false") + ":\n" + careful.trace;
}

#endif
