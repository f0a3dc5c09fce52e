/*
 * Parses the arguments of a command, prints its errors and loads its catalogue. ParseToolArgs
 * fills a ToolArgs or gives a reason fit for ToolUsage; NeedsOneCatalogue checks the count of
 * positional arguments, and LoadCatalogue reads the file and reports a failure through Readable.
 * Messages go to standard error as UTF-8.
 */
#include "toolargs.h"

#include <iostream>

bool ParseToolArgs(int argc, char** argv, const ToolOptions& accepted, ToolArgs& args,
                   std::string& why)
{
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Aliases are folded before the lookups, so ToolOptions and ToolArgs hold "-o" and
        // "--help" alone; error messages keep what was typed.
        const std::string name = arg == "-h" ? "--help" : arg == "--output" ? "-o" : arg;
        const auto valued = accepted.valued.find(name);
        if (name == "--help" || accepted.flags.count(name))
            args.flags.insert(name);
        else if (valued != accepted.valued.end())
        {
            if (i + 1 >= argc)
            {
                why = Utf8(wxString::Format(_("%s needs a value"), wxString::FromUTF8(arg)));
                return false;
            }
            // The next argument is the value even when it starts with a dash: "-o --dry-run"
            // stores "--dry-run" under "-o".
            const std::string value = argv[++i];
            // A null check accepts any value; otherwise its answer lands in why, and an empty
            // answer passes.
            if (valued->second && !(why = valued->second(value)).empty())
                return false;
            args.values[name] = value;
        }
        else if (arg.size() > 1 && arg[0] == '-')
        {
            // A lone "-" does not come here: it counts as a positional argument.
            why = Utf8(wxString::Format(_("unknown option %s"), wxString::FromUTF8(arg)));
            return false;
        }
        else if (args.positional.size() < accepted.mostPositional)
            args.positional.push_back(arg);
        else
        {
            why = Utf8(wxString::Format(_("unexpected argument %s"), wxString::FromUTF8(arg)));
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
    // -1 cannot be mistaken for a ToolExit code, which run from 0 to 2.
    return args.positional.size() == 1
               ? -1
               : ToolUsage(Utf8(wxString::Format(_("%s needs one catalogue file"), command)),
                           Translated(help));
}

std::string Utf8(const wxString& s)
{
    return std::string(s.utf8_str());
}

std::string Translated(const char* text)
{
    return Utf8(wxGetTranslation(text));
}

bool Readable(const std::string& path, const CatalogueRead& read)
{
    if (read.status == CatalogueStatus::Ok)
        return true;
    std::cerr << "tarsenio-dat: " << path << ": ";
    if (read.status == CatalogueStatus::BadVersion)
        std::cerr << Utf8(_("unknown catalogue version")) << "\n";
    else
        std::cerr << Utf8(read.ioError.empty() ? _("not a catalogue file") : read.ioError) << "\n";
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
        std::cerr << "tarsenio-dat: " << Utf8(_("warning: the last record was cut short and is left out"))
                  << "\n";
}
