/*
 * Measures characters and encodes text in the face the labels print in, either a TrueType file
 * embedded through libHaru or Helvetica in WinAnsiEncoding. The constructor settles which of the
 * two it is; after it, a path that is not empty means the measurer holds a usable font. Widths and
 * encoded text both pass through the same substitution of characters, so what is measured is what
 * is written. The embedded font's widths are filled in by blocks under a lock and read without it.
 * The current face is made on first use and can be replaced, while earlier faces stay alive.
 */
#include "labelfonts.h"

#include "cp1252.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <hpdf.h>

#include <vector>

namespace {

// Where the Debian package fonts-dejavu-core puts it.
const char* const kSystemFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const char32_t kReplacement = 0xFFFD;

// Errors are noticed from null handles and status values where each call is made, so the handler
// has nothing to do.
void IgnorePdfError(HPDF_STATUS, HPDF_STATUS, void*) {}

} // namespace

// A PDF document of its own holding the font, to ask the library for widths.
struct LabelFontFace::Measurer
{
    HPDF_Doc doc = nullptr;
    HPDF_Font font = nullptr;

    // The font belongs to the document and goes with it.
    ~Measurer()
    {
        if (doc)
            HPDF_Free(doc);
    }
};

LabelFontFace::LabelFontFace(const wxString& path) : m_path(path)
{
    // Embedded() looks only at m_path, so a failure at any step clears it and goes on to Helvetica
    // below.
    if (!m_path.empty())
    {
        auto measurer = std::make_unique<Measurer>();
        measurer->doc = HPDF_New(IgnorePdfError, nullptr);
        const char* name = nullptr;
        // The UTF-8 encoder has to be enabled before HPDF_GetFont can find it by name.
        if (measurer->doc && HPDF_UseUTFEncodings(measurer->doc) == HPDF_OK)
            name = HPDF_LoadTTFontFromFile(measurer->doc, NativePath().c_str(), HPDF_TRUE);
        if (name)
            measurer->font = HPDF_GetFont(measurer->doc, name, "UTF-8");
        if (measurer->font)
        {
            m_extent.ascent = HPDF_Font_GetAscent(measurer->font);
            // The library gives the descent as a negative number; the extent keeps it positive.
            m_extent.descent = -HPDF_Font_GetDescent(measurer->font);
            // The document must outlive the constructor, as WidthsOf goes on asking its font for
            // widths.
            m_measurer = std::move(measurer);
            return;
        }
        m_path.clear();
    }

    // Helvetica's widths are all copied into the table, so this document is freed at the end of
    // the constructor.
    HPDF_Doc pdf = HPDF_New(IgnorePdfError, nullptr);
    for (int oblique = 0; oblique < 2; ++oblique)
    {
        HPDF_Font font =
            pdf ? HPDF_GetFont(pdf, oblique ? "Helvetica-Oblique" : "Helvetica", "WinAnsiEncoding")
                : nullptr;
        for (int b = 1; b < 256; ++b)
        {
            const HPDF_BYTE byte = static_cast<HPDF_BYTE>(b);
            // 500, a typical width, only if the library failed: the layout
            // then stays usable, and the writer reports the failure itself.
            m_byteWidths[oblique][b] = font ? HPDF_Font_TextWidth(font, &byte, 1).width : 500.0;
        }
        if (!oblique)
        {
            m_extent.ascent = font ? HPDF_Font_GetAscent(font) : 720.0;
            m_extent.descent = font ? -HPDF_Font_GetDescent(font) : 210.0;
        }
    }
    if (pdf)
        HPDF_Free(pdf);
    // The way back from character to byte. Where two bytes gave the same character, emplace would
    // keep the lower one.
    for (int b = 1; b < 256; ++b)
        m_cp1252.emplace(static_cast<char32_t>(Cp1252Char(static_cast<unsigned char>(b))),
                         static_cast<unsigned char>(b));
}

LabelFontFace::~LabelFontFace()
{
    // The blocks are owned through these bare pointers; a slot that was not needed is null.
    for (auto& block : m_blocks)
        delete block.load();
}

std::string LabelFontFace::NativePath() const
{
    return std::string(m_path.mb_str(*wxConvFileName));
}

bool LabelFontFace::Holds(char32_t c) const
{
    // The embedded face takes the whole range below 0x10000, which is what 256 blocks of 256
    // cover, without asking the font for a glyph.
    return Embedded() ? c < 0x10000 : m_cp1252.count(c) > 0;
}

char32_t LabelFontFace::Printed(char32_t c) const
{
    if (Holds(c))
        return c;
    // Both substitutes are characters the face holds, so passing a text through here twice changes
    // nothing more.
    return Embedded() ? kReplacement : U'?';
}

// The high byte of c picks the block and the low byte the width in it: 0x20AC is entry 0xAC of
// block 0x20. Expects c below 0x10000, as Printed leaves it; a larger one would land in another
// character's block. A published block is not changed again, so the reference is good as long as
// the face.
const LabelFontFace::Block& LabelFontFace::WidthsOf(char32_t c) const
{
    std::atomic<const Block*>& slot = m_blocks[(c >> 8) & 0xFF];
    if (const Block* block = slot.load(std::memory_order_acquire))
        return *block;
    std::lock_guard<std::mutex> lock(m_blockLock);
    // Another thread may have filled the block while this one waited. The lock also keeps the
    // measuring font to one thread at a time.
    if (const Block* block = slot.load(std::memory_order_acquire))
        return *block;
    // Starts as zeros, which the characters skipped below keep.
    auto* block = new Block();
    const char32_t first = c & ~char32_t(0xFF);
    for (char32_t k = 0; k < 256; ++k)
    {
        const char32_t ch = first + k;
        if (ch == 0 || (ch >= 0xD800 && ch < 0xE000))
            continue;
        const std::string utf8 = CodePointsUtf8(std::u32string(1, ch));
        (*block)[k] = HPDF_Font_TextWidth(m_measurer->font,
                                          reinterpret_cast<const HPDF_BYTE*>(utf8.data()),
                                          static_cast<HPDF_UINT>(utf8.size()))
                          .width;
    }
    // Stored only once full: the release pairs with the acquire above, so a reader that sees the
    // pointer sees the widths too.
    slot.store(block, std::memory_order_release);
    return *block;
}

double LabelFontFace::Width(char32_t c, bool italic) const
{
    c = Printed(c);
    // The style makes no difference here, as the slanted face has the upright's widths.
    if (Embedded())
        return WidthsOf(c)[c & 0xFF];
    return m_byteWidths[italic ? 1 : 0][m_cp1252.at(c)];
}

std::u32string LabelFontFace::Printed(const std::u32string& text) const
{
    std::u32string printed;
    printed.reserve(text.size());
    for (char32_t c : text)
        printed += Printed(c);
    return printed;
}

std::string LabelFontFace::Encode(const std::u32string& text) const
{
    const std::u32string printed = Printed(text);
    if (Embedded())
        return CodePointsUtf8(printed);
    std::string bytes;
    bytes.reserve(printed.size());
    for (char32_t c : printed)
        bytes += static_cast<char>(m_cp1252.at(c));
    return bytes;
}

namespace {

std::mutex g_faceLock;
// A static inside a function, so that it exists at first use whatever the order in which globals
// are set up. Touched only with g_faceLock held.
std::vector<std::unique_ptr<LabelFontFace>>& Faces()
{
    // Every face made is kept: a reference handed out stays good.
    static std::vector<std::unique_ptr<LabelFontFace>> faces;
    return faces;
}
std::atomic<const LabelFontFace*> g_face{nullptr};

} // namespace

const LabelFontFace& LabelFont()
{
    if (const LabelFontFace* face = g_face.load(std::memory_order_acquire))
        return *face;
    std::lock_guard<std::mutex> lock(g_faceLock);
    // Looked at again under the lock, so that two threads arriving together make one face.
    if (!g_face.load())
    {
        Faces().push_back(std::make_unique<LabelFontFace>(FindLabelFontFile()));
        g_face.store(Faces().back().get(), std::memory_order_release);
    }
    return *g_face.load();
}

// An empty path chooses Helvetica outright, without the search LabelFont makes.
void SetLabelFontFile(const wxString& path)
{
    std::lock_guard<std::mutex> lock(g_faceLock);
    Faces().push_back(std::make_unique<LabelFontFace>(path));
    g_face.store(Faces().back().get(), std::memory_order_release);
}

wxString FindLabelFontFile()
{
    // Beside the program first: the Windows installer puts it there. The
    // program's path comes from the application's traits: a program without
    // one (a test) would stop on wx's assertion, a box on Windows.
    if (wxAppConsole::GetTraitsIfExists())
    {
        const wxFileName beside(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(),
                                kLabelFontFile);
        if (beside.FileExists())
            return beside.GetFullPath();
    }
    if (wxFileName::FileExists(kSystemFontPath))
        return kSystemFontPath;
    // An empty path makes the constructor choose Helvetica.
    return wxString();
}

std::u32string CodePoints(const wxString& text)
{
    std::u32string out;
    const std::wstring wide = text.ToStdWstring();
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i)
    {
        char32_t c = static_cast<char32_t>(wide[i]);
        // Where wchar_t is 16 bits, a pair of surrogates is one character.
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size())
        {
            const char32_t low = static_cast<char32_t>(wide[i + 1]);
            if (low >= 0xDC00 && low < 0xE000)
            {
                // Each half carries ten bits: 0xD83C 0xDF35 gives 0x10000 + 0xF000 + 0x335 =
                // 0x1F335. A half without its partner is passed on as it is.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        out += c;
    }
    return out;
}

std::string CodePointsUtf8(const std::u32string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
    {
        // A surrogate has no valid UTF-8 form, and wxString::FromUTF8 gives an empty string for a
        // text holding an invalid one.
        if (c >= 0xD800 && c < 0xE000)
            c = kReplacement;
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            // The first byte tells the length and the following ones carry six bits each: U+00D7
            // becomes C3 97.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
