// What a recovery copy costs the window and, apart, what it costs the
// writer thread (both files written and flushed to disk). Needs no display.
// BM_MainThread encodes the whole catalogue at each copy, as the window once
// did; BM_DocumentCopy is the open catalogue's way: each plant's bytes are
// made once (in idle steps after the first change) and a copy only hands
// over the pointers, encoding what changed.
//
//   bench_recovery
#include "benchplants.h"
#include "catalogue.h"
#include "cataloguedocument.h"
#include "edits.h"
#include "recovery.h"

#include <benchmark/benchmark.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The full plants of the catalogue benchmarks, with a third photo each.
void FillWithPhotos(PianteArrayPtr& plants, int n)
{
    Fill(plants, n);
    for (int i = 0; i < n; ++i)
        plants[static_cast<size_t>(i)]->SetPathFoto3(
            wxString::Format("/home/utente/Immagini/piante/%06d_3.jpg", i));
}

wxString Folder()
{
    return wxFileName(wxFileName::GetTempDir(),
                      wxString::Format("tarsenio-bench-recovery-%lu", wxGetProcessId()))
        .GetFullPath();
}

RecoveryInfo Info(size_t count)
{
    RecoveryInfo info;
    info.cataloguePath = "/home/utente/piante.dat";
    info.count = count;
    info.time = wxDateTime::Now();
    return info;
}

// The window's part: encoding into the buffer the writer hands back, and
// Submit. The writer is let finish between iterations, untimed, as it does
// in the two seconds between copies. The first copy has no buffer to reuse
// yet; its encoding is reported apart, on a fresh buffer (first_encode_ms)
// and after Reserve with the file's size (reserved_encode_ms).
void BM_MainThread(benchmark::State& state)
{
    PianteArrayPtr plants;
    FillWithPhotos(plants, static_cast<int>(state.range(0)));
    const wxString folder = Folder();
    RecoveryWriter writer(folder);
    std::vector<size_t> changed;
    const auto copy = [&](double& encode, double& submit) {
        Clock::time_point start = Clock::now();
        std::string bytes = writer.TakeBuffer();
        EncodeCatalogue(plants, bytes, changed);
        encode += MsSince(start);
        const size_t size = bytes.size();
        start = Clock::now();
        writer.Submit(std::move(bytes), Info(plants.GetCount()));
        submit += MsSince(start);
        return size;
    };
    double firstEncode = 0, reservedEncode = 0, encode = 0, submit = 0, unused = 0;
    const size_t size = copy(firstEncode, unused);
    writer.Remove(); // the spare buffer goes with it
    writer.Reserve(size);
    writer.Wait();
    copy(reservedEncode, unused);
    writer.Wait();
    for (auto _ : state)
    {
        copy(encode, submit);
        state.PauseTiming();
        writer.Wait();
        state.ResumeTiming();
    }
    if (!writer.Error().empty())
        state.SkipWithError(writer.Error().utf8_str());
    const double n = static_cast<double>(state.iterations());
    state.counters["encode_ms"] = encode / n;
    state.counters["submit_ms"] = submit / n;
    state.counters["first_encode_ms"] = firstEncode;
    state.counters["reserved_encode_ms"] = reservedEncode;
    state.counters["MB"] = static_cast<double>(size) / 1e6;
    writer.Remove();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// The writer thread's part, from Submit until both files are on disk.
void BM_WorkerWrite(benchmark::State& state)
{
    PianteArrayPtr plants;
    FillWithPhotos(plants, static_cast<int>(state.range(0)));
    std::string bytes;
    std::vector<size_t> changed;
    EncodeCatalogue(plants, bytes, changed);
    const wxString folder = Folder();
    RecoveryWriter writer(folder);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::string copy = bytes;
        state.ResumeTiming();
        writer.Submit(std::move(copy), Info(plants.GetCount()));
        writer.Wait();
    }
    if (!writer.Error().empty())
        state.SkipWithError(writer.Error().utf8_str());
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    writer.Remove();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// The window's share of each copy of an open catalogue of N plants, one
// plant changed before each copy: copy_ms is the whole call the window makes
// at the copy's second; step_ms_max the longest idle step that readied the
// plants' bytes after the first change (steps of 2,000 plants, as the
// window takes them), steps how many there were.
void BM_DocumentCopy(benchmark::State& state)
{
    const wxString folder = Folder();
    const wxString file = folder + "/piante.dat";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    {
        PianteArrayPtr plants;
        FillWithPhotos(plants, static_cast<int>(state.range(0)));
        WriteCatalogueFile(file, plants);
    }
    CatalogueDocument doc(folder + "/data");
    if (doc.Open(file).status != OpenOutcome::Opened)
    {
        state.SkipWithError("the catalogue did not open");
        return;
    }
    size_t edited = 0;
    const auto edit = [&] {
        PiantaRecord* plant = doc.Plants()[(edited++ * 7919) % doc.Plants().GetCount()];
        auto values = std::make_unique<PiantaRecord>(PiantaRecord::Blank());
        values->CopyFrom(*plant);
        values->SetOsserv(wxString::Format("cambiata %zu", edited));
        doc.Submit(std::make_unique<ReplacePlants>(plant, std::move(values), "Modifica"));
    };
    edit();
    double stepMax = 0;
    size_t steps = 0;
    for (bool ready = false; !ready; ++steps)
    {
        const Clock::time_point start = Clock::now();
        ready = doc.PrepareRecovery(2000);
        stepMax = std::max(stepMax, MsSince(start));
    }
    doc.WriteRecoveryCopy();
    doc.FlushRecovery();
    double copy = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        edit();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        doc.WriteRecoveryCopy();
        copy += MsSince(start);
        state.PauseTiming();
        doc.FlushRecovery();
        state.ResumeTiming();
    }
    if (doc.Recovery() && !doc.Recovery()->Error().empty())
        state.SkipWithError(doc.Recovery()->Error().utf8_str());
    state.counters["copy_ms"] = copy / static_cast<double>(state.iterations());
    state.counters["step_ms_max"] = stepMax;
    state.counters["steps"] = static_cast<double>(steps);
    doc.Close(false);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

BENCHMARK(BM_DocumentCopy)->ArgName("plants")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainThread)->ArgName("plants")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkerWrite)->ArgName("plants")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
