/*
 * Builds the fixture project for the template-expansion tests. It writes each structure text into
 * a temporary folder and registers four of them as project files. It then fills those files with
 * entries whose values are stored as plain names, so expansion must look them up. bonus.str is
 * written to the folder but never added as a file; it is reached only as the argument structure of
 * adv.str's BONUS field. The structure path is set before any structure loads, and the destructor
 * calls Project.Destroy.
 */
#include "greatlibrary/ExpandTemplateTestProject.h"

#include <initializer_list>

#include "entries/Entries.h"
#include "entries/FieldInstance.h"
#include "entries/FieldInstances.h"
#include "project/File.h"
#include "project/Files.h"
#include "structure/Field.h"
#include "structure/Fields.h"
#include "structure/Structure.h"
#include "textio/FileReference.h"

namespace varn::test {
namespace {

// Appends CRLF after every line, the last included, so {"a", "b"} gives "a\r\nb\r\n" and an empty
// list gives an empty string.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// The PREREQ and UNIT lines name adv.str and units.str, which are both added below. GHOST names
// ghost.str, which no call here writes or adds. BONUS names bonus.str, which is written but not
// added.
const std::string kAdvStructure = Lines({
    "0.1",
    "1",
    "0\t// numbered",
    "1\t// tree",
    "1\t// Great Library names",
    "0\t// articles",
    "0\t// icon file",
    "COST\t0\t0\t0\t1\t0\t0\tCost",
    "PREREQ\t0\t0\t1\t1\tadv.str\tnil\tPrerequisite",
    "FLAVOR\t0\t0\t1\t1\t0\tx\tFlavour text",
    "FLAG\t0\t0\t0\t0\tA flag",
    "ICON\t0\t0\t0\t1\t0\tICON_%n\tIcon",
    "UNIT\t0\t0\t0\t1\tunits.str\tnil\tUnit",
    "GHOST\t0\t0\t0\t1\tghost.str\tnil\tNames a file outside the project",
    "BONUS\t0\t0\t1\t1\t*bonus.str\tnil\tBonus",
    "@",
    "PREREQ",
    "Leads to\tadv.str\tPREREQ",
    "Unit\tunits.str\tADVANCE",
    "@",
    "ICON",
    "ADV_",
    "ADVANCE",
});

// ADVANCE points back at adv.str, so adv.str and units.str refer to each other.
const std::string kUnitStructure = Lines({
    "0.1",
    "1",
    "0\t// numbered",
    "0\t// tree",
    "1\t// Great Library names",
    "0\t// articles",
    "0\t// icon file",
    "ADVANCE\t0\t0\t0\t1\tadv.str\tnil\tAdvance",
    "@",
    "ADVANCE",
    "UNIT_",
    "UNIT",
});

// Has no cross-reference section; it is only read as the nested structure of BONUS values.
const std::string kBonusStructure = Lines({
    "0.1",
    "1",
    "0\t// numbered",
    "0\t// tree",
    "0\t// Great Library names",
    "0\t// icon file",
    "AMOUNT\t0\t0\t0\t1\t0\t0\tAmount",
});

// LINK names loop.str itself, so its entries refer to entries of their own file.
const std::string kLoopStructure = Lines({
    "0.1",
    "1",
    "0\t// numbered",
    "1\t// tree",
    "0\t// Great Library names",
    "0\t// icon file",
    "LINK\t0\t0\t1\t1\tloop.str\tnil\tLink",
    "@",
    "LINK",
    "Linked from\tloop.str\tLINK",
    "@",
});

// The only cross reference here names ghost.str, which is absent from the project and the folder.
const std::string kBrokenStructure = Lines({
    "0.1",
    "1",
    "0\t// numbered",
    "1\t// tree",
    "0\t// Great Library names",
    "0\t// icon file",
    "NOTE\t0\t0\t0\t1\t0\t0\tNote",
    "@",
    "NOTE",
    "Haunts\tghost.str\tNOTE",
    "@",
});

}  // namespace

ExpandTemplateTestProject::ExpandTemplateTestProject() {
  // Set first, before bonus.str is written and before any LoadStructure call in AddFile.
  Host.Values.StructurePath = Dir.Path();
  Dir.Write("bonus.str", kBonusStructure);

  File& adv = AddFile("adv.str", kAdvStructure);
  File& units = AddFile("units.str", kUnitStructure);
  File& loop = AddFile("loop.str", kLoopStructure);
  File& broken = AddFile("broken.str", kBrokenStructure);

  // ADV_A names ADV_B before ADV_B is added; this order is allowed because values stay unresolved
  // names here.
  const std::shared_ptr<Entry> a = AddEntry(adv, "ADV_A", "Alpha",
                                            {{"COST", "120"},
                                             {"PREREQ", "ADV_B"},
                                             {"FLAVOR", "red"},
                                             {"FLAVOR", "green"},
                                             {"FLAVOR", "blue"},
                                             {"FLAG", ""},
                                             {"UNIT", "UNIT_W"},
                                             {"GHOST", "ADV_B"}});
  AddBonus(*a, "5");
  AddBonus(*a, "7");
  AddEntry(adv, "ADV_B", "Beta", {{"COST", "80"}});
  // ADV_A appears twice on purpose, to give a duplicate reference.
  AddEntry(adv, "ADV_C", "Gamma", {{"PREREQ", "ADV_A"}, {"PREREQ", "ADV_A"}, {"PREREQ", "ADV_B"}});
  AddEntry(adv, "ADV_D", "", {{"PREREQ", "ADV_A"}});
  // NOSUCH matches no entry in adv.str.
  AddEntry(adv, "ADV_E", "", {{"PREREQ", "NOSUCH"}});

  AddEntry(units, "UNIT_W", "Warrior", {{"ADVANCE", "ADV_A"}});
  AddEntry(units, "UNIT_X", "", {{"ADVANCE", "ADV_B"}});

  // X and Y name each other twice each, while Z and W form a single-link cycle.
  AddEntry(loop, "X", "", {{"LINK", "Y"}, {"LINK", "Y"}});
  AddEntry(loop, "Y", "", {{"LINK", "X"}, {"LINK", "X"}});
  AddEntry(loop, "Z", "", {{"LINK", "W"}});
  AddEntry(loop, "W", "", {{"LINK", "Z"}});

  AddEntry(broken, "BROKEN", "", {{"NOTE", "n"}});
}

ExpandTemplateTestProject::~ExpandTemplateTestProject() {
  // Resolved values refer to each other in circles; Destroy breaks them.
  Project.Destroy();
}

// The data reference is the key plus ".txt", for example "adv.str.txt", which this code never
// writes. The structure reference points at the file written just above. The returned reference
// outlives the local shared_ptr, so it depends on Project.Files() keeping the file.
File& ExpandTemplateTestProject::AddFile(const std::string& key, const std::string& structureText) {
  Dir.Write(key, structureText);
  FileReference data;
  data.Setup(Dir.Path(), key + ".txt");
  FileReference structure;
  structure.Setup(Dir.Path(), key);
  const std::shared_ptr<File> file = Project.Files().Add(data, " \t", ";", structure, true, 0, key);
  file->LoadStructure();
  return *file;
}

std::shared_ptr<Entry> ExpandTemplateTestProject::AddEntry(
    File& file, const std::string& name, const std::string& glName,
    const std::vector<std::pair<std::string, std::string>>& values) {
  std::string key = name;
  const std::shared_ptr<Entry> entry = file.Entries().Add(file.Structure(), key);
  entry->Name = name;
  entry->GLName = glName;
  // Values are added in list order, so repeated keys such as FLAVOR red, green, blue keep that
  // order.
  for (const auto& [fieldKey, value] : values) AddValue(*entry, fieldKey, value);
  return entry;
}

void ExpandTemplateTestProject::AddValue(Entry& entry, const std::string& fieldKey,
                                         const std::string& value) {
  const std::shared_ptr<Field> field = entry.Structure()->Fields().Item(fieldKey);
  const std::shared_ptr<FieldInstance> instance =
      entry.FieldInstances().Add(field.get(), field->AllowMultiple ? "" : field->Key);
  // A field without an argument, such as FLAG, gets an instance but the given value is dropped.
  if (field->HasArg) instance->SetValue(value);
}

// Each call adds one more BONUS instance, with an empty key. Its value is a whole nested Entry
// built on BONUS's argument structure and holding a single AMOUNT.
void ExpandTemplateTestProject::AddBonus(Entry& entry, const std::string& amount) {
  const std::shared_ptr<Field> bonus = entry.Structure()->Fields().Item("BONUS");
  auto nested = std::make_shared<Entry>();
  nested->SetStructure(bonus->ArgumentStructure());
  AddValue(*nested, "AMOUNT", amount);
  entry.FieldInstances().Add(bonus.get(), "")->SetValue(nested);
}

// The name must be one added in the constructor, since the lookup result is dereferenced directly.
Entry& ExpandTemplateTestProject::Adv(const std::string& name) {
  return *Project.Files().Item("adv.str")->Entries().Item(name);
}

Entry& ExpandTemplateTestProject::Unit(const std::string& name) {
  return *Project.Files().Item("units.str")->Entries().Item(name);
}

Entry& ExpandTemplateTestProject::Broken() {
  return *Project.Files().Item("broken.str")->Entries().Item("BROKEN");
}

Entry& ExpandTemplateTestProject::Loop(const std::string& name) {
  return *Project.Files().Item("loop.str")->Entries().Item(name);
}

}  // namespace varn::test
