#ifndef TARSENIO_EXCHANGE_H
#define TARSENIO_EXCHANGE_H

#include "piantarecord.h"

#include <string>
#include <vector>

// The catalogue as open tables: CSV (RFC 4180) and JSON, in UTF-8, with one
// key per field of a plant.
namespace exchange {

// The sixteen keys, in the order of the columns and of the JSON objects.
const std::vector<std::string>& Keys();

std::string ToCsv(const PianteArrayPtr& plants, char sep = ',');
std::string ToJson(const PianteArrayPtr& plants);

struct ImportResult
{
    bool ok = false;
    std::string error;                 // names the line or record and the field
    std::vector<std::string> warnings; // one per unknown column
};

// Fill `plants` from a table; on error `plants` is left empty.
ImportResult FromCsv(const std::string& text, PianteArrayPtr& plants);
ImportResult FromJson(const std::string& text, PianteArrayPtr& plants);

// Dates as "YYYY-MM-DD"; an unset date is "".
std::string IsoDate(const wxDateTime& date);
// A real calendar date in exactly that form, at local midnight; false otherwise.
bool ParseIsoDate(const std::string& text, wxDateTime& date);

bool IsValidUtf8(const std::string& text);
// Offset of the first byte that breaks UTF-8, or npos.
size_t FirstInvalidUtf8(const std::string& text);

} // namespace exchange

#endif
