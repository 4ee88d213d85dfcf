// A plain-text (format-0) data file: imported and exported, it must keep its bytes.
#include <cstdio>
#include <cstdlib>

#include "FuzzKit.h"
#include "project/File.h"
#include "project/Files.h"

// Each input overwrites the sample's chronicle data file, is imported into the shared demo project
// and exported straight back. The written file is compared with the input itself, not with a
// second export, so any changed byte aborts the run through RoundTripFailed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  kit.Write("game/chronicle.txt", data, size);
  varn::VarnProject& project = kit.Demo();
  varn::File& file = *project.Files().Item("chronicle.str");
  file.Editable = true;
  file.Import(&project);
  file.Export(&project);
  const std::string written = kit.Read("game/chronicle.txt");
  if (written != std::string(reinterpret_cast<const char*>(data), size)) {
    varn::fuzz::RoundTripFailed("chronicle.txt",
                                std::string(reinterpret_cast<const char*>(data), size), written);
  }
  return 0;
}
