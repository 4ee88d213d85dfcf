/*
 * Tests of how a project file imports its data file, writes it back, and reports problems, along
 * with its numbered data-file copies, the Files collection, default entries and the warning texts.
 * Each test uses a FileKit to write a structure and a data file into a temporary folder and add
 * the file. It then checks the Imported flag, the entries as listed by Keys, the events the kit
 * collected, the bytes left on disk, and what the scripted host was shown or answered. Import
 * problems come back in two ways: as collected events that leave the file not imported, or as a
 * VarnError with a number.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "project/File.h"
#include "project/FileTestKit.h"
#include "project/Files.h"
#include "structure/Structure.h"
#include "structure/StructureTestKit.h"
#include "support/ExpectError.h"
#include "textio/FileAccess.h"
#include "textio/Host.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::ExpectVarnError;
using test::FileKit;
using test::Tabbed;

// A numbered format-1 structure with one single field V and one flag F.
const std::string kNumbered = Tabbed("0.1~1~1~0~0~0~V|0|1|0|1|0|0|v~F|0|0|0|0|f~@");
// Differs from kNumbered only in its third word, and its data files carry no leading count: import
// reads entries until the end of the file.
const std::string kUnnumbered = Tabbed("0.1~1~0~0~0~0~V|0|1|0|1|0|0|v~F|0|0|0|0|f~@");
// Its data is held as plain text, which PlainTextKeepsItsBytes and the format-0 entry in
// FailingPartWayLeavesTheOldFileByteForByte rely on.
const std::string kPlain = Tabbed("0.1~0~");

// Lists the entries in order as "Key/Name" pairs, each followed by a space, so entries A and B
// give "A/A B/B ".
std::string Keys(const File& file) {
  std::string keys;
  for (const auto& entry : file.Entries()) keys += entry->Key + "/" + entry->Name + " ";
  return keys;
}

// One numbered data file: its text, whether Imported should end true, the expected Keys string and
// the expected warning texts in order.
struct CountCase {
  const char* name;
  std::string data;
  bool imported;
  std::string keys;
  std::vector<std::string> messages;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class EntryCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(EntryCountTest, ImportsAndReports) {
  FileKit kit;
  const auto& c = GetParam();
  // Writes data.str and data.txt into the kit's folder; the kit listens to the file, so warnings
  // land in kit.Events.
  auto file = kit.Add(kNumbered, c.data);
  file->Import(nullptr);
  EXPECT_EQ(file->Imported, c.imported);
  EXPECT_EQ(Keys(*file), c.keys);
  EXPECT_EQ(kit.Messages(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Numbered, EntryCountTest,
    ::testing::Values(
        CountCase{"Exact", "2\r\nA { }\r\nB { }\r\n", true, "A/A B/B ", {}},
        CountCase{"TooHigh",
                  "3\r\nA { }\r\nB { }\r\n",
                  false,
                  "A/A B/B ",
                  {"Unexpected end of file in data.txt"}},
        CountCase{"TooLow",
                  "1\r\nA { }\r\nB { }\r\n",
                  true,
                  "A/A ",
                  {"File data.txt did not end when expected.\r\nSome data past line 3 may be "
                   "unimported."}},
        CountCase{"NoCount", "; nothing\r\n", false, "", {"Unexpected end of file in data.txt"}},
        CountCase{"Zero", "0", true, "", {}},
        CountCase{
            "SameNameTwice", "2 Sword { } SWORD { }", true, "SWORD/SWORD SWORD1/SWORD1 ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A problem that stops an unnumbered import: the one expected warning, and the entries that exist
// when the import stops.
struct ProblemCase {
  const char* name;
  std::string data;
  std::string message;
  std::string keys;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }

class ImportProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ImportProblemTest, StopsTheImportWithAWarning) {
  FileKit kit;
  const auto& c = GetParam();
  auto file = kit.Add(kUnnumbered, c.data);
  file->Import(nullptr);
  EXPECT_FALSE(file->Imported);
  EXPECT_EQ(kit.Messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(Keys(*file), c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ImportProblemTest,
    ::testing::Values(
        ProblemCase{"UnknownField", "A { V 1 }\r\nB {\r\n  attack 5 }\r\nC { }",
                    "In file data.txt on line 3\r\nUnknown field name: attack", "A/A B/B "},
        ProblemCase{"Unexpected", "A { }\r\n\r\nB V 1",
                    "In file data.txt on line 3\r\nFound: V\r\n"
                    "Expected: {",
                    "A/A B/B "},
        ProblemCase{"EarlyEOF", "A {\r\nV", "Unexpected end of file in data.txt", "A/A "}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty unnumbered data file imports with no entries and no warning.
TEST(FileImport, UnnumberedFileReadsToTheEnd) {
  FileKit kit;
  auto empty = kit.Add(kUnnumbered, "");
  empty->Import(nullptr);
  EXPECT_TRUE(empty->Imported);
  EXPECT_EQ(empty->Entries().Count(), 0u);

  // No data text is given to Add here, so the data file is written separately before the import.
  auto three = kit.Add("three.str", kUnnumbered, "three.txt", nullptr);
  kit.Dir.Write("three.txt", "A { } B { F } C { V 2 }");
  three->Import(nullptr);
  EXPECT_EQ(Keys(*three), "A/A B/B C/C ");
  EXPECT_TRUE(kit.Events.empty());
}

// The second import reads from a fresh entry list, so A from the first read does not survive.
TEST(FileImport, ImportingAgainReplacesTheEntries) {
  FileKit kit;
  auto file = kit.Add(kUnnumbered, "A { }");
  file->Import(nullptr);
  kit.Dir.Write("data.txt", "B { }");
  file->Import(nullptr);
  EXPECT_EQ(Keys(*file), "B/B ");
}

// A file imported once and read again after another program broke it must not be
// exportable with the part read before the problem: that would cut the file on disk.
TEST(FileImport, ImportingAgainThatStopsLeavesTheFileNotImported) {
  // Each case breaks the data file after a good import; the import that follows must clear
  // Imported, or Export would write only the entries read before the problem.
  struct Case {
    const char* name;
    std::string broken;
  };
  for (const Case& c :
       {Case{"Problem", "A { }\r\nB {\r\n  attack 5 }"}, Case{"EarlyEnd", "A {\r\nV"}}) {
    SCOPED_TRACE(c.name);
    FileKit kit;
    auto file = kit.Add(kUnnumbered, "A { }\r\nB { }\r\nC { }");
    file->Import(nullptr);
    ASSERT_TRUE(file->Imported);
    kit.Dir.Write("data.txt", c.broken);
    file->Import(nullptr);
    EXPECT_FALSE(file->Imported);
    ExpectVarnError(ErrorNumber::ExportBeforeImport, [&] { file->Export(nullptr); });
    EXPECT_EQ(kit.Dir.Read("data.txt"), c.broken);
  }
  // A count that is not a number raises NotANumber instead of reporting an event, and it must
  // still clear Imported.
  FileKit kit;
  auto numbered = kit.Add(kNumbered, "1\r\nA { }");
  numbered->Import(nullptr);
  kit.Dir.Write("data.txt", "many\r\nA { }");
  ExpectVarnError(ErrorNumber::NotANumber, [&] { numbered->Import(nullptr); });
  EXPECT_FALSE(numbered->Imported);
}

// A data file that is gone leaves what was imported as it was.
TEST(FileImport, ImportingAgainAMissingFileKeepsTheEntries) {
  // Unlike a broken file, a missing one raises before anything is read, and Imported stays true
  // with the old entries.
  FileKit kit;
  auto file = kit.Add(kUnnumbered, "A { }");
  file->Import(nullptr);
  std::filesystem::remove(kit.Dir.Path() + "/data.txt");
  ExpectVarnError(ErrorNumber::FileNotFound, [&] { file->Import(nullptr); });
  EXPECT_TRUE(file->Imported);
  EXPECT_EQ(Keys(*file), "A/A ");
}

TEST(FileImport, CountThatIsNotANumberNamesTheFileAndLine) {
  FileKit kit;
  auto file = kit.Add(kNumbered, "\r\nmany\r\nA { }");
  const VarnError error = ExpectVarnError(ErrorNumber::NotANumber, [&] { file->Import(nullptr); });
  EXPECT_NE(error.Description().find("data.txt, line 2"), std::string::npos);
  // The data source has to be closed even though the import ended by raising.
  EXPECT_FALSE(file->DataSource().IsOpen());
  EXPECT_FALSE(file->Imported);
}

// A line past the reader's bound stops the import of entries and of plain text alike,
// naming the file and line; the file is left not imported and as it is on disk.
TEST(FileImport, ALineLongerThanTheBoundStopsTheImportNamingFileAndLine) {
  const std::string broken = "A { }\r\n" + std::string(FileAccess::kMaxLineLength + 1, 'x');
  // Covers both an entry structure and a plain-text one, which read the file by different paths.
  for (const std::string& structure : {kUnnumbered, kPlain}) {
    FileKit kit;
    auto file = kit.Add(structure, "A { }");
    file->Import(nullptr);
    kit.Dir.Write("data.txt", broken);
    const VarnError error =
        ExpectVarnError(ErrorNumber::LineTooLong, [&] { file->Import(nullptr); });
    EXPECT_NE(error.Description().find("data.txt, line 2"), std::string::npos)
        << error.Description();
    EXPECT_FALSE(file->Imported);
    ExpectVarnError(ErrorNumber::ExportBeforeImport, [&] { file->Export(nullptr); });
    EXPECT_EQ(kit.Dir.Read("data.txt"), broken);
  }
}

// In every outcome, the error included, the host shows exactly two status texts, the busy pointer
// depth returns to 0, and EventEntry is reset.
TEST(FileImport, StatusBarSaysWhatTheImportDidAndTheBusyPointerGoes) {
  struct Case {
    const char* name;
    std::string data;
    bool raises;
    std::string status;
  };
  const std::vector<Case> cases = {
      {"imported", "A { V 1 }", false, "Imported data.txt"},
      {"a reported problem", "A { V 1 }\r\nB { X }", false,
       "data.txt was not imported: a problem on line 2"},
      {"an error", "A { V 1 V 2 }", true, "Could not import data.txt"},  // V given twice
  };
  for (const auto& c : cases) {
    FileKit kit;
    auto file = kit.Add(kUnnumbered, c.data);
    if (c.raises) {
      EXPECT_THROW(file->Import(nullptr), VarnError) << c.name;
    } else {
      file->Import(nullptr);
    }
    EXPECT_EQ(kit.Host.StatusTexts, (std::vector<std::string>{"Importing data.txt", c.status}))
        << c.name;
    EXPECT_EQ(kit.Host.BusyDepth, 0) << c.name;
    EXPECT_EQ(file->EventEntry, nullptr) << c.name;
  }
}

// The data file is never written, since Add gets no data text.
TEST(FileImport, MissingDataFileRaises1069) {
  FileKit kit;
  auto file = kit.Add("data.str", kUnnumbered, "absent.txt", nullptr);
  ExpectVarnError(ErrorNumber::FileNotFound, [&] { file->Import(nullptr); });
}

// A plain-text file is the modder's own text: it is held and written back byte for byte,
// its last line end and any lone LF or CR included.
TEST(FileImport, PlainTextKeepsItsBytes) {
  // Covers a trailing CR LF, lone LF and CR with no last line end, an empty file, and a file of
  // line ends only.
  for (const std::string text : {"a\r\nb\r\nc\r\n", "a\nb\rc", "", "\r\n\n"}) {
    FileKit kit;
    auto file = kit.Add(kPlain, text);
    file->Import(nullptr);
    EXPECT_TRUE(file->Imported);
    EXPECT_EQ(file->FileAsString, text);
    file->Export(nullptr);
    EXPECT_EQ(kit.Dir.Read("data.txt"), text);
  }
}

TEST(FileImport, DummyFileIsReadAsPlainText) {
  FileKit kit;
  kit.Dir.Write("notes.txt", "free text");
  FileReference data, structure;
  data.Setup(kit.Dir.Path(), "notes.txt");
  // This structure reference marks the file as a dummy, as the next assertion checks; an ordinary
  // plain structure does not, as the last line shows.
  structure.Setup("null\\", "notes");
  auto file = kit.Files.Add(data, " ", ";", structure, true, 0, "notes");
  EXPECT_TRUE(file->DummyFile);
  file->Import(nullptr);
  EXPECT_EQ(file->FileAsString, "free text");
  EXPECT_FALSE(kit.Add(kPlain, "")->DummyFile);
}

TEST(FileExport, RefusesFilesNotImportedOrNotEditable) {
  FileKit kit;
  const std::string original = "A { }";
  // Added with editable set to false; the original text is on disk but not yet imported.
  auto locked = kit.Add("locked.str", kUnnumbered, "locked.txt", &original, false);
  auto strings = kit.Add("strings.str", Tabbed("0.1~2~gl_str.txt~"), "strings.txt", &original);

  struct Case {
    File* file;
    int number;
    const char* description;
  };
  // Not imported comes first, even for a file that is also not editable.
  for (const Case& c :
       {Case{locked.get(), ErrorNumber::ExportBeforeImport, "Tried to export before importing"},
        Case{strings.get(), ErrorNumber::ExportBeforeImport, "Tried to export before importing"}}) {
    const VarnError error = ExpectVarnError(c.number, [&] { c.file->Export(nullptr); });
    EXPECT_EQ(error.Description(), c.description);
    EXPECT_EQ(error.Source(), "VarnProject.File");
  }
  // Once the file is imported, the check for an uneditable file is the one that fails.
  locked->Import(nullptr);
  const VarnError error =
      ExpectVarnError(ErrorNumber::ExportUneditable, [&] { locked->Export(nullptr); });
  EXPECT_EQ(error.Description(), "Tried to export uneditable file");
  // Neither refused export touched its file on disk.
  EXPECT_EQ(kit.Dir.Read("locked.txt"), original);
  EXPECT_EQ(kit.Dir.Read("strings.txt"), original);
}

TEST(FileExport, StringsFileIsWrittenAsItsTextOnceChanged) {
  // The strings file opens in the plain-text window and takes typing; what is typed must
  // reach the disk, as for any plain-text file.
  FileKit kit;
  const std::string original = "; tables\r\n\"gl_str.txt\"\r\n";
  auto strings = kit.Add("strings.str", Tabbed("0.1~2~gl_str.txt~"), "strings.txt", &original);
  strings->Import(nullptr);
  strings->Export(nullptr);
  // An export with no change writes back the same bytes.
  EXPECT_EQ(kit.Dir.Read("strings.txt"), original) << "unchanged, the file is left as it is";
  // The text holds the file's bytes, its last line end included.
  strings->FileAsString += "\"more_str.txt\"";
  strings->Export(nullptr);
  EXPECT_EQ(kit.Dir.Read("strings.txt"), "; tables\r\n\"gl_str.txt\"\r\n\"more_str.txt\"");
}

TEST(FileExport, DataPastTheCountIsDroppedOnlyAfterYes) {
  FileKit kit;
  // The count is 1, so entry B lies past the counted entries and is not read.
  const std::string original = "1\r\nA { V 1 }\r\nB { V 2 }\r\n";
  auto file = kit.Add(kNumbered, original);
  file->Import(nullptr);
  ASSERT_TRUE(file->Imported);
  EXPECT_EQ(file->UnreadPastLine, 3);

  // Answers are queued before the export; a No refuses with NotExported and leaves the file as it
  // was.
  kit.Host.Answers.push_back(MsgAnswer::No);
  const VarnError refused =
      ExpectVarnError(ErrorNumber::NotExported, [&] { file->Export(nullptr); });
  EXPECT_NE(refused.Description().find("data.txt was not exported"), std::string::npos);
  EXPECT_EQ(kit.Dir.Read("data.txt"), original);
  ASSERT_EQ(kit.Host.Messages.size(), 1u);
  EXPECT_EQ(kit.Host.Messages[0].Text,
            "File data.txt holds data past line 3, after the last of the entries its count "
            "gives.\r\nThe entries after the count were not read and would be lost. Export "
            "anyway?");
  EXPECT_EQ(kit.Host.Messages[0].Buttons, MsgButtons::YesNo);

  kit.Host.Answers.push_back(MsgAnswer::Yes);
  file->Export(nullptr);
  // Normal form: the count, then each entry's key and " {", each field on its own line indented by
  // one space, a closing brace, and a blank line.
  EXPECT_EQ(kit.Dir.Read("data.txt"), "1\r\nA {\r\n V 1\r\n}\r\n\r\n");
  // The file on disk holds only the counted entries now: no second question.
  file->Export(nullptr);
  // Two messages in all, from the refused export and the accepted one; a third would mean the
  // question was asked again.
  EXPECT_EQ(kit.Host.Messages.size(), 2u);
}

TEST(FileExport, FormatThreeDefaultThatWouldNotReadBackIsRefused) {
  // A default with a blank in it, written for an entry without a value, would read back
  // as two entries.
  FileKit kit;
  const std::string original = "MARSH 2\r\n";
  // Structure text is passed raw here; the data holds one format-3 entry, MARSH.
  auto file = kit.Add("0.1\r\n3\r\nMOVE\t0\t0\t0\t1\t0\t1 2\tm\r\n", original);
  file->Import(nullptr);
  // A default entry added after import is what the export cannot write in a form that reads back.
  file->AddDefault("BOG", nullptr);
  const VarnError refused =
      ExpectVarnError(ErrorNumber::InvalidWriteFormat, [&] { file->Export(nullptr); });
  EXPECT_NE(refused.Description().find("BOG has no value for field MOVE"), std::string::npos)
      << refused.Description();
  EXPECT_EQ(kit.Dir.Read("data.txt"), original);
}

TEST(FileExport, FailingPartWayLeavesTheOldFileByteForByte) {
  FileKit kit;
  const std::string original = "; hand-written\r\nA { V 1 }\tB { F }\r\n";
  auto file = kit.Add(kUnnumbered, original);
  file->Import(nullptr);
  // An entry whose structure cannot be written (format 0) comes after the good ones.
  auto plain = test::LoadStructureText(kit.Dir, "plain.str", kPlain);
  std::string key = "Broken";
  file->Entries().Add(plain, key);
  ExpectVarnError(ErrorNumber::InvalidWriteFormat, [&] { file->Export(nullptr); });
  EXPECT_EQ(kit.Dir.Read("data.txt"), original);
  // After the failure the data source is closed and the busy depth back to 0.
  EXPECT_FALSE(file->DataSource().IsOpen());
  EXPECT_EQ(kit.Host.BusyDepth, 0);

  // Once the bad entry is gone the export goes through.
  file->Entries().Remove("BROKEN");
  file->Export(nullptr);
  EXPECT_EQ(kit.Dir.Read("data.txt"), "A {\r\n V 1\r\n}\r\n\r\nB {\r\n F\r\n}\r\n\r\n");
}

TEST(FileExport, NumberedFormatThreeStructureWritesNoCount) {
  // The count flag is read only for format 1; a format-3 file never carries a count.
  FileKit kit;
  auto file = kit.Add(Tabbed("0.1~3~V|0|1|0|1|0|0|v~"), "A 1 B 2");
  // Forced true on a format-3 structure to show the flag is ignored there.
  file->Structure()->Numbered = true;
  file->Import(nullptr);
  file->Export(nullptr);
  EXPECT_EQ(kit.Dir.Read("data.txt"), "A 1\r\nB 2\r\n");
}

TEST(DataSourceCopies, AreNamedWithTheCopyNumber) {
  FileKit kit;
  // Two copies, numbered 0 and 1.
  auto file = kit.Add("units.str", kUnnumbered, "units.txt", nullptr, true, 2);
  auto first = file->DataSource(0);
  EXPECT_EQ(first->FileName(), "units0.txt");
  EXPECT_EQ(first->Path(), kit.Dir.Path());
  EXPECT_EQ(first->CommentChar(), ";");
  EXPECT_EQ(first->DelimiterChar(), " \t");
  // Each call builds a new data source object, so two calls never compare equal.
  EXPECT_NE(file->DataSource(1), file->DataSource(1));
  EXPECT_EQ(file->DataSource(1)->FileName(), "units1.txt");
  // Any copy number outside 0 to one less than the copy count gives the file's own data source.
  for (int outside : {-1, 2, 7}) EXPECT_EQ(file->DataSource(outside).get(), &file->DataSource());

  auto bare = kit.Add("bare.str", kUnnumbered, "units.data.txt", nullptr, true, 3);
  // The copy number goes before the first dot, not the last.
  EXPECT_EQ(bare->DataSource(2)->FileName(), "units2.data.txt");
  auto noDot = kit.Add("nodot.str", kUnnumbered, "UNITS", nullptr, true, 1);
  EXPECT_EQ(noDot->DataSource(0)->FileName(), "UNITS0");
}

TEST(FilesCollection, LookupRules) {
  FileKit kit;
  auto units = kit.Add("units.str", kUnnumbered, "Units.txt", nullptr);
  kit.Add("cities.str", kUnnumbered, "cities.txt", nullptr);
  EXPECT_EQ(kit.Files.Item("units.str"), units);
  // Key lookup ignores case, and the test expects this longer key with a trailing digit to find
  // units as well, while a shorter one raises.
  EXPECT_EQ(kit.Files.Item("UNITS.STR3"), units);
  // Lookup by position starts at 1.
  EXPECT_EQ(kit.Files.Item(1), units);
  EXPECT_THROW(kit.Files.Item("units.st"), VarnError);
  EXPECT_EQ(kit.Files.ItemByDataSource("Units.txt"), units);
  // Unlike key lookup, lookup by data file name is case-sensitive.
  EXPECT_EQ(kit.Files.ItemByDataSource("units.txt"), nullptr);
  // Adding a second file with a key already in use raises.
  EXPECT_THROW(kit.Add("units.str", kUnnumbered, "again.txt", nullptr), VarnError);

  auto first = kit.Files.Item(1);
  kit.Files.Clear();
  EXPECT_EQ(kit.Files.Count(), 0u);
  // Clear empties the structure of a file still held outside the collection.
  EXPECT_EQ(first->Structure()->Fields().Count(), 0u) << "Clear destroys each file";
}

TEST(AddDefault, TakesAFreeKeyAndKeepsTheName) {
  FileKit kit;
  auto file = kit.Add(kUnnumbered, "NewEntry { } Other { }");
  file->Import(nullptr);
  auto added = file->AddDefault("NewEntry", nullptr);
  // NEWENTRY is taken, so the key gets the suffix 1 while the name keeps its case.
  EXPECT_EQ(added->Key, "NEWENTRY1");
  EXPECT_EQ(added->Name, "NewEntry");
  EXPECT_EQ(added->Structure(), file->Structure());
  ASSERT_EQ(added->FieldInstances().Count(), 1u);
  EXPECT_EQ(added->FieldInstances().Item("V")->ValueAsString(), "0");
  // With no entry to go before, the new entry goes at the end, position 3.
  EXPECT_EQ(file->Entries().Item(3), added);

  // An empty name yields key X and an empty Name, inserted before OTHER.
  auto before = file->AddDefault("", file->Entries().Item("OTHER"));
  EXPECT_EQ(before->Key, "X");
  EXPECT_EQ(Keys(*file), "NEWENTRY/NEWENTRY X/ OTHER/OTHER NEWENTRY1/NewEntry ");
}

TEST(AddDefault, FailureAddsNothing) {
  FileKit kit;
  kit.Dir.Write("self.str", Tabbed("0.1~1~0~0~0~0~IN|0|1|0|1|*self.str|x|i~@"));
  auto file = kit.Add("self.str", kit.Dir.Read("self.str"), "self.txt", nullptr);
  // Building a default for this structure raises TooDeep; the count that follows shows that no
  // part-built entry stays.
  ExpectVarnError(ErrorNumber::TooDeep, [&] { file->AddDefault("A", nullptr); });
  EXPECT_EQ(file->Entries().Count(), 0u);
}

TEST(FileLifetime, EntriesReferringToEachOtherAreFreedWithTheFile) {
  std::weak_ptr<Entry> watched;
  {
    FileKit kit;
    auto file = kit.Add(kUnnumbered, "A { V 1 } B { V 2 }");
    file->Import(nullptr);
    auto a = file->Entries().Item("A");
    auto b = file->Entries().Item("B");
    // Each entry's field holds the other entry, forming a cycle of references.
    a->FieldInstances().Item("V")->SetValue(b);
    b->FieldInstances().Item("V")->SetValue(a);
    watched = a;
    // Removing the file and leaving the scope must free both entries despite the cycle; the weak
    // pointer shows it.
    kit.Files.Remove(1);
  }
  EXPECT_TRUE(watched.expired());
}

// One event with every field set; each Kind picks which fields its text uses: EarlyEOF only the
// file, LateEOF the file and line, Unexpected the found and sought words, UnknownField the field
// name.
TEST(ImportWarningText, TheFourMessages) {
  ImportEvent e;
  e.FileName = "units.txt";
  e.LineNumber = 12;
  e.Found = "ATTACK";
  e.Sought = "{";
  e.Field = "atack";
  e.Kind = ImportEventKind::EarlyEOF;
  EXPECT_EQ(ImportWarningText(e), "Unexpected end of file in units.txt");
  e.Kind = ImportEventKind::LateEOF;
  EXPECT_EQ(
      ImportWarningText(e),
      "File units.txt did not end when expected.\r\nSome data past line 12 may be unimported.");
  e.Kind = ImportEventKind::Unexpected;
  EXPECT_EQ(ImportWarningText(e), "In file units.txt on line 12\r\nFound: ATTACK\r\nExpected: {");
  e.Kind = ImportEventKind::UnknownField;
  EXPECT_EQ(ImportWarningText(e), "In file units.txt on line 12\r\nUnknown field name: atack");
}

}  // namespace
}  // namespace varn
