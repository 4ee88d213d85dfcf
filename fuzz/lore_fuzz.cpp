// A format-1 tree data file with display names and articles, imported and round-tripped.
#include "FuzzKit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  kit.Write("game/DEMO_lore.txt", data, size);
  kit.RoundTrip("lore.str", "game/DEMO_lore.txt");
  return 0;
}
