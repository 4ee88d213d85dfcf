/*
 * Tests FileAccess, the reader and writer of the editor's text files. Reading is checked at three
 * levels that share one position in the file. Read gives words split at the delimiters, drops
 * comments and blank lines, and gives an end marker ("//" here) at the end. ReadLine gives whole
 * raw lines, and ReadRest the remaining bytes unchanged. The cases cover every kind of line end,
 * the seams between the pieces the file is read in, and the line length bound. Writing is checked
 * for CR LF output, for keeping the old file until close, and for the errors misuse raises.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "support/ExpectError.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::ScriptedHost;
using test::TempDir;

// A reader opened on a file of Dir holding Content.
std::unique_ptr<FileAccess> OpenOn(const TempDir& dir, const std::string& content,
                                   const std::string& comment, const std::string& delimiters) {
  // The file is always read.txt, so a later call in the same folder replaces the earlier content.
  dir.Write("read.txt", content);
  auto file = std::make_unique<FileAccess>();
  file->Setup(comment, delimiters, 0);
  file->SetFileByName("read.txt", dir.Path());
  file->OpenFileForInput();
  return file;
}

// Every word the reader gives for Content, until the end marker.
std::vector<std::string> Words(const TempDir& dir, const std::string& content,
                               const std::string& comment, const std::string& delimiters) {
  const auto file = OpenOn(dir, content, comment, delimiters);
  std::vector<std::string> words;
  // The end marker that stops the loop is not kept as a word, so an empty file gives an empty
  // list.
  for (std::string w = file->Read(); !file->IsEnd(w); w = file->Read()) words.push_back(w);
  return words;
}

// Content read with the given comment marker and delimiters, and the words it must give.
struct WordCase {
  const char* name;
  std::string content;
  std::string comment;
  std::string delimiters;
  std::vector<std::string> words;
};

// Test output names the case instead of dumping its bytes.
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

class WordReaderTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordReaderTest, GivesTheWords) {
  TempDir dir;
  const WordCase& c = GetParam();
  EXPECT_EQ(Words(dir, c.content, c.comment, c.delimiters), c.words);
}

// Traces: with space as the only delimiter, "a \tb" keeps the tab in its second word. LF followed
// by CR counts as two line ends, unlike CR LF. With no delimiters each line is one word. With an
// empty marker "//" is an ordinary word. Braces get no special treatment.
INSTANTIATE_TEST_SUITE_P(
    Grammar, WordReaderTest,
    ::testing::Values(
        WordCase{"CommentCutsTheLine",
                 "Name\t1\t0 // note\r\nNext",
                 "//",
                 "\t",
                 {"Name", "1", "0", "Next"}},
        WordCase{"RunsOfDelimitersGiveNoEmptyWords", "  a   b  ", "//", " \t", {"a", "b"}},
        WordCase{"CommentAndBlankLinesGiveNothing", "// only\r\n   \r\n\t\r\nx", "//", "\t", {"x"}},
        WordCase{"LastWordTrimsSpacesOnly", "a \tb", "//", " ", {"a", "\tb"}},
        WordCase{"InnerSpacesSurviveWithTabDelimiter",
                 "Hit points here\tx",
                 "//",
                 "\t",
                 {"Hit points here", "x"}},
        WordCase{"LoneLfEndsALine", "a\nb\r\nc", ";", " ", {"a", "b", "c"}},
        WordCase{"LoneLfEndsACommentToo", "a ; note\nb\n", ";", " ", {"a", "b"}},
        WordCase{"LfThenCrAreTwoLineEnds", "a\n\rb", ";", " ", {"a", "b"}},
        WordCase{"LoneCrEndsALine", "a\rb", ";", " ", {"a", "b"}},
        WordCase{"LfAtLineEndsIsWhiteSpace", "\na\n\r\nb", ";", " ", {"a", "b"}},
        WordCase{"MultiCharacterComment", "x ;; y\r\nz", ";;", " ", {"x", "z"}},
        WordCase{"NoDelimitersGivesWholeLines", "a b\r\nc", "//", "", {"a b", "c"}},
        WordCase{"EmptyCommentMeansNoComments", "a // b", "", " ", {"a", "//", "b"}},
        WordCase{"BracesAreOrdinaryWords",
                 "SWORD {\r\n ATTACK 5\r\n}",
                 ";",
                 " \t",
                 {"SWORD", "{", "ATTACK", "5", "}"}},
        WordCase{"EmptyFile", "", "//", "\t", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileAccessTest, LineNumberFollowsTheWordsAndStopsAtTheEnd) {
  ScriptedHost host;
  TempDir dir;
  const auto opened = OpenOn(dir, "// head\r\na b\r\n\r\nc\r\n", "//", " ");
  FileAccess& file = *opened;
  EXPECT_EQ(file.LineNumber(), 0);
  EXPECT_EQ(file.Read(), "a");
  EXPECT_EQ(file.LineNumber(), 2);
  EXPECT_EQ(file.Read(), "b");
  EXPECT_EQ(file.LineNumber(), 2);
  EXPECT_EQ(file.Read(), "c");
  EXPECT_EQ(file.LineNumber(), 4);
  EXPECT_EQ(file.Read(), "//");
  EXPECT_EQ(file.Read(), "//");
  EXPECT_EQ(file.LineNumber(), 4);
  EXPECT_TRUE(file.EOfF());
}

TEST(FileAccessTest, EmptyFileGivesTheEndMarkerAtOnce) {
  TempDir dir;
  const auto opened = OpenOn(dir, "", "//", "\t");
  FileAccess& file = *opened;
  EXPECT_EQ(file.Read(), "//");
  EXPECT_EQ(file.LineNumber(), 0);
}

TEST(FileAccessTest, ReadBoolTable) {
  TempDir dir;
  // F, false, 0 and 0.5 read false; 1, T, yes, No and 2 read true.
  const auto opened = OpenOn(dir, "F false 0 0.5 1 T yes No 2", "//", " ");
  FileAccess& file = *opened;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(file.ReadBool()) << i;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(file.ReadBool()) << i;
  EXPECT_TRUE(file.ReadBool()) << "the end marker reads true";
}

TEST(FileAccessTest, ReadLineTakesWholeLinesAfterTheWordReader) {
  TempDir dir;
  const auto opened = OpenOn(dir, "w1 w2\r\n  raw // kept \r\nlast", "//", " ");
  FileAccess& file = *opened;
  EXPECT_EQ(file.Read(), "w1");
  EXPECT_EQ(file.ReadLine(), "  raw // kept ");
  EXPECT_EQ(file.LineNumber(), 2);
  EXPECT_EQ(file.Read(), "w2") << "the pending text survives ReadLine";
  EXPECT_FALSE(file.EOfF());
  EXPECT_EQ(file.ReadLine(), "last");
  EXPECT_TRUE(file.EOfF());
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_EQ(file.LineNumber(), 3);
}

// Lines end at CR LF, a lone CR or a lone LF, and the line count agrees with the ends.
TEST(FileAccessTest, ReadLineEndsLinesAtEveryKindOfLineEnd) {
  TempDir dir;
  // "empty before" ends in CR LF, and the lone LF after it closes an empty line. The last line has
  // no ending and still counts, which makes six lines.
  const auto opened = OpenOn(dir, "crlf\r\nlf\ncr\rempty before\r\n\nlast", "//", " ");
  FileAccess& file = *opened;
  std::vector<std::string> lines;
  while (!file.EOfF()) lines.push_back(file.ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"crlf", "lf", "cr", "empty before", "", "last"}));
  EXPECT_EQ(file.LineNumber(), 6);
}

// A long line is walked word by word without starting over; every word comes out once,
// in order, with the line number of that one line.
TEST(FileAccessTest, OneLongLineGivesAllItsWords) {
  TempDir dir;
  std::string line;
  // The line is 128890 bytes: ten 3-byte words, ninety of 4 bytes, and so on up to ten thousand of
  // 7 bytes.
  for (int i = 0; i < 20000; ++i) line += "w" + std::to_string(i) + " ";
  const auto opened = OpenOn(dir, line + "\nnext", "//", " ");
  FileAccess& file = *opened;
  // ASSERT stops at the first wrong word instead of reporting thousands.
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(file.Read(), "w" + std::to_string(i));
  EXPECT_EQ(file.LineNumber(), 1);
  EXPECT_EQ(file.Read(), "next");
  EXPECT_TRUE(file.IsEnd(file.Read()));
}

// A file is read in pieces: a line end, a line or a word across the seam between two
// pieces reads as if the file were whole.
TEST(FileAccessTest, LinesJoinAcrossThePiecesOfTheFile) {
  // kPieceSize is the size of each piece the reader takes from the file. a is one byte short of a
  // piece, so a line end after it begins on the first piece's last byte and the CR LF pair
  // straddles the seam.
  constexpr std::size_t piece = FileAccess::kPieceSize;
  const std::string a(piece - 1, 'a');
  const std::string x(3 * piece, 'x');
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"CR LF across the seam", a + "\r\nb", {a, "b"}},
      {"lone CR at the seam", a + "\rb", {a, "b"}},
      {"LF then CR at the seam", a + "\n\rb", {a, "", "b"}},
      {"CR LF ending the file at the seam", a + "\r\n", {a}},
      {"a line over three pieces", x + "\nend", {x, "end"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto opened = OpenOn(dir, c.content, "//", " ");
    std::vector<std::string> lines;
    while (!opened->EOfF()) lines.push_back(opened->ReadLine());
    EXPECT_EQ(lines, c.lines);
    // The count equals the number of lines read, so a line end split by the seam counts once.
    EXPECT_EQ(opened->LineNumber(), static_cast<long>(c.lines.size()));
  }
}

TEST(FileAccessTest, WordsAndTheRestJoinAcrossThePiecesOfTheFile) {
  constexpr std::size_t piece = FileAccess::kPieceSize;
  TempDir dir;
  std::string text;
  std::vector<std::string> expected;
  // The words w0, w1 and so on get CR LF after every seventh word and a space otherwise, until the
  // text reaches three pieces. Words and line ends then fall across the seams.
  for (int i = 0; text.size() < 3 * piece; ++i) {
    expected.push_back("w" + std::to_string(i));
    text += expected.back() + (i % 7 == 6 ? "\r\n" : " ");
  }
  EXPECT_EQ(Words(dir, text, "//", " "), expected);

  // The words of a line that the word reader has not given yet outlive a ReadLine that
  // needs the next piece.
  const std::string longLine(2 * piece, 'y');
  auto opened = OpenOn(dir, "x z\n" + longLine + "\nlast", "//", " ");
  EXPECT_EQ(opened->Read(), "x");
  EXPECT_EQ(opened->ReadLine(), longLine);
  EXPECT_EQ(opened->Read(), "z");
  EXPECT_EQ(opened->Read(), "last");

  // After ReadLine takes "first", ReadRest gives every later byte, CR LF ends included, across all
  // pieces.
  opened = OpenOn(dir, "first\r\n" + text, "//", " ");
  EXPECT_EQ(opened->ReadLine(), "first");
  EXPECT_EQ(opened->ReadRest(), text);
  EXPECT_TRUE(opened->EOfF());
}

// A line past the bound is no game text: every way of reading stops at it with an error
// naming the file and the line, while it comes in, and a line just within the bound reads.
TEST(FileAccessTest, ALineLongerThanTheBoundIsRefusedNamingItsLine) {
  constexpr std::size_t bound = FileAccess::kMaxLineLength;
  const std::string within(bound, 'w');
  const std::string head = "a b\r\n" + within + "\n";
  struct Case {
    const char* name;
    std::string longLine;
  };
  // Past the bound by a little, and by a few pieces; of one word, and of many short ones.
  std::string words;
  while (words.size() <= bound) words += "word ";
  for (const Case& c :
       {Case{"one byte over", std::string(bound + 1, 'x')},
        Case{"some pieces over", std::string(bound + 3 * FileAccess::kPieceSize, 'x')},
        Case{"many words", words}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Each long line is tried with more lines after it and as the last line without a line end.
    for (const char* ending : {"\r\nafter\r\n", ""}) {
      const std::string content = head + c.longLine + ending;
      {
        const auto file = OpenOn(dir, content, "//", " ");
        EXPECT_EQ(file->Read(), "a");
        EXPECT_EQ(file->Read(), "b");
        EXPECT_EQ(file->Read(), within);
        const VarnError error =
            test::ExpectVarnError(ErrorNumber::LineTooLong, [&] { file->Read(); });
        EXPECT_NE(error.Description().find("read.txt, line 3"), std::string::npos)
            << error.Description();
        // The reader names the line too, and reading on meets the end.
        EXPECT_EQ(file->LineNumber(), 3);
        EXPECT_TRUE(file->IsEnd(file->Read()));
        EXPECT_TRUE(file->EOfF());
      }
      {
        const auto file = OpenOn(dir, content, "//", " ");
        EXPECT_EQ(file->ReadLine(), "a b");
        EXPECT_EQ(file->ReadLine(), within);
        const VarnError error =
            test::ExpectVarnError(ErrorNumber::LineTooLong, [&] { file->ReadLine(); });
        EXPECT_NE(error.Description().find("read.txt, line 3"), std::string::npos);
      }
      {
        // ReadRest takes bytes unchanged, yet it too raises on the long line.
        const auto file = OpenOn(dir, content, "//", " ");
        EXPECT_EQ(file->ReadLine(), "a b");
        const VarnError error =
            test::ExpectVarnError(ErrorNumber::LineTooLong, [&] { file->ReadRest(); });
        EXPECT_NE(error.Description().find("read.txt, line 3"), std::string::npos)
            << error.Description();
      }
    }
  }
  // Within the bound, the plain-text reader takes the file whole.
  TempDir dir;
  // Without the long line, ReadRest from the start gives the content whole.
  const auto file = OpenOn(dir, head + within, "//", " ");
  EXPECT_EQ(file->ReadRest(), head + within);
}

TEST(FileAccessTest, ReadRestTakesTheUnreadBytesAsTheyAre) {
  TempDir dir;
  // The explicit length 27 keeps the NUL and the bytes after it. ReadLine then takes "head" and
  // its CR LF, 6 bytes, so ReadRest must give everything from offset 6.
  const std::string bytes = std::string("head\r\nmixed\nends\rand\0nul\r\n\n", 27);
  const auto opened = OpenOn(dir, bytes, "//", " ");
  FileAccess& file = *opened;
  EXPECT_EQ(file.ReadLine(), "head");
  EXPECT_EQ(file.ReadRest(), bytes.substr(6));
  EXPECT_TRUE(file.EOfF());
  // At the end, ReadRest gives an empty string.
  EXPECT_EQ(file.ReadRest(), "");
}

TEST(FileAccessTest, MisuseRaisesItsErrors) {
  TempDir dir;
  FileAccess file;
  // A negative third argument raises 1025 with this text. Opening before a file is named raises
  // 1027, and reading before opening raises 1026. A second CloseFile raises nothing, and Read
  // after closing raises.
  const VarnError e = test::ExpectVarnError(1025, [&] { file.Setup("//", "\t", -1); });
  EXPECT_EQ(e.Description(), "Invalid argument supplied to FileAccessSetup");
  file.Setup("//", "\t", 0);
  test::ExpectVarnError(1027, [&] { file.OpenFileForInput(); });
  dir.Write("x.txt", "a");
  file.SetFileByName("x.txt", dir.Path());
  test::ExpectVarnError(1026, [&] { file.Read(); });
  file.OpenFileForInput();
  file.CloseFile();
  file.CloseFile();
  EXPECT_THROW(file.Read(), VarnError);
}

TEST(FileAccessTest, MissingFileRaises1069NamingFolderAndName) {
  TempDir dir;
  FileAccess file;
  file.Setup("//", "\t", 0);
  file.SetFileByName("absent.txt", dir.Path());
  const VarnError e = test::ExpectVarnError(1069, [&] { file.OpenFileForInput(); });
  EXPECT_EQ(e.Source(), "VarnEditor.FileReference");
  // The description is the message, CR LF, then folder and name joined; the failed open leaves the
  // file closed.
  EXPECT_EQ(e.Description(), "Path or file not found:\r\n" + dir.Path() + "absent.txt");
  EXPECT_FALSE(file.IsOpen());
}

TEST(FileAccessTest, SetFileByNameKeepsOrDefaultsTheFolder) {
  FileAccess fresh;
  // A fresh FileAccess given an empty folder uses "./". Once a folder is set, an empty one keeps
  // it and only the name changes.
  fresh.SetFileByName("a.txt", "");
  EXPECT_EQ(fresh.Path(), "./");
  FileAccess bound;
  bound.SetFileByName("a.txt", "C:\\Data\\");
  bound.SetFileByName("b.txt", "");
  EXPECT_EQ(bound.Path(), "C:\\Data\\");
  EXPECT_EQ(bound.FileName(), "b.txt");
}

TEST(FileAccessTest, OutputIsWrittenWithCrLfOnClose) {
  TempDir dir;
  FileAccess file;
  // WriteWord adds text with no line end and WriteLine ends the line with CR LF, so "A" and " B"
  // make one line; the file is read after CloseFile.
  file.Setup("//", " ", 0);
  file.SetFileByName("out.txt", dir.Path());
  file.OpenFileForOutput();
  file.WriteWord("A");
  file.WriteWord(" B");
  file.WriteLine("");
  file.WriteLine("C");
  file.CloseFile();
  EXPECT_EQ(dir.Read("out.txt"), "A B\r\nC\r\n");
}

TEST(FileAccessTest, OutputToAnEmptyFileCreatesIt) {
  TempDir dir;
  FileAccess file;
  // Output needs no Setup, and closing without writing still leaves an empty file.
  file.SetFileByName("new.txt", dir.Path());
  file.OpenFileForOutput();
  file.CloseFile();
  EXPECT_TRUE(dir.Exists("new.txt"));
  EXPECT_EQ(dir.Read("new.txt"), "");
}

TEST(FileAccessTest, AbortedOrUnwoundOutputLeavesTheOldFile) {
  // AbortOutput, or a FileAccess destroyed while an exception unwinds without CloseFile, leaves
  // keep.txt with its old bytes.
  TempDir dir;
  dir.Write("keep.txt", "old\r\n");
  {
    FileAccess file;
    file.SetFileByName("keep.txt", dir.Path());
    file.OpenFileForOutput();
    file.WriteLine("half");
    file.AbortOutput();
  }
  EXPECT_EQ(dir.Read("keep.txt"), "old\r\n");
  try {
    FileAccess file;
    file.SetFileByName("keep.txt", dir.Path());
    file.OpenFileForOutput();
    file.WriteLine("half");
    throw std::runtime_error("interrupted");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(dir.Read("keep.txt"), "old\r\n");

  // Pieces already passed on to the file go with it.
  const std::string pieces(3 * FileAccess::kPieceSize, 'p');
  {
    FileAccess file;
    file.SetFileByName("keep.txt", dir.Path());
    file.OpenFileForOutput();
    file.WriteWord(pieces);
    file.WriteLine("half");
    file.AbortOutput();
  }
  EXPECT_EQ(dir.Read("keep.txt"), "old\r\n");
  EXPECT_EQ(FileSystem::ListFolder(dir.Path(), "*"), std::vector<std::string>{"keep.txt"})
      << "no temporary file is left behind";
  {
    FileAccess file;
    file.SetFileByName("keep.txt", dir.Path());
    file.OpenFileForOutput();
    file.WriteWord(pieces);
    file.WriteLine("whole");
    file.CloseFile();
  }
  EXPECT_EQ(dir.Read("keep.txt"), pieces + "whole\r\n");
}

TEST(FileAccessTest, OutputIntoAMissingFolderFailsAtOpen) {
  TempDir dir;
  FileAccess file;
  // A missing folder makes the failure come at open rather than at close, and the file stays
  // closed.
  file.SetFileByName("x.txt", dir.Path() + "no-such-folder/");
  test::ExpectVarnError(ErrorNumber::FileSystem, [&] { file.OpenFileForOutput(); });
  EXPECT_FALSE(file.IsOpen());
}

TEST(FileAccessTest, CopyIntoClosesBothAndCopies) {
  TempDir dir;
  dir.Write("from.txt", "new text\r\n");
  dir.Write("to.txt", "old");
  FileAccess from;
  from.SetFileByName("from.txt", dir.Path());
  FileAccess to;
  to.SetFileByName("to.txt", dir.Path());
  from.OpenFileForInput();
  EXPECT_EQ(from.ReadLine(), "new text");
  // The target gets the whole source file, including the line already read, in place of its old
  // text; the source is closed afterwards.
  from.CopyInto(to);
  EXPECT_FALSE(from.IsOpen());
  EXPECT_EQ(dir.Read("to.txt"), "new text\r\n");
}

TEST(FileAccessTest, SetFileToTempUsesTheTemporaryFolder) {
  ScriptedHost host;
  TempDir dir;
  // SetFileToTemp takes the folder from the host's TempPath and names the file temp.tmp there.
  host.Values.TempPath = dir.Path();
  FileAccess file;
  file.SetFileToTemp();
  EXPECT_EQ(file.FullName(), dir.Path() + "temp.tmp");
}

TEST(FileAccessTest, FileNamesAreFoundWithoutRegardToCase) {
  TempDir dir;
  dir.Write("Sub/Units.TXT", "x");
  FileAccess file;
  file.Setup(";", " ", 0);
  // The file on disk is Sub/Units.TXT; the lower-case name under a backslash-ended folder still
  // finds it.
  file.SetFileByName("units.txt", dir.Path() + "sub\\");
  file.OpenFileForInput();
  EXPECT_EQ(file.Read(), "x");
}

TEST(FileAccessTest, ArbitraryBytesNeverBreakTheReader) {
  TempDir dir;
  std::mt19937 random(7);
  // The alphabet mixes structural characters with NUL and two high bytes. The generator is seeded
  // once with 7, so each run reads the same 200 contents. Whatever the bytes, no word may be empty
  // or contain the comment marker.
  const std::string alphabet = std::string("ab {}\t\r\n/;%\"") + std::string("\0\xff\x80", 3);
  for (int seed = 0; seed < 200; ++seed) {
    std::string content;
    const int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i) {
      content += (random() % 3 == 0) ? static_cast<char>(random() % 256)
                                     : alphabet[random() % alphabet.size()];
    }
    const auto words = Words(dir, content, "//", " \t");
    for (const auto& w : words) {
      EXPECT_FALSE(w.empty());
      EXPECT_EQ(w.find("//"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace varn
