// Speed and memory of the load and the export at up to a million records,
// each beside the baseline it is measured against.
#include "station/observation_model.h"
#include "station/observation_table.h"
#include "support/test_files.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"
#include "upload/csv_export.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace ventorel {
namespace {

constexpr RegionalSeparators French{',', '/'};

// Realistic history files of the project's own generator, written once per run.
class BenchFiles {
public:
    std::string history(std::int64_t records)
    {
        auto& path = histories_[records];
        if (path.empty()) {
            path = folder_.file("history-" + std::to_string(records) + ".dat");
            WriteHistoryFile(path, RealisticHistory(static_cast<std::size_t>(records)));
        }
        return path;
    }
    std::string output() const { return folder_.file("out.csv"); }

private:
    test::TempFolder folder_;
    std::map<std::int64_t, std::string> histories_;
};

BenchFiles& Files()
{
    static BenchFiles files;
    return files;
}

// Heap bytes in use now, by the C library's count (large blocks included).
double HeapMegabytesInUse()
{
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

void ReportRecords(benchmark::State& state, std::int64_t records)
{
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["records"] = static_cast<double>(records);
}

// The floor for a reload: the file's bytes read into a buffer that is kept.
void BM_ReadFileBaseline(benchmark::State& state)
{
    const std::string path = Files().history(state.range(0));
    std::vector<char> bytes(std::filesystem::file_size(path));
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
        ::close(fd);
    }
    ReportRecords(state, state.range(0));
}
BENCHMARK(BM_ReadFileBaseline)->Arg(1'048'575)->Unit(benchmark::kMillisecond);

// The floor for a first load: the same into memory allocated afresh.
void BM_ReadFileIntoFreshMemoryBaseline(benchmark::State& state)
{
    const std::string path = Files().history(state.range(0));
    const std::size_t size = std::filesystem::file_size(path);
    for (auto _ : state) {
        const auto bytes = std::make_unique_for_overwrite<char[]>(size);
        const int fd = ::open(path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, bytes.get(), size));
        ::close(fd);
    }
    ReportRecords(state, state.range(0));
}
BENCHMARK(BM_ReadFileIntoFreshMemoryBaseline)->Arg(1'048'575)->Unit(benchmark::kMillisecond);

// Every load into the same table, as the upload timer does: capacity is reused.
void BM_LoadHistory(benchmark::State& state)
{
    const std::string path = Files().history(state.range(0));
    const double heapBefore = HeapMegabytesInUse();
    ObservationTable table;
    for (auto _ : state)
        table.load(path, French);
    ReportRecords(state, state.range(0));
    state.counters["table_MB"] = HeapMegabytesInUse() - heapBefore;
}
BENCHMARK(BM_LoadHistory)->Arg(10'000)->Arg(100'000)->Arg(1'048'575)->Unit(benchmark::kMillisecond);

// A tick's reload: the station has appended one record since the last load.
void BM_LoadHistoryAfterAppend(benchmark::State& state)
{
    const std::string path = Files().output();
    const auto records = static_cast<std::size_t>(state.range(0));
    WriteHistoryFile(path, RealisticHistory(records));
    const auto appended = RealisticHistory(records, 2);
    ObservationTable table;
    table.load(path, French);
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WriteHistoryFile(path, {appended[next++ % records]}, /*append=*/true);
        state.ResumeTiming();
        table.load(path, French);
    }
    ReportRecords(state, state.range(0));
}
BENCHMARK(BM_LoadHistoryAfterAppend)->Arg(100'000)->Arg(1'048'575)->Unit(benchmark::kMillisecond);

// What the grid asks for when it paints: one screen of cells at the end of the table.
void BM_ModelScreenOfCells(benchmark::State& state)
{
    ObservationModel model;
    model.reload(Files().history(state.range(0)), French);
    constexpr int ScreenRows = 9;
    for (auto _ : state) {
        for (int row = model.rowCount() - ScreenRows; row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
        }
    }
    state.counters["cells"] = ScreenRows * model.columnCount();
}
BENCHMARK(BM_ModelScreenOfCells)->Arg(1'048'575)->Unit(benchmark::kMicrosecond);

// The first load, into a new table.
void BM_LoadHistoryIntoNewTable(benchmark::State& state)
{
    const std::string path = Files().history(state.range(0));
    for (auto _ : state) {
        ObservationTable table;
        table.load(path, French);
        benchmark::DoNotOptimize(table.rowCount());
    }
    ReportRecords(state, state.range(0));
}
BENCHMARK(BM_LoadHistoryIntoNewTable)->Arg(1'048'575)->Unit(benchmark::kMillisecond);

void BM_SaveGridAsCsv(benchmark::State& state)
{
    ObservationTable table;
    table.load(Files().history(state.range(0)), French);
    for (auto _ : state)
        SaveGridAsCsv(table, Files().output(), 0);
    ReportRecords(state, state.range(0));
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(Files().output())));
}
BENCHMARK(BM_SaveGridAsCsv)->Arg(1'048'575)->Unit(benchmark::kMillisecond);

// The floor for an export: the same bytes, created and written with one write().
void BM_SingleWriteBaseline(benchmark::State& state)
{
    ObservationTable table;
    table.load(Files().history(state.range(0)), French);
    SaveGridAsCsv(table, Files().output(), 0);
    std::string bytes(std::filesystem::file_size(Files().output()), '\0');
    const int in = ::open(Files().output().c_str(), O_RDONLY);
    if (::read(in, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        state.SkipWithError("cannot read the export back");
    ::close(in);
    for (auto _ : state) {
        const int fd = ::open(Files().output().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::close(fd);
    }
    ReportRecords(state, state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_SingleWriteBaseline)->Arg(1'048'575)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ventorel

BENCHMARK_MAIN();
