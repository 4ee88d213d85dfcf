/*
 * Exercises reading and writing single entries against fixture structures. Text is parsed by
 * ReadFromFile through an EntryText reader and written back with WrittenText, and the result is
 * compared as exact CRLF text. A braced structure writes a name, a body and one field per line,
 * format three writes the name and one value on a line, and other formats raise read and write
 * format errors. Problems in the text are reported once to a RecordingListener, stop reading and
 * keep the values read before them. Duplicate single fields, nesting past kMaxNesting, a second
 * structure and words that would not read back raise VarnError instead.
 */
#include <gtest/gtest.h>

#include "entries/Entry.h"
#include "entries/EntryTestKit.h"
#include "structure/Structure.h"
#include "structure/StructureTestKit.h"
#include "support/ExpectError.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::EntryFixtures;
using test::EntryText;
using test::LoadStructureFile;
using test::RecordingListener;
using test::ScriptedHost;
using test::TempDir;
using test::WrittenText;

class EntryTest : public ::testing::Test {
 protected:
  // Nested argument structures named inside the fixture structures are found through this path, so
  // it is set before any test loads a structure.
  EntryTest() { host.Values.StructurePath = EntryFixtures(); }

  std::shared_ptr<Structure> Load(const std::string& name) {
    return LoadStructureFile(EntryFixtures(), name);
  }

  // Reads one entry (name, then body) from Text.
  std::shared_ptr<Entry> Read(const std::shared_ptr<Structure>& structure, const std::string& text,
                              bool* stopped = nullptr) {
    // The first word read is the entry's name. ReadFromFile then reads only the body, reports
    // problems to the fixture's listener, and returns true when it stopped on a problem.
    EntryText in(dir, text);
    auto entry = std::make_shared<Entry>();
    entry->SetStructure(structure);
    entry->Name = in.Access.Read();
    const bool stop = entry->ReadFromFile(in.Access, 0, &listener);
    if (stopped != nullptr) *stopped = stop;
    return entry;
  }

  ScriptedHost host;
  TempDir dir;
  // Events and Lines are filled in step, one element per reported problem, so index 0 of each
  // describes the same report.
  RecordingListener listener;
};

TEST_F(EntryTest, FormatOneIsWrittenOneFieldALine) {
  auto entry = Read(Load("sword.str"), "SWORD { ATTACK 5 FLAG }");
  // Each field sits on its own line, indented by one delimiter, and every line ends in CRLF. FLAG
  // is written alone because it has no value, and a blank line follows the closing brace.
  EXPECT_EQ(WrittenText(dir, *entry), "SWORD {\r\n ATTACK 5\r\n FLAG\r\n}\r\n\r\n");
}

TEST_F(EntryTest, FormatThreeIsOneLine) {
  auto entry = Read(Load("value.str"), "NAME 3");
  // Format three writes the name and its value on one line, with no braces and no trailing blank
  // line.
  EXPECT_EQ(WrittenText(dir, *entry), "NAME 3\r\n");
}

TEST_F(EntryTest, EmptyBodyGivesNoValues) {
  bool stopped = true;
  // The braces may stand on lines of their own. An empty body is not a problem, so reading does
  // not stop and nothing is reported.
  auto entry = Read(Load("sword.str"), "SWORD\r\n{\r\n}\r\n", &stopped);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(entry->FieldInstances().Count(), 0u);
  EXPECT_TRUE(listener.Events.empty());
}

TEST_F(EntryTest, NestedEntriesAreWrittenOnTheFieldsLine) {
  auto entry = Read(Load("sword.str"), "S { W { ATTACK 2 RANGE 4 } V 7 }");
  // W's nested body is indented one level deeper, but its closing brace is not, and blank lines
  // follow it. V's value stays on the field's line after two delimiters.
  EXPECT_EQ(WrittenText(dir, *entry),
            "S {\r\n"
            " W  {\r\n"
            "  ATTACK 2\r\n"
            "  RANGE 4\r\n"
            "}\r\n"
            "\r\n"
            "\r\n"
            " V  7\r\n"
            "\r\n"
            "}\r\n"
            "\r\n");
}

TEST_F(EntryTest, RoundTripsKeepEveryValueInOrder) {
  auto structure = Load("sword.str");
  // TAG repeats and is interleaved with single fields and a nested entry, so reading must keep
  // file order rather than grouping values by field.
  const std::string text = "S { TAG a ATTACK 5 TAG b W { RANGE 9 ATTACK 1 } FLAG TAG c V 2 }";
  auto first = Read(structure, text);
  const std::string written = WrittenText(dir, *first);
  auto second = Read(structure, written);
  // Writing what was read back must give the same text again, so the written form is stable.
  EXPECT_EQ(WrittenText(dir, *second), written);
  EXPECT_TRUE(listener.Events.empty());

  const auto& values = second->FieldInstances();
  ASSERT_EQ(values.Count(), 7u);
  std::string seen;
  for (const auto& value : values)
    seen += value->Field()->Name + "=" + value->ValueAsString() + ";";
  // Values holding nested entries show an empty string from ValueAsString; their content is
  // reached through ValueEntry instead.
  EXPECT_EQ(seen, "TAG=a;ATTACK=5;TAG=b;W=;FLAG=;TAG=c;V=;");
  // Repeated values have no key; single ones are under the field's key.
  EXPECT_EQ(values.KeyAt(1), "");
  EXPECT_EQ(values.Item("ATTACK")->ValueAsString(), "5");
  const auto weapon = values.Item("W")->ValueEntry();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->FieldInstances().Item("RANGE")->ValueAsString(), "9");
  EXPECT_EQ(values.Item("V")->ValueEntry()->FieldInstances().Item(1)->ValueAsString(), "2");
}

// Each case gives a name for test output, the text to read, the single expected event, the line it
// is reported on, and how many values survive.
struct ProblemCase {
  const char* name;
  std::string text;
  std::string event;
  long line;
  std::size_t valuesKept;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }

class EntryProblemTest : public EntryTest, public ::testing::WithParamInterface<ProblemCase> {};

// Every case must stop reading after exactly one report. Only the values read before the problem
// stay in the entry.
TEST_P(EntryProblemTest, IsReportedOnceAndStopsReading) {
  const auto& c = GetParam();
  bool stopped = false;
  auto entry = Read(Load("sword.str"), c.text, &stopped);
  EXPECT_TRUE(stopped);
  ASSERT_EQ(listener.Events.size(), 1u);
  EXPECT_EQ(listener.Events[0], c.event);
  EXPECT_EQ(listener.Lines[0], c.line);
  EXPECT_EQ(entry->FieldInstances().Count(), c.valuesKept);
}

INSTANTIATE_TEST_SUITE_P(
    Problems, EntryProblemTest,
    ::testing::Values(
        ProblemCase{"NoBrace", "SWORD\r\nATTACK 5 }", "Unexpected ATTACK {", 2, 0},
        ProblemCase{"KeywordCaseMatters", "SWORD {\r\nATTACK 5\r\nattack 6 }",
                    "UnknownField attack", 3, 1},
        ProblemCase{"EndInsideTheBody", "SWORD { ATTACK 5\r\n", "EarlyEOF", 1, 1},
        ProblemCase{"EndWhereAValueWasExpected", "SWORD {\r\nFLAG\r\nATTACK", "EarlyEOF", 3, 2},
        ProblemCase{"EndAfterTheName", "SWORD ; no body", "EarlyEOF", 1, 0},
        ProblemCase{"NestedProblemReachesTheOuterListener", "S {\r\nW {\r\nBOGUS 1 } }",
                    "UnknownField BOGUS", 3, 1},
        ProblemCase{"NestedMissingBrace", "S { W ATTACK 1 }", "Unexpected ATTACK {", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryTest, EarlyEndKeepsTheValueReadBefore) {
  auto entry = Read(Load("sword.str"), "SWORD { ATTACK 5");
  // The early end is reported, yet the ATTACK value read before it is still found under its key.
  EXPECT_EQ(entry->FieldInstances().Item("ATTACK")->ValueAsString(), "5");
}

TEST_F(EntryTest, SingleFieldTwiceIsAnErrorNamingTheLine) {
  const VarnError error = test::ExpectVarnError(ErrorNumber::DuplicateKey, [&] {
    Read(Load("sword.str"), "SWORD {\r\nATTACK 5\r\nATTACK 6 }");
  });
  EXPECT_NE(error.Description().find("entries.txt, line 3"), std::string::npos)
      << error.Description();
}

TEST_F(EntryTest, NestingBeyondTheLimitIsAnErrorNotACrash) {
  auto structure = Load("deep.str");
  // Both a depth one past the limit and a far larger one must fail with TooDeep rather than crash.
  for (int depth : {kMaxNesting + 1, 5000}) {
    std::string text = "E {";
    for (int i = 0; i < depth; ++i) text += "\r\nINNER {";
    SCOPED_TRACE(depth);
    const VarnError error =
        test::ExpectVarnError(ErrorNumber::TooDeep, [&] { Read(structure, text); });
    // Line 1 holds the entry; the first value too deep is on the line after the limit.
    EXPECT_NE(error.Description().find("entries.txt at line " + std::to_string(kMaxNesting + 2)),
              std::string::npos)
        << error.Description();
  }
}

TEST_F(EntryTest, NestingUpToTheLimitReadsBack) {
  auto structure = Load("deep.str");
  std::string text = "E {";
  // N INNER levels inside E need N+1 closing braces. Reading must not stop, and the written text
  // must read back identically.
  for (int i = 0; i < kMaxNesting; ++i) text += " INNER {";
  for (int i = 0; i <= kMaxNesting; ++i) text += " }";
  bool stopped = true;
  auto entry = Read(structure, text, &stopped);
  EXPECT_FALSE(stopped);
  const std::string written = WrittenText(dir, *entry);
  EXPECT_EQ(WrittenText(dir, *Read(structure, written)), written);
}

TEST_F(EntryTest, FormatThreeEntryWithoutValueWritesTheDefaultAndStaysInStep) {
  auto structure = Load("value.str");
  Entry empty;
  empty.SetStructure(structure);
  empty.Name = "LONELY";
  // With no value, format three still writes a value, here 0, so the line keeps both its words.
  EXPECT_EQ(WrittenText(dir, empty), "LONELY 0\r\n");

  // A single field without value: the name alone ends its line.
  Entry mark;
  mark.SetStructure(Load("mark.str"));
  mark.Name = "M";
  EXPECT_EQ(WrittenText(dir, mark), "M\r\n");

  // Written before another entry, the next entry still reads as itself.
  auto next = Read(structure, "NEXT 5");
  // The loop reads a name and lets ReadFromFile consume the body until IsEnd recognises the end of
  // the text. If LONELY's line lacked a value, NEXT would be read as that value and the two
  // entries would go out of step.
  const std::string text = WrittenText(dir, empty) + WrittenText(dir, *next);
  EntryText in(dir, text);
  std::vector<std::string> seen;
  for (std::string name = in.Access.Read(); !in.Access.IsEnd(name); name = in.Access.Read()) {
    Entry entry;
    entry.SetStructure(structure);
    ASSERT_FALSE(entry.ReadFromFile(in.Access));
    seen.push_back(name + "=" + entry.FieldInstances().Item(1)->ValueAsString());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"LONELY=0", "NEXT=5"}));
}

// A format-3 entry writes its single value with its own (empty) indent, so a nested value
// there must not be taken for a top-level entry with an empty name.
TEST_F(EntryTest, FormatThreeWithANestedValueIsWrittenAndReadsBack) {
  struct Case {
    const char* structure;
    std::string text, written;
    // readBack lists, for each entry read back, its name and then the fields and values of its
    // nested entry.
    std::vector<std::string> readBack;  // the first entry, then one without value
  };
  // The two structures hold a braced nested entry and a single nested value. Each is written with
  // an extra blank line at the end.
  for (const Case& c : {
           Case{"holder.str",
                "KNIGHT { ATTACK 2 RANGE 4 }",
                "KNIGHT {\r\n ATTACK 2\r\n RANGE 4\r\n}\r\n\r\n\r\n",
                {"KNIGHT:ATTACK=2;RANGE=4;", "LONELY:ATTACK=1;"}},
           Case{"pair.str", "P 7", "P 7\r\n\r\n", {"P:VALUE=7;", "LONELY:VALUE=0;"}},
       }) {
    SCOPED_TRACE(c.structure);
    auto structure = Load(c.structure);
    auto entry = Read(structure, c.text);
    ASSERT_TRUE(listener.Events.empty());
    const std::string written = WrittenText(dir, *entry);
    EXPECT_EQ(written, c.written);

    // An entry without its value is written with the nested default; followed by it, both
    // read back as they were.
    Entry lonely;
    lonely.SetStructure(structure);
    lonely.Name = "LONELY";
    // The written entry is followed by one without a value, and both are read back from the same
    // text in order.
    EntryText in(dir, written + WrittenText(dir, lonely));
    std::vector<std::string> seen;
    for (std::string name = in.Access.Read(); !in.Access.IsEnd(name); name = in.Access.Read()) {
      Entry back;
      back.SetStructure(structure);
      ASSERT_FALSE(back.ReadFromFile(in.Access));
      ASSERT_EQ(back.FieldInstances().Count(), 1u);
      const auto held = back.FieldInstances().Item(1)->ValueEntry();
      ASSERT_NE(held, nullptr);
      std::string values;
      for (const auto& value : held->FieldInstances())
        values += value->Field()->Name + "=" + value->ValueAsString() + ";";
      seen.push_back(name + ":" + values);
    }
    EXPECT_EQ(seen, c.readBack);

    // The top-level name is still checked.
    Entry nameless;
    nameless.SetStructure(structure);
    // Nested values may be written with an empty indent, but an entry with an empty name is still
    // refused when written.
    const VarnError error =
        test::ExpectVarnError(ErrorNumber::InvalidWriteFormat, [&] { WrittenText(dir, nameless); });
    EXPECT_NE(error.Description().find("it is empty"), std::string::npos);
  }
}

TEST_F(EntryTest, OtherFormatsRaise1060And1061) {
  auto plain = LoadStructureFile(test::StructureFixtures(), "format0.str");
  Entry entry;
  entry.SetStructure(plain);
  EntryText in(dir, "{ }");
  // format0.str supports neither reading nor writing, so the same entry raises InvalidReadFormat
  // on reading and InvalidWriteFormat on writing.
  test::ExpectVarnError(ErrorNumber::InvalidReadFormat, [&] { entry.ReadFromFile(in.Access); });
  test::ExpectVarnError(ErrorNumber::InvalidWriteFormat, [&] { WrittenText(dir, entry); });
}

TEST_F(EntryTest, WordsThatWouldNotReadBackAreRefused) {
  auto structure = Load("sword.str");
  struct Case {
    std::string name, value, reason;
  };
  // Each case would not survive a read: a space splits a word under the default delimiter, ';'
  // starts a comment, CR and LF end a line, and an empty word is lost. The description names the
  // reason and the file written.
  for (const Case& c :
       {Case{"Long Bow", "5", "delimiter"}, Case{"", "5", "empty"}, Case{"BOW", "", "empty"},
        Case{"BOW", "5 6", "delimiter"}, Case{"BOW", "5;note", "comment mark"},
        Case{"BOW", "a\rb", "line break"}, Case{"BOW", "5\n", "line break"}}) {
    Entry entry;
    entry.SetStructure(structure);
    entry.Name = c.name;
    entry.FieldInstances()
        .Add(structure->Fields().Item("ATTACK").get(), "ATTACK")
        ->SetValue(c.value);
    SCOPED_TRACE(std::string(c.name) + "/" + c.value);
    const VarnError error =
        test::ExpectVarnError(ErrorNumber::InvalidWriteFormat, [&] { WrittenText(dir, entry); });
    EXPECT_NE(error.Description().find(c.reason), std::string::npos) << error.Description();
    EXPECT_NE(error.Description().find("written.txt"), std::string::npos);
  }
  // With a tab as the only delimiter a value may hold spaces.
  Entry spaced;
  spaced.SetStructure(structure);
  spaced.Name = "Long Bow";
  spaced.FieldInstances()
      .Add(structure->Fields().Item("ATTACK").get(), "ATTACK")
      ->SetValue(std::string("5 6"));
  // With a tab as delimiter, tabs separate the name from the brace and indent the fields, so "Long
  // Bow" and "5 6" keep their spaces.
  EXPECT_EQ(WrittenText(dir, spaced, "\t"), "Long Bow\t{\r\n\tATTACK\t5 6\r\n}\r\n\r\n");
}

TEST_F(EntryTest, StructureIsWriteOnce) {
  Entry entry;
  entry.SetStructure(Load("value.str"));
  const VarnError error =
      test::ExpectVarnError(ErrorNumber::WriteOnce, [&] { entry.SetStructure(Load("value.str")); });
  EXPECT_EQ(error.Description(), "Structure property is write-once");
}

TEST_F(EntryTest, ReadingAgainReplacesTheValues) {
  auto structure = Load("sword.str");
  // The same entry reads two bodies in a row. The second read replaces the first one's values
  // instead of adding to them, leaving only FLAG.
  EntryText in(dir, "{ ATTACK 1 } { FLAG }");
  Entry entry;
  entry.SetStructure(structure);
  ASSERT_FALSE(entry.ReadFromFile(in.Access));
  ASSERT_FALSE(entry.ReadFromFile(in.Access));
  ASSERT_EQ(entry.FieldInstances().Count(), 1u);
  EXPECT_EQ(entry.FieldInstances().Item(1)->Field()->Name, "FLAG");
}

}  // namespace
}  // namespace varn
