#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "entries/Entry.h"
#include "project/File.h"
#include "project/Problems.h"
#include "project/VarnProject.h"
#include "support/SampleFolder.h"
#include "support/ScriptedHost.h"
#include "textio/FileReference.h"

namespace varn::test {

// The bundled sample copied and made the current folder, with projects/demo.vep loaded and
// every file that is not a dummy file imported:
//   lore.str (DEMO_lore.txt, a tree through NEEDS): LORE_FIRE; LORE_WEAVING and LORE_POLING
//     need LORE_FIRE; LORE_SILTING needs LORE_WEAVING; LORE_TIDES needs LORE_SILTING and
//     LORE_POLING. Each names its icon entry through GLICON.
//   units.str (DEMO_units.txt): UNIT_SCOUT (REQUIRES LORE_FIRE, OBSOLETE LORE_TIDES,
//     UPGRADE UNIT_SLINGER), UNIT_SLINGER (LORE_WEAVING), UNIT_PUNT (LORE_POLING),
//     UNIT_BARGE (LORE_SILTING, UPGRADE UNIT_PUNT), UNIT_TIDECALLER (LORE_TIDES); each holds
//     a nested STATS entry.
//   glicons.str (DEMO_glicons.txt): ICON_ + each name, LIBRARY LIB_ + each name.
//   DEMO_library.txt holds an article for every LIBRARY key; DEMO_gl_str.txt a display
//   name for every lore and troop.
// raiders.txt (raiders.str, not editable): RAID_SKULKERS, RAID_REEDCUTTERS, RAID_FLOODRIDERS
//   and RAID_DROWNERS, whose UNIT names UNIT_SCOUT, UNIT_SLINGER, UNIT_PUNT, UNIT_TIDECALLER.
// Files are named with their folder ("game/DEMO_units.txt").
class DemoGame {
 public:
  SampleFolder Folder;
  ScriptedHost Host;
  std::unique_ptr<VarnProject> Project;
  std::vector<Problem> ImportProblems;

  // Edit may change the copied files before the project is loaded.
  explicit DemoGame(const std::function<void(DemoGame&)>& edit = {}) {
    if (edit) edit(*this);
    Host.Values.VarnPath = "./game/";
    Host.Values.StructurePath = "./structures/";
    Host.Values.TempPath = "./tmp/";
    Host.Values.ProjectPath = "./projects/";
    Host.Values.Language = "English";
    Project = std::make_unique<VarnProject>();
    FileReference reference;
    reference.Setup("./projects/", "demo.vep");
    Project->LoadFromFile(reference, "//", "\t");
    for (const auto& file : Project->Files()) {
      if (file->DummyFile) continue;
      for (auto& problem : ImportWithProblems(*file, *Project)) ImportProblems.push_back(problem);
    }
  }
  DemoGame(const DemoGame&) = delete;
  DemoGame& operator=(const DemoGame&) = delete;
  ~DemoGame() { Project->Destroy(); }

  // Replaces the first Find in the copied file Name; the text must be there.
  void Replace(const std::string& name, const std::string& find, const std::string& with) {
    std::string text = Folder.Read(name);
    const auto at = text.find(find);
    if (at == std::string::npos) throw std::logic_error(find + " is not in " + name);
    Folder.Write(name, text.replace(at, find.size(), with));
  }
  void Append(const std::string& name, const std::string& text) {
    Folder.Write(name, Folder.Read(name) + text);
  }

  File& FileKeyed(const std::string& key) { return *Project->Files().Item(key); }
  std::shared_ptr<Entry> EntryOf(const std::string& key, const std::string& name) {
    return FileKeyed(key).Entries().ItemByName(name);
  }

  // Exports every imported editable file and returns every file of the folder.
  std::map<std::string, std::string> Exported() {
    Project->ExportAll();
    return Folder.Snapshot();
  }
};

}  // namespace varn::test
