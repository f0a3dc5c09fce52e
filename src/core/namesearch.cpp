#include "namesearch.h"

#include <cstdint>
#include <string>

namespace {

// Base letters of U+00C0..U+00FF and U+0100..U+017F. A digit stands for two
// letters (kPairs); '*' keeps the character as it is.
const char kLatin1[] = "aaaaaa3ceeeeiiiidnooooo*ouuuuy45"
                       "aaaaaa3ceeeeiiiidnooooo*ouuuuy4y";
const char kLatinExtA[] = "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii11jjkkk"
                          "llllllllllnnnnnnnnnoooooo22rrrrrrsssssssstttttt"
                          "uuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(sizeof(kLatin1) == 64 + 1, "one letter per character");
static_assert(sizeof(kLatinExtA) == 128 + 1, "one letter per character");
const char* const kPairs[] = {"", "ij", "oe", "ae", "th", "ss"};

// The folded form of c into out: returns how many characters (0, 1 or 2).
// Every character that folds lies below U+0370, so a UTF-16 surrogate (half
// of a character beyond U+FFFF, where wchar_t has two bytes) stays as it is
// and texts compare unit by unit on either width of wchar_t.
int FoldChar(wchar_t c, wchar_t out[2])
{
    if (c < 0x80)
    {
        out[0] = (c >= 'A' && c <= 'Z') ? wchar_t(c - 'A' + 'a') : c;
        return 1;
    }
    if (c >= 0x300 && c <= 0x36F) // combining accents
        return 0;
    char base = 0;
    if (c >= 0xC0 && c <= 0xFF)
        base = kLatin1[c - 0xC0];
    else if (c >= 0x100 && c <= 0x17F)
        base = kLatinExtA[c - 0x100];
    if (base == 0 || base == '*')
    {
        out[0] = c;
        return 1;
    }
    if (base >= '1' && base <= '5')
    {
        out[0] = wchar_t(kPairs[base - '0'][0]);
        out[1] = wchar_t(kPairs[base - '0'][1]);
        return 2;
    }
    out[0] = wchar_t(base);
    return 1;
}

} // namespace

wxString FoldText(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    wchar_t buf[2];
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        out.append(buf, FoldChar(wchar_t(*it), buf));
    return out;
}

namespace {

void AppendUtf8(uint32_t c, std::string& out)
{
    if (c < 0x80)
        out += char(c);
    else if (c < 0x800)
    {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    else
    {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

const std::wstring& FoldedBuffer(const wxString& text)
{
    thread_local std::wstring out;
    const wchar_t* p = text.wc_str();
    const size_t n = text.length();
    out.resize(2 * n);
    size_t used = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const wchar_t c = p[i];
        if (c < 0x80)
            out[used++] = (c >= 'A' && c <= 'Z') ? wchar_t(c - 'A' + 'a') : c;
        else
            used += FoldChar(c, &out[used]);
    }
    out.resize(used);
    return out;
}

} // namespace

void AppendFoldedUtf8(const wxString& text, std::string& out)
{
    const wchar_t* p = text.wc_str();
    const wchar_t* const end = p + text.length();
    wchar_t buf[2];
    for (; p != end; ++p)
    {
        uint32_t c = uint32_t(*p);
        // Where wchar_t has two bytes, a character beyond U+FFFF comes in two.
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && p + 1 != end &&
            uint32_t(p[1]) >= 0xDC00 && uint32_t(p[1]) < 0xE000)
        {
            AppendUtf8(0x10000 + ((c - 0xD800) << 10) + (uint32_t(p[1]) - 0xDC00), out);
            ++p;
            continue;
        }
        const int n = FoldChar(*p, buf);
        for (int i = 0; i < n; ++i)
            AppendUtf8(uint32_t(buf[i]), out);
    }
}

bool FoldedContains(const wxString& text, const wxString& folded)
{
    if (folded.empty())
        return true;
    const std::wstring& t = FoldedBuffer(text);
    return t.find(folded.wc_str(), 0, folded.length()) != std::wstring::npos;
}

bool FoldedEquals(const wxString& text, const wxString& folded)
{
    const std::wstring& t = FoldedBuffer(text);
    return t.size() == folded.length() && t.compare(0, t.size(), folded.wc_str(), folded.length()) == 0;
}

bool FoldedStartsWith(const wxString& text, const wxString& folded)
{
    // Folds only as much of text as the comparison needs and stops at the
    // first difference: a search runs this over every plant at each key.
    const wchar_t* want = folded.wc_str();
    const size_t wantLen = folded.length();
    const wchar_t* p = text.wc_str();
    const wchar_t* const end = p + text.length();
    size_t matched = 0;
    wchar_t buf[2];
    for (; p != end && matched < wantLen; ++p)
    {
        const int n = FoldChar(*p, buf);
        for (int i = 0; i < n && matched < wantLen; ++i, ++matched)
            if (buf[i] != want[matched])
                return false;
    }
    return matched == wantLen;
}

namespace {

// The first position from start to the end, then from the top, that
// matches; -1 when none does. No division per plant.
template <class Match> long FindWrapping(size_t count, size_t start, const Match& matches)
{
    if (start >= count)
        start = 0;
    for (size_t i = start; i < count; ++i)
        if (matches(i))
            return static_cast<long>(i);
    for (size_t i = 0; i < start; ++i)
        if (matches(i))
            return static_cast<long>(i);
    return -1;
}

} // namespace

long FindPlantByName(const PianteArrayPtr& plants, const wxString& prefix, size_t start)
{
    const wxString folded = FoldText(prefix);
    return FindWrapping(plants.GetCount(), start, [&](size_t i) {
        return FoldedStartsWith(plants[i]->Nome(), folded);
    });
}

namespace {

// Folds text into head until it is full; returns how many characters it
// holds (all of the folded text when that is shorter).
template <size_t N> size_t FoldHead(const wxString& text, std::array<wchar_t, N>& head)
{
    head.fill(0);
    size_t used = 0;
    wchar_t buf[2];
    for (wxString::const_iterator it = text.begin(); it != text.end() && used < N; ++it)
    {
        const int n = FoldChar(wchar_t(*it), buf);
        for (int i = 0; i < n && used < N; ++i)
            head[used++] = buf[i];
    }
    return used;
}

} // namespace

void FoldedNameIndex::Build(const PianteArrayPtr& plants)
{
    m_heads.resize(plants.GetCount());
    for (size_t i = 0; i < m_heads.size(); ++i)
        FoldHead(plants[i]->Nome(), m_heads[i]);
}

long FoldedNameIndex::Find(const PianteArrayPtr& plants, const wxString& prefix,
                           size_t start) const
{
    const wxString folded = FoldText(prefix);
    Head want;
    const size_t wantHead = FoldHead(folded, want);
    // A head holds the whole name when the name folds short: then it must
    // match to its 0 padding as far as the prefix goes.
    return FindWrapping(m_heads.size(), start, [&](size_t i) {
        const Head& h = m_heads[i];
        for (size_t k = 0; k < wantHead; ++k)
            if (h[k] != want[k])
                return false;
        return folded.length() <= kHead || FoldedStartsWith(plants[i]->Nome(), folded);
    });
}
