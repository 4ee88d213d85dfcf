/*
 * Checks that default entries and SetToDefault build field values from a structure's declared
 * defaults. Repeated values of a field collapse into one default at the end, and a single field is
 * replaced under its key. A field holding a nested structure gets a fresh entry on every call, and
 * a structure that contains itself ends in a TooDeep error naming its file. Structures come either
 * from inline text written into a temporary directory or from fixture files found through the
 * scripted host's structure path.
 */
#include <gtest/gtest.h>

#include "entries/DefaultEntry.h"
#include "entries/Entry.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "structure/StructureTestKit.h"
#include "support/ExpectError.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::LoadStructureFile;
using test::LoadStructureText;
using test::ScriptedHost;
using test::StructureFixtures;
using test::Tabbed;
using test::TempDir;

// TAG is stored under the empty key, so it may appear many times; HP is stored under its own key,
// so it appears once.
TEST(SetToDefault, LeavesExactlyOneDefaultAtTheEnd) {
  TempDir dir;
  auto s = LoadStructureText(dir, "s.str",
                             Tabbed("0.1~1~0~0~0~0~TAG|0|0|1|1|0|none|t~HP|0|0|0|1|0|10|h~@"));
  Entry entry;
  auto tag = s->Fields().Item("TAG");
  auto hp = s->Fields().Item("HP");
  // Two TAG values go before HP and one goes after it, so the default must replace values on both
  // sides of another field.
  for (const char* value : {"a", "b"})
    entry.FieldInstances().Add(tag.get(), "")->SetValue(std::string(value));
  entry.FieldInstances().Add(hp.get(), "HP")->SetValue(std::string("3"));
  entry.FieldInstances().Add(tag.get(), "")->SetValue(std::string("c"));

  // Every TAG value is removed wherever it sits and one default is appended, so HP, which started
  // second, ends at position 1.
  SetToDefault(*tag, entry);
  ASSERT_EQ(entry.FieldInstances().Count(), 2u);
  EXPECT_EQ(entry.FieldInstances().Item(1)->Field(), hp.get());
  EXPECT_EQ(entry.FieldInstances().Item(2)->Field(), tag.get());
  EXPECT_EQ(entry.FieldInstances().Item(2)->ValueAsString(), "none");
  EXPECT_EQ(entry.FieldInstances().KeyAt(2), "");

  // A single field is replaced under its key.
  SetToDefault(*hp, entry);
  ASSERT_EQ(entry.FieldInstances().Count(), 2u);
  EXPECT_EQ(entry.FieldInstances().Item("HP")->ValueAsString(), "10");
  EXPECT_EQ(entry.FieldInstances().Item(2)->Field(), hp.get());
}

TEST(NestedStructure, DefaultValueIsANewEntryEachTime) {
  ScriptedHost host;
  // The nested field's argument structure is named inside the structure text and is loaded through
  // this path from the fixtures.
  host.Values.StructurePath = StructureFixtures();
  TempDir dir;
  auto s = LoadStructureText(dir, "s.str", Tabbed("0.1~1~0~0~0~0~W|0|0|0|1|*weapon.str|x|w~@"));
  auto field = s->Fields().Item("W");
  auto first = DefaultEntry(*field);
  auto second = DefaultEntry(*field);
  ASSERT_NE(first, nullptr);
  // Two calls give distinct entry objects that share one structure object, so changing one default
  // entry never touches the other.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Structure(), second->Structure());
  EXPECT_EQ(field->ArgumentStructure()->Fields().Count(), 3u);
}

// A default-constructed Field has no argument structure, and DefaultEntry then gives null rather
// than an empty entry.
TEST(NonNestedField, HasNoStructureAndNoDefaultEntry) {
  Field field;
  EXPECT_EQ(field.ArgumentStructure(), nullptr);
  EXPECT_EQ(DefaultEntry(field), nullptr);
}

TEST(DefaultEntry, HoldsTheDefaultsInFieldOrder) {
  ScriptedHost host;
  host.Values.StructurePath = StructureFixtures();
  auto s = LoadStructureFile(StructureFixtures(), "units.str");
  auto entry = DefaultEntry(*s);
  EXPECT_EQ(entry->Structure(), s);
  EXPECT_EQ(entry->Name, "");
  EXPECT_EQ(entry->Key, "");
  // HP, GL and WEAPON are present by default; FLAG and PREQ are not.
  const auto& values = entry->FieldInstances();
  ASSERT_EQ(values.Count(), 3u);
  EXPECT_EQ(values.Item(1)->Field()->Name, "HP");
  EXPECT_EQ(values.Item(1)->ValueAsString(), "10");
  EXPECT_EQ(values.Item(2)->ValueAsString(), "ICON_NONE");
  // WEAPON is a single field, so its default is stored under its own key rather than under the
  // empty key.
  EXPECT_EQ(values.KeyAt(3), "WEAPON");

  // The nested weapon is a default entry of its own structure.
  const auto weapon = values.Item(3)->ValueEntry();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->Structure()->SourceName(), "weapon.str");
  ASSERT_EQ(weapon->FieldInstances().Count(), 1u);
  EXPECT_EQ(weapon->FieldInstances().Item(1)->Field()->Name, "ATTACK");
  EXPECT_EQ(weapon->FieldInstances().Item(1)->ValueAsString(), "1");
}

TEST(DefaultEntry, NoPresentFieldGivesNoValues) {
  TempDir dir;
  // The only field is not present by default, so no value is made for it even though the text
  // gives it a default.
  auto s = LoadStructureText(dir, "a.str", Tabbed("0.1~1~0~0~0~0~A|1|0|0|1|0|5|a~@"));
  EXPECT_EQ(DefaultEntry(*s)->FieldInstances().Count(), 0u);
}

TEST(DefaultEntry, StructureHoldingItselfStopsAtTheNestingLimit) {
  ScriptedHost host;
  host.Values.StructurePath = StructureFixtures();
  auto s = LoadStructureFile(StructureFixtures(), "selfnest.str");
  // ExpectVarnError checks the error number and returns the error, so its description can be
  // searched for the file that nests itself.
  const VarnError error = test::ExpectVarnError(ErrorNumber::TooDeep, [&] { DefaultEntry(*s); });
  EXPECT_NE(error.Description().find("selfnest.str"), std::string::npos);
}

}  // namespace
}  // namespace varn
