#include "toolargs.h"

#include <iostream>

bool ParseToolArgs(int argc, char** argv, const std::set<std::string>& flags,
                   const std::set<std::string>& valued, ToolArgs& args, std::string& why)
{
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h" || flags.count(arg))
            args.flags.insert(arg == "-h" ? "--help" : arg);
        else if (valued.count(arg))
        {
            if (i + 1 >= argc)
            {
                why = arg + " needs a value";
                return false;
            }
            args.values[arg] = argv[++i];
        }
        else if (arg.size() > 1 && arg[0] == '-')
        {
            why = "unknown option " + arg;
            return false;
        }
        else
            args.positional.push_back(arg);
    }
    return true;
}

int StartToolCommand(int argc, char** argv, const std::set<std::string>& flags,
                     const std::set<std::string>& valued, const char* usage, ToolArgs& args)
{
    std::string why;
    if (!ParseToolArgs(argc, argv, flags, valued, args, why))
        return ToolUsage(why, usage);
    if (args.Has("--help"))
    {
        std::cout << usage;
        return kToolOk;
    }
    if (args.positional.size() != 1)
        return ToolUsage(std::string(argv[1]) + " needs one catalogue file", usage);
    return -1;
}

int ToolUsage(const std::string& why, const char* usage)
{
    std::cerr << "tarsenio-dat: " << why << "\n" << usage;
    return kToolUsage;
}

std::string Utf8(const wxString& s)
{
    return std::string(s.utf8_str());
}

bool LoadForTool(const std::string& path, CatalogueRead& read)
{
    ReadCatalogueFile(wxString::FromUTF8(path), read);
    if (read.status == CatalogueStatus::Ok)
    {
        if (read.cutShort)
            std::cerr << "tarsenio-dat: warning: the last record was cut short and is left out\n";
        return true;
    }
    std::cerr << "tarsenio-dat: " << path << ": ";
    if (read.status == CatalogueStatus::BadVersion)
        std::cerr << "unknown catalogue version\n";
    else
        std::cerr << (read.ioError.empty() ? "not a catalogue file" : Utf8(read.ioError)) << "\n";
    return false;
}
