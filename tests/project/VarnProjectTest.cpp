/*
 * Checks VarnProject through GameKit, which sets up a temporary folder holding game files,
 * structures and a prj folder. The tests cover loading a .vep project file, linking the strings
 * file to the Great Library strings file, and saving with SaveBasic. They also cover the static
 * helpers for %NNN character codes, path placeholders and Great Library prefix matching. Error
 * cases get the raised VarnError from ExpectVarnError and check its number and the words of its
 * description, which name the file and line. The save tests reload what they wrote to show a round
 * trip, and show that a refused save leaves the file as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/File.h"
#include "project/VarnProject.h"
#include "project/VarnProjectTestKit.h"
#include "structure/Structure.h"
#include "support/ExpectError.h"
#include "textio/FileAccess.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

// Substring check used to look for a file name, line or value inside an error description.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(VarnProjectLoadTest, ReadsEveryItemWithCommentsAndPlaceholders) {
  GameKit kit;
  // Load with no name opens prj/base.vep, the fixture's full project of four records.
  auto project = kit.Load();
  const std::string prj = kit.Prj();

  EXPECT_EQ(project->Prefix, "PRJ_");
  EXPECT_EQ(project->Title, "Test Title");
  EXPECT_EQ(project->ProjectFile()->FullName(), prj + "base.vep");
  EXPECT_EQ(project->Gamefile()->FullName(), prj + "gamefile.txt");
  // The game file list gets neither a comment string nor a delimiter, unlike the data files and
  // the Great Library file.
  EXPECT_EQ(project->Gamefile()->CommentChar(), "");
  EXPECT_EQ(project->Gamefile()->DelimiterChar(), "");
  EXPECT_EQ(project->NewSprite()->FullName(), prj + "newsprite.txt");
  EXPECT_EQ(project->GreatLibrary()->FullName(), kit.Dir.Path() + "game/Great_Library.txt");
  // The decoded data comment string and delimiter reach the special files and every file.
  EXPECT_EQ(project->GreatLibrary()->CommentChar(), "//");
  EXPECT_EQ(project->GreatLibrary()->DelimiterChar(), "\t");
  EXPECT_EQ(project->NewSprite()->CommentChar(), "//");

  // Files() is 1-based and keeps record order: Item(1) is the first record of the project file.
  ASSERT_EQ(project->Files().Count(), 4u);
  const auto& icon = project->Files().Item(1);
  const auto& units = project->Files().Item(2);
  const auto& strings = project->Files().Item(3);
  const auto& dummy = project->Files().Item(4);
  EXPECT_EQ(icon->Key, "icon.str");
  EXPECT_EQ(units->Key, "units.str");
  EXPECT_EQ(units->StructureSource().FullName(), kit.Dir.Path() + "structures/units.str");
  EXPECT_EQ(units->DataSource().FullName(), prj + "units.txt");
  EXPECT_EQ(units->DataSource().CommentChar(), "//");
  EXPECT_EQ(units->DataSource().DelimiterChar(), "\t");
  EXPECT_TRUE(units->Editable);
  EXPECT_FALSE(icon->Editable);
  // Duplicates holds the record's count word, 2 for units.
  EXPECT_EQ(units->Duplicates, 2);
  EXPECT_FALSE(units->Imported);
  EXPECT_TRUE(units->Structure()->HasGL);
  EXPECT_EQ(units->Structure()->GLPrefix(), "ADV_");

  // The fourth record is read as a dummy file: its structure has format 0 and it is loaded as not
  // editable.
  EXPECT_TRUE(dummy->DummyFile);
  EXPECT_EQ(dummy->Structure()->Format(), 0);
  EXPECT_FALSE(dummy->Editable);

  // GLFile and StringsFile point at objects inside Files(), so they compare equal to the items'
  // raw pointers.
  EXPECT_EQ(project->GLFile(), icon.get());
  EXPECT_EQ(project->StringsFile(), strings.get());
  // The strings structure names gl_str.txt in %cdata/%l/, with "//" and TAB.
  EXPECT_EQ(project->GLStrFile()->FullName(), kit.Dir.Path() + "game/data/english/gl_str.txt");
  EXPECT_EQ(project->GLStrFile()->CommentChar(), "//");
  EXPECT_EQ(project->GLStrFile()->DelimiterChar(), "\t");
  // strings.txt lists "gl_str.txt": the project would write the game's own file.
  EXPECT_TRUE(project->OriginalGLStr);
  // A clean load shows no host message and leaves the project file closed.
  EXPECT_TRUE(kit.Host.Messages.empty());
  EXPECT_FALSE(project->ProjectFile()->IsOpen());
}

TEST(VarnProjectLoadTest, EditableWordFollowsTheFlagRule) {
  struct Case {
    std::string Word;
    bool Editable;
  };
  // In these cases only False or false, 0 and F read as not editable; any other word, even No or
  // -1, counts as editable.
  const std::vector<Case> cases = {{"False", false}, {"false", false}, {"0", false},
                                   {"F", false},     {"True", true},   {"1", true},
                                   {"-1", true},     {"yes", true},    {"No", true}};
  for (const auto& c : cases) {
    GameKit kit;
    // Each case builds a two-record project whose units record carries the word, closed by the @
    // end mark.
    kit.Dir.Write("prj/flag.vep", GameKit::Header() + GameKit::IconRecord() +
                                      GameKit::UnitsRecord(c.Word) + "@\r\n");
    auto project = kit.Load("flag.vep");
    EXPECT_EQ(project->Files().Item(2)->Editable, c.Editable) << c.Word;
  }
}

TEST(VarnProjectLoadTest, RecordListMayEndAtTheEndOfTheFile) {
  GameKit kit;
  // There is no @ line here, so reaching the end of the file must also end the record list.
  kit.Dir.Write("prj/open.vep", GameKit::Header() + GameKit::IconRecord() + GameKit::UnitsRecord());
  auto project = kit.Load("open.vep");
  ASSERT_EQ(project->Files().Count(), 2u);
  EXPECT_EQ(project->Files().Item(2)->Key, "units.str");
}

TEST(VarnProjectLoadTest, LineFeedsOnlyAreLineEnds) {
  GameKit kit;
  // LineFeedsOnly turns the fixture's CRLF text into LF-only text; the loader must still split the
  // lines and read the flag word.
  kit.Dir.Write("prj/lf.vep", LineFeedsOnly(GameKit::Header() + GameKit::IconRecord() +
                                            GameKit::UnitsRecord() + "@\r\n"));
  auto project = kit.Load("lf.vep");
  ASSERT_EQ(project->Files().Count(), 2u);
  EXPECT_EQ(project->Files().Item(2)->Key, "units.str");
  EXPECT_TRUE(project->Files().Item(2)->Editable);
}

TEST(VarnProjectLoadTest, WordsAfterTheEndMarkAreNotRead) {
  GameKit kit;
  // The record after @ names a structure file that does not exist, so reading it would raise; a
  // count of one shows it is skipped.
  kit.Dir.Write("prj/tail.vep", GameKit::Header() + GameKit::IconRecord() + "@\r\n" +
                                    "%s\tmissing.str\t%p\tx.txt\tTrue\t0\r\n");
  auto project = kit.Load("tail.vep");
  EXPECT_EQ(project->Files().Count(), 1u);
}

TEST(VarnProjectLoadTest, DamagedProjectFilesRaiseErrorsNamingFileAndLine) {
  struct Case {
    std::string Name;
    std::string Text;
    int Number;
    std::vector<std::string> Mentions;
  };
  const std::string header = GameKit::Header();
  // Each case names the line numbers and words its description must contain, so an error points
  // the user at the place in the file.
  const std::vector<Case> cases = {
      {"cut record",
       header + GameKit::IconRecord() + "%s\r\nunits.str\r\n%p\r\n",
       ErrorNumber::InvalidFormat,
       {"cut.vep", "line 18", "data file name", "line 16"}},
      {"cut header",
       CrLfLines({"0.1", "PRJ_", "Title", "%047%047"}),
       ErrorNumber::InvalidFormat,
       {"cut.vep", "line 4", "delimiter"}},
      {"count not a number",
       header + GameKit::UnitsRecord("True", "two"),
       ErrorNumber::NotANumber,
       {"cut.vep", "line 20", "two"}},
      {"negative count",
       header + GameKit::UnitsRecord("True", "-3"),
       ErrorNumber::NotANumber,
       {"cut.vep", "line 20", "-3"}},
      {"structure named twice",
       header + GameKit::IconRecord() + GameKit::IconRecord(),
       ErrorNumber::DuplicateKey,
       {"cut.vep", "line 16", "icon.str"}},
      {"missing structure file",
       header + CrLfLines({"%s\tnone.str\t%p\tx.txt\tTrue\t0"}),
       ErrorNumber::FileNotFound,
       {"none.str"}},
  };
  // Each case gets a fresh GameKit, so one case's files never reach the next.
  for (const auto& c : cases) {
    GameKit kit;
    kit.Dir.Write("prj/cut.vep", c.Text);
    SCOPED_TRACE(c.Name);
    // ExpectVarnError is given the expected number and returns the raised VarnError for the
    // description checks.
    const VarnError error = ExpectVarnError(c.Number, [&] { kit.Load("cut.vep"); });
    for (const auto& mention : c.Mentions) {
      EXPECT_TRUE(Contains(error.Description(), mention)) << c.Name << ": " << error.Description();
    }
    // Loading never writes.
    EXPECT_EQ(kit.Dir.Read("prj/cut.vep"), c.Text) << c.Name;
  }
}

// Project files travel with mods: a name that reaches out of its folder would make an export
// or the generator write a file the project does not name.
TEST(VarnProjectLoadTest, FileNamesWithAFolderPartAreRefusedWithTheirLine) {
  struct Case {
    std::string Name;
    std::string Text;
    std::vector<std::string> Mentions;
  };
  const std::string header = GameKit::Header();
  // Replaces one whole header line by matching it with its CRLF end, so a word that is part of a
  // longer line is not touched; for example gamefile.txt becomes ../gamefile.txt.
  const auto headerWith = [&header](const std::string& from, const std::string& to) {
    return ReplaceAll(header, from + "\r\n", to + "\r\n");
  };
  // The cases use both backslash and forward-slash names, and each is refused as a folder
  // separator. A bare .. is refused as not a file name.
  const std::string outside = "..\\..\\outside\\x.txt";
  const std::vector<Case> cases = {
      {"data file",
       header + GameKit::IconRecord() + CrLfLines({"%s", "units.str", "%p", outside, "True", "0"}),
       {"line 19", "data file name", outside, "folder separator"}},
      {"game file list",
       headerWith("gamefile.txt", "../gamefile.txt") + GameKit::IconRecord(),
       {"line 9", "game file list", "folder separator"}},
      {"newsprite file",
       headerWith("newsprite.txt", "..") + GameKit::IconRecord(),
       {"line 11", "newsprite", "not a file name"}},
      {"Great Library file",
       headerWith("Great_Library.txt", outside) + GameKit::IconRecord(),
       {"line 13", "Great Library file", "folder separator"}},
      {"structure file",
       header + CrLfLines({"%s\tsub/icon.str\t%p\ticons.txt\tFalse\t0"}),
       {"line 15", "structure file name", "folder separator"}},
  };
  for (const auto& c : cases) {
    GameKit kit;
    kit.Dir.Write("prj/escape.vep", c.Text);
    SCOPED_TRACE(c.Name);
    const VarnError error =
        ExpectVarnError(ErrorNumber::InvalidFormat, [&] { kit.Load("escape.vep"); });
    EXPECT_TRUE(Contains(error.Description(), "escape.vep")) << error.Description();
    for (const auto& mention : c.Mentions) {
      EXPECT_TRUE(Contains(error.Description(), mention)) << error.Description();
    }
  }
}

TEST(VarnProjectLoadTest, MissingProjectFileRaises1069) {
  GameKit kit;
  const VarnError error =
      ExpectVarnError(ErrorNumber::FileNotFound, [&] { kit.Load("absent.vep"); });
  // Only the missing file's name is checked in the description.
  EXPECT_TRUE(Contains(error.Description(), "absent.vep"));
}

TEST(VarnProjectLoadTest, ProjectWithoutIconFileRaises1054) {
  GameKit kit;
  kit.Dir.Write("prj/noicon.vep", GameKit::Header() + GameKit::UnitsRecord() + "@\r\n");
  const VarnError error =
      ExpectVarnError(ErrorNumber::NoGLIconFileProvided, [&] { kit.Load("noicon.vep"); });
  // The missing icon record gets a fixed description and names VarnEditor.VarnProject as its
  // source.
  EXPECT_EQ(error.Description(), "No GL Icon file provided");
  EXPECT_EQ(error.Source(), "VarnEditor.VarnProject");
}

TEST(VarnProjectLoadTest, LoadingTwiceRaises1028) {
  GameKit kit;
  auto project = kit.Load();
  FileReference again;
  again.Setup(kit.Prj(), "base.vep");
  const VarnError error = ExpectVarnError(ErrorNumber::ProjectLoadedTwice,
                                          [&] { project->LoadFromFile(again, "//", "\t"); });
  EXPECT_EQ(error.Description(), "Attempted to load into non-new project");
  EXPECT_EQ(project->Files().Count(), 4u);
}

TEST(VarnProjectLoadTest, WrongVersionWarnsAndReadsNothingMore) {
  GameKit kit;
  // The leading // line is skipped as a comment, so 0.2 is read as the version.
  kit.Dir.Write("prj/old.vep", CrLfLines({"// old", "0.2", "PRJ_", "Title"}));
  auto project = std::make_unique<VarnProject>();
  FileReference reference;
  reference.Setup(kit.Prj(), "old.vep");
  // A wrong version is not an error: LoadFromFile returns true after one exclamation message and
  // reads neither the prefix nor any record.
  EXPECT_TRUE(project->LoadFromFile(reference, "//", "\t"));
  ASSERT_EQ(kit.Host.Messages.size(), 1u);
  EXPECT_TRUE(
      StartsWith(kit.Host.Messages[0].Text, "old.vep does not appear to be a valid project file,"));
  EXPECT_EQ(kit.Host.Messages[0].Icon, MsgIcon::Exclamation);
  EXPECT_EQ(project->Prefix, "");
  EXPECT_EQ(project->Files().Count(), 0u);
}

TEST(VarnProjectLinkTest, SecondFormatTwoFileIsTheStringsFile) {
  GameKit kit;
  // A structure whose second line is 2 is another format-2 file. Its own name, folder and codes
  // set up the GL strings file: %035 gives # and %032%009 gives space then TAB.
  kit.Dir.Write("structures/strings2.str",
                CrLfLines({"0.1", "2", "gl_str.txt", "%p", "%035", "%032%009"}));
  kit.Dir.Write("prj/strings2.txt", CrLfLines({"\"PRJ_gl_str.txt\""}));
  kit.Dir.Write("prj/two.vep", GameKit::Header() + GameKit::IconRecord() +
                                   GameKit::StringsRecord() +
                                   CrLfLines({"%s\tstrings2.str\t%p\tstrings2.txt\tFalse\t0"}));
  auto project = kit.Load("two.vep");
  // Item(3) is the later of the two format-2 records, and it becomes the strings file.
  EXPECT_EQ(project->StringsFile(), project->Files().Item(3).get());
  // Here the folder word is %p, so the GL strings file lands in prj and not in the game's language
  // folder.
  EXPECT_EQ(project->GLStrFile()->FullName(), kit.Prj() + "PRJ_gl_str.txt");
  EXPECT_EQ(project->GLStrFile()->CommentChar(), "#");
  EXPECT_EQ(project->GLStrFile()->DelimiterChar(), " \t");
  EXPECT_FALSE(project->OriginalGLStr);
}

TEST(VarnProjectLinkTest, StringsFileChoosesTheGreatLibraryStringsFile) {
  struct Case {
    std::string Listing;
    std::string Expected;
    bool Original;
  };
  // In these cases the project's copy is chosen only when the first word of a listing line is the
  // prefix plus gl_str.txt, wherever that line stands. Otherwise the name stays gl_str.txt, with
  // OriginalGLStr true, and that includes an empty listing.
  const std::vector<Case> cases = {
      {CrLfLines({"\"PRJ_gl_str.txt\"", "\"other.txt\""}), "PRJ_gl_str.txt", false},
      {CrLfLines({"\"gl_str.txt\""}), "gl_str.txt", true},
      // Named and then given a copy of its own: the copy is written, not the game's file.
      {CrLfLines({"\"gl_str.txt\"", "\"x\"", "\"PRJ_gl_str.txt\""}), "PRJ_gl_str.txt", false},
      // A list that names no copy leaves the project writing the game's own file.
      {CrLfLines({"\"GL_STR.TXT\""}), "gl_str.txt", true},
      {CrLfLines({"// nothing here"}), "gl_str.txt", true},
      // Only the first word of the last line is looked at.
      {"\"a.txt\"\t\"PRJ_gl_str.txt\"", "gl_str.txt", true},
      {"", "gl_str.txt", true},
  };
  for (const auto& c : cases) {
    GameKit kit;
    kit.Dir.Write("prj/strings.txt", c.Listing);
    auto project = kit.Load();
    EXPECT_EQ(project->GLStrFile()->FileName(), c.Expected) << c.Listing;
    // Whichever name is chosen, the folder stays the game's english data folder.
    EXPECT_EQ(project->GLStrFile()->Path(), kit.Dir.Path() + "game/data/english/");
    EXPECT_EQ(project->OriginalGLStr, c.Original) << c.Listing;
  }
}

TEST(VarnProjectLinkTest, StringsFileNamingAnotherFolderIsRefused) {
  GameKit kit;
  kit.Dir.Write("prj/strings.txt", CrLfLines({"\"../../x/gl_str.txt\""}));
  const VarnError error = ExpectVarnError(ErrorNumber::InvalidFormat, [&] { kit.Load(); });
  // A listed name with a folder part is refused, and the description names strings.txt and its
  // line.
  EXPECT_TRUE(Contains(error.Description(), "strings.txt, line 1"));
}

TEST(VarnProjectSaveTest, SaveWritesExpandedFoldersAndReadsBackTheSame) {
  GameKit kit;
  auto project = kit.Load();
  // SaveBasic writes over base.vep, which was just loaded.
  project->SaveBasic();
  const std::string saved = kit.Dir.Read("prj/base.vep");
  const std::string prj = kit.Prj();
  const std::string structures = kit.Dir.Path() + "structures/";
  // The saved form puts one word per line, the header first and then six lines per record. The
  // comment string and delimiter are written back as %NNN codes, and each folder is written fully
  // expanded, with the dummy record's structure folder written as null/.
  const std::string expected = CrLfLines({"0.1",
                                          "PRJ_",
                                          "Test Title",
                                          "%047%047",
                                          "%009",
                                          "gamefile.txt",
                                          prj,
                                          "newsprite.txt",
                                          prj,
                                          "Great_Library.txt",
                                          kit.Dir.Path() + "game/",
                                          structures,
                                          "icon.str",
                                          prj,
                                          "icons.txt",
                                          "False",
                                          "0",
                                          structures,
                                          "units.str",
                                          prj,
                                          "units.txt",
                                          "True",
                                          "2",
                                          structures,
                                          "strings.str",
                                          prj,
                                          "strings.txt",
                                          "False",
                                          "0",
                                          "null/",
                                          "readme.txt",
                                          prj,
                                          "readme.txt",
                                          "False",
                                          "0",
                                          "@"});
  EXPECT_EQ(saved, expected);

  // Saving again gives the same bytes, and the saved file loads to the same project.
  project->SaveBasic();
  EXPECT_EQ(kit.Dir.Read("prj/base.vep"), expected);
  auto again = kit.Load();
  EXPECT_EQ(again->Prefix, project->Prefix);
  EXPECT_EQ(again->Title, project->Title);
  ASSERT_EQ(again->Files().Count(), project->Files().Count());
  // Items are 1-based, so the loop runs from 1 through Count inclusive.
  for (std::size_t i = 1; i <= again->Files().Count(); ++i) {
    const auto& a = again->Files().Item(i);
    const auto& b = project->Files().Item(i);
    EXPECT_EQ(a->Key, b->Key);
    EXPECT_EQ(a->DataSource().FullName(), b->DataSource().FullName());
    EXPECT_EQ(a->StructureSource().FullName(), b->StructureSource().FullName());
    EXPECT_EQ(a->Editable, b->Editable);
    EXPECT_EQ(a->Duplicates, b->Duplicates);
    EXPECT_EQ(a->DummyFile, b->DummyFile);
  }
  EXPECT_TRUE(again->Files().Item(4)->DummyFile);
  EXPECT_EQ(again->GLStrFile()->FullName(), project->GLStrFile()->FullName());
}

TEST(VarnProjectSaveTest, ChangedValuesAreSaved) {
  GameKit kit;
  auto project = kit.Load();
  project->Prefix = "MOD_";
  project->Title = "A Mod Title";
  // The icon record was loaded as not editable; turning it on checks that record flags survive a
  // save, not only the header words.
  project->Files().Item(1)->Editable = true;
  project->SaveBasic();
  auto again = kit.Load();
  EXPECT_EQ(again->Prefix, "MOD_");
  EXPECT_EQ(again->Title, "A Mod Title");
  EXPECT_TRUE(again->Files().Item(1)->Editable);
}

TEST(VarnProjectSaveTest, ValuesTheFileCannotHoldAreRefusedBeforeWriting) {
  struct Case {
    std::string Name;
    std::string Prefix;
    std::string Title;
  };
  // Each case sets a prefix or title the line-based file cannot hold: an empty value, a TAB, the
  // // comment string, a line break or a leading space.
  const std::vector<Case> cases = {
      {"empty prefix", "", "Title"},          {"empty title", "PRJ_", ""},
      {"tab in title", "PRJ_", "A\tB"},       {"comment in title", "PRJ_", "A // B"},
      {"comment in prefix", "P//_", "Title"}, {"line break in title", "PRJ_", "A\r\nB"},
      {"leading space", "PRJ_", " Title"},
  };
  for (const auto& c : cases) {
    GameKit kit;
    auto project = kit.Load();
    project->Prefix = c.Prefix;
    project->Title = c.Title;
    SCOPED_TRACE(c.Name);
    const VarnError error =
        ExpectVarnError(ErrorNumber::InvalidWriteFormat, [&] { project->SaveBasic(); });
    EXPECT_TRUE(Contains(error.Description(), "cannot be saved")) << c.Name;
    // The refusal comes before anything is written, so base.vep still holds the fixture's original
    // bytes.
    EXPECT_EQ(kit.Dir.Read("prj/base.vep"), GameKit::BaseProject()) << c.Name;
  }
}

TEST(VarnProjectSaveTest, ProjectWithoutFilesIsNotSaved) {
  GameKit kit;
  auto project = kit.Load();
  // Clearing the list leaves the prefix and title valid, so only the empty record list causes the
  // refusal.
  project->Files().Clear();
  const VarnError error =
      ExpectVarnError(ErrorNumber::InvalidWriteFormat, [&] { project->SaveBasic(); });
  EXPECT_TRUE(Contains(error.Description(), "no files"));
  EXPECT_EQ(kit.Dir.Read("prj/base.vep"), GameKit::BaseProject());
}

TEST(VarnProjectSaveTest, NeverLoadedProjectIsNotSaved) {
  // A default-built VarnProject has loaded nothing, and SaveBasic refuses it with NoProject.
  VarnProject project;
  ExpectVarnError(ErrorNumber::NoProject, [&] { project.SaveBasic(); });
}

TEST(VarnProjectTest, DestroyReleasesEveryFile) {
  GameKit kit;
  auto project = kit.Load();
  project->Destroy();
  EXPECT_EQ(project->Files().Count(), 0u);
  EXPECT_EQ(project->GLFile(), nullptr);
  EXPECT_EQ(project->StringsFile(), nullptr);
  // BusyDepth back at 0 shows that loading and Destroy leave the host no longer busy.
  EXPECT_EQ(kit.Host.BusyDepth, 0);
}

TEST(VarnProjectCodesTest, DecodeCharCodes) {
  struct Case {
    std::string Text;
    std::string Decoded;
  };
  // A % followed by exactly three digits with a value up to 255 becomes that byte. Decoding is one
  // left-to-right pass, so output bytes are not read again.
  const std::vector<Case> cases = {
      {"%047%047", "//"},
      {"%009", "\t"},
      {"%032%009", " \t"},
      {"abc", "abc"},
      {"", ""},
      {"%255", "\xff"},
      {std::string("%000"), std::string(1, '\0')},
      // A produced "%" is not decoded again.
      {"%037047", "%047"},
      {"%037%037", "%%"},
      // A "%" without a code of three digits up to 255 stays as it is.
      {"%", "%"},
      {"%04", "%04"},
      {"50%", "50%"},
      {"%256", "%256"},
      {"%999%009", "%999\t"},
      {"%0a9", "%0a9"},
      {"%%047", "%/"},
      {"% 47", "% 47"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VarnProject::DecodeCharCodes(c.Text), c.Decoded) << c.Text;
  }
}

TEST(VarnProjectCodesTest, EncodeCharCodesReadsBackForEveryByte) {
  EXPECT_EQ(VarnProject::EncodeCharCodes("//"), "%047%047");
  EXPECT_EQ(VarnProject::EncodeCharCodes("\t"), "%009");
  EXPECT_EQ(VarnProject::EncodeCharCodes(""), "");
  std::string every;
  // Builds all 256 byte values, NUL included, in order.
  for (int c = 0; c < 256; ++c) every.push_back(static_cast<char>(c));
  const std::string encoded = VarnProject::EncodeCharCodes(every);
  // Each byte encodes to exactly four characters, %000 through %255, so 256 bytes give 1024
  // characters and the last four are %255.
  EXPECT_EQ(encoded.size(), 256u * 4u);
  EXPECT_EQ(encoded.substr(255 * 4), "%255");
  // Decoding the encoded text gives back every byte, which shows the two functions are inverses
  // over the whole byte range.
  EXPECT_EQ(VarnProject::DecodeCharCodes(encoded), every);
}

TEST(VarnProjectPlaceholderTest, ExpandsEachPlaceholderOnceInOrder) {
  GameKit kit;
  auto project = kit.Load();
  struct Case {
    std::string VarnPath;
    std::string StructurePath;
    std::string Language;
    std::string Text;
    std::string Expanded;
  };
  const std::string prj = kit.Prj();
  // The first cases show the mapping: %c takes Host.Values.VarnPath, %s takes StructurePath, %l
  // takes Language and %p gives the project's folder.
  const std::vector<Case> cases = {
      {"C/", "S/", "en", "%s%l/", "S/en/"},
      {"C/", "S/", "en", "%p", prj},
      {"C/", "S/", "en", "%c%c", "C/C/"},
      {"C/", "S/", "en", "plain/", "plain/"},
      {"C/", "S/", "en", "100%/", "100%/"},
      // A value holding its own placeholder is inserted once, not expanded forever.
      {"G%c/", "S/", "en", "%cx/", "G%c/x/"},
      {"G/", "T%s/", "l%l", "%s%l", "T%s/l%l"},
      // Placeholders are replaced in the order %c, %p, %s, %l: a game folder holding %s
      // gets the structure folder, a structure folder holding %c keeps it.
      {"G%s/", "S/", "en", "%c", "GS//"},
      {"G/", "S%c/", "en", "%s", "S%c/"},
  };
  for (const auto& c : cases) {
    // The host values change after loading, and ExpandPathPlaceholders picks up the new values on
    // each call.
    kit.Host.Values.VarnPath = c.VarnPath;
    kit.Host.Values.StructurePath = c.StructurePath;
    kit.Host.Values.Language = c.Language;
    EXPECT_EQ(project->ExpandPathPlaceholders(c.Text), c.Expanded) << c.Text;
  }
}

TEST(VarnProjectGLPrefixTest, LineMatchesGLPrefix) {
  struct Case {
    std::string Line;
    std::string Prefix;
    std::string Condition;
    bool Matches;
  };
  // Traced through these cases, a line must start with the prefix, case-sensitively. The level is
  // the number of underscores in the key before any TAB, and the bounds are inclusive: X_A_B has
  // 2, so >2 and <2 both match it while <1 does not.
  const std::vector<Case> cases = {
      {"X_A", "X_", "", true},
      {"Y_A", "X_", "", false},
      {"x_A", "X_", "", false},
      {"X_", "X_", "", true},
      {"X_A", "X_", ">2", false},
      {"X_A_B", "X_", ">2", true},
      {"X_A_B_C", "X_", ">2", true},
      {"X_A", "X_", "<1", true},
      {"X_A_B", "X_", "<1", false},
      {"X_A_B", "X_", "<2", true},
      {"X_A\t\"Alpha\"", "X_", "<1", true},
      // The level is the key's: underscores of the display name do not count.
      {"X_A\t\"Sling_er\"", "X_", "<1", true},
      {"X_A\t\"Sling_er_x\"", "X_", ">2", false},
      {"X_A_B\t\"Sling\"", "X_", "<1", false},
      // Only ">" and "<" make a condition; a bound that is not a number matches nothing.
      {"X_A", "X_", "=1", false},
      {"X_A", "X_", ">", false},
      {"X_A", "X_", "<a", false},
      {"", "X_", "", false},
      {"anything", "", "", true},
  };
  for (const auto& c : cases) {
    // The delimiter passed is TAB, which is where the key ends and the display name starts.
    EXPECT_EQ(VarnProject::LineMatchesGLPrefix(c.Line, c.Prefix, c.Condition, "\t"), c.Matches)
        << c.Line << " " << c.Prefix << " " << c.Condition;
  }
}

}  // namespace
}  // namespace varn::test
