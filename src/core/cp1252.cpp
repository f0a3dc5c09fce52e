#include "cp1252.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Characters of the bytes 0x80..0x9F; the others are Latin-1.
const wchar_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// -1 when the character has no byte.
int ByteOf(wchar_t c)
{
    // A zero byte would end the text on reading.
    if ((c > 0 && c < 0x80) || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

static_assert(sizeof(wxStringCharType) == sizeof(wchar_t),
              "the conversions work on wide-character strings");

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
    for (size_t start = 0; start < n || start == 0; start += piece)
    {
        const size_t m = std::min(piece, n - start);
        for (size_t i = 0; i < m; ++i)
        {
            const unsigned char b = static_cast<unsigned char>(bytes[start + i]);
            buf[i] = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : static_cast<wchar_t>(b);
        }
        if (n > piece)
            out.append(buf.data(), m);
        else
            out.assign(buf.data(), m);
    }
}

wxString Cp1252Decode(const char* bytes, size_t n)
{
    wxString s;
    Cp1252DecodeInto(bytes, n, s);
    return s;
}

bool Cp1252AppendEncoded(const wxString& text, std::string& out)
{
    const size_t n = text.length();
    const size_t start = out.size();
    out.resize(start + n);
    char* dst = &out[start];
    const wxStringCharType* src = text.wx_str();

    // Most texts are plain ASCII (no zero): two simple loops the compiler
    // can vectorise.
    bool ascii = true;
    for (size_t i = 0; i < n; ++i)
        ascii &= static_cast<uint32_t>(src[i]) - 1u < 0x7Fu;
    if (ascii)
    {
        for (size_t i = 0; i < n; ++i)
            dst[i] = static_cast<char>(src[i]);
        return true;
    }

    bool exact = true;
    for (size_t i = 0; i < n; ++i)
    {
        const int b = ByteOf(static_cast<wchar_t>(src[i]));
        if (b < 0)
            exact = false;
        dst[i] = b < 0 ? '?' : static_cast<char>(b);
    }
    return exact;
}
