// The strings file (the list of text tables, format 2), which names the Great Library
// strings file the project uses; read when the project loads.
#include "FuzzKit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  kit.Write("game/DEMO_textdb.txt", data, size);
  kit.Load("demo.vep");
  return 0;
}
