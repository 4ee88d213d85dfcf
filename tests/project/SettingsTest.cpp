#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/Settings.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::ScriptedHost;
using test::TempDir;

struct Loaded {
  SettingsResult result;
  Settings settings;
};

Loaded Load(ScriptedHost& host, const TempDir& dir, const std::string& content) {
  dir.Write("VarnEd.ini", content);
  Loaded loaded{SettingsResult::NotFound, {}};
  loaded.result = ReadSettings(host, loaded.settings, dir.Path());
  return loaded;
}

// A settings file saved by a Linux editor: its comment lines end at their LF and the
// version word is found, not "//".
TEST(SettingsTest, LineFeedsOnlyAreLineEnds) {
  ScriptedHost host;
  TempDir dir;
  const auto loaded = Load(host, dir,
                           "// settings\n// more\n0.1\nLanguage\tEnglish\nVarnPath\t/game/\n"
                           "DefaultProject\tbase.vep\n");
  ASSERT_EQ(loaded.result, SettingsResult::Loaded);
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_EQ(loaded.settings.Language, "English");
  EXPECT_EQ(loaded.settings.VarnPath, "/game/");
  EXPECT_EQ(loaded.settings.DefaultProjectRef.FileName(), "base.vep");
}

TEST(SettingsTest, ReadsEveryKeyWithExpansionInFileOrder) {
  ScriptedHost host;
  TempDir dir;
  const auto loaded = Load(host, dir,
                           "// settings\r\n// more\r\n0.1\r\n"
                           "Language\tEnglish\r\n"
                           "VarnPath\tC:\\Game Folder\\\r\n"
                           "ProjectPath\t%cprojects\r\n"
                           "StructurePath\t%p%c\r\n"
                           "TempPath\t%s%l\\\r\n"
                           "DefaultProject\tbase.vep\r\n");
  ASSERT_EQ(loaded.result, SettingsResult::Loaded);
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_EQ(loaded.settings.Language, "English");
  EXPECT_EQ(loaded.settings.VarnPath, "C:\\Game Folder\\");
  EXPECT_EQ(loaded.settings.StructurePath, "C:\\Game Folder\\projectsC:\\Game Folder\\");
  EXPECT_EQ(loaded.settings.TempPath, "%s%l\\") << "only %c and %p are expanded";
  EXPECT_EQ(loaded.settings.DefaultProjectRef.FullName(), "C:\\Game Folder\\projects/base.vep");
  EXPECT_EQ(loaded.settings.ProjectPath, "C:\\Game Folder\\projects/")
      << "the project folder gains the separator the default project needed";
}

TEST(SettingsTest, PlaceholdersUseOnlyValuesReadBefore) {
  ScriptedHost host;
  TempDir dir;
  const auto loaded =
      Load(host, dir, "0.1\r\nProjectPath\t%cprojects\\\r\nVarnPath\tC:\\Game\\\r\n");
  EXPECT_EQ(loaded.settings.ProjectPath, "projects\\");
}

TEST(SettingsTest, SelfReferringFolderDoesNotLoop) {
  ScriptedHost host;
  TempDir dir;
  const auto loaded = Load(host, dir, "0.1\r\nVarnPath\ta%cb\\\r\nProjectPath\t%c%c\r\n");
  EXPECT_EQ(loaded.settings.ProjectPath, "a%cb\\a%cb\\");
}

// Each line that puts the folder before it in twice doubles it: the reader stops at the
// system's limit on a folder name, with the line, instead of growing it past all memory.
TEST(SettingsTest, FolderLongerThanTheSystemAllowsIsRefusedWithItsLine) {
  ScriptedHost host;
  TempDir dir;
  // 8 characters on line 3, 16 on line 4, ... 4096 (the limit, accepted) on line 12.
  std::string content = "0.1\r\nVarnPath\tabcdefgh\r\nProjectPath\t%c\r\n";
  for (int line = 4; line <= 40; ++line) content += "ProjectPath\t%p%p\r\n";
  dir.Write("VarnEd.ini", content);
  Settings settings;
  try {
    ReadSettings(host, settings, dir.Path());
    FAIL() << "a folder of 8192 characters was taken";
  } catch (const VarnError& error) {
    EXPECT_EQ(error.Number(), ErrorNumber::InvalidReadFormat);
    EXPECT_EQ(error.Description(),
              "VarnEd.ini, line 13: the ProjectPath is longer than 4096 characters once %c and "
              "%p are put in");
  }
  EXPECT_EQ(settings.ProjectPath.size(), 4096u);
}

TEST(SettingsTest, UnknownKeysAreReportedAndSkipped) {
  ScriptedHost host;
  TempDir dir;
  const auto loaded = Load(host, dir, "0.1\r\nlanguage\r\nLanguage\t\tVarnPath\tC:\\G\\\r\n");
  ASSERT_EQ(loaded.result, SettingsResult::Loaded);
  // "language" is unknown; "Language" then takes "VarnPath" as its value, and the folder
  // that follows is the next key, unknown again.
  ASSERT_EQ(host.Messages.size(), 2u);
  EXPECT_EQ(host.Messages[0].Text, "Unexpected entry in ini file:\r\nlanguage");
  EXPECT_EQ(host.Messages[0].Icon, MsgIcon::None);
  EXPECT_EQ(host.Messages[1].Text, "Unexpected entry in ini file:\r\nC:\\G\\");
  EXPECT_EQ(loaded.settings.Language, "VarnPath");
}

TEST(SettingsTest, KeyAtTheEndTakesTheEndMarker) {
  ScriptedHost host;
  TempDir dir;
  const auto loaded = Load(host, dir, "0.1\r\nLanguage");
  EXPECT_EQ(loaded.result, SettingsResult::Loaded);
  EXPECT_EQ(loaded.settings.Language, "//");
}

// The warning names the settings file that was read: the default one, one given by name
// (as varned-cli --ini does), or one the user located.
TEST(SettingsTest, WrongVersionWarnsNamingTheFileRead) {
  struct Case {
    std::string name, folder, fileName, chosen, shown;
  };
  TempDir dir;
  dir.Write("VarnEd.ini", "0.2\r\nLanguage\tx\r\n");
  dir.Write("conf/mod.ini", "0.2\r\nLanguage\tx\r\n");
  for (const Case& c : {
           Case{"default", "", "VarnEd.ini", "", "VarnEd.ini"},
           Case{"given", dir.Path() + "conf/", "mod.ini", "", dir.Path() + "conf/mod.ini"},
           Case{"located", dir.Path(), "absent.ini", dir.Path() + "conf/mod.ini",
                dir.Path() + "conf/mod.ini"},
       }) {
    SCOPED_TRACE(c.name);
    ScriptedHost host;
    if (!c.chosen.empty()) host.FileChoices = {c.chosen};
    Settings settings;
    // The default name is looked for in the current folder.
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const SettingsResult result = ReadSettings(host, settings, c.folder, c.fileName);
    std::filesystem::current_path(was);
    EXPECT_EQ(result, SettingsResult::WrongVersion);
    ASSERT_FALSE(host.Messages.empty());
    const std::string expected = c.shown + " does not appear to be a valid ini file,\r\n";
    EXPECT_EQ(host.Messages.back().Text.substr(0, expected.size()), expected);
  }
}

TEST(SettingsTest, LocatingTheFileAsksUntilAFileIsChosenOrCancelled) {
  ScriptedHost host;
  TempDir dir;
  dir.Write("elsewhere/MySettings.ini", "0.1\r\nLanguage\tFrench\r\n");
  host.FileChoices = {dir.Path() + "nothing-here.ini", "noseparator",
                      dir.Path() + "elsewhere/MySettings.ini"};
  Settings settings;
  EXPECT_EQ(ReadSettings(host, settings, dir.Path()), SettingsResult::Loaded);
  EXPECT_EQ(settings.Language, "French");
  ASSERT_EQ(host.DialogTitles.size(), 3u);
  EXPECT_EQ(host.DialogTitles[0], "Please locate ini file");
  ASSERT_EQ(host.Messages.size(), 2u);
  EXPECT_EQ(host.Messages[0].Text, "File not found");

  ScriptedHost cancelling;
  cancelling.FileChoices = {""};  // the user cancels the dialog
  Settings none;
  EXPECT_EQ(ReadSettings(cancelling, none, dir.Path()), SettingsResult::NotFound);
}

TEST(SettingsTest, ArbitraryBytesNeverBreakTheReader) {
  ScriptedHost host;
  TempDir dir;
  unsigned state = 12345;
  for (int seed = 0; seed < 100; ++seed) {
    std::string content = "0.1\r\n";
    for (int i = 0; i < 300; ++i) {
      state = state * 1103515245u + 12345u;
      const char pick[] = {'\t', '\r', '\n', '/', '%', 'c', 'p', 'L', ' '};
      content += (state >> 16) % 4 == 0 ? static_cast<char>((state >> 8) & 0xff)
                                        : pick[(state >> 16) % sizeof pick];
    }
    Settings settings;
    dir.Write("VarnEd.ini", content);
    EXPECT_EQ(ReadSettings(host, settings, dir.Path()), SettingsResult::Loaded);
  }
}

// A project opened from a file manager: its settings file lies beside it or in a folder
// above, and the nearest one is the one its folders are relative to.
TEST(SettingsTest, SettingsFolderAboveAProjectIsTheNearestHoldingTheFile) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // made inside the temporary folder
    std::string expected;            // relative to it; "-" for none inside it
  };
  const Case cases[] = {
      {"beside the project", {"mod/projects/VarnEd.ini"}, "mod/projects/"},
      {"in the folder above (the sample's layout)", {"mod/VarnEd.ini"}, "mod/"},
      {"two levels up", {"VarnEd.ini"}, ""},
      {"the nearest of two", {"VarnEd.ini", "mod/VarnEd.ini"}, "mod/"},
      {"letter case differs", {"mod/varned.INI"}, "mod/"},
      {"a folder of that name is no settings file", {"mod/projects/VarnEd.ini/keep"}, "-"},
      {"none", {"mod/projects/readme.txt"}, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("mod/projects/demo.vep", "0.1\r\n");
    for (const std::string& file : c.files) dir.Write(file, "0.1\r\n");
    const std::string found = SettingsFolderAbove(dir.Path() + "mod/projects/demo.vep");
    if (c.expected == "-") {
      // Folders above the temporary one are not the test's to control.
      EXPECT_NE(found.rfind(dir.Path(), 0), 0u) << found;
    } else {
      EXPECT_EQ(found, dir.Path() + c.expected);
    }
  }
  EXPECT_EQ(SettingsFolderAbove("demo.vep"), "");
}

}  // namespace
}  // namespace varn
