#ifndef TARSENIO_CSV_H
#define TARSENIO_CSV_H

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

// RFC 4180 tables in UTF-8, with "," or ";" between fields.
namespace csv {

struct Row
{
    size_t line = 0; // physical line where the row starts, from 1
    size_t end = 0;  // offset in the text just past the row
    std::vector<std::string> fields;
};

// Characters that make a spreadsheet read a cell as a formula.
inline bool StartsFormula(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// Quotes at the start of a text, then a formula character: the texts that
// an export puts behind one more quote. The count of quotes, or npos. For a
// text of UTF-8, UTF-32 or code-page bytes alike: the characters that
// matter are ASCII in all three.
template <class Char>
size_t FormulaQuotes(const Char* s, size_t n)
{
    size_t q = 0;
    while (q < n && s[q] == '\'')
        ++q;
    if (q == n)
        return std::string::npos;
    const auto c = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Char>>(s[q]));
    return c < 0x80 && StartsFormula(static_cast<char>(c)) ? q : std::string::npos;
}

// One field, quoted when it holds the separator, a quote or a line break.
std::string Quote(const std::string& field, char sep);

// Appends one row ending in CRLF.
void AppendRow(std::string& out, const std::vector<std::string>& fields, char sep);

// Hands each row of a text to `take` in turn, which may take its fields;
// `take` returns false to stop early (not an error). Returns false with a
// message naming the line on malformed input, as Parse does.
bool ForEachRow(std::string_view text, char sep, const std::function<bool(Row&)>& take,
                std::string& error);

// Splits a whole text into rows. Returns false with a message naming the
// line on malformed input (an unclosed quote, text after a closing quote,
// a quote inside an unquoted field).
bool Parse(const std::string& text, char sep, std::vector<Row>& rows, std::string& error);

// The separator of a table, read from its first line: ";" when that line
// has more semicolons than commas outside quotes, "," otherwise.
char DetectSeparator(std::string_view text);

} // namespace csv

#endif
