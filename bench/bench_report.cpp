// How long `tarsenio-dat report` takes for 1,000 plants, each with one
// 12-megapixel camera JPEG (4000x3000, quality 90), and how the photo work
// scales with threads. The photos are a handful of distinct pictures, each
// plant's under its own name (hard links), all in the page cache after the
// first run. No display needed.
#include "cameraphoto.h"
#include "catalogue.h"
#include "commands.h"
#include "thumbnails.h"

#include <benchmark/benchmark.h>

#include <wx/filename.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const int kPlants = 1000;
const int kDistinctPhotos = 6;

struct Collection
{
    Collection()
    {
        char tmpl[] = "/tmp/tarsenio-bench-report-XXXXXX";
        if (!mkdtemp(tmpl))
            std::abort();
        dir = tmpl;
        std::vector<std::string> originals;
        for (int i = 0; i < kDistinctPhotos; ++i)
        {
            wxImage img = CameraLikeImage(4000, 3000, 31 + i);
            img.SetOption(wxIMAGE_OPTION_QUALITY, 90);
            const std::string path = dir + "/original" + std::to_string(i) + ".jpg";
            if (!img.SaveFile(path, wxBITMAP_TYPE_JPEG))
                std::abort();
            originals.push_back(path);
        }
        PianteArrayPtr plants;
        const char* genera[] = {"Drosera", "Nepenthes", "Sarracenia", "Pinguicula", "Dionaea"};
        const char* conditions[] = {"Ottima", "Buona", "Discreta", "Scarsa"};
        for (int i = 0; i < kPlants; ++i)
        {
            char name[32];
            std::snprintf(name, sizeof name, "/foto%04d.jpg", i);
            const std::string photo = dir + name;
            if (::link(originals[i % kDistinctPhotos].c_str(), photo.c_str()) != 0)
                std::abort();
            photos.push_back(photo);
            auto* p = new PiantaRecord;
            p->SetNome(wxString::Format("Pianta %d", i));
            p->SetGenere(genera[i % 5]);
            p->SetSpecie("specie");
            p->SetCondizione(conditions[i % 4]);
            p->SetPathFoto1(photo);
            plants.Add(p);
        }
        catalogue = dir + "/piante.dat";
        if (!WriteCatalogueFile(catalogue, plants).ok)
            std::abort();
    }
    ~Collection() { std::filesystem::remove_all(dir); }
    std::string dir, catalogue;
    std::vector<std::string> photos;
};

Collection& TheCollection()
{
    static Collection c;
    return c;
}

// Processor time of the whole process, every thread, in seconds.
double ProcessCpuSeconds()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The whole command, as a user runs it: read, decode on every core, write.
// cpu_s_all_threads is the processor time it took, all threads together:
// on a machine shared with other work the wall time says more about the
// other work than about this.
void BM_Report1000Plants(benchmark::State& state)
{
    Collection& c = TheCollection();
    const std::string out = c.dir + "/collezione.html";
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state)
    {
        std::vector<std::string> args = {"tarsenio-dat", "report", c.catalogue, "-o", out};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        if (RunTool(static_cast<int>(argv.size()), argv.data()) != 0)
            state.SkipWithError("report failed");
    }
    state.counters["photos_per_s"] =
        benchmark::Counter(kPlants, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["page_MB"] = wxFileName::GetSize(out).ToDouble() / 1e6;
    state.counters["photo_MB"] = wxFileName::GetSize(c.photos[0]).ToDouble() / 1e6;
    state.counters["cpu_s_all_threads"] =
        (ProcessCpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Report1000Plants)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

// The thumbnails of 100 photos on 1 and 2 threads.
void BM_Thumbnails100(benchmark::State& state)
{
    Collection& c = TheCollection();
    const std::vector<std::string> some(c.photos.begin(), c.photos.begin() + 100);
    for (auto _ : state)
    {
        const Thumbnails t =
            MakeThumbnails(some, 160, static_cast<unsigned>(state.range(0)), WorkProgress());
        if (t.made.back().jpeg.empty())
            state.SkipWithError("a photo did not decode");
    }
}
BENCHMARK(BM_Thumbnails100)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    if (!wx.IsOk())
        return 1;
    wxInitAllImageHandlers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
