/*
 * Turns a collection into one HTML page and saves it. The plants that have a photo are gathered
 * into a list of paths, thumbnails are made from that list, and each result goes back to its plant
 * before the page is built. A cancelled run stops before any HTML exists, and nothing is then
 * written.
 */
#include "collectionpage.h"

#include "fileio.h"
#include "report.h"
#include "thumbnails.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace {

const int kThumbnailSide = 160;

} // namespace

wxString DefaultPageTitle(const wxString& cataloguePath)
{
    return wxFileName(cataloguePath).GetFullName();
}

CollectionPage MakeCollectionPage(const PianteArrayPtr& plants, const wxString& title,
                                  const WorkProgress& progress, unsigned threads)
{
    // The window has every handler; a program without a display may not.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxInitAllImageHandlers();

    std::vector<std::string> paths;
    // Thumbnails come back in the order of paths, so this leads each to its plant: with photos on
    // plants 0 and 2 only, it holds {0, 2} and result 1 goes to plant 2.
    std::vector<size_t> plantOfPath;
    for (size_t i = 0; i < plants.GetCount(); ++i)
    {
        const wxString path = FirstPhotoPath(*plants[i]);
        if (path.empty())
            continue;
        paths.push_back(std::string(path.utf8_str()));
        plantOfPath.push_back(i);
    }

    CollectionPage result;
    result.photos = paths.size();
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    Thumbnails made = MakeThumbnails(paths, kThumbnailSide, threads, progress);
    if (made.cancelled)
    {
        result.cancelled = true;
        return result;
    }

    ReportPage page;
    page.title = title;
    page.plants = &plants;
    page.thumbnails.resize(plants.GetCount());
    for (size_t k = 0; k < made.made.size(); ++k)
    {
        // An empty jpeg is a photo that gave no thumbnail; a plant without a photo is not counted.
        if (made.made[k].jpeg.empty())
            ++page.missingPhotos;
        page.thumbnails[plantOfPath[k]] = std::move(made.made[k]);
    }
    result.missingPhotos = page.missingPhotos;
    result.html = BuildReportPage(page);
    return result;
}

SavedPage SaveCollectionPage(const PianteArrayPtr& plants, const wxString& title,
                             const wxString& path, const WorkProgress& progress, unsigned threads)
{
    SavedPage result;
    const CollectionPage page = MakeCollectionPage(plants, title, progress, threads);
    result.cancelled = page.cancelled;
    if (!result.cancelled)
        result.saved = AtomicSave(path, page.html, result.error);
    return result;
}
