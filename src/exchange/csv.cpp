/*
 * Writes and reads tables of separated fields. AppendRow builds a row through AppendField, which
 * adds quotes only where PlainRunEnd stops short of the field's end; the reader uses the same scan
 * for unquoted fields, so both agree on which characters are special. ForEachRow walks the text
 * once and lends one reused Row to its callback, and Parse collects copies of those rows. The
 * separator must be known beforehand, and DetectSeparator can supply it.
 */
#include "csv.h"

#include "tablereason.h"

#include <cstring>
#include <functional>

namespace csv {

namespace {

// The end of the run of characters from `from` that are none of the
// separator, a quote, CR or LF.
size_t PlainRunEnd(std::string_view text, size_t from, char sep)
{
    const size_t n = text.size();
    while (from < n)
    {
        const char c = text[from];
        if (c == sep || c == '"' || c == '\r' || c == '\n')
            break;
        ++from;
    }
    return from;
}

bool NeedsQuotes(const std::string& field, char sep)
{
    return PlainRunEnd(field, 0, sep) != field.size();
}

void AppendField(std::string& out, const std::string& field, char sep)
{
    if (!NeedsQuotes(field, sep))
    {
        out += field;
        return;
    }
    out.push_back('"');
    // The text between quotes goes in whole; each quote is doubled.
    size_t from = 0;
    // Each piece ends with its quote, and push_back adds the second one. For a"b the loop appends
    // a"" and the line after it adds b, giving "a""b" with the outer quotes.
    for (size_t quote; (quote = field.find('"', from)) != std::string::npos; from = quote + 1)
        out.append(field, from, quote + 1 - from).push_back('"');
    out.append(field, from, std::string::npos);
    out.push_back('"');
}

} // namespace

std::string Quote(const std::string& field, char sep)
{
    std::string q;
    AppendField(q, field, sep);
    return q;
}

void AppendRow(std::string& out, const std::vector<std::string>& fields, char sep)
{
    for (size_t i = 0; i < fields.size(); ++i)
    {
        if (i)
            out += sep;
        AppendField(out, fields[i], sep);
    }
    out += "\r\n";
}

bool ForEachRow(std::string_view text, char sep, const std::function<bool(Row&)>& take,
                std::string& error)
{
    size_t i = 0;
    size_t line = 1;
    const size_t n = text.size();
    Row row; // reused, so that its strings keep their room from row to row
    while (i < n)
    {
        // Noted before the fields are read, as a quoted field may move `line` on.
        row.line = line;
        size_t count = 0;
        bool endOfRow = false;
        // A separator always leads to one more field, even at the end of the text: "a," gives "a"
        // and an empty field.
        while (!endOfRow)
        {
            if (row.fields.size() <= count)
                row.fields.emplace_back();
            std::string& field = row.fields[count];
            field.clear();
            if (i < n && text[i] == '"')
            {
                // By the time a missing quote is noticed, `line` has reached the end of the text,
                // so the opening line is kept for the message.
                const size_t openedOn = line;
                ++i;
                for (;;)
                {
                    if (i >= n)
                    {
                        error = exchange::Reason(_("line %zu: a quoted field is not closed"), openedOn);
                        return false;
                    }
                    // Up to the next quote in one piece, counting its lines.
                    const size_t quote = text.find('"', i);
                    const size_t end = quote == std::string::npos ? n : quote;
                    for (const char* nl = text.data() + i;
                         (nl = static_cast<const char*>(
                              std::memchr(nl, '\n', static_cast<size_t>(text.data() + end - nl))));
                         ++nl)
                        ++line;
                    field.append(text, i, end - i);
                    i = end;
                    if (i >= n)
                        continue; // reported above
                    ++i;
                    // A second quote right away stands for one quote in the field, and the scan
                    // goes on; anything else means the field is closed.
                    if (i < n && text[i] == '"')
                    {
                        field += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (i < n && text[i] != sep && text[i] != '\r' && text[i] != '\n')
                {
                    error = exchange::Reason(_("line %zu: text after a closing quote"), line);
                    return false;
                }
            }
            else
            {
                const size_t end = PlainRunEnd(text, i, sep);
                field.append(text, i, end - i);
                i = end;
                // The scan stops at a quote too, but a quote may open a field only as its first
                // character.
                if (i < n && text[i] == '"')
                {
                    error = exchange::Reason(_("line %zu: a quote inside an unquoted field"), line);
                    return false;
                }
            }
            ++count;

            if (i >= n)
                endOfRow = true;
            else if (text[i] == sep)
                ++i;
            else
            {
                // CR LF, a lone CR and a lone LF each end the row and count as one line.
                if (text[i] == '\r')
                    ++i;
                if (i < n && text[i] == '\n')
                    ++i;
                ++line;
                endOfRow = true;
            }
        }
        // Drops fields left from a longer row before: after five fields, a row of three must not
        // show the old last two.
        row.fields.resize(count);
        row.end = i;
        // A blank line carries no row.
        if (!(count == 1 && row.fields[0].empty()) && !take(row))
            return true;
    }
    return true;
}

bool Parse(const std::string& text, char sep, std::vector<Row>& rows, std::string& error)
{
    rows.clear();
    return ForEachRow(
        text, sep,
        [&rows](Row& row) {
            // Copied, because ForEachRow fills the same row again for the next one.
            rows.push_back(row);
            return true;
        },
        error);
}

char DetectSeparator(std::string_view text)
{
    size_t commas = 0, semicolons = 0;
    bool quoted = false;
    for (char c : text)
    {
        // A doubled quote flips the state twice and so changes nothing. In "a;b",c;d;e the first
        // semicolon is skipped, leaving one comma against two semicolons, so the answer is ';'.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

} // namespace csv
