// Find, references and the problems list over a generated modder's project of 80,000
// entries (20,000 in the research tree, 60,000 troops each holding a nested entry), already
// imported: what a modder waits for after typing a search, opening an entry or a tree graph.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DataGenerator.h"
#include "QuietHost.h"
#include "greatlibrary/ProjectProblems.h"
#include "project/File.h"
#include "project/ProjectCompare.h"
#include "project/ProjectSearch.h"
#include "project/References.h"
#include "project/TreeLayout.h"
#include "project/VarnProject.h"
#include "textio/FileAccess.h"
#include "textio/FileReference.h"
#include "textio/Host.h"

namespace varn::bench {
namespace {

// The generated project, written and imported once for every benchmark of this file.
struct ImportedProject {
  QuietHost host{MsgAnswer::No};
  std::string folder;
  std::unique_ptr<VarnProject> project;

  ImportedProject() {
    folder = (std::filesystem::temp_directory_path() / "varn-bench-tools").string() + "/";
    std::filesystem::remove_all(folder);
    GenerateProject(folder, ProjectSizes{});
    host.Values.VarnPath = folder + "game/";
    host.Values.TempPath = folder + "tmp/";
    host.Values.StructurePath = folder + "structures/";
    host.Values.ProjectPath = folder;
    SetHost(&host);
    project = std::make_unique<VarnProject>();
    FileReference reference;
    reference.Setup(folder, "bench.vep");
    project->LoadFromFile(reference, "//", "\t");
    for (const auto& file : project->Files()) {
      if (!file->DummyFile) file->Import(project.get());
    }
  }
  ~ImportedProject() {
    project->Destroy();
    SetHost(nullptr);
    std::filesystem::remove_all(folder);
  }

  static ImportedProject& Get() {
    static ImportedProject imported;
    return imported;
  }
};

// The whole project compared with another version of each of its files, read from disk with
// the file's structure: here the files as written, so every entry is matched and every
// field compared.
void BM_CompareWholeProjectWithItsFiles(benchmark::State& state) {
  auto& p = ImportedProject::Get();
  for (auto _ : state) {
    std::size_t differences = 0;
    for (const auto& file : p.project->Files()) {
      if (file->DummyFile || !file->Imported) continue;
      const FileComparison comparison = CompareWithVersion(*file, file->DataSource().FullName());
      differences += comparison.Entries.Entries.size();
    }
    benchmark::DoNotOptimize(differences);
  }
}
BENCHMARK(BM_CompareWholeProjectWithItsFiles)->Unit(benchmark::kMillisecond);

void BM_FindText(benchmark::State& state) {
  auto& p = ImportedProject::Get();
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindInProject(*p.project, {"lore_1999"}));
  }
  state.counters["found"] =
      static_cast<double>(FindInProject(*p.project, {"lore_1999"}).Found.size());
}
BENCHMARK(BM_FindText)->Unit(benchmark::kMillisecond);

void BM_FindRegex(benchmark::State& state) {
  auto& p = ImportedProject::Get();
  const FindOptions options{"^LORE_1999[0-9]$", true, true};
  for (auto _ : state) benchmark::DoNotOptimize(FindInProject(*p.project, options));
  state.counters["found"] = static_cast<double>(FindInProject(*p.project, options).Found.size());
}
BENCHMARK(BM_FindRegex)->Unit(benchmark::kMillisecond);

void BM_References(benchmark::State& state) {
  auto& p = ImportedProject::Get();
  File& tree = *p.project->Files().Item("tree.str");
  const auto target = tree.Entries().ItemByName("LORE_100");
  for (auto _ : state) benchmark::DoNotOptimize(ReferencesTo(*p.project, tree, *target));
  state.counters["found"] = static_cast<double>(ReferencesTo(*p.project, tree, *target).size());
}
BENCHMARK(BM_References)->Unit(benchmark::kMillisecond);

void BM_Problems(benchmark::State& state) {
  auto& p = ImportedProject::Get();
  for (auto _ : state) benchmark::DoNotOptimize(EntryProblems(*p.project));
  state.counters["found"] = static_cast<double>(EntryProblems(*p.project).size());
}
BENCHMARK(BM_Problems)->Unit(benchmark::kMillisecond);

// The tree graph's layout of the 20,000 research entries: layers, order within each layer
// (the bends of links that skip layers among the boxes), links.
void BM_TreeLayout(benchmark::State& state) {
  auto& p = ImportedProject::Get();
  const File& tree = *p.project->Files().Item("tree.str");
  for (auto _ : state) benchmark::DoNotOptimize(TreeLayout(tree));
  const TreeLayout layout(tree);
  state.counters["entries"] = static_cast<double>(layout.Nodes().size());
  state.counters["links"] = static_cast<double>(layout.Edges().size());
  state.counters["layers"] = static_cast<double>(layout.Layers().size());
  std::size_t bends = 0;
  for (const auto& edge : layout.Edges()) bends += edge.Bends.size();
  state.counters["bends"] = static_cast<double>(bends);
  state.counters["entries/s"] = benchmark::Counter(
      static_cast<double>(layout.Nodes().size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TreeLayout)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varn::bench
