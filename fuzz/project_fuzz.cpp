// The project file, with the sample's structure and data files behind it.
#include "FuzzKit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  kit.Write("projects/fuzz.vep", data, size);
  kit.Load("fuzz.vep");
  return 0;
}
