#ifndef TARSENIO_EXCHANGE_H
#define TARSENIO_EXCHANGE_H

#include "catalogue.h"
#include "piantarecord.h"
#include "workprogress.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The catalogue as open tables: CSV (RFC 4180) and JSON, in UTF-8, with one
// key per field of a plant.
namespace exchange {

// The sixteen keys, in the order of the columns and of the JSON objects.
const std::vector<std::string>& Keys();
// The keys of the grower's records, after the sixteen: a CSV table has their
// columns when a plant has such data, a JSON object the keys whose values
// are not the default. docs/exchange-tables.md gives their forms.
const std::vector<std::string>& ExtraKeys();

// CSV export puts a quote before each text that a spreadsheet would take for
// a formula (one that starts, after any quotes, with = + - @ tab or carriage
// return), and import takes one off such a text, so every text comes back;
// `raw` writes and reads the texts exactly.
std::string ToCsv(const PianteArrayPtr& plants, char sep = ',', bool raw = false);
std::string ToJson(const PianteArrayPtr& plants);
// Either table (sep for CSV only) into out, progress told the plants written
// every few plants; false, with out incomplete, when it asked to stop.
bool ToTable(const PianteArrayPtr& plants, bool json, char sep, std::string& out,
             const WorkProgress& progress);

// The same tables made as the catalogue file at path is read, without
// making its plants, and handed to put a piece at a time. read gets what
// ReadCatalogueFile gives but the records; nothing goes to put unless the
// file is a catalogue. Returns false when put failed.
bool ExportCatalogueFile(const wxString& path, CatalogueRead& read, bool json, char sep,
                         bool raw, const ByteSink& put);

struct ImportResult
{
    bool ok = false;
    std::string error;                 // names the line or record and the field
    std::vector<std::string> warnings; // one line naming the unknown columns
    // From ImportToCatalogue: the texts with characters the file's code page
    // lacks, as (record from 0, key). The file keeps them whole in its
    // extended data; programs that do not read it show them with "?".
    std::vector<std::pair<size_t, std::string>> unstorable;
    bool cancelled = false; // the progress asked to stop: not ok, no message
};

// Fill `plants` from a table; on error `plants` is left empty. An empty
// date, or a missing purchase or repotting date, is unset; a missing date
// of the last update is the moment the plant is made. progress is told the
// bytes of the text read so far, every few plants (the plants made so far
// are in `plants`); stopped, the import leaves `plants` empty.
ImportResult FromCsv(const std::string& text, PianteArrayPtr& plants, bool raw = false,
                     const WorkProgress& progress = {});
ImportResult FromJson(const std::string& text, PianteArrayPtr& plants,
                      const WorkProgress& progress = {});

// Plants of a table that join a catalogue: one whose identity the
// catalogue's plants already have (the same table imported twice) gets a
// fresh one, and the table's parents that named it follow it. Parents that
// name only a plant of the catalogue still name it.
void RenewTakenIdentities(PianteArrayPtr& plants, const PianteArrayPtr& catalogue);

// A table straight into the bytes of a catalogue file, handed to put a
// piece at a time, without making plants: the same checks and the same
// bytes as importing plants and writing them, and a text too long for the
// file refused with its place. On failure of put, ok is false and error
// empty. longestText as for CatalogueEncoder.
ImportResult ImportToCatalogue(const std::string& text, bool json, bool raw, const ByteSink& put,
                               uint64_t longestText = kLongestCatalogueText);

// The keys of the plant's texts that hold characters the code page of a
// catalogue file lacks: kept whole in its extended data, shown with "?" by
// programs that do not read it.
std::vector<std::string> UnstorableFields(const PiantaRecord& plant);

// Dates as "YYYY-MM-DD"; an unset date is "".
std::string IsoDate(const wxDateTime& date);
// A real calendar date in exactly that form, at local midnight; false otherwise.
bool ParseIsoDate(const std::string& text, wxDateTime& date);

bool IsValidUtf8(const std::string& text);
// Offset of the first byte that breaks UTF-8, or npos.
size_t FirstInvalidUtf8(std::string_view text);

} // namespace exchange

#endif
