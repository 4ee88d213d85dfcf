#include <gtest/gtest.h>

#include "entries/Entry.h"
#include "structure/Field.h"
#include "structure/Fields.h"
#include "structure/Structure.h"
#include "structure/StructureTestKit.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::LoadStructureText;
using test::ScriptedHost;
using test::StructureFixtures;
using test::Tabbed;
using test::TempDir;

// A reader over Text (a structure file's words), opened.
class DefinitionReader {
 public:
  DefinitionReader(const TempDir& dir, const std::string& text) {
    dir.Write("def.str", Tabbed(text));
    access.Setup("//", "\t", 0);
    access.SetFileByName("def.str", dir.Path());
    access.OpenFileForInput();
  }
  FileAccess access;
};

struct DefinitionCase {
  const char* name;
  std::string words;  // what follows the keyword
  bool compulsory, present, multiple, hasArg;
  int kind;
  std::string typeText, defaultValue, comment;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const DefinitionCase& c, std::ostream* os) { *os << c.name; }

class FieldDefinitionTest : public ::testing::TestWithParam<DefinitionCase> {};

TEST_P(FieldDefinitionTest, ReadsTheDefinition) {
  TempDir dir;
  const auto& c = GetParam();
  DefinitionReader reader(dir, c.words + "~NEXT");
  Field field;
  field.ReadFromFile(reader.access);
  EXPECT_EQ(field.Compulsory, c.compulsory);
  EXPECT_EQ(field.PresentByDefault, c.present);
  EXPECT_EQ(field.AllowMultiple, c.multiple);
  EXPECT_EQ(field.HasArg, c.hasArg);
  EXPECT_EQ(field.ArgumentTypeType(), c.kind);
  EXPECT_EQ(field.ArgumentTypeText(), c.typeText);
  EXPECT_EQ(field.DefaultValueText(), c.defaultValue);
  EXPECT_EQ(field.Comment, c.comment);
  // The definition ends exactly where it should.
  EXPECT_EQ(reader.access.Read(), "NEXT");
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, FieldDefinitionTest,
    ::testing::Values(DefinitionCase{"FreeWord", "1|1|0|1|0|10|Hit points", true, true, false, true,
                                     0, "", "10", "Hit points"},
                      DefinitionCase{"NoValue", "0|0|0|0|A flag", false, false, false, false, 0, "",
                                     "", "A flag"},
                      DefinitionCase{"KindZeroByFirstCharacter", "0|0|1|1|0abc|d|c", false, false,
                                     true, true, 0, "", "d", "c"},
                      DefinitionCase{"NestedStructure", "0|0|0|1|*sub.txt|d|c", false, false, false,
                                     true, 2, "sub.txt", "d", "c"},
                      DefinitionCase{"EntryOfAnotherFile", "0|0|0|1|units.str|NONE|c", false, false,
                                     false, true, 1, "units.str", "NONE", "c"},
                      DefinitionCase{"NoReadsAsTrue", "No|false|F|Yes|0|d|c", true, false, false,
                                     true, 0, "", "d", "c"},
                      DefinitionCase{"LineBreaksCarryNoMeaning", "1~1~0~0~split comment", true,
                                     true, false, false, 0, "", "", "split comment"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldDefinition, MultipleWithoutValueStopsAfterTheFourthFlag) {
  TempDir dir;
  DefinitionReader reader(dir, "0|0|1|0|comment");
  Field field;
  field.Name = "X";
  try {
    field.ReadFromFile(reader.access);
    FAIL() << "no error";
  } catch (const VarnError& error) {
    EXPECT_EQ(error.Number(), ErrorNumber::MultipleWithoutArg);
    EXPECT_EQ(error.Source(), "VarnEditor.Field");
    EXPECT_NE(error.Description().find("allows multiple but has no arguments"), std::string::npos);
  }
  EXPECT_EQ(reader.access.Read(), "comment");
}

TEST(FieldDefinition, MissingCommentAtTheEndIsEmpty) {
  TempDir dir;
  DefinitionReader reader(dir, "0|0|0|0");
  Field field;
  field.ReadFromFile(reader.access);
  EXPECT_EQ(field.Comment, "");
}

TEST(FieldControls, AreWriteOnce) {
  Field field;
  int a = 0, b = 0;
  field.SetControl(&a);
  field.SetArgControl(&b);
  EXPECT_EQ(field.Control(), &a);
  for (auto set : {&Field::SetControl, &Field::SetArgControl}) {
    try {
      (field.*set)(&b);
      FAIL() << "no error";
    } catch (const VarnError& error) {
      EXPECT_EQ(error.Number(), ErrorNumber::WriteOnce);
      EXPECT_EQ(error.Description(), "Control property is write-once");
    }
  }
}

TEST(FieldsCollection, LookupsByKeyAndByControl) {
  Fields fields;
  auto hp = fields.Add("HP", "HP");
  auto flag = fields.Add("FLAG", "FLAG");
  EXPECT_EQ(fields.ItemNoError("hp"), nullptr);
  EXPECT_EQ(fields.ItemNoError("HP"), hp);
  EXPECT_EQ(fields.Item("hp"), hp);
  EXPECT_THROW(fields.Add("HP", "hp"), VarnError);

  int control = 0, argControl = 0;
  flag->SetControl(&control);
  flag->SetArgControl(&argControl);
  EXPECT_EQ(fields.ItemByControl(&control), flag);
  EXPECT_EQ(fields.ItemByControl(&argControl), nullptr);
  EXPECT_EQ(fields.ItemByControl(nullptr), nullptr);
}

TEST(SetToDefault, LeavesExactlyOneDefaultAtTheEnd) {
  TempDir dir;
  auto s = LoadStructureText(dir, "s.str",
                             Tabbed("0.1~1~0~0~0~0~TAG|0|0|1|1|0|none|t~HP|0|0|0|1|0|10|h~@"));
  Entry entry;
  auto tag = s->Fields().Item("TAG");
  auto hp = s->Fields().Item("HP");
  for (const char* value : {"a", "b"})
    entry.FieldInstances().Add(tag, "")->SetValue(std::string(value));
  entry.FieldInstances().Add(hp, "HP")->SetValue(std::string("3"));
  entry.FieldInstances().Add(tag, "")->SetValue(std::string("c"));

  tag->SetToDefault(entry);
  ASSERT_EQ(entry.FieldInstances().Count(), 2u);
  EXPECT_EQ(entry.FieldInstances().Item(1)->Field(), hp);
  EXPECT_EQ(entry.FieldInstances().Item(2)->Field(), tag);
  EXPECT_EQ(entry.FieldInstances().Item(2)->ValueAsString(), "none");
  EXPECT_EQ(entry.FieldInstances().Item(2)->Key, "");

  // A single field is replaced under its key.
  hp->SetToDefault(entry);
  ASSERT_EQ(entry.FieldInstances().Count(), 2u);
  EXPECT_EQ(entry.FieldInstances().Item("HP")->ValueAsString(), "10");
  EXPECT_EQ(entry.FieldInstances().Item(2)->Field(), hp);
}

TEST(NestedStructure, DefaultValueIsANewEntryEachTime) {
  ScriptedHost host;
  host.Values.StructurePath = StructureFixtures();
  TempDir dir;
  auto s = LoadStructureText(dir, "s.str", Tabbed("0.1~1~0~0~0~0~W|0|0|0|1|*weapon.str|x|w~@"));
  auto field = s->Fields().Item("W");
  auto first = field->DefaultEntry();
  auto second = field->DefaultEntry();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Structure(), second->Structure());
  EXPECT_EQ(field->ArgumentStructure()->Fields().Count(), 3u);
}

TEST(NestedStructure, FailedLoadIsReportedOnceAndKeepsAnEmptyStructure) {
  ScriptedHost host;
  TempDir dir;
  host.Values.StructurePath = dir.Path();
  auto s = LoadStructureText(dir, "s.str", Tabbed("0.1~1~0~0~0~0~W|0|0|0|1|*later.str|x|w~@"));
  auto field = s->Fields().Item("W");
  try {
    field->ArgumentStructure();
    FAIL() << "no error";
  } catch (const VarnError& error) {
    EXPECT_EQ(error.Number(), ErrorNumber::FileNotFound);
  }
  // Once the file exists it is still not read again.
  dir.Write("later.str", Tabbed("0.1~1~0~0~0~0~A|0|0|0|0|a~"));
  auto structure = field->ArgumentStructure();
  ASSERT_NE(structure, nullptr);
  EXPECT_EQ(structure->Fields().Count(), 0u);
}

TEST(NonNestedField, HasNoStructureAndNoDefaultEntry) {
  Field field;
  EXPECT_EQ(field.ArgumentStructure(), nullptr);
  EXPECT_EQ(field.DefaultEntry(), nullptr);
}

}  // namespace
}  // namespace varn
