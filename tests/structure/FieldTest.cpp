/*
 * Tests reading one field definition from a structure file's words, the keyed Fields collection
 * and the loading of a nested structure when it is first asked for. A DefinitionReader writes the
 * words to a temporary file and opens a FileAccess on them. Each case then calls
 * Field::ReadFromFile and checks the flags, value kind, type text, default and comment it read,
 * and that the reader stopped just before the next word. Error cases check the raised number, the
 * source and part of the description.
 */
#include <gtest/gtest.h>

#include "structure/Field.h"
#include "structure/Fields.h"
#include "structure/Structure.h"
#include "structure/StructureTestKit.h"
#include "support/ExpectError.h"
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
  // The text is written as def.str and read with "//" comments and TAB as the only delimiter, so a
  // comment may hold spaces.
  DefinitionReader(const TempDir& dir, const std::string& text) {
    dir.Write("def.str", Tabbed(text));
    access.Setup("//", "\t", 0);
    access.SetFileByName("def.str", dir.Path());
    access.OpenFileForInput();
  }
  FileAccess access;
};

// One definition and what reading it must give. The words hold the compulsory, present, multiple
// and has-argument flags; when there is an argument, its type and default follow; the comment
// comes last.
struct DefinitionCase {
  const char* name;
  std::string words;  // what follows the keyword
  bool compulsory, present, multiple, hasArg;
  ValueKind kind;
  std::string typeText, defaultValue, comment;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const DefinitionCase& c, std::ostream* os) { *os << c.name; }

class FieldDefinitionTest : public ::testing::TestWithParam<DefinitionCase> {};

TEST_P(FieldDefinitionTest, ReadsTheDefinition) {
  TempDir dir;
  const auto& c = GetParam();
  // The trailing NEXT lets the test see that reading used up exactly the definition's words.
  DefinitionReader reader(dir, c.words + "~NEXT");
  Field field;
  field.ReadFromFile(reader.access);
  EXPECT_EQ(field.Compulsory, c.compulsory);
  EXPECT_EQ(field.PresentByDefault, c.present);
  EXPECT_EQ(field.AllowMultiple, c.multiple);
  EXPECT_EQ(field.HasArg, c.hasArg);
  EXPECT_EQ(field.Kind(), c.kind);
  EXPECT_EQ(field.ArgumentTypeText(), c.typeText);
  EXPECT_EQ(field.DefaultValueText(), c.defaultValue);
  EXPECT_EQ(field.Comment, c.comment);
  // The definition ends exactly where it should.
  EXPECT_EQ(reader.access.Read(), "NEXT");
}

// Traces: "0abc" is a free word because its first character is 0; "*sub.txt" is nested, with type
// text sub.txt; a .str name makes the value an entry of that file; "No" reads true while "false"
// and "F" read false; words split over several lines read the same.
INSTANTIATE_TEST_SUITE_P(
    Grammar, FieldDefinitionTest,
    ::testing::Values(DefinitionCase{"FreeWord", "1|1|0|1|0|10|Hit points", true, true, false, true,
                                     ValueKind::Word, "", "10", "Hit points"},
                      DefinitionCase{"NoValue", "0|0|0|0|A flag", false, false, false, false,
                                     ValueKind::Word, "", "", "A flag"},
                      DefinitionCase{"KindZeroByFirstCharacter", "0|0|1|1|0abc|d|c", false, false,
                                     true, true, ValueKind::Word, "", "d", "c"},
                      DefinitionCase{"NestedStructure", "0|0|0|1|*sub.txt|d|c", false, false, false,
                                     true, ValueKind::Nested, "sub.txt", "d", "c"},
                      DefinitionCase{"EntryOfAnotherFile", "0|0|0|1|units.str|NONE|c", false, false,
                                     false, true, ValueKind::EntryName, "units.str", "NONE", "c"},
                      DefinitionCase{"NoReadsAsTrue", "No|false|F|Yes|0|d|c", true, false, false,
                                     true, ValueKind::Word, "", "d", "c"},
                      DefinitionCase{"LineBreaksCarryNoMeaning", "1~1~0~0~split comment", true,
                                     true, false, false, ValueKind::Word, "", "", "split comment"}),
    [](const auto& info) { return std::string(info.param.name); });

// Multiple is set but there is no argument, so the error is raised right after the fourth flag and
// the comment is still the next word.
TEST(FieldDefinition, MultipleWithoutValueStopsAfterTheFourthFlag) {
  TempDir dir;
  DefinitionReader reader(dir, "0|0|1|0|comment");
  Field field;
  field.Name = "X";
  const VarnError error = test::ExpectVarnError(ErrorNumber::MultipleWithoutArg,
                                                [&] { field.ReadFromFile(reader.access); });
  EXPECT_EQ(error.Source(), "VarnEditor.Field");
  EXPECT_NE(error.Description().find("allows multiple but has no arguments"), std::string::npos);
  EXPECT_EQ(reader.access.Read(), "comment");
}

// The file ends right after the four flags; the comment comes out empty rather than taking the end
// marker.
TEST(FieldDefinition, MissingCommentAtTheEndIsEmpty) {
  TempDir dir;
  DefinitionReader reader(dir, "0|0|0|0");
  Field field;
  field.ReadFromFile(reader.access);
  EXPECT_EQ(field.Comment, "");
}

// Item finds a key in any case, while ItemNoError needs the exact case; adding a second field
// whose key differs only in case throws.
TEST(FieldsCollection, LookupsByKey) {
  Fields fields;
  auto hp = fields.Add("HP", "HP");
  EXPECT_EQ(fields.ItemNoError("hp"), nullptr);
  EXPECT_EQ(fields.ItemNoError("HP"), hp);
  EXPECT_EQ(fields.Item("hp"), hp);
  EXPECT_THROW(fields.Add("HP", "hp"), VarnError);
}

// later.str is read only when ArgumentStructure is first called. A failed load raises once and
// keeps an empty structure, which later calls return without reading the file again.
TEST(NestedStructure, FailedLoadIsReportedOnceAndKeepsAnEmptyStructure) {
  ScriptedHost host;
  TempDir dir;
  host.Values.StructurePath = dir.Path();
  // StructurePath points at the temporary folder, so "*later.str" is looked for there.
  auto s = LoadStructureText(dir, "s.str", Tabbed("0.1~1~0~0~0~0~W|0|0|0|1|*later.str|x|w~@"));
  auto field = s->Fields().Item("W");
  test::ExpectVarnError(ErrorNumber::FileNotFound, [&] { field->ArgumentStructure(); });
  // Once the file exists it is still not read again.
  dir.Write("later.str", Tabbed("0.1~1~0~0~0~0~A|0|0|0|0|a~"));
  auto structure = field->ArgumentStructure();
  ASSERT_NE(structure, nullptr);
  EXPECT_EQ(structure->Fields().Count(), 0u);
}

}  // namespace
}  // namespace varn
