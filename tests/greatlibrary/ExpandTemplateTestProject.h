#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entries/Entry.h"
#include "project/VarnProject.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace varn::test {

// A small open project for the template tests, built in code from structure files written
// to a temporary folder:
//
//   adv.str (advances; a tree, Great Library word ADVANCE): COST, PREREQ (repeats, names an
//     advance), FLAVOR (repeats, free text), FLAG (no value), ICON, UNIT (names a unit),
//     GHOST (names an entry of ghost.str, which is not in the project), BONUS (repeats,
//     nested entries of bonus.str). Cross references: "Leads to" (adv.str PREREQ), then
//     "Unit" (units.str ADVANCE).
//   units.str (Great Library word UNIT): ADVANCE names an advance.
//   loop.str: LINK names an entry of the same file; cross reference "Linked from" on LINK.
//   broken.str: NOTE; its one cross reference names ghost.str, which is not in the project.
//
// Entries:
//   ADV_A "Alpha": COST 120, PREREQ ADV_B, FLAVOR red/green/blue, FLAG, UNIT UNIT_W,
//     GHOST ADV_B, BONUS {AMOUNT 5}, BONUS {AMOUNT 7}
//   ADV_B "Beta": COST 80
//   ADV_C "Gamma": PREREQ ADV_A, PREREQ ADV_A, PREREQ ADV_B
//   ADV_D: PREREQ ADV_A
//   ADV_E: PREREQ NOSUCH
//   UNIT_W "Warrior": ADVANCE ADV_A;  UNIT_X: ADVANCE ADV_B
//   loop: X and Y name each other twice each; Z and W name each other once.
//   broken: BROKEN, NOTE n.
// So ADV_A's consequences are ADV_C, ADV_C, ADV_D, UNIT_W; ADV_B's are ADV_A, ADV_C, UNIT_X.
//
// Values are stored as the names, as read from a data file, so expansion has to resolve them.
class ExpandTemplateTestProject {
 public:
  ExpandTemplateTestProject();
  ~ExpandTemplateTestProject();
  ExpandTemplateTestProject(const ExpandTemplateTestProject&) = delete;
  ExpandTemplateTestProject& operator=(const ExpandTemplateTestProject&) = delete;

  Entry& Adv(const std::string& name);
  Entry& Unit(const std::string& name);
  Entry& Loop(const std::string& name);
  Entry& Broken();

  // Adds a value of FieldKey to Entry (no value for a field that takes none).
  static void AddValue(Entry& entry, const std::string& fieldKey, const std::string& value);

  TempDir Dir;
  ScriptedHost Host;
  VarnProject Project;

 private:
  File& AddFile(const std::string& key, const std::string& structureText);
  static std::shared_ptr<Entry> AddEntry(
      File& file, const std::string& name, const std::string& glName,
      const std::vector<std::pair<std::string, std::string>>& values);
  static void AddBonus(Entry& entry, const std::string& amount);
};

}  // namespace varn::test
