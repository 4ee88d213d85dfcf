// The settings file.
#include "FuzzKit.h"
#include "project/Settings.h"
#include "textio/VarnError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  kit.Write("fuzz.ini", data, size);
  varn::Settings settings;
  try {
    // The result is ignored, and a VarnError is caught; only a crash or another exception ends the
    // fuzzer.
    varn::ReadSettings(kit.Host(), settings, kit.Folder(), "fuzz.ini");
  } catch (const varn::VarnError&) {
  }
  return 0;
}
