#ifndef TARSENIO_LABELFONTS_H
#define TARSENIO_LABELFONTS_H

#include <wx/string.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// How far the font reaches above and below the baseline, in thousandths of
// the type size.
struct LabelFontExtent
{
    double ascent = 0;
    double descent = 0; // positive
};

// The file of the labels' font, looked for beside the program and then
// among the system's fonts.
constexpr const char* kLabelFontFile = "DejaVuSans.ttf";

// The face the labels print in. Every label prints in DejaVu Sans, embedded
// in the PDF, so that a sheet looks the same whatever its names hold; its
// oblique is the upright slanted, as the system's package of the font has no
// oblique file. Without the file the labels print in the standard Helvetica
// in WinAnsiEncoding, where a character outside Windows-1252 prints as "?".
class LabelFontFace
{
public:
    // path empty, or a file that cannot be loaded: Helvetica.
    explicit LabelFontFace(const wxString& path);
    ~LabelFontFace();
    LabelFontFace(const LabelFontFace&) = delete;
    LabelFontFace& operator=(const LabelFontFace&) = delete;

    bool Embedded() const { return !m_path.empty(); }
    const wxString& Path() const { return m_path; }
    // The path as the PDF library opens it.
    std::string NativePath() const;

    // Advance width of a character in thousandths of the type size, as the
    // PDF writer's own metrics give it: the layout and the writer measure
    // with the same numbers.
    double Width(char32_t c, bool italic) const;
    LabelFontExtent Extent() const { return m_extent; }
    // Whether the character prints as itself, not as "?".
    bool Holds(char32_t c) const;
    // The character drawn in its place: itself, or "?" in Helvetica, or the
    // replacement character beyond the font's reach.
    char32_t Printed(char32_t c) const;
    std::u32string Printed(const std::u32string& text) const;
    // Text as the PDF font takes it: UTF-8 for the embedded font, otherwise
    // Windows-1252 bytes.
    std::string Encode(const std::u32string& text) const;

private:
    using Block = std::array<float, 256>;
    const Block& WidthsOf(char32_t c) const;

    wxString m_path;
    LabelFontExtent m_extent;
    // Helvetica: the widths of each byte, upright and oblique.
    std::array<std::array<double, 256>, 2> m_byteWidths{};
    std::unordered_map<char32_t, unsigned char> m_cp1252;
    // The embedded font: widths by blocks of 256 characters, measured as
    // they are first needed (most labels use one or two blocks).
    struct Measurer;
    std::unique_ptr<Measurer> m_measurer;
    mutable std::array<std::atomic<const Block*>, 256> m_blocks{};
    mutable std::mutex m_blockLock;
};

// The face labels use: the font file found on first use.
const LabelFontFace& LabelFont();
// Makes labels use the font file at path, or Helvetica when it is empty or
// cannot be loaded. Not while labels are being laid out or written.
void SetLabelFontFile(const wxString& path);
// Where the font file is, or "" when there is none.
wxString FindLabelFontFile();

// A text's characters, whatever the width of wchar_t.
std::u32string CodePoints(const wxString& text);
std::string CodePointsUtf8(const std::u32string& text);

#endif
