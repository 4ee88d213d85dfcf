// The Great Library text file: articles read by key, one replaced and read back.
#include "FuzzKit.h"
#include "textio/VarnError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  kit.Write("game/DEMO_library.txt", data, size);
  varn::VarnProject& project = kit.Demo();
  try {
    project.GLEntry("LIB_LORE_FIRE");
    project.GLEntry("");
    project.SetGLEntry("LIB_FUZZ", "A new article\r\nof two lines");
    project.GLEntry("LIB_FUZZ");
  } catch (const varn::VarnError&) {
  }
  return 0;
}
