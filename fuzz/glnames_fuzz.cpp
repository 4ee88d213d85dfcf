// The Great Library strings file: display names and articles read into the lore file,
// then written back; a second export must write the same strings file.
#include "FuzzKit.h"
#include "project/File.h"
#include "project/Files.h"
#include "textio/VarnError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  kit.Restore("game/DEMO_lore.txt");
  varn::VarnProject& project = kit.Demo();
  varn::File& lore = *project.Files().Item("lore.str");
  kit.Write("game/DEMO_gl_str.txt", data, size);
  lore.Imported = false;
  try {
    lore.Import(&project);
    if (!lore.Imported) return 0;
    lore.Export(&project);
  } catch (const varn::VarnError&) {
    return 0;
  }
  const std::string first = kit.Read("game/DEMO_gl_str.txt");
  lore.Import(&project);
  lore.Export(&project);
  const std::string second = kit.Read("game/DEMO_gl_str.txt");
  if (second != first) varn::fuzz::RoundTripFailed("DEMO_gl_str.txt", first, second);
  return 0;
}
