// tarsenio-dat photos and relink: where a catalogue's photos are, and
// photo paths that follow the photos to another computer.
#include "commands.h"

#include "catalogue.h"
#include "photolinks.h"

#include <iostream>

// Both commands load the catalogue, walk the links that point from a record and slot to a photo
// path, and report on them as text. The listing only reads, and its exit status says whether a
// photo is missing. The relinking first builds a complete plan without touching the records,
// prints it, and only then applies it and writes the file. Each check that can stop it comes
// before the write, so a refused run leaves the catalogue as it was.
const char* const kPhotosHelp =
    wxTRANSLATE("usage: tarsenio-dat photos CATALOGUE.dat [--missing]\n"
        "Lists every photo path of the catalogue that is not the placeholder: plant\n"
        "name, slot, path and \"found\" or \"missing\" (found: a readable regular file),\n"
        "separated by tabs, then a line of totals. --missing lists only the missing\n"
        "ones. Exit status 0 when no photo is missing, 1 otherwise.\n");

const char* const kRelinkHelp =
    wxTRANSLATE("usage: tarsenio-dat relink CATALOGUE.dat [--from PREFIX --to PREFIX] [--search DIR]\n"
        "                           [--dry-run] [-o OUT]\n"
        "Rewrites photo paths and saves the catalogue in place (or to OUT); everything\n"
        "else in it stays as it was.\n"
        "--from/--to  replaces a leading folder; a Windows prefix (C:\\..., \\\\server\\...)\n"
        "             matches in any letter case, and its backslashes become \"/\"\n"
        "--search DIR looks under DIR for each missing photo's file name and relinks\n"
        "             it when exactly one file of that name is there\n"
        "--dry-run    shows the changes and writes nothing\n"
        "A path with characters a catalogue cannot hold (outside Windows-1252) is\n"
        "refused, and then nothing is written.\n");

namespace {

// Names a link for messages by its plant and slot. link.record is an index into read.records, so
// the link must come from this same read. The result is UTF-8, and wxString code has to convert it
// back before formatting with it.
std::string Describe(const CatalogueRead& read, const PhotoLink& link)
{
    return Utf8(wxString::Format(_("\"%s\", photo %d"), read.records[link.record]->Nome(), link.slot));
}

} // namespace

// Prints one row per link and then the totals. The status depends on the count of missing photos
// alone, so a catalogue with no links gives kToolOk.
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
        // The conditional picks which counter to raise. This happens before the --missing filter,
        // so the totals cover found photos too: with 10 links and 3 missing, --missing prints 3
        // rows and still "photos: 10, found: 7, missing: 3".
        ++(ok ? found : missing);
        if (ok && args.Has("--missing"))
            continue;
        std::cout << Utf8(read.records[link.record]->Nome()) << '\t' << link.slot << '\t'
                  << Utf8(link.path) << '\t' << Utf8(ok ? _("found") : _("missing")) << '\n';
    }
    std::cout << Utf8(wxString::Format(_("photos: %zu, found: %zu, missing: %zu"), found + missing, found,
                                       missing))
              << "\n";
    return missing == 0 ? kToolOk : kToolBad;
}

// Runs in a fixed order: check the options, load, index the search folder, plan, print, then
// write. The printed plan is the same for a dry run and a real one, because both come from
// PlanRelink and part only after the summary.
int RunRelink(const ToolArgs& args)
{
    const int early = NeedsOneCatalogue(args, "relink", kRelinkHelp);
    if (early >= 0)
        return early;
    // True when just one of the two was given; both or neither pass.
    if (args.HasValue("--from") != args.HasValue("--to"))
        return ToolUsage(Utf8(_("--from and --to go together")), Translated(kRelinkHelp));
    // An empty prefix names no leading folder to replace. Only --from is checked, so an empty --to
    // gets through.
    if (args.HasValue("--from") && args.Value("--from").empty())
        return ToolUsage(Utf8(_("--from needs a prefix")), Translated(kRelinkHelp));
    if (!args.HasValue("--from") && !args.HasValue("--search"))
        return ToolUsage(Utf8(_("relink needs --from/--to or --search")), Translated(kRelinkHelp));
    const std::string input = args.positional[0];
    const std::string output = args.Value("-o");

    CatalogueRead read;
    if (!LoadCatalogue(input, read))
        return kToolBad;
    WarnIfCutShort(read);
    // The records in memory lack the one that was cut short, so writing them back would lose what
    // is left of it. This stops a dry run and a run with -o as well.
    if (read.cutShort)
    {
        std::cerr << "tarsenio-dat: " << input << ": "
                  << Utf8(_("a save would drop the record that was cut short; nothing written")) << "\n";
        return kToolBad;
    }

    RelinkOptions options;
    options.from = wxString::FromUTF8(args.Value("--from"));
    options.to = wxString::FromUTF8(args.Value("--to"));
    // Declared outside the block because options.search keeps a pointer to it, which must stay
    // valid until PlanRelink has returned.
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
        const wxString place = wxString::FromUTF8(Describe(read, u.link));
        // Zero candidates means no file of that name was found; otherwise there were several to
        // choose from. Either way the path is left alone, and the run goes on with the other
        // changes.
        if (u.candidates)
            std::cout << Utf8(wxString::Format(
                wxPLURAL("ambiguous: %s: %s (%d file named \"%s\")",
                         "ambiguous: %s: %s (%d files named \"%s\")", u.candidates),
                place, u.link.path, static_cast<int>(u.candidates), FileNameOf(u.link.path)));
        else
            std::cout << Utf8(wxString::Format(_("not found: %s: %s"), place, u.link.path));
        std::cout << "\n";
    }
    for (const RelinkPlan::Change& r : plan.refused)
        std::cerr << "tarsenio-dat: " << Describe(read, r.link) << ": "
                  << Utf8(wxString::Format(
                         _("\"%s\" has characters a catalogue cannot hold (outside Windows-1252)"), r.to))
                  << "\n";
    // One refused path stops the whole run, even if other changes are good, so a catalogue is
    // never half relinked. The records are still untouched here, as ApplyRelink comes later.
    if (!plan.refused.empty())
    {
        std::cerr << "tarsenio-dat: " << Utf8(_("nothing written")) << "\n";
        return kToolBad;
    }

    const size_t changed = plan.changes.size();
    const wxString summary = wxString::Format(
        wxPLURAL("changed: %zu path, %zu of them now resolve", "changed: %zu paths, %zu of them now resolve",
                 changed),
        changed, ChangesThatResolve(plan));
    std::cout << Utf8(args.Has("--dry-run")
                          ? wxString::Format(_("%s (dry run, nothing written)"), summary)
                          : summary)
              << "\n";
    // With no changes, an in-place run has nothing to save and ends here. With -o it goes on and
    // writes the catalogue to OUT, so the requested file exists even when no path changed.
    if (args.Has("--dry-run") || (plan.changes.empty() && output.empty()))
        return kToolOk;

    ApplyRelink(read.records, plan);
    const std::string target = output.empty() ? input : output;
    if (read.trailer.state == TrailerState::SetAside)
    {
        // Not the records' own data, but not to be lost by the rewrite.
        wxString kept, error;
        // Must come before the write: when the target is the input, the rewrite replaces the file
        // this data came from. If the data cannot be kept, the run stops with the catalogue
        // unchanged.
        if (!KeepSetAsideTrailer(wxString::FromUTF8(input), read.trailer.setAside, kept, error))
        {
            std::cerr << "tarsenio-dat: " << input << ": " << Utf8(error) << "\n"
                      << "tarsenio-dat: " << Utf8(_("nothing written")) << "\n";
            return kToolBad;
        }
        std::cerr << "tarsenio-dat: "
                  << Utf8(wxString::Format(_("extended data that fits no plant kept in %s"), kept)) << "\n";
    }
    const CatalogueWrite written = WriteCatalogueFile(wxString::FromUTF8(target), read.records);
    if (!written.ok)
    {
        std::cerr << "tarsenio-dat: " << target << ": " << Utf8(written.error) << "\n";
        return kToolBad;
    }
    return kToolOk;
}
