// A format-1 data file (troops: references, a nested entry, display names), imported and
// round-tripped.
#include "FuzzKit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  kit.Write("game/DEMO_units.txt", data, size);
  kit.RoundTrip("units.str", "game/DEMO_units.txt");
  return 0;
}
