// Load and save of catalogues of 1,000, 10,000 and 100,000 plants, in memory
// and through a real file. Needs no display.
//
//   bench_catalogue                    the benchmarks
//   bench_catalogue --write N FILE [short|records]  writes a catalogue of N
//                                      plants (short ones, or with records)
//   bench_catalogue --load FILE        loads FILE once (for /usr/bin/time -v)
#include "benchplants.h"
#include "catalogue.h"
#include "exchange.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The plants of a benchmark's arguments: how many, their shape, and
// whether they carry a grower's records.
void Make(PianteArrayPtr& plants, const benchmark::State& state)
{
    Fill(plants, static_cast<int>(state.range(0)), state.range(1) != 0);
    if (state.range(2))
        AddRecords(plants);
}

std::string Bytes(const benchmark::State& state)
{
    PianteArrayPtr plants;
    Make(plants, state);
    std::string bytes;
    std::vector<size_t> changed;
    EncodeCatalogue(plants, bytes, changed);
    return bytes;
}

wxString TempPath()
{
    return wxString::Format("/tmp/bench_catalogue_%d.dat", static_cast<int>(getpid()));
}

void BM_EncodeInMemory(benchmark::State& state)
{
    PianteArrayPtr plants;
    Make(plants, state);
    std::string bytes;
    std::vector<size_t> changed;
    // Once untimed, so that the buffer has its room: the timing is the
    // conversion, not the kernel's first handing out of 40 MB of pages.
    EncodeCatalogue(plants, bytes, changed);
    for (auto _ : state)
    {
        EncodeCatalogue(plants, bytes, changed);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void BM_DecodeInMemory(benchmark::State& state)
{
    const std::string bytes = Bytes(state);
    for (auto _ : state)
    {
        auto read = std::make_unique<CatalogueRead>();
        DecodeCatalogue(bytes.data(), bytes.size(), *read);
        if (read->records.GetCount() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("wrong record count");
        state.PauseTiming(); // freeing the records is not part of a load
        read.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The floor of a save: the same bytes written to a new file and flushed to
// disk with plain system calls.
double RawWrite(const std::string& path, const std::string& bytes)
{
    ::unlink(path.c_str()); // a save also writes a new file
    const Clock::time_point start = Clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    for (size_t done = 0; done < bytes.size();)
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    return Since(start);
}

// The floor of a load: the file's bytes read into a buffer that is ready.
double RawRead(const std::string& path, std::vector<char>& buffer)
{
    const Clock::time_point start = Clock::now();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st;
    ::fstat(fd, &st);
    if (buffer.size() < static_cast<size_t>(st.st_size) + 1)
        buffer.resize(static_cast<size_t>(st.st_size) + 1);
    size_t done = 0;
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return Since(start);
}

// Beside the time of the command: the plain system calls on the same bytes
// in the same iteration (raw_ms) and the ratio between the two (x_raw), so
// that a noisy machine slows both alike.
void ReportAgainstRaw(benchmark::State& state, double own, double raw, size_t bytes)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["raw_ms"] = raw / n * 1e3;
    state.counters["x_raw"] = raw > 0 ? own / raw : 0;
}

void BM_SaveFile(benchmark::State& state)
{
    PianteArrayPtr plants;
    Make(plants, state);
    const wxString path = TempPath();
    const std::string rawPath = std::string(path.fn_str()) + ".raw";
    std::string bytes;
    std::vector<size_t> changed;
    EncodeCatalogue(plants, bytes, changed);
    double own = 0, raw = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        const CatalogueWrite w = WriteCatalogueFile(path, plants);
        own += Since(start);
        if (!w.ok)
            state.SkipWithError(w.error.utf8_str());
        state.PauseTiming();
        raw += RawWrite(rawPath, bytes);
        state.ResumeTiming();
    }
    ReportAgainstRaw(state, own, raw, bytes.size());
    std::remove(path.fn_str());
    std::remove(rawPath.c_str());
}

void BM_LoadFile(benchmark::State& state)
{
    const wxString path = TempPath();
    {
        PianteArrayPtr plants;
        Make(plants, state);
        if (!WriteCatalogueFile(path, plants).ok)
            state.SkipWithError("cannot write the file");
    }
    std::vector<char> buffer;
    double own = 0, raw = 0;
    for (auto _ : state)
    {
        auto read = std::make_unique<CatalogueRead>();
        const Clock::time_point start = Clock::now();
        ReadCatalogueFile(path, *read);
        own += Since(start);
        if (read->records.GetCount() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("wrong record count");
        state.PauseTiming();
        read.reset(); // freeing the records is not part of a load
        raw += RawRead(std::string(path.fn_str()), buffer);
        state.ResumeTiming();
    }
    struct stat st;
    ReportAgainstRaw(state, own, raw,
                     ::stat(path.fn_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0);
    std::remove(path.fn_str());
}

// Arguments: number of plants, shape (1 full, 0 short), grower's records
// (1: every plant has them, see AddRecords).
#define SIZES                                                                                     \
    ->ArgNames({"plants", "full", "records"})                                                     \
        ->Args({1000, 1, 0})                                                                      \
        ->Args({10000, 1, 0})                                                                     \
        ->Args({100000, 1, 0})                                                                    \
        ->Args({100000, 0, 0})                                                                    \
        ->Args({100000, 1, 1})                                                                    \
        ->Unit(benchmark::kMillisecond)
BENCHMARK(BM_EncodeInMemory) SIZES;
BENCHMARK(BM_DecodeInMemory) SIZES;
BENCHMARK(BM_SaveFile) SIZES;
BENCHMARK(BM_LoadFile) SIZES;

// tarsenio-dat's work, as the command does it: export is a catalogue file
// (in the page cache) to a table, import a table to the catalogue's bytes,
// each made as it is read, with no plants, and handed on a megabyte at a
// time.
// Arguments: number of plants, format (0 CSV, 1 JSON).
void BM_Export(benchmark::State& state)
{
    const wxString path = TempPath();
    {
        PianteArrayPtr plants;
        Fill(plants, static_cast<int>(state.range(0)));
        if (!WriteCatalogueFile(path, plants).ok)
            state.SkipWithError("cannot write the file");
    }
    size_t bytes = 0;
    for (auto _ : state)
    {
        CatalogueRead read;
        bytes = 0;
        exchange::ExportCatalogueFile(path, read, state.range(1) != 0, ',', false,
                                      [&bytes](const char* data, size_t size) {
                                          benchmark::DoNotOptimize(data);
                                          bytes += size;
                                          return true;
                                      });
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    std::remove(path.fn_str());
}

void BM_Import(benchmark::State& state)
{
    std::string table;
    {
        PianteArrayPtr plants;
        Fill(plants, static_cast<int>(state.range(0)));
        table = state.range(1) ? exchange::ToJson(plants) : exchange::ToCsv(plants);
    }
    state.counters["MB"] = static_cast<double>(table.size()) / 1e6;
    for (auto _ : state)
    {
        size_t bytes = 0;
        const exchange::ImportResult r = exchange::ImportToCatalogue(
            table, state.range(1) != 0, false, [&bytes](const char* data, size_t size) {
                benchmark::DoNotOptimize(data);
                bytes += size;
                return true;
            });
        if (!r.ok)
            state.SkipWithError(r.error.c_str());
    }
}

#define TABLES                                                                                    \
    ->ArgNames({"plants", "json"})                                                                \
        ->Args({10000, 0})                                                                        \
        ->Args({100000, 0})                                                                       \
        ->Args({100000, 1})                                                                       \
        ->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Export) TABLES;
BENCHMARK(BM_Import) TABLES;

} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--write") == 0)
    {
        PianteArrayPtr plants;
        Fill(plants, std::atoi(argv[2]), argc == 4 || std::strcmp(argv[4], "short") != 0);
        if (argc == 5 && std::strcmp(argv[4], "records") == 0)
            AddRecords(plants);
        const CatalogueWrite w = WriteCatalogueFile(wxString(argv[3]), plants);
        if (!w.ok)
            std::fprintf(stderr, "%s\n", static_cast<const char*>(w.error.utf8_str()));
        return w.ok ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0)
    {
        CatalogueRead read;
        ReadCatalogueFile(wxString(argv[2]), read);
        std::printf("status %d, version %d, %zu records\n", static_cast<int>(read.status),
                    read.version, read.records.GetCount());
        return read.status == CatalogueStatus::Ok ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
