// A format-3 data file (one value per entry), imported and round-tripped.
#include "FuzzKit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  kit.Write("game/terrain.txt", data, size);
  kit.RoundTrip("terrain.str", "game/terrain.txt");
  return 0;
}
