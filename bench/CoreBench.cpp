// Import, check (import and resolve every reference), export and template expansion over
// a generated modder's project, at several sizes so that the growth can be read off. Each
// benchmark reports data MB/s (bytes_per_second), entries/s (items_per_second) and the
// process's peak memory so far (PeakMB; it only grows, so compare the first run of a size).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "DataGenerator.h"
#include "QuietHost.h"
#include "entries/Entry.h"
#include "entries/ForEachValue.h"
#include "greatlibrary/ExpandTemplate.h"
#include "project/VarnProject.h"
#include "structure/Field.h"
#include "textio/FileAccess.h"
#include "textio/Host.h"

namespace varn::bench {
namespace {

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A generated project of the given size, loaded; the files are written once per size.
struct Loaded {
  // Yes to modifying the original strings file: the export rewrites it like any other.
  QuietHost host;
  std::unique_ptr<VarnProject> project;
  GeneratedProject generated;
  std::string folder;

  Loaded(int tree, int units) {
    folder = (std::filesystem::temp_directory_path() /
              ("varn-bench-" + std::to_string(tree) + "-" + std::to_string(units)))
                 .string() +
             "/";
    std::filesystem::remove_all(folder);
    generated = GenerateProject(folder, ProjectSizes{tree, units});
    host.Values.VarnPath = folder + "game/";
    host.Values.TempPath = folder + "tmp/";
    host.Values.StructurePath = folder + "structures/";
    host.Values.ProjectPath = folder;
    SetHost(&host);
    project = std::make_unique<VarnProject>();
    FileReference reference;
    reference.Setup(folder, "bench.vep");
    project->LoadFromFile(reference, "//", "\t");
  }
  ~Loaded() {
    project->Destroy();
    SetHost(nullptr);
    std::filesystem::remove_all(folder);
  }

  void ImportAll() {
    for (const auto& file : project->Files()) {
      if (!file->DummyFile) file->Import(project.get());
    }
  }
  std::size_t EntryCount() {
    std::size_t count = 0;
    for (const auto& file : project->Files()) count += file->Entries().Count();
    return count;
  }
  File& FileOf(const char* key) { return *project->Files().Item(key); }
};

void ResolveAll(const Entry& entry, const VarnProject& project) {
  ForEachValue(entry, [&](const ValueVisit& visit) { visit.Value->ValueToObject(&project); });
}

void Report(benchmark::State& state, Loaded& loaded) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(loaded.generated.DataBytes));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(loaded.EntryCount()));
  state.counters["PeakMB"] = PeakMegabytes();
}

void BM_Import(benchmark::State& state) {
  Loaded loaded(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) loaded.ImportAll();
  Report(state, loaded);
}

void BM_Check(benchmark::State& state) {
  Loaded loaded(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    loaded.ImportAll();
    for (const auto& file : loaded.project->Files()) {
      for (const auto& entry : file->Entries()) ResolveAll(*entry, *loaded.project);
    }
  }
  Report(state, loaded);
}

void BM_Export(benchmark::State& state) {
  Loaded loaded(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  loaded.ImportAll();
  for (auto _ : state) loaded.project->ExportAll();
  Report(state, loaded);
}

// The sizes: a tenth, half, the full project of the issue, and double it.
void Sizes(benchmark::internal::Benchmark* b) {
  for (const auto& [tree, units] :
       {std::pair{2000, 6000}, {10000, 30000}, {20000, 60000}, {40000, 120000}}) {
    b->Args({tree, units});
  }
  b->ArgNames({"tree", "units"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Import)->Apply(Sizes);
BENCHMARK(BM_Check)->Apply(Sizes);
BENCHMARK(BM_Export)->Apply(Sizes);

void BM_ExpandTemplate(benchmark::State& state) {
  Loaded loaded(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  loaded.ImportAll();
  const std::string text =
      "[.Name] costs [.COST * 2 + 1].[~NEEDS  needs [.].][?SECRET| hidden| open]"
      "[~needed by  allows [.]][~trains  trains [.]]";
  auto& entries = loaded.FileOf("tree.str").Entries();
  for (auto _ : state) {
    for (std::size_t i = 1; i <= entries.Count(); i += entries.Count() / 50 + 1) {
      benchmark::DoNotOptimize(ExpandTemplate(text, *entries.Item(i), loaded.project.get()));
    }
  }
  state.counters["PeakMB"] = PeakMegabytes();
}
BENCHMARK(BM_ExpandTemplate)
    ->Args({2000, 6000})
    ->Args({20000, 60000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varn::bench
