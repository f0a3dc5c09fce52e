// tarsenio-dat photos and relink: where a catalogue's photos are, and
// photo paths that follow the photos to another computer.
#include "commands.h"

#include "catalogue.h"
#include "photolinks.h"

#include <iostream>

const char* const kPhotosHelp =
    "usage: tarsenio-dat photos CATALOGUE.dat [--missing]\n"
    "Lists every photo path of the catalogue that is not the placeholder: plant\n"
    "name, slot, path and \"found\" or \"missing\" (found: a readable regular file),\n"
    "separated by tabs, then a line of totals. --missing lists only the missing\n"
    "ones. Exit status 0 when no photo is missing, 1 otherwise.\n";

const char* const kRelinkHelp =
    "usage: tarsenio-dat relink CATALOGUE.dat [--from PREFIX --to PREFIX] [--search DIR]\n"
    "                           [--dry-run] [-o OUT]\n"
    "Rewrites photo paths and saves the catalogue in place (or to OUT); everything\n"
    "else in it stays as it was.\n"
    "--from/--to  replaces a leading folder; a Windows prefix (C:\\..., \\\\server\\...)\n"
    "             matches in any letter case, and its backslashes become \"/\"\n"
    "--search DIR looks under DIR for each missing photo's file name and relinks\n"
    "             it when exactly one file of that name is there\n"
    "--dry-run    shows the changes and writes nothing\n"
    "A path with characters a catalogue cannot hold (outside Windows-1252) is\n"
    "refused, and then nothing is written.\n";

namespace {

std::string Describe(const CatalogueRead& read, const PhotoLink& link)
{
    return "\"" + Utf8(read.records[link.record]->Nome()) + "\", photo " + std::to_string(link.slot);
}

} // namespace

int RunPhotos(const ToolArgs& args)
{
    const int early = NeedsOneCatalogue(args, "photos", kPhotosHelp);
    if (early >= 0)
        return early;

    CatalogueRead read;
    if (!LoadCatalogue(args.positional[0], read))
        return kToolBad;
    WarnIfCutShort(read);
    size_t found = 0, missing = 0;
    for (const PhotoLink& link : PhotoLinks(read.records))
    {
        const bool ok = PhotoFileFound(link.path);
        ++(ok ? found : missing);
        if (ok && args.Has("--missing"))
            continue;
        std::cout << Utf8(read.records[link.record]->Nome()) << '\t' << link.slot << '\t'
                  << Utf8(link.path) << '\t' << (ok ? "found" : "missing") << '\n';
    }
    std::cout << "photos: " << found + missing << ", found: " << found << ", missing: " << missing
              << "\n";
    return missing == 0 ? kToolOk : kToolBad;
}

int RunRelink(const ToolArgs& args)
{
    const int early = NeedsOneCatalogue(args, "relink", kRelinkHelp);
    if (early >= 0)
        return early;
    if (args.HasValue("--from") != args.HasValue("--to"))
        return ToolUsage("--from and --to go together", kRelinkHelp);
    if (args.HasValue("--from") && args.Value("--from").empty())
        return ToolUsage("--from needs a prefix", kRelinkHelp);
    if (!args.HasValue("--from") && !args.HasValue("--search"))
        return ToolUsage("relink needs --from/--to or --search", kRelinkHelp);
    const std::string input = args.positional[0];
    const std::string output = args.Value("-o");

    CatalogueRead read;
    if (!LoadCatalogue(input, read))
        return kToolBad;
    WarnIfCutShort(read);
    if (read.cutShort)
    {
        std::cerr << "tarsenio-dat: " << input
                  << ": a save would drop the record that was cut short; nothing written\n";
        return kToolBad;
    }

    RelinkOptions options;
    options.from = wxString::FromUTF8(args.Value("--from"));
    options.to = wxString::FromUTF8(args.Value("--to"));
    FileIndex index;
    if (args.HasValue("--search"))
    {
        std::string error;
        if (!index.Build(args.Value("--search"), error))
        {
            std::cerr << "tarsenio-dat: " << args.Value("--search") << ": " << error << "\n";
            return kToolBad;
        }
        options.search = &index;
    }
    const RelinkPlan plan = PlanRelink(read.records, options);

    for (const RelinkPlan::Change& c : plan.changes)
        std::cout << Describe(read, c.link) << ": " << Utf8(c.link.path) << " -> " << Utf8(c.to)
                  << "\n";
    for (const RelinkPlan::Unresolved& u : plan.unresolved)
    {
        std::cout << (u.candidates ? "ambiguous: " : "not found: ") << Describe(read, u.link) << ": "
                  << Utf8(u.link.path);
        if (u.candidates)
            std::cout << " (" << u.candidates << " files named \"" << Utf8(FileNameOf(u.link.path))
                      << "\")";
        std::cout << "\n";
    }
    for (const RelinkPlan::Change& r : plan.refused)
        std::cerr << "tarsenio-dat: " << Describe(read, r.link) << ": \"" << Utf8(r.to)
                  << "\" has characters a catalogue cannot hold (outside Windows-1252)\n";
    if (!plan.refused.empty())
    {
        std::cerr << "tarsenio-dat: nothing written\n";
        return kToolBad;
    }

    std::cout << "changed: " << plan.changes.size() << " paths, " << ChangesThatResolve(plan)
              << " of them now resolve" << (args.Has("--dry-run") ? " (dry run, nothing written)" : "")
              << "\n";
    if (args.Has("--dry-run") || (plan.changes.empty() && output.empty()))
        return kToolOk;

    ApplyRelink(read.records, plan);
    const std::string target = output.empty() ? input : output;
    const CatalogueWrite written = WriteCatalogueFile(wxString::FromUTF8(target), read.records);
    if (!written.ok)
    {
        std::cerr << "tarsenio-dat: " << target << ": " << Utf8(written.error) << "\n";
        return kToolBad;
    }
    return kToolOk;
}
