// The table of a wide file (20,000 entries of 50 fields): making its columns and reading
// every cell, CSV export and import, and one value set in 5,000 cells. Each reports
// entries/s (items_per_second).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "DataGenerator.h"
#include "QuietHost.h"
#include "project/EntryTable.h"
#include "project/File.h"
#include "project/Files.h"
#include "project/TableCsv.h"
#include "textio/FileReference.h"
#include "textio/Host.h"

namespace varn::bench {
namespace {

// The wide file, written and imported once per size.
struct WideFile {
  QuietHost host;
  std::string folder;
  Files files;
  File* file = nullptr;

  explicit WideFile(int entries) {
    folder = (std::filesystem::temp_directory_path() / ("varn-table-" + std::to_string(entries)))
                 .string() +
             "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WriteWideFile(folder, entries);
    host.Values.StructurePath = folder;
    SetHost(&host);
    FileReference data, structure;
    data.Setup(folder, "wide.txt");
    structure.Setup(folder, "wide.str");
    file = files.Add(data, " \t", ";", structure, true, 0, "wide.str").get();
    file->LoadStructure();
    file->Import(nullptr);
  }
  ~WideFile() {
    files.Item(1)->Destroy();
    SetHost(nullptr);
    std::filesystem::remove_all(folder);
  }
};

WideFile& Wide(int entries) {
  static std::unique_ptr<WideFile> wide;
  if (!wide || wide->file->Entries().Count() != static_cast<std::size_t>(entries)) {
    wide.reset();
    wide = std::make_unique<WideFile>(entries);
  }
  return *wide;
}

void Items(benchmark::State& state, std::size_t perIteration) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(perIteration));
}

// The columns, and the text of every cell (what a window showing all rows would ask).
void BM_TableColumnsAndCells(benchmark::State& state) {
  WideFile& wide = Wide(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    EntryTable table(*wide.file, &wide.files);
    std::size_t bytes = 0;
    for (const auto& entry : wide.file->Entries()) {
      for (const auto& cell : table.RowTexts(*entry)) bytes += cell.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  Items(state, wide.file->Entries().Count());
}
BENCHMARK(BM_TableColumnsAndCells)->Arg(20000)->Unit(benchmark::kMillisecond);

// Only the columns: what opening the window needs before it shows the first rows.
void BM_TableColumns(benchmark::State& state) {
  WideFile& wide = Wide(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    EntryTable table(*wide.file, &wide.files);
    benchmark::DoNotOptimize(table.Columns().size());
  }
}
BENCHMARK(BM_TableColumns)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_TableCsvExport(benchmark::State& state) {
  WideFile& wide = Wide(static_cast<int>(state.range(0)));
  EntryTable table(*wide.file, &wide.files);
  for (auto _ : state) {
    std::ostringstream out;
    WriteTableCsv(table, out);
    benchmark::DoNotOptimize(out.str().size());
  }
  Items(state, wide.file->Entries().Count());
}
BENCHMARK(BM_TableCsvExport)->Arg(20000)->Unit(benchmark::kMillisecond);

// The file's own CSV read back with one number changed in every entry: every cell is
// compared, 20,000 entries get new values (worked out, not applied).
void BM_TableCsvImport(benchmark::State& state) {
  WideFile& wide = Wide(static_cast<int>(state.range(0)));
  EntryTable table(*wide.file, &wide.files);
  std::ostringstream out;
  WriteTableCsv(table, out);
  std::string csv = out.str();
  // Each line's second cell (F01, a number) gets a 9 in front.
  std::string changed;
  changed.reserve(csv.size() + 40000);
  bool header = true;
  std::size_t start = 0;
  while (start < csv.size()) {
    const std::size_t end = csv.find('\n', start) + 1;
    std::string line = csv.substr(start, end - start);
    if (!header) line.insert(line.find(',') + 1, "9");
    header = false;
    changed += line;
    start = end;
  }
  std::size_t entries = 0;
  for (auto _ : state) {
    const TableEdit edit = ReadTableCsv(table, changed);
    if (!edit.Error.empty()) state.SkipWithError(edit.Error.c_str());
    entries = edit.Values.size();
  }
  state.counters["EntriesChanged"] = static_cast<double>(entries);
  Items(state, wide.file->Entries().Count());
}
BENCHMARK(BM_TableCsvImport)->Arg(20000)->Unit(benchmark::kMillisecond);

// One value typed into 5,000 selected cells of a number column, worked out as one edit.
void BM_TableSetManyCells(benchmark::State& state) {
  WideFile& wide = Wide(20000);
  EntryTable table(*wide.file, &wide.files);
  std::vector<CellAssignment> cells;
  for (std::size_t row = 0; row < static_cast<std::size_t>(state.range(0)); ++row) {
    cells.push_back({row * 3, 2, "777"});
  }
  for (auto _ : state) {
    const TableEdit edit = table.Edit(cells);
    benchmark::DoNotOptimize(edit.Values.size());
  }
  Items(state, cells.size());
}
BENCHMARK(BM_TableSetManyCells)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varn::bench
