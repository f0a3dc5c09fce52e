#ifndef TARSENIO_TOOLARGS_H
#define TARSENIO_TOOLARGS_H

#include "catalogue.h"

#include <wx/string.h>
#include <wx/translation.h>

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The arguments of a tarsenio-dat command, and what every command says the
// same way.

enum ToolExit { kToolOk = 0, kToolBad = 1, kToolUsage = 2 };

// The options one command takes. "--help" (or "-h") is always known, and
// "--output" is another name for "-o".
struct ToolOptions
{
    std::set<std::string> flags; // "--dry-run"
    // Options with a value, each with a check that says why a value will not
    // do ("" when it will), or none.
    std::map<std::string, std::function<std::string(const std::string&)>> valued;
    // More arguments than this are refused as they come.
    size_t mostPositional = static_cast<size_t>(-1);
};

struct ToolArgs
{
    std::vector<std::string> positional;
    std::map<std::string, std::string> values; // "--from" -> "C:\\Foto"
    std::set<std::string> flags;               // "--dry-run", "--help"
    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    bool HasValue(const std::string& name) const { return values.count(name) != 0; }
    std::string Value(const std::string& name) const
    {
        const auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    }
    std::string First() const { return positional.empty() ? std::string() : positional[0]; }
};

// Parses argv[2..] (argv[1] is the command), stopping at the first fault
// with its reason.
bool ParseToolArgs(int argc, char** argv, const ToolOptions& accepted, ToolArgs& args,
                   std::string& why);

// Prints "tarsenio-dat: why" and a usage text; returns kToolUsage.
int ToolUsage(const std::string& why, const std::string& usage);

// -1 when there is one file to work on, otherwise the usage error that
// "COMMAND needs one catalogue file", with the command's help (as marked
// for translation).
int NeedsOneCatalogue(const ToolArgs& args, const char* command, const char* help);

// Reads a catalogue or says why not on standard error.
bool LoadCatalogue(const std::string& path, CatalogueRead& read);
// True for a catalogue that was read; otherwise says why not.
bool Readable(const std::string& path, const CatalogueRead& read);
void WarnIfCutShort(const CatalogueRead& read);

std::string Utf8(const wxString& s);
// A text marked with wxTRANSLATE, in the user's language, as UTF-8.
std::string Translated(const char* text);

#endif
