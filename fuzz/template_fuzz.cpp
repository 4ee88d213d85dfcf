// Template text expanded for a small entry of the sample (a troop with references,
// a nested entry and a display name).
#include "FuzzKit.h"
#include "entries/Entries.h"
#include "greatlibrary/ExpandTemplate.h"
#include "project/File.h"
#include "project/Files.h"
#include "textio/VarnError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& kit = varn::fuzz::FuzzKit::Get();
  varn::VarnProject& project = kit.Demo();
  static bool imported = false;
  if (!imported) {
    kit.Restore("game/DEMO_units.txt");
    kit.Restore("game/DEMO_lore.txt");
    project.Files().Item("lore.str")->Import(&project);
    project.Files().Item("units.str")->Import(&project);
    imported = true;
  }
  auto& units = project.Files().Item("units.str")->Entries();
  if (units.Count() == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    varn::ExpandTemplate(text, *units.Item(1), &project);
  } catch (const varn::VarnError&) {
  }
  return 0;
}
