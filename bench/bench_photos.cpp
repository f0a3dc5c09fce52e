// How long the photos of a plant take to show: the three thumbnails of the
// detail dialog and the enlarged viewer, for 12-megapixel camera JPEGs
// (4000x3000, quality 90). The plain runs decode every pixel and scale
// afterwards, as a straightforward load would. Needs a display (Xvfb).
#include "EntryDlg.h"
#include "ImgDlg.h"
#include "photos.h"
#include "cameraphoto.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Three photos made once per run in a folder of their own.
struct Photos
{
    Photos()
    {
        char tmpl[] = "/tmp/tarsenio-bench-photos-XXXXXX";
        if (!mkdtemp(tmpl))
            std::abort();
        dir = tmpl;
        for (int i = 0; i < 3; ++i)
        {
            wxImage img = CameraLikeImage(4000, 3000, 17 + i);
            img.SetOption(wxIMAGE_OPTION_QUALITY, 90);
            const wxString path = wxString::Format("%s/photo%d.jpg", dir, i + 1);
            if (!img.SaveFile(path, wxBITMAP_TYPE_JPEG))
                std::abort();
            paths.push_back(path);
            bytes += wxFileName::GetSize(path).ToDouble();
        }
    }
    ~Photos() { wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE); }
    wxString dir;
    std::vector<wxString> paths;
    double bytes = 0;
};

Photos& TestPhotos()
{
    static Photos photos;
    return photos;
}

// A shown window with three 200x200 pictures, as the detail dialog has.
struct Slots
{
    Slots()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "slots", wxDefaultPosition, wxSize(800, 300));
        for (int i = 0; i < 3; ++i)
        {
            pictures[i] = new wxStaticBitmap(frame, wxID_ANY, wxNullBitmap, wxPoint(20 + 260 * i, 20),
                                             wxSize(200, 200), 0);
        }
        frame->Show();
    }
    ~Slots()
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    wxFrame* frame;
    wxStaticBitmap* pictures[3];
};

void BM_ThreeThumbnails(benchmark::State& state)
{
    Photos& photos = TestPhotos();
    Slots slots;
    for (auto _ : state)
    {
        for (int i = 0; i < 3; ++i)
        {
            wxString path = photos.paths[i];
            TransferPhoto(slots.pictures[i], path, "/nowhere/pi.jpg");
            if (path != photos.paths[i])
                state.SkipWithError("a photo did not load");
        }
        slots.frame->Update(); // paint them, inside the timing
    }
    state.counters["MB_per_photo"] = photos.bytes / 3 / 1e6;
}
BENCHMARK(BM_ThreeThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole opening of the detail dialog: building it (placeholder in every
// slot), showing it, the showing's transfer. Argument 1: a plant with three
// such photos; 0: a new plant, the cost of the dialog itself.
void BM_OpenDetailDialog(benchmark::State& state)
{
    Photos& photos = TestPhotos();
    const bool withPhotos = state.range(0) != 0;
    for (auto _ : state)
    {
        EntryDlg dlg(nullptr);
        if (withPhotos)
        {
            dlg.SetmPathFoto1(photos.paths[0]);
            dlg.SetmPathFoto2(photos.paths[1]);
            dlg.SetmPathFoto3(photos.paths[2]);
        }
        dlg.Show(); // runs the transfer, as ShowModal does
        dlg.Update();
        if (withPhotos && dlg.GetmPathFoto3() != photos.paths[2])
            state.SkipWithError("a photo did not load");
    }
}
BENCHMARK(BM_OpenDetailDialog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThreeThumbnailsPlain(benchmark::State& state)
{
    Photos& photos = TestPhotos();
    Slots slots;
    for (auto _ : state)
    {
        for (int i = 0; i < 3; ++i)
        {
            wxImage img;
            img.LoadFile(photos.paths[i], wxBITMAP_TYPE_ANY, -1);
            img = img.Scale(200, 200, wxIMAGE_QUALITY_NORMAL);
            slots.pictures[i]->SetBitmap(wxBitmap(img, -1));
        }
        slots.frame->Update();
    }
}
BENCHMARK(BM_ThreeThumbnailsPlain)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decoder alone, at the reduced scale the thumbnails use: the floor
// under BM_ThreeThumbnails.
void BM_ThreeReducedDecodes(benchmark::State& state)
{
    Photos& photos = TestPhotos();
    for (auto _ : state)
        for (int i = 0; i < 3; ++i)
            benchmark::DoNotOptimize(LoadPhoto(photos.paths[i], wxSize(200, 200)).GetData());
}
BENCHMARK(BM_ThreeReducedDecodes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Viewer(benchmark::State& state)
{
    Photos& photos = TestPhotos();
    ImgDlg dlg(nullptr);
    dlg.Show();
    for (auto _ : state)
    {
        dlg.MostraFoto(wxBitmap(ViewerImage(photos.paths[0]), -1));
        dlg.Update();
    }
    dlg.Hide();
}
BENCHMARK(BM_Viewer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewerPlain(benchmark::State& state)
{
    Photos& photos = TestPhotos();
    ImgDlg dlg(nullptr);
    dlg.Show();
    for (auto _ : state)
    {
        wxImage img;
        img.LoadFile(photos.paths[0], wxBITMAP_TYPE_ANY, -1);
        img = img.Scale(800, 600, wxIMAGE_QUALITY_NORMAL);
        dlg.MostraFoto(wxBitmap(img, -1));
        dlg.Update();
    }
    dlg.Hide();
}
BENCHMARK(BM_ViewerPlain)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
