/*
 * Tests FieldInstance, one value of one field in an entry. The tests cover how it shows each kind
 * of value as text, how it writes itself to a file with or without the field key, and how reading
 * behaves at the end of a file or for a field that takes no value. They also cover how a
 * FieldInstances list drops instances by field while keeping the rest in order, and how
 * ValueToObject turns a text value into a link to an entry of another project file. Each fixture
 * declares its host before the folder and the loaded structure, so the host is constructed first
 * and destroyed last.
 */
#include <gtest/gtest.h>

#include "entries/Entries.h"
#include "entries/EntryTestKit.h"
#include "entries/FieldInstance.h"
#include "entries/FieldInstances.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "structure/StructureTestKit.h"
#include "support/ExpectError.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/FileReference.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::EntryText;
using test::LoadStructureText;
using test::ScriptedHost;
using test::Tabbed;
using test::TempDir;

// A new instance has no value and shows as empty text. A whole number shows without a decimal part
// (20.0 gives "20"), a fraction shows in full, and a text shows as itself. An entry value shows as
// the entry's Name, and ValueEntry hands back the very same shared pointer.
TEST(ValueAsString, ShowsEachKindOfValue) {
  FieldInstance value;
  EXPECT_EQ(value.ValueAsString(), "");
  EXPECT_FALSE(value.HasValue());
  value.SetValue(20.0);
  EXPECT_EQ(value.ValueAsString(), "20");
  value.SetValue(12.5);
  EXPECT_EQ(value.ValueAsString(), "12.5");
  value.SetValue(std::string("word"));
  EXPECT_EQ(value.ValueAsString(), "word");
  auto entry = std::make_shared<Entry>();
  entry->Name = "Named";
  value.SetValue(entry);
  EXPECT_EQ(value.ValueAsString(), "Named");
  EXPECT_EQ(value.ValueEntry(), entry);
}

class FieldInstanceTest : public ::testing::Test {
 protected:
  // The structure text gives the fields A, B and F. The tests below show that F takes no value:
  // its instance writes only its key and reads no token.
  FieldInstanceTest() {
    structure = LoadStructureText(
        dir, "s.str", Tabbed("0.1~1~0~0~0~0~A|0|0|0|1|0|1|a~B|0|0|1|1|0|1|b~F|0|0|0|0|f~@"));
  }
  // Only the raw pointer of the result is kept by callers, which stays valid because the fixture's
  // structure owns the field for the whole test.
  std::shared_ptr<Field> F(const char* key) { return structure->Fields().Item(key); }

  // The bytes Value writes.
  std::string Written(const FieldInstance& value, bool writeName, const std::string& indent) {
    // A fresh output file per call means each result holds only this one write; it is closed
    // before being read back.
    FileAccess out;
    out.Setup(";", " \t", 0);
    out.SetFileByName("out.txt", dir.Path());
    out.OpenFileForOutput();
    value.WriteToFile(out, writeName, indent);
    out.CloseFile();
    return dir.Read("out.txt");
  }

  // Declared first, so it is built before dir and structure and outlives both.
  ScriptedHost host;
  TempDir dir;
  std::shared_ptr<Structure> structure;
};

// Every written line ends in CR LF. The indent comes first, then the key and a space when
// writeName is true, then the value, so a value of 5 with indent " " gives " A 5". F writes its
// key alone.
TEST_F(FieldInstanceTest, WritesOneLine) {
  FieldInstance value;
  value.SetField(F("A").get());
  value.SetValue(5.0);
  EXPECT_EQ(Written(value, true, " "), " A 5\r\n");
  EXPECT_EQ(Written(value, false, " "), " 5\r\n");
  FieldInstance flag;
  flag.SetField(F("F").get());
  EXPECT_EQ(Written(flag, true, ""), "F\r\n");
}

// The file holds nothing but a comment, so reading A's value meets the end. EarlyEOF is reported
// exactly once, the read still returns true, and the earlier value "kept" survives.
TEST_F(FieldInstanceTest, ValueAtTheEndReportsEarlyEndOnce) {
  struct Counter : EntryListener {
    int count = 0;
    void EarlyEOF(FileAccess&) override { ++count; }
    void Unexpected(FileAccess&, const std::string&, const std::string&) override {}
    void UnknownField(FileAccess&, const std::string&) override {}
  } counter;
  EntryText in(dir, "; nothing but a comment");
  FieldInstance value;
  value.SetField(F("A").get());
  value.SetValue(std::string("kept"));
  EXPECT_TRUE(value.ReadFromFile(in.Access, 0, &counter));
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(value.ValueAsString(), "kept");

  // A field without value reads nothing.
  EntryText next(dir, "word");
  // The flag field consumes no token, so its read returns false and "word" is still the next thing
  // Read gives.
  FieldInstance flag;
  flag.SetField(F("F").get());
  EXPECT_FALSE(flag.ReadFromFile(next.Access));
  EXPECT_EQ(next.Access.Read(), "word");
}

// The list holds B, A, B, F in that order, with both B instances added under the empty key.
TEST_F(FieldInstanceTest, ClearFieldAndClearNonFieldKeepTheOthersInOrder) {
  FieldInstances values;
  values.Add(F("B").get(), "")->SetValue(std::string("1"));
  values.Add(F("A").get(), "A");
  values.Add(F("B").get(), "")->SetValue(std::string("2"));
  values.Add(F("F").get(), "F");
  // ItemByField gives the first B in list order, the one holding "1".
  auto kept = values.ItemByField(F("B").get());
  EXPECT_EQ(kept->ValueAsString(), "1");

  FieldInstances copy;
  // Item and KeyAt count from 1, so the loop runs from 1 to Count inclusive; the copy holds the
  // same instances under the same keys.
  for (std::size_t i = 1; i <= values.Count(); ++i) copy.AddItem(values.Item(i), values.KeyAt(i));
  // ClearNonField keeps only the instances of B, so the two B values remain and the second one,
  // "2", is at position 2.
  copy.ClearNonField(F("B").get());
  ASSERT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy.Item(2)->ValueAsString(), "2");

  // ClearField removes every B instance, not just the first, and A and F keep their relative
  // order.
  values.ClearField(F("B").get());
  ASSERT_EQ(values.Count(), 2u);
  EXPECT_EQ(values.KeyAt(1), "A");
  EXPECT_EQ(values.KeyAt(2), "F");
  EXPECT_EQ(values.ItemByField(F("B").get()), nullptr);

  // With no B left, removing everything that is not B empties the list.
  values.ClearNonField(F("B").get());
  EXPECT_EQ(values.Count(), 0u);
}

// A project with units.str, whose entries are named Archer and Knight, and a file whose
// field REF names entries of units.str.
class ValueToObjectTest : public ::testing::Test {
 protected:
  // units.txt gets two entries and is added to the project, with its structure loaded and its data
  // imported. army.str is only loaded as a structure and is not made a file of the project.
  ValueToObjectTest() {
    dir.Write("units.str", Tabbed("0.1~1~0~0~0~0~HP|0|0|0|1|0|1|h~@"));
    dir.Write("army.str", Tabbed("0.1~1~0~0~0~0~REF|0|0|0|1|units.str|x|r~N|0|0|0|1|0|1|n~@"));
    dir.Write("units.txt", "Archer { } Knight { }");
    FileReference data, structureRef;
    data.Setup(dir.Path(), "units.txt");
    structureRef.Setup(dir.Path(), "units.str");
    units = project.Files().Add(data, " \t", ";", structureRef, true, 0, "units.str");
    units->LoadStructure();
    units->Import(nullptr);
    army = LoadStructureText(dir, "army.str", dir.Read("army.str"));
  }

  // Builds an instance of an army field that holds plain text, as after reading a file and before
  // any resolution.
  FieldInstance Value(const char* field, const std::string& text) {
    FieldInstance value;
    value.SetField(army->Fields().Item(field).get());
    value.SetValue(text);
    return value;
  }

  ScriptedHost host;
  TempDir dir;
  VarnProject project;
  std::shared_ptr<File> units;
  std::shared_ptr<Structure> army;
};

// The text "KNIGHT" resolves to the entry found under that key. Once it is linked, writing uses
// the entry's current Name, so renaming it to Paladin changes the output, and a second
// ValueToObject leaves the link as it is.
TEST_F(ValueToObjectTest, ResolvesANamedEntryAndWritesItsCurrentName) {
  FieldInstance value = Value("REF", "KNIGHT");
  value.ValueToObject(&project);
  auto knight = units->Entries().Item("KNIGHT");
  ASSERT_EQ(value.ValueEntry(), knight);
  knight->Name = "Paladin";
  FileAccess out;
  out.Setup(";", " ", 0);
  out.SetFileByName("out.txt", dir.Path());
  out.OpenFileForOutput();
  value.WriteToFile(out, true, "");
  out.CloseFile();
  EXPECT_EQ(dir.Read("out.txt"), "REF Paladin\r\n");
  // Already an entry: nothing changes.
  value.ValueToObject(&project);
  EXPECT_EQ(value.ValueEntry(), knight);
}

// "knight" stays text while "KNIGHT" resolves, so the lookup goes by exact letter case. "Nobody"
// names no entry, and N is a plain field, so even "KNIGHT" stays text there.
TEST_F(ValueToObjectTest, LeavesOtherValuesAsText) {
  for (auto [field, text] :
       {std::pair{"REF", "knight"}, std::pair{"REF", "Nobody"}, std::pair{"N", "KNIGHT"}}) {
    FieldInstance value = Value(field, text);
    value.ValueToObject(&project);
    EXPECT_EQ(value.ValueEntry(), nullptr) << text;
    EXPECT_EQ(value.ValueAsString(), text);
  }
}

// Without a project there is nowhere to look the entry up, and a VarnError numbered NoProject is
// raised.
TEST_F(ValueToObjectTest, NeedsAnOpenProject) {
  FieldInstance value = Value("REF", "KNIGHT");
  test::ExpectVarnError(ErrorNumber::NoProject, [&] { value.ValueToObject(nullptr); });
}

}  // namespace
}  // namespace varn
