#include "cp1252.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

// Characters of the bytes 0x80..0x9F; the others are Latin-1.
const wchar_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The character of each byte.
const struct CharTable
{
    wchar_t of[256];
} kChars = [] {
    CharTable t{};
    for (int b = 0; b < 256; ++b)
        t.of[b] = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : static_cast<wchar_t>(b);
    return t;
}();

// Every character the code page holds lies below U+0300 or in
// U+2000..U+212F: the byte of each there, 0 where the code page has none.
// A zero byte would end the text on reading, so U+0000 has none either.
const uint32_t kPunctuation = 0x2000;
struct ByteTables
{
    unsigned char latin[0x300] = {};
    unsigned char punctuation[0x130] = {};
};

const ByteTables kBytes = [] {
    ByteTables t;
    for (int c = 1; c < 0x100; ++c)
        t.latin[c] = (c < 0x80 || c >= 0xA0) ? static_cast<unsigned char>(c) : 0;
    for (int i = 0; i < 32; ++i)
    {
        const auto c = static_cast<uint32_t>(kHigh[i]);
        const auto b = static_cast<unsigned char>(0x80 + i);
        if (c < 0x300)
            t.latin[c] = b;
        else
            t.punctuation[c - kPunctuation] = b;
    }
    return t;
}();

// 0 when the character has no byte.
unsigned char ByteOf(uint32_t c)
{
    if (c < sizeof kBytes.latin)
        return kBytes.latin[c];
    if (c - kPunctuation < sizeof kBytes.punctuation)
        return kBytes.punctuation[c - kPunctuation];
    return 0;
}

// The character at text[i]; moves i past it. With units of two bytes (UTF-16,
// wchar_t on Windows) a surrogate pair is one character; a lone half stays
// what it is.
template <class Unit> char32_t NextChar(const Unit* text, size_t n, size_t& i)
{
    auto c = static_cast<char32_t>(text[i++]);
    if (sizeof(Unit) == 2 && c >= 0xD800 && c < 0xDC00 && i < n)
    {
        const auto low = static_cast<char32_t>(text[i]);
        if (low >= 0xDC00 && low < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
    }
    return c;
}

} // namespace

static_assert(sizeof(wxStringCharType) == sizeof(wchar_t),
              "the conversions work on wide-character strings");

namespace {

// Decodes n bytes into n characters. Only the bytes 0x80..0x9F need the
// table: a block without any is widened as it is, in a loop the compiler
// vectorises.
void DecodeRun(const unsigned char* src, size_t n, wchar_t* dst)
{
    const size_t kBlock = 16;
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock)
    {
        unsigned char least = 0xFF; // of the bytes moved so that 0x80..0x9F come first
        for (size_t k = 0; k < kBlock; ++k)
        {
            const unsigned char moved = src[i + k] ^ 0x80;
            least = moved < least ? moved : least;
        }
        if (least >= 0x20)
        {
            for (size_t k = 0; k < kBlock; ++k)
                dst[i + k] = static_cast<wchar_t>(src[i + k]);
            continue;
        }
        for (size_t k = 0; k < kBlock; ++k)
            dst[i + k] = kChars.of[src[i + k]];
    }
    for (; i < n; ++i)
        dst[i] = kChars.of[src[i]];
}

} // namespace

void Cp1252DecodeInto(const char* bytes, size_t n, wxString& out)
{
    // One scratch buffer per thread: a load decodes a million strings. A
    // long text goes through it a piece at a time, so that it never exists
    // twice.
    const size_t piece = 1u << 16;
    thread_local std::vector<wchar_t> buf(piece);
    if (n > piece)
    {
        out.clear();
        out.reserve(n);
    }
    const auto* src = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t start = 0; start < n || start == 0; start += piece)
    {
        const size_t m = std::min(piece, n - start);
        DecodeRun(src + start, m, buf.data());
        if (n > piece)
            out.append(buf.data(), m);
        else
            out.assign(buf.data(), m);
    }
}

wchar_t Cp1252Char(unsigned char byte)
{
    return kChars.of[byte];
}

wxString Cp1252Decode(const char* bytes, size_t n)
{
    wxString s;
    Cp1252DecodeInto(bytes, n, s);
    return s;
}

namespace {

// The byte of the character at src[i], '?' when the code page lacks it;
// moves i past it.
inline char EncodeOne(const wxStringCharType* src, size_t n, size_t& i, bool& exact)
{
    const unsigned char b = ByteOf(NextChar(src, n, i));
    exact &= b != 0;
    return b ? static_cast<char>(b) : '?';
}

} // namespace

size_t Cp1252Encode(const wxString& text, char* dst, bool& exact)
{
    const size_t n = text.length();
    const wxStringCharType* src = text.wx_str();
    // Texts are mostly plain ASCII with here and there an accent or a
    // euro: blocks of ASCII (no zero) go through two simple loops the
    // compiler vectorises, and only a block with another character goes
    // character by character.
    const size_t kBlock = 16;
    size_t i = 0, at = 0;
    while (i + kBlock <= n)
    {
        uint32_t any = 0, least = 0xFFFFFFFFu;
        for (size_t k = 0; k < kBlock; ++k)
        {
            const auto c = static_cast<uint32_t>(src[i + k]);
            any |= c;
            least = c < least ? c : least;
        }
        if (any < 0x80 && least > 0)
        {
            for (size_t k = 0; k < kBlock; ++k)
                dst[at + k] = static_cast<char>(src[i + k]);
            i += kBlock;
            at += kBlock;
            continue;
        }
        // A pair at the block's end takes the first unit of the next.
        for (const size_t end = i + kBlock; i < end;)
            dst[at++] = EncodeOne(src, n, i, exact);
    }
    while (i < n)
        dst[at++] = EncodeOne(src, n, i, exact);
    return at;
}

bool Cp1252AppendEncoded(const wxString& text, std::string& out)
{
    const size_t start = out.size();
    out.resize(start + text.length());
    bool exact = true;
    out.resize(start + Cp1252Encode(text, &out[start], exact));
    return exact;
}

namespace {

// Writes the code-page bytes of n bytes of valid UTF-8 at dst, which may be
// the text itself: no byte is written ahead of the bytes it comes from.
size_t FromUtf8(const char* utf8, size_t n, char* dst, bool& exact)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    size_t at = 0;
    for (size_t i = 0; i < n;)
    {
        // Plain ASCII without a zero byte, eight bytes at a time.
        uint64_t eight;
        if (i + 8 <= n)
        {
            std::memcpy(&eight, p + i, 8);
            const uint64_t zero = (eight - 0x0101010101010101u) & ~eight & 0x8080808080808080u;
            if ((eight & 0x8080808080808080u) == 0 && zero == 0)
            {
                std::memcpy(dst + at, &eight, 8);
                at += 8;
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        uint32_t cp;
        if (c < 0x80)
            cp = c, i += 1;
        else if (c < 0xE0)
            cp = (c & 0x1Fu) << 6 | (p[i + 1] & 0x3Fu), i += 2;
        else if (c < 0xF0)
            cp = (c & 0x0Fu) << 12 | (p[i + 1] & 0x3Fu) << 6 | (p[i + 2] & 0x3Fu), i += 3;
        else
            cp = (c & 0x07u) << 18 | (p[i + 1] & 0x3Fu) << 12 | (p[i + 2] & 0x3Fu) << 6 |
                 (p[i + 3] & 0x3Fu),
            i += 4;
        const unsigned char b = ByteOf(cp);
        exact &= b != 0;
        dst[at++] = b ? static_cast<char>(b) : '?';
    }
    return at;
}

} // namespace

bool Cp1252FromUtf8InPlace(std::string& text)
{
    bool exact = true;
    text.resize(FromUtf8(text.data(), text.size(), &text[0], exact));
    return exact;
}

namespace {

template <class Unit>
std::vector<char32_t> Missing(const Unit* text, size_t n)
{
    std::vector<char32_t> missing;
    std::unordered_set<char32_t> seen;
    for (size_t i = 0; i < n;)
    {
        const char32_t c = NextChar(text, n, i);
        if (ByteOf(c) == 0 && seen.insert(c).second)
            missing.push_back(c);
    }
    return missing;
}

} // namespace

std::vector<char32_t> Cp1252Missing(const wxString& text)
{
    return Missing(text.wx_str(), text.length());
}

std::vector<char32_t> Cp1252MissingUtf16(const char16_t* text, size_t n)
{
    return Missing(text, n);
}

wxString CharText(char32_t c)
{
    // Through UTF-8, which both widths of wchar_t read back whole.
    char utf8[5] = {};
    if (c < 0x80)
        utf8[0] = static_cast<char>(c);
    else if (c < 0x800)
    {
        utf8[0] = static_cast<char>(0xC0 | c >> 6);
        utf8[1] = static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        utf8[0] = static_cast<char>(0xE0 | c >> 12);
        utf8[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        utf8[2] = static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        utf8[0] = static_cast<char>(0xF0 | c >> 18);
        utf8[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
        utf8[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        utf8[3] = static_cast<char>(0x80 | (c & 0x3F));
    }
    return wxString::FromUTF8(utf8);
}
