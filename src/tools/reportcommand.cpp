// tarsenio-dat report: the catalogue as one HTML page with pictures.
#include "commands.h"

#include "catalogue.h"
#include "collectionpage.h"
#include "fileio.h"
#include "interfacelanguage.h"
#include "progress.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <chrono>
#include <iostream>

// Turns one catalogue file into a single HTML page, either in memory for standard output or saved
// straight to a file. The catalogue is loaded before the interface language is set and the page is
// made, so an unreadable file ends the command early. Both ways of making the page share one
// progress callback. The bar and the save error go to standard error, so they never mix with a
// page on standard output.
const char* const kReportHelp =
    wxTRANSLATE("usage: tarsenio-dat report CATALOGUE.dat [--title TITLE] [-o OUT.html]\n"
        "Writes the catalogue as one self-contained HTML page (to OUT or standard\n"
        "output): the title (by default the catalogue's file name), the number of\n"
        "plants, bar charts of its statistics (plants per genus and per condition and,\n"
        "where there is something to count, per location and per status, purchases\n"
        "and losses per year, money spent per year, per genus and per seller, years\n"
        "since repotting), and a table of all\n"
        "plants, sortable by a click on a heading, with the first photo of each as a\n"
        "thumbnail. Photos that are missing or do not decode are counted at the end.\n"
        "The page is in the interface's language.\n");

int RunReport(const ToolArgs& args)
{
    // A negative result means go on; zero or more is an exit status already settled, returned as
    // it is.
    const int early = NeedsOneCatalogue(args, "report", kReportHelp);
    if (early >= 0)
        return early;
    const std::string input = args.positional[0];
    const std::string output = args.Value("-o");

    CatalogueRead read;
    if (!LoadCatalogue(input, read))
        return kToolBad;
    WarnIfCutShort(read);

    // Must outlive the making of the page: a wxLocale puts the previous locale back when it is
    // destroyed.
    wxLocale locale;
    StartInterfaceLanguage(locale, wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(),
                           TARSENIO_BIN_TO_LOCALE);

    const wxString title = args.HasValue("--title") ? wxString::FromUTF8(args.Value("--title"))
                                                    : DefaultPageTitle(wxString::FromUTF8(input));
    const auto start = std::chrono::steady_clock::now();
    ProgressBar bar(StandardErrorIsTerminal(),
                    [](const std::string& s) { std::cerr << s << std::flush; });
    size_t photos = 0;
    // Keeps the total for Finish(), which runs after the work; if the callback is never called,
    // Finish() gets 0.
    auto tick = [&](size_t done, size_t total) {
        photos = total;
        bar.Update(done, total,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return true;
    };
    const bool toStdout = output.empty() || output == "-";
    CollectionPage page;
    SavedPage saved;
    if (toStdout)
        page = MakeCollectionPage(read.records, title, tick);
    else
        saved = SaveCollectionPage(read.records, title, wxString::FromUTF8(output), tick);
    // Ends the bar's line first, so that an error printed below starts on its own line.
    bar.Finish(photos);

    if (toStdout)
    {
        // Flushed before the stream is tested, so a write that fails only when the buffer empties
        // still gives kToolBad.
        std::cout.write(page.html.data(), static_cast<std::streamsize>(page.html.size()));
        std::cout.flush();
        return std::cout ? kToolOk : kToolBad;
    }
    if (!saved.saved)
    {
        std::cerr << "tarsenio-dat: " << output << ": " << Utf8(saved.error) << "\n";
        return kToolBad;
    }
    return kToolOk;
}
