#ifndef TARSENIO_TABLEFILES_H
#define TARSENIO_TABLEFILES_H

#include "catalogue.h"
#include "exchange.h"

#include <wx/string.h>

#include <string>

// Tables and catalogues as files, each written through the safe save: the
// old file stays until the whole new one is there.
namespace exchange {

struct TableFormat
{
    bool json = false;
    char separator = ','; // CSV only
    bool raw = false;     // CSV only: texts exactly, formulas and all
};

// JSON for a name ending in ".json" in any letter case, CSV otherwise.
bool IsJsonFileName(const std::string& path);

// Whether a table to import is JSON, one rule for the window and the tool:
// its name says so (".json", ".csv"); a name that says neither leaves it to
// the text, JSON when its first sign opens an array or an object.
bool IsJsonTable(const std::string& path, const std::string& text);

struct TableSave
{
    bool started = false; // false: the output was refused before anything was read
    bool saved = false;
    wxString error;       // why the output was not written
};

// The catalogue file as a table file, made as the catalogue is read. read
// gets what ExportCatalogueFile gives; a catalogue that cannot be read to
// its end leaves the old table.
TableSave ExportToFile(const wxString& catalogue, const wxString& table, const TableFormat& format,
                       CatalogueRead& read);

struct CatalogueImport
{
    ImportResult table;
    bool saved = false;
    wxString error; // why the catalogue was not written, when the table was sound
};

// A table's text as a catalogue file, written while the table is read; bad
// input leaves the old file.
CatalogueImport ImportToFile(const std::string& text, const TableFormat& format,
                             const wxString& catalogue);

} // namespace exchange

#endif
