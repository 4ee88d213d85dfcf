// Generating Great Library articles: every article of a 2 MB article file rewritten for
// 2,000 entries, entry by entry (each rewrite reads and writes the whole file) and batched
// (the file read once and written once).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "QuietHost.h"
#include "greatlibrary/ExpandTemplate.h"
#include "greatlibrary/GreatLibraryGenerator.h"
#include "greatlibrary/GreatLibraryText.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "textio/FileReference.h"
#include "textio/Host.h"

namespace varn::bench {
namespace {

void Write(const std::string& name, const std::string& content) {
  std::ofstream out(name, std::ios::binary);
  out << content;
}

// About one kilobyte of article for each entry; the template gives the same text, so every
// generation rewrites every article in place.
const std::string kFiller =
    "The reed clans count this among the oldest of their crafts, and every elder keeps a "
    "story of how it first came to the marsh villages along the slow brown water.";

std::string ArticleTemplate() {
  std::string text = "[.Name] costs [.COST].";
  for (int line = 0; line < 6; ++line) text += "\r\n" + kFiller;
  return text;
}

// A project of Entries entries linked to icon entries, with a Great Library text file
// holding each entry's article, in a fresh temporary folder.
struct LibraryProject {
  QuietHost host;
  std::string folder;
  std::unique_ptr<VarnProject> project;

  explicit LibraryProject(int entries) {
    folder = (std::filesystem::temp_directory_path() / "varn-bench-library").string() + "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Write(folder + "items.str",
          "0.1\r\n1\r\n0\t0\t1\t0\t0\r\n"
          "COST\t1\t1\t0\t1\t0\t10\tCost\r\n"
          "GLICON\t1\t1\t0\t1\ticons.str\tICON_%n\tIcon entry\r\n@\r\nGLICON\r\nITEM\r\nItem\r\n");
    Write(folder + "icons.str", "0.1\r\n1\r\n0\t0\t0\t1\r\nKEY\t1\t1\t0\t1\t0\tLIB_%n\tKey\r\n");
    Write(folder + "strings.str", "0.1\r\n2\r\ngl_str.txt\r\n" + folder + "\r\n%035\r\n%009\r\n");
    std::string items;
    std::string icons;
    std::string library = "Articles of the benchmark.\r\n\r\n";
    const std::string body = ArticleTemplate().substr(ArticleTemplate().find("\r\n"));
    for (int i = 0; i < entries; ++i) {
      const std::string name = "ITEM" + std::to_string(i);
      const std::string cost = std::to_string(10 + i % 90);
      items += name + " {\r\n COST " + cost + "\r\n GLICON ICON_" + name + "\r\n}\r\n\r\n";
      icons += "ICON_" + name + " {\r\n KEY LIB_" + name + "\r\n}\r\n\r\n";
      library +=
          "[LIB_" + name + "]\r\n" + name + " costs " + cost + "." + body + "\r\n[END]\r\n\r\n";
    }
    Write(folder + "items.txt", items);
    Write(folder + "icons.txt", icons);
    Write(folder + "library.txt", library);
    Write(folder + "strings.txt", "\"gl_str.txt\"\r\n");
    Write(folder + "gl_str.txt", "");
    Write(folder + "bench.vep",
          "0.1\r\nB_\r\nBench\r\n%059\r\n%032%009\r\ngamefile.txt\r\n" + folder +
              "\r\nnews.txt\r\n" + folder + "\r\nlibrary.txt\r\n" + folder + "\r\n" + folder +
              "\r\nitems.str\r\n" + folder + "\r\nitems.txt\r\nTrue\r\n0\r\n" + folder +
              "\r\nicons.str\r\n" + folder + "\r\nicons.txt\r\nTrue\r\n0\r\n" + folder +
              "\r\nstrings.str\r\n" + folder + "\r\nstrings.txt\r\nFalse\r\n0\r\n@\r\n");
    host.Values.TempPath = folder;
    host.Values.StructurePath = folder;
    SetHost(&host);
    project = std::make_unique<VarnProject>();
    FileReference reference;
    reference.Setup(folder, "bench.vep");
    project->LoadFromFile(reference, "//", "\t");
    for (const auto& file : project->Files()) file->Import(project.get());
  }
  ~LibraryProject() {
    project->Destroy();
    SetHost(nullptr);
    std::filesystem::remove_all(folder);
  }
  File& Items() { return *project->Files().Item("items.str"); }
};

void ReportLibrarySize(benchmark::State& state, const LibraryProject& library) {
  state.counters["library_bytes"] =
      static_cast<double>(std::filesystem::file_size(library.folder + "library.txt"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each article written by the single-article rewrite, as a generation did it entry by entry.
void BM_GenerateArticlesEntryByEntry(benchmark::State& state) {
  LibraryProject library(static_cast<int>(state.range(0)));
  const std::string text = ArticleTemplate();
  for (auto _ : state) {
    for (const auto& entry : library.Items().Entries()) {
      GreatLibraryText(*library.project)
          .SetGLEntry("LIB_" + entry->Name, ExpandTemplate(text, *entry, library.project.get()));
    }
  }
  ReportLibrarySize(state, library);
}
BENCHMARK(BM_GenerateArticlesEntryByEntry)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

// The whole Generate of the Great Library window: links, icon values, articles.
void BM_GenerateArticlesBatched(benchmark::State& state) {
  LibraryProject library(static_cast<int>(state.range(0)));
  GreatLibraryGenerator generator(*library.project);
  GreatLibraryChoices choices = generator.DefaultChoices();
  choices.GLTemplate = ArticleTemplate();
  for (auto _ : state) generator.Generate(library.Items(), choices);
  ReportLibrarySize(state, library);
}
BENCHMARK(BM_GenerateArticlesBatched)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varn::bench
