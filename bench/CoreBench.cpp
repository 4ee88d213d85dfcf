// Import, export, reference resolution and template expansion over a generated project.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "DataGenerator.h"
#include "greatlibrary/ExpandTemplate.h"
#include "project/SettingsHost.h"
#include "project/VarnProject.h"
#include "textio/FileAccess.h"
#include "textio/Host.h"

namespace varn::bench {
namespace {

class BenchHost : public SettingsHost {
 public:
  MsgAnswer Message(const std::string&, MsgButtons, MsgIcon) override { return MsgAnswer::No; }
  std::string ChooseFileToOpen(const std::string&, const std::string&,
                               const std::string&) override {
    return {};
  }
};

struct Loaded {
  BenchHost host;
  std::unique_ptr<VarnProject> project;
  std::string folder;

  explicit Loaded(int entries) {
    folder = (std::filesystem::temp_directory_path() / ("varn-bench-" + std::to_string(entries)))
                 .string() +
             "/";
    const std::string name = GenerateProject(folder, entries);
    host.Values.TempPath = folder;
    host.Values.StructurePath = folder;
    SetHost(&host);
    project = std::make_unique<VarnProject>();
    FileReference reference;
    reference.Setup(folder, name);
    project->LoadFromFile(reference, "//", "\t");
  }
  ~Loaded() {
    project->Destroy();
    SetHost(nullptr);
    std::filesystem::remove_all(folder);
  }
  File& Items() { return *project->Files().Item("items.str"); }
};

void BM_Import(benchmark::State& state) {
  Loaded loaded(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    loaded.Items().Import(loaded.project.get());
    benchmark::DoNotOptimize(loaded.Items().Entries().Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Import)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
  Loaded loaded(static_cast<int>(state.range(0)));
  loaded.Items().Import(loaded.project.get());
  for (auto _ : state) loaded.Items().Export(loaded.project.get());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Export)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ResolveReferences(benchmark::State& state) {
  Loaded loaded(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    loaded.Items().Import(loaded.project.get());
    state.ResumeTiming();
    for (const auto& entry : loaded.Items().Entries()) {
      for (const auto& instance : entry->FieldInstances())
        instance->ValueToObject(loaded.project.get());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResolveReferences)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ExpandTemplate(benchmark::State& state) {
  Loaded loaded(static_cast<int>(state.range(0)));
  loaded.Items().Import(loaded.project.get());
  const std::string text =
      "[.Name] costs [.COST * 2 + 1].[~PREREQ  needs [.].][~STATS  [.ATTACK]/[.DEFENSE]]"
      "[?FLAG| flagged| plain][~Consequences  allows [.]]";
  auto& entries = loaded.Items().Entries();
  for (auto _ : state) {
    for (std::size_t i = 1; i <= entries.Count(); i += entries.Count() / 50 + 1) {
      benchmark::DoNotOptimize(ExpandTemplate(text, *entries.Item(i), loaded.project.get()));
    }
  }
}
BENCHMARK(BM_ExpandTemplate)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varn::bench
