#ifndef TARSENIO_CP1252_H
#define TARSENIO_CP1252_H

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

// Windows-1252 both ways, with our own table. The five bytes the code page
// leaves undefined (81, 8D, 8F, 90, 9D) map to the control characters of the
// same value and back, so every byte of a file survives a load and a save.

// Decodes n bytes; each byte becomes exactly one character.
wxString Cp1252Decode(const char* bytes, size_t n);
// The same into an existing string, reusing its buffer.
void Cp1252DecodeInto(const char* bytes, size_t n, wxString& out);

// The character of one byte.
wchar_t Cp1252Char(unsigned char byte);

// Appends the Windows-1252 bytes of text to out. A character the code page
// cannot hold is written as '?'; returns false when that happened.
bool Cp1252AppendEncoded(const wxString& text, std::string& out);
// The same into dst, which has room for text.length() bytes: one byte per
// character (a surrogate pair, two units of text.length(), is one). Clears
// exact when a character became '?'; returns the count.
size_t Cp1252Encode(const wxString& text, char* dst, bool& exact);

// Turns valid UTF-8 text into its Windows-1252 bytes in place (never more
// bytes than the UTF-8 has), with no wide string in between; as above, '?'
// for a character the code page lacks, and false when that happened.
bool Cp1252FromUtf8InPlace(std::string& text);

// The characters of text that the code page lacks, which a save writes as
// '?': each once, in the order they first appear. A UTF-16 surrogate pair
// (how wxString holds "🌱" on Windows) is one character; a lone surrogate
// is one the code page lacks.
std::vector<char32_t> Cp1252Missing(const wxString& text);
std::vector<char32_t> Cp1252MissingUtf16(const char16_t* text, size_t n);

// One character as a string, whatever the width of wchar_t.
wxString CharText(char32_t c);

#endif
