/*
 * Tests Structure::LoadFromFile on the fixture structures and on text written to a temporary
 * folder. Good files check the header flags, the fields, the prerequisite and Great Library fields
 * and the cross-references each format carries. A table of bad texts checks that each raises its
 * named error, with the file and often the line in the description. Further tests cover the
 * version warning shown through the host, that a failed load keeps nothing, and that the file is
 * closed afterwards.
 */
#include <gtest/gtest.h>

#include "structure/Structure.h"
#include "structure/StructureTestKit.h"
#include "support/ExpectError.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::LoadStructureFile;
using test::LoadStructureText;
using test::ScriptedHost;
using test::StructureFixtures;
using test::Tabbed;
using test::TempDir;

// The error LoadFromFile raises for Text; a failure when it raises none or another number.
VarnError LoadError(int number, const TempDir& dir, const std::string& text) {
  // The trace shows the offending text when the expected error does not come.
  SCOPED_TRACE(text);
  return test::ExpectVarnError(number, [&] { LoadStructureText(dir, "bad.str", Tabbed(text)); });
}

TEST(StructureLoad, FullFormatOneReadsEveryPart) {
  ScriptedHost host;
  // units.str is format 1 with every flag but IsGL set, five fields, a prerequisite field, Great
  // Library names with articles and two cross-references.
  auto s = LoadStructureFile(StructureFixtures(), "units.str");
  EXPECT_EQ(s->Format(), 1);
  EXPECT_TRUE(s->Numbered);
  EXPECT_TRUE(s->Tree);
  EXPECT_TRUE(s->HasGL);
  EXPECT_TRUE(s->HasArticle);
  EXPECT_FALSE(s->IsGL);

  ASSERT_EQ(s->Fields().Count(), 5u);
  const char* names[] = {"HP", "FLAG", "PREQ", "GL", "WEAPON"};
  for (std::size_t i = 0; i < 5; ++i) {
    // Fields are numbered from 1 in file order; here each key equals its name.
    EXPECT_EQ(s->Fields().Item(i + 1)->Name, names[i]);
    EXPECT_EQ(s->Fields().Item(i + 1)->Key, names[i]);
  }
  EXPECT_EQ(s->Fields().Item("WEAPON")->Kind(), ValueKind::Nested);
  EXPECT_EQ(s->PreqField().get(), s->Fields().Item("PREQ").get());
  EXPECT_EQ(s->GLField().get(), s->Fields().Item("GL").get());
  EXPECT_EQ(s->GLPrefix(), "UNIT_");
  EXPECT_EQ(s->GLDB(), "UNITS");
  EXPECT_EQ(s->ArticleSuffix(), "_ART");

  ASSERT_EQ(s->CrossRefs().Count(), 2u);
  // The file key keeps its trailing digit as written; the digit is ignored only when the reference
  // is resolved.
  const auto& built = s->CrossRefs().Item(2);
  EXPECT_EQ(built->Key, "Built in");
  EXPECT_EQ(built->TagString, "Built in");
  EXPECT_EQ(built->FileKey, "cities.str3");
  EXPECT_EQ(built->FieldKey, "BUILDS");
  // A clean load shows nothing through the host.
  EXPECT_TRUE(host.Messages.empty());
}

TEST(StructureLoad, FieldListMayRunToTheEndWithoutAt) {
  // With HasGL false the article flag is absent: the fourth flag is IsGL.
  TempDir dir;
  // Trace: version 0.1, format 1, Numbered 0, Tree 0, HasGL 0, then 1 as IsGL. A has no argument,
  // so its comment follows its four flags. B has type 0, default x and comment "second". The text
  // ends without "@".
  auto s = LoadStructureText(dir, "a.str",
                             Tabbed("0.1~1~0~0~0~1~A|0|0|0|0|first~B|0|0|0|1|0|x|second~"));
  EXPECT_TRUE(s->IsGL);
  EXPECT_FALSE(s->HasArticle);
  ASSERT_EQ(s->Fields().Count(), 2u);
  EXPECT_EQ(s->Fields().Item(2)->Comment, "second");
  EXPECT_EQ(s->PreqField(), nullptr);
  EXPECT_EQ(s->CrossRefs().Count(), 0u);
}

TEST(StructureLoad, LineFeedsOnlyAreLineEnds) {
  TempDir dir;
  // With LF-only line ends, "// note" is still cut off, so A's comment is just "first".
  auto s = LoadStructureText(
      dir, "lf.str",
      test::LineFeedsOnly(Tabbed("0.1~1~0~0~0~0~A|0|0|0|0|first // note~B|0|0|0|1|0|x|second~@~")));
  EXPECT_EQ(s->Format(), 1);
  ASSERT_EQ(s->Fields().Count(), 2u);
  EXPECT_EQ(s->Fields().Item(1)->Comment, "first");
  EXPECT_EQ(s->Fields().Item(2)->DefaultValueText(), "x");
}

TEST(StructureLoad, FormatThreeHasOneField) {
  // A format 3 structure has exactly one field, VALUE: a free word, present by default, defaulting
  // to 0.
  auto s = LoadStructureFile(StructureFixtures(), "value.str");
  EXPECT_EQ(s->Format(), 3);
  ASSERT_EQ(s->Fields().Count(), 1u);
  const auto& field = s->Fields().Item(1);
  EXPECT_EQ(field->Name, "VALUE");
  EXPECT_EQ(field->Kind(), ValueKind::Word);
  EXPECT_TRUE(field->PresentByDefault);
  EXPECT_EQ(field->DefaultValueText(), "0");
  EXPECT_EQ(field->Comment, "the value");
}

TEST(StructureLoad, PlainFormatsHaveNoFields) {
  // Formats 0 and 2 carry no field list.
  for (const char* name : {"format0.str", "format2.str"}) {
    auto s = LoadStructureFile(StructureFixtures(), name);
    EXPECT_EQ(s->Fields().Count(), 0u) << name;
  }
  EXPECT_EQ(LoadStructureFile(StructureFixtures(), "format0.str")->Format(), 0);
  EXPECT_EQ(LoadStructureFile(StructureFixtures(), "format2.str")->Format(), 2);
}

TEST(StructureLoad, ClosesTheFileAfterLoading) {
  FileAccess access;
  access.Setup("//", "\t", 0);
  // Only the file's name is set here: LoadFromFile opens the file itself and must have closed it
  // by the time it returns.
  access.SetFileByName("value.str", StructureFixtures());
  Structure s;
  s.LoadFromFile(access);
  EXPECT_FALSE(access.IsOpen());
}

// A structure text, the error number it must raise and a piece of text its description must
// contain.
struct BadStructureCase {
  const char* name;
  std::string text;
  int number;
  std::string inDescription;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const BadStructureCase& c, std::ostream* os) { *os << c.name; }

class BadStructureTest : public ::testing::TestWithParam<BadStructureCase> {};

TEST_P(BadStructureTest, RaisesANamedError) {
  ScriptedHost host;
  TempDir dir;
  const auto& c = GetParam();
  const VarnError error = LoadError(c.number, dir, c.text);
  EXPECT_NE(error.Description().find(c.inDescription), std::string::npos) << error.Description();
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadStructureTest,
    ::testing::Values(
        BadStructureCase{"FormatFour", "0.1~4~", ErrorNumber::InvalidFormat,
                         "Invalid file format in sub LoadFromFile"},
        BadStructureCase{"NegativeFormat", "0.1~-1~", ErrorNumber::InvalidFormat, "bad.str"},
        BadStructureCase{"FormatNotANumber", "0.1~one~", ErrorNumber::NotANumber,
                         "bad.str, line 2"},
        BadStructureCase{"HugeFormat", "0.1~1e300~", ErrorNumber::NotANumber, "bad.str"},
        BadStructureCase{"MultipleWithoutValue", "0.1~1~0~0~0~0~X|0|0|1|0|c~",
                         ErrorNumber::MultipleWithoutArg, "bad.str, line 7"},
        BadStructureCase{"KeywordTwice", "0.1~1~0~0~0~0~A|0|0|0|0|a~A|0|0|0|0|b~",
                         ErrorNumber::DuplicateKey, "bad.str, line 8"},
        BadStructureCase{"TagTwice", "0.1~1~0~1~0~0~P|0|0|1|1|0|x|p~@~P~T|f.str|P~T|g.str|P~@",
                         ErrorNumber::DuplicateKey, "line 11"},
        BadStructureCase{"PrerequisiteNotAField", "0.1~1~0~1~0~0~P|0|0|1|1|0|x|p~@~Q~@",
                         ErrorNumber::MissingKey, "line 9"},
        BadStructureCase{"GreatLibraryFieldNotAField", "0.1~1~0~0~1~0~0~P|0|0|0|0|p~@~Q~A_~DB",
                         ErrorNumber::MissingKey, "bad.str"},
        BadStructureCase{"DefinitionCutShort", "0.1~1~0~0~0~0~A|0|1", ErrorNumber::InvalidFormat,
                         "definition of field A"},
        BadStructureCase{"NestedWithoutStructureName", "0.1~1~0~0~0~0~A|0|0|0|1|*|x|a~",
                         ErrorNumber::InvalidFormat, "names no structure file (bad.str, line 7)"},
        BadStructureCase{"FormatThreeWithoutField", "0.1~3~", ErrorNumber::InvalidFormat,
                         "bad.str"},
        BadStructureCase{"EmptyFile", "", ErrorNumber::WrongVersion, "bad.str"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only 0.1 is accepted. Any other version shows one exclamation warning through the host, then
// raises WrongVersion from VarnEditor.Structure with the file name and the quoted version it read.
TEST(StructureLoad, WrongVersionWarnsAndRaisesInsteadOfEnding) {
  ScriptedHost host;
  TempDir dir;
  const VarnError error = LoadError(ErrorNumber::WrongVersion, dir, "0.2~1~0~0~0~0~A|0|0|0|0|a~");
  EXPECT_EQ(error.Source(), "VarnEditor.Structure");
  EXPECT_NE(error.Description().find("bad.str"), std::string::npos);
  EXPECT_NE(error.Description().find("\"0.2\""), std::string::npos);
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0].Text, VersionWarningText("0.2", "0.1", "bad.str", "structure file"));
  EXPECT_EQ(host.Messages[0].Icon, MsgIcon::Exclamation);
}

TEST(StructureLoad, FailedLoadKeepsNothing) {
  ScriptedHost host;
  TempDir dir;
  // Numbered is set and A comes twice, so loading fails at the duplicate after some of the
  // structure has already been read.
  dir.Write("half.str", Tabbed("0.1~1~1~0~0~0~A|0|0|0|0|a~A|0|0|0|0|again~"));
  FileAccess access;
  access.Setup("//", "\t", 0);
  access.SetFileByName("half.str", dir.Path());
  Structure s;
  EXPECT_THROW(s.LoadFromFile(access), VarnError);
  // After the failure the structure is as fresh: format 0, not numbered, no fields; the file is
  // closed as well.
  EXPECT_EQ(s.Format(), 0);
  EXPECT_FALSE(s.Numbered);
  EXPECT_EQ(s.Fields().Count(), 0u);
  EXPECT_FALSE(access.IsOpen());
}

TEST(StructureLoad, MissingFileRaises1069) {
  TempDir dir;
  test::ExpectVarnError(ErrorNumber::FileNotFound,
                        [&] { LoadStructureFile(dir.Path(), "absent.str"); });
}

}  // namespace
}  // namespace varn
