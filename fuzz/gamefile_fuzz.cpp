// The game file list, read into the sample's default project.
#include "FuzzKit.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  kit.Write("game/fuzz_gamefile.txt", data, size);
  // When the default project does not load, the input is not tried.
  auto project = kit.Load("default.vep");
  if (!project) return 0;
  auto list = std::make_unique<varn::FileAccess>();
  // The list is read with no comment or delimiter characters, from the game folder where the input
  // was written.
  list->Setup("", "", 0);
  list->SetFileByName("fuzz_gamefile.txt", kit.Folder() + "game/");
  project->SetGamefile(std::move(list));
  try {
    project->LoadFromGamefile();
  } catch (const varn::VarnError&) {
  }
  return 0;
}
