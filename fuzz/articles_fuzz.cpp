// The Great Library text file: articles read by key, one replaced and read back.
#include "FuzzKit.h"
#include "greatlibrary/GreatLibraryText.h"
#include "textio/VarnError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  kit.Write("game/DEMO_library.txt", data, size);
  varn::GreatLibraryText library(kit.Demo());
  try {
    library.GLEntry("LIB_LORE_FIRE");
    library.GLEntry("");
    library.SetGLEntry("LIB_FUZZ", "A new article\r\nof two lines");
    library.GLEntry("LIB_FUZZ");
  } catch (const varn::VarnError&) {
  }
  return 0;
}
