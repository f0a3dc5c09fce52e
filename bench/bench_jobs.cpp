// The window's jobs on a catalogue of 100,000 plants, each as its handler
// does it after the user's choices, list included: the ones that show no
// progress must stay under a second. Needs a display (Xvfb).
//
//   bench_jobs
#include "LunerbaFrm.h"
#include "StatisticheFrm.h"
#include "backups.h"
#include "benchplants.h"
#include "catalogue.h"
#include "exchange.h"
#include "fileio.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <functional>

#include "../tests/ui/probe.h"

namespace {

const int kPlants = 100000;

wxString Folder()
{
    const wxString folder =
        wxFileName(wxFileName::GetTempDir(),
                   wxString::Format("tarsenio-bench-jobs-%lu", wxGetProcessId()))
            .GetFullPath();
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

// A catalogue file of n full plants, written once.
wxString CatalogueFile()
{
    static const wxString path = [] {
        const wxString p = Folder() + "/piante.dat";
        PianteArrayPtr plants;
        Fill(plants, kPlants);
        WriteCatalogueFile(p, plants);
        return p;
    }();
    return path;
}

struct Window
{
    Window() : frm(MakeMainWindow()), probe(*frm)
    {
        LunerbaFrm::SetDataFolder(Folder() + "/data");
        frm->Show();
        wxYield();
    }
    WindowPtr<LunerbaFrm> frm;
    LunerbaFrmProbe probe;
};

// "Apri...": the file read, the list refilled.
void BM_Open(benchmark::State& state)
{
    const wxString path = CatalogueFile();
    Window w;
    for (auto _ : state)
    {
        if (!w.frm->LoadCollezione(path))
            state.SkipWithError("not opened");
        wxYield();
    }
    state.counters["plants"] = static_cast<double>(w.probe.Collezione().GetCount());
}

// "Salva": a version kept the first time of the day, then the safe save.
void BM_Save(benchmark::State& state)
{
    Window w;
    w.frm->LoadCollezione(CatalogueFile());
    for (auto _ : state)
        if (!w.frm->SaveCollezione(CatalogueFile()))
            state.SkipWithError("not saved");
}

// "Esporta tabella...": the table made from the plants and saved.
void BM_Export(benchmark::State& state)
{
    Window w;
    w.frm->LoadCollezione(CatalogueFile());
    const bool json = state.range(0) != 0;
    const wxString path = Folder() + (json ? "/piante.json" : "/piante.csv");
    for (auto _ : state)
    {
        const std::string table =
            json ? exchange::ToJson(w.probe.Collezione()) : exchange::ToCsv(w.probe.Collezione());
        wxString error;
        if (!AtomicSave(path, table, error))
            state.SkipWithError("not written");
    }
}

// "Importa tabella...": the table read and checked (behind the progress
// box), then the plants added as one edit and shown, which has no box; then
// the import undone, and done again, as the Edit menu does. Each part timed
// apart. Arguments: the part, the plants of the table.
enum ImportPart { ReadAndCheck, Add, Undo, Redo };

void BM_Import(benchmark::State& state)
{
    const ImportPart part = static_cast<ImportPart>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    const wxString table = Folder() + wxString::Format("/tabella-%d.csv", count);
    if (!wxFileExists(table))
    {
        PianteArrayPtr plants;
        Fill(plants, count);
        wxString error;
        AtomicSave(table, exchange::ToCsv(plants), error);
    }
    Window w;
    const auto step = [&](ImportPart which, const std::function<void()>& run) {
        if (part == which)
            state.ResumeTiming();
        run();
        wxYield();
        if (part == which)
            state.PauseTiming();
    };
    const auto menu = [&](int id) { return [&w, id] { SendCommand(w.frm.get(), id); }; };
    for (auto _ : state)
    {
        state.PauseTiming();
        PianteArrayPtr plants;
        step(ReadAndCheck, [&] {
            std::string text;
            wxString error;
            ReadWholeFile(table, text, error);
            exchange::FromCsv(text, plants, false, [](size_t, size_t) { return true; });
            size_t unstorable = 0;
            for (size_t i = 0; i < plants.GetCount(); ++i)
                unstorable += exchange::UnstorableFields(*plants[i]).size();
            benchmark::DoNotOptimize(unstorable);
        });
        std::vector<PiantaRecord*> records(plants.Entries().begin(), plants.Entries().end());
        plants.Entries().clear();
        step(Add, [&] {
            w.probe.Apply(new MovePlants(MovePlants::Add, std::move(records), "Importa tabella"));
        });
        step(Undo, menu(LunerbaFrm::ID_MNU_ANNULLA));
        if (part == Redo)
        {
            step(Redo, menu(LunerbaFrm::ID_MNU_RIPETI));
            menu(LunerbaFrm::ID_MNU_ANNULLA)();
        }
        state.ResumeTiming();
    }
}

// "Versioni precedenti...": every kept version of the catalogue counted,
// as many as are ever kept (seven days and twelve months).
void BM_ListVersions(benchmark::State& state)
{
    const wxString catalogue = CatalogueFile();
    const wxString data = Folder() + "/versions";
    const wxDateTime today = wxDateTime::Today() + wxTimeSpan::Hours(12);
    // Oldest first, as the days went by.
    for (int month = 11; month > 0; --month)
    {
        wxString error;
        KeepVersionBeforeSave(catalogue, data, today - wxDateSpan::Months(month), error);
    }
    for (int day = 6; day >= 0; --day)
    {
        wxString error;
        KeepVersionBeforeSave(catalogue, data, today - wxDateSpan::Days(day), error);
    }
    size_t versions = 0;
    for (auto _ : state)
        versions = ListVersions(catalogue, data).size();
    state.counters["versions"] = static_cast<double>(versions);
}

// The statistics' window recounting after a change of the list, one
// statistic a run (the order of its choice), on plants with every record a
// grower keeps.
void BM_Statistics(benchmark::State& state)
{
    Window w;
    Fill(w.probe.Collezione(), kPlants);
    AddRecords(w.probe.Collezione());
    w.frm->AggiornaLista();
    SendCommand(w.frm.get(), LunerbaFrm::ID_MNU_STATISTICHE);
    StatisticheFrm* stats = nullptr;
    for (wxWindow* t : wxTopLevelWindows)
        if (auto* s = dynamic_cast<StatisticheFrm*>(t))
            stats = s;
    const Statistica which = AllStatistics().at(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        stats->Choose(which);
    state.SetLabel(std::string(StatisticTitle(which).utf8_str()));
}

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->ArgName("json")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// A redo shows the plants it brings back selected; selecting them one event
// at a time once grew worse than quadratically, so the growth is shown too.
BENCHMARK(BM_Import)
    ->ArgNames({"part", "plants"})
    ->Args({ReadAndCheck, kPlants})
    ->Args({Add, kPlants})
    ->Args({Undo, kPlants})
    ->Args({Redo, 2000})
    ->Args({Redo, 4000})
    ->Args({Redo, 8000})
    ->Args({Redo, kPlants})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListVersions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Statistics)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

} // namespace
