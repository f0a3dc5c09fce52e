// tarsenio-dat report: the catalogue as one HTML page with pictures.
#include "photocommands.h"

#include "catalogue.h"
#include "fileio.h"
#include "interfacelanguage.h"
#include "progress.h"
#include "report.h"
#include "toolargs.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include <chrono>
#include <iostream>
#include <thread>

#include <unistd.h>

namespace {

const char* const kReportUsage =
    "usage: tarsenio-dat report CATALOGUE.dat [--title TITLE] [-o OUT.html]\n"
    "Writes the catalogue as one self-contained HTML page (to OUT or standard\n"
    "output): the title (by default the catalogue's file name), the number of\n"
    "plants, bar charts of plants per genus and per condition, and a table of all\n"
    "plants, sortable by a click on a heading, with the first photo of each as a\n"
    "thumbnail. Photos that are missing or do not decode are counted at the end.\n"
    "The page is in the interface's language.\n";

const int kThumbnailSide = 160;

} // namespace

int ReportCommand(int argc, char** argv)
{
    ToolArgs args;
    const int early =
        StartToolCommand(argc, argv, {}, {"--title", "-o", "--output"}, kReportUsage, args);
    if (early >= 0)
        return early;
    const std::string input = args.positional[0];
    std::string output = args.values.count("-o") ? args.Value("-o") : args.Value("--output");

    CatalogueRead read;
    if (!LoadForTool(input, read))
        return kToolBad;

    wxLocale locale;
    StartInterfaceLanguage(locale, wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(),
                           TARSENIO_BIN_TO_LOCALE);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxInitAllImageHandlers();

    const PianteArrayPtr& plants = read.records;
    std::vector<std::string> paths;
    std::vector<size_t> plantOfPath;
    for (size_t i = 0; i < plants.GetCount(); ++i)
    {
        const wxString path = FirstPhotoPath(*plants[i]);
        if (path.empty())
            continue;
        paths.push_back(std::string(path.utf8_str()));
        plantOfPath.push_back(i);
    }

    const auto start = std::chrono::steady_clock::now();
    ProgressBar bar(paths.size(), isatty(STDERR_FILENO) == 1,
                    [](const std::string& s) { std::cerr << s << std::flush; });
    auto tick = [&](size_t done) {
        bar.Update(done, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<Thumbnail> made = MakeThumbnails(paths, kThumbnailSide, cores, tick);
    bar.Finish(paths.size());

    ReportPage page;
    page.title = args.values.count("--title") ? wxString::FromUTF8(args.Value("--title"))
                                              : wxFileName(wxString::FromUTF8(input)).GetFullName();
    page.plants = &plants;
    page.thumbnails.resize(plants.GetCount());
    for (size_t k = 0; k < made.size(); ++k)
    {
        if (made[k].jpeg.empty())
            ++page.missingPhotos;
        page.thumbnails[plantOfPath[k]] = std::move(made[k]);
    }
    const std::string html = BuildReportPage(page);

    if (output.empty() || output == "-")
    {
        std::cout.write(html.data(), static_cast<std::streamsize>(html.size()));
        std::cout.flush();
        return std::cout ? kToolOk : kToolBad;
    }
    wxString error;
    if (!AtomicSave(wxString::FromUTF8(output), html, error))
    {
        std::cerr << "tarsenio-dat: " << output << ": " << Utf8(error) << "\n";
        return kToolBad;
    }
    return kToolOk;
}
