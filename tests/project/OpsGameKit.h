#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entries/Entry.h"
#include "entries/FieldInstances.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "support/SampleFolder.h"
#include "support/ScriptedHost.h"
#include "textio/FileReference.h"

namespace varn::test {

// The small game of tests/fixtures/ops, copied and made the current folder, with ops.vep
// loaded and every file imported:
//   items.txt (items.str, Great Library names through GLICON):
//     ITEM_A: COST 10, TAG red, TAG blue, GLICON ICON_ITEM_A
//     ITEM_B: COST 2.5, REQ ITEM_A, FLAG
//     ITEM_C: COST 05, REQ ITEM_B
//     ITEM_D: COST abc, TAG apple, REQ ITEM_C
//     ITEM_E: COST 20, TAG M, REQ ITEM_A
//   Fields: COST (compulsory, default 10), TAG (repeats, default t), FLAG (no value), REQ
//   (names an item, default ITEM_A), PART (nested part.str), GLICON (names an icon entry,
//   default ICON_%n).
//   icons.txt (the icon file): ICON_ITEM_A with LIBRARY LIB_ITEM_A, PICTURE ITEM_A.png.
//     Fields LIBRARY (default LIB_%n), PICTURE (default %n.png), NOTE (not present by
//     default, default none).
//   library.txt: a header line, an empty line, then [LIB_ITEM_A] "Apple text" [END] and an
//   empty line.
class OpsGame {
 public:
  SampleFolder Folder{std::string(VARN_FIXTURES) + "/ops"};
  ScriptedHost Host;
  std::unique_ptr<VarnProject> Project;

  // Edit may change the copied files before the project is loaded.
  explicit OpsGame(const std::function<void(SampleFolder&)>& edit = {}) {
    if (edit) edit(Folder);
    Host.Values.VarnPath = "./game/";
    Host.Values.StructurePath = "./structures/";
    Host.Values.TempPath = "./tmp/";
    Host.Values.Language = "English";
    Project = std::make_unique<VarnProject>();
    FileReference reference;
    reference.Setup("./", "ops.vep");
    Project->LoadFromFile(reference, "//", "\t");
    for (const auto& file : Project->Files()) file->Import(Project.get());
  }
  OpsGame(const OpsGame&) = delete;
  OpsGame& operator=(const OpsGame&) = delete;
  ~OpsGame() { Project->Destroy(); }

  File& Items() { return *Project->Files().Item("items.str"); }
  File& Icons() { return *Project->Files().Item("icons.str"); }
  Entry& Item(const std::string& name) { return *Items().Entries().ItemByName(name); }
  std::shared_ptr<Field> ItemField(const std::string& key) {
    return Items().Structure()->Fields().Item(key);
  }
  std::shared_ptr<Field> IconField(const std::string& key) {
    return Icons().Structure()->Fields().Item(key);
  }

  // The values of Field in Entry as they would be written, "|" between them.
  static std::string Values(const Entry& entry, const Field& field) {
    std::string text;
    bool first = true;
    for (const auto& instance : entry.FieldInstances()) {
      if (instance->Field() != &field) continue;
      if (!first) text += "|";
      text += instance->ValueAsString();
      first = false;
    }
    return text;
  }

  // Values of Field for every item, in file order, ";" between entries ("-" for none).
  std::string ItemValues(const std::string& fieldKey) {
    const auto field = ItemField(fieldKey);
    std::string text;
    for (const auto& entry : Items().Entries()) {
      if (entry != Items().Entries().Item(1)) text += ";";
      const std::string values = Values(*entry, *field);
      bool has = entry->FieldInstances().ItemByField(field.get()) != nullptr;
      text += has ? values : "-";
    }
    return text;
  }
};

}  // namespace varn::test
