/*
 * Works out whether a table is JSON or CSV, and converts between catalogue and table files. Both
 * conversions run inside the callback given to AtomicSave, and the callback's return value tells
 * it whether the output is complete.
 */
#include "tablefiles.h"

#include "fileio.h"

#include <cctype>

namespace exchange {

namespace {

bool EndsWithNoCase(const std::string& path, const std::string& tail)
{
    if (path.size() < tail.size())
        return false;
    // Only the path is lowered, so tail must be given in lower case.
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

} // namespace

bool IsJsonFileName(const std::string& path)
{
    return EndsWithNoCase(path, ".json");
}


bool IsJsonTable(const std::string& path, const std::string& text)
{
    if (EndsWithNoCase(path, ".json"))
        return true;
    if (EndsWithNoCase(path, ".csv"))
        return false;
    // A byte order mark, a newline and "[" move i from 3 to 4, giving JSON; empty or blank text
    // counts as CSV.
    size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return i < text.size() && (text[i] == '[' || text[i] == '{');
}

TableSave ExportToFile(const wxString& catalogue, const wxString& table, const TableFormat& format,
                       CatalogueRead& read)
{
    TableSave result;
    result.saved = AtomicSave(
        table,
        [&](const ByteSink& put) {
            result.started = true;
            // ExportCatalogueFile returns false only for a failed put, so the status is tested
            // too; otherwise a catalogue broken halfway would replace the old table.
            return ExportCatalogueFile(catalogue, read, format.json, format.separator, format.raw,
                                       put) &&
                   read.status == CatalogueStatus::Ok;
        },
        result.error);
    return result;
}

CatalogueImport ImportToFile(const std::string& text, const TableFormat& format,
                             const wxString& catalogue)
{
    CatalogueImport result;
    result.saved = AtomicSave(
        catalogue,
        [&](const ByteSink& put) {
            result.table = ImportToCatalogue(text, format.json, format.raw, put);
            return result.table.ok;
        },
        result.error);
    return result;
}

} // namespace exchange
