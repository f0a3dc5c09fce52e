#include "toolargs.h"

#include <iostream>

bool ParseToolArgs(int argc, char** argv, const ToolOptions& accepted, ToolArgs& args,
                   std::string& why)
{
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const std::string name = arg == "-h" ? "--help" : arg == "--output" ? "-o" : arg;
        const auto valued = accepted.valued.find(name);
        if (name == "--help" || accepted.flags.count(name))
            args.flags.insert(name);
        else if (valued != accepted.valued.end())
        {
            if (i + 1 >= argc)
            {
                why = arg + " needs a value";
                return false;
            }
            const std::string value = argv[++i];
            if (valued->second && !(why = valued->second(value)).empty())
                return false;
            args.values[name] = value;
        }
        else if (arg.size() > 1 && arg[0] == '-')
        {
            why = "unknown option " + arg;
            return false;
        }
        else if (args.positional.size() < accepted.mostPositional)
            args.positional.push_back(arg);
        else
        {
            why = "unexpected argument " + arg;
            return false;
        }
    }
    return true;
}

int ToolUsage(const std::string& why, const std::string& usage)
{
    std::cerr << "tarsenio-dat: " << why << "\n" << usage;
    return kToolUsage;
}

int NeedsOneCatalogue(const ToolArgs& args, const char* command, const char* help)
{
    return args.positional.size() == 1
               ? -1
               : ToolUsage(std::string(command) + " needs one catalogue file", help);
}

std::string Utf8(const wxString& s)
{
    return std::string(s.utf8_str());
}

bool Readable(const std::string& path, const CatalogueRead& read)
{
    if (read.status == CatalogueStatus::Ok)
        return true;
    std::cerr << "tarsenio-dat: " << path << ": ";
    if (read.status == CatalogueStatus::BadVersion)
        std::cerr << "unknown catalogue version\n";
    else
        std::cerr << (read.ioError.empty() ? "not a catalogue file" : Utf8(read.ioError)) << "\n";
    return false;
}

bool LoadCatalogue(const std::string& path, CatalogueRead& read)
{
    ReadCatalogueFile(wxString::FromUTF8(path), read);
    return Readable(path, read);
}

void WarnIfCutShort(const CatalogueRead& read)
{
    if (read.cutShort)
        std::cerr << "tarsenio-dat: warning: the last record was cut short and is left out\n";
}
