// A structure file, and the default entry it describes.
#include "FuzzKit.h"
#include "entries/DefaultEntry.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  kit.Write("structures/fuzz.str", data, size);
  varn::FileAccess source;
  // Comments start with "//" and fields are split by tabs.
  source.Setup("//", "\t", 0);
  source.SetFileByName("fuzz.str", kit.Folder() + "structures/");
  auto structure = std::make_shared<varn::Structure>();
  try {
    structure->LoadFromFile(source);
    // A default entry is built only for formats 1 and 3, the formats made of entries.
    if (structure->Format() == 1 || structure->Format() == 3) varn::DefaultEntry(*structure);
  } catch (const varn::VarnError&) {
  }
  // The structure is destroyed whether or not loading raised.
  structure->Destroy();
  return 0;
}
