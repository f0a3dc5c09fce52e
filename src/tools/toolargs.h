#ifndef TARSENIO_TOOLARGS_H
#define TARSENIO_TOOLARGS_H

#include "catalogue.h"

#include <wx/string.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// Argument handling shared by the photo commands of tarsenio-dat.

enum ToolExit { kToolOk = 0, kToolBad = 1, kToolUsage = 2 };

struct ToolArgs
{
    std::vector<std::string> positional;
    std::map<std::string, std::string> values; // "--from" -> "C:\\Foto"
    std::set<std::string> flags;               // "--dry-run"
    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::string Value(const std::string& name) const
    {
        const auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    }
};

// Parses argv[2..] (argv[1] is the command). "--help" and "-h" are flags
// always known.
bool ParseToolArgs(int argc, char** argv, const std::set<std::string>& flags,
                   const std::set<std::string>& valued, ToolArgs& args, std::string& why);

// Parses a command's arguments and answers --help. Returns -1 when the
// command should go on with `args`, otherwise its exit status.
int StartToolCommand(int argc, char** argv, const std::set<std::string>& flags,
                     const std::set<std::string>& valued, const char* usage, ToolArgs& args);

// Prints "tarsenio-dat: why" and the command's usage; returns kToolUsage.
int ToolUsage(const std::string& why, const char* usage);

// Reads a catalogue or says why not on standard error.
bool LoadForTool(const std::string& path, CatalogueRead& read);

std::string Utf8(const wxString& s);

#endif
