#include <gtest/gtest.h>

#include "project/File.h"
#include "project/FileTestKit.h"
#include "project/Files.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/FileReference.h"
#include "textio/FileSystem.h"

namespace varn {
namespace {

using test::ScriptedHost;
using test::TempDir;

// Each folder of fixtures/datafiles holds a structure (structure.str, with any nested
// structures beside it), a data file as a modder might write it (input.txt), and the data
// file as export writes it back (expected.txt); the "-lf" cases are saved with lone LF line
// ends, which read like CR LF (a plain-text file keeps its bytes). Data files use ";" for comments
// and a space and a tab as delimiters.
class FileGoldenTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FileGoldenTest, ImportThenExportGivesTheNormalForm) {
  const std::string folder = std::string(VARN_FIXTURES) + "/datafiles/" + GetParam() + "/";
  ScriptedHost host;
  host.Values.StructurePath = folder;
  TempDir dir;
  dir.Write("data.txt", FileSystem::ReadAll(folder + "input.txt"));
  std::vector<ImportEvent> events;
  ImportEventCollector collector([&](const ImportEvent& e) { events.push_back(e); });

  FileReference data, structure;
  data.Setup(dir.Path(), "data.txt");
  structure.Setup(folder, "structure.str");
  Files files;
  auto file = files.Add(data, " \t", ";", structure, true, 0, "structure.str");
  file->LoadStructure();
  file->SetListener(&collector);

  file->Import(nullptr);
  ASSERT_TRUE(file->Imported);
  file->Export(nullptr);
  const std::string expected = FileSystem::ReadAll(folder + "expected.txt");
  EXPECT_EQ(dir.Read("data.txt"), expected);

  // What was written reads back to the same values: a second round changes nothing.
  file->Import(nullptr);
  file->Export(nullptr);
  EXPECT_EQ(dir.Read("data.txt"), expected);
  for (const auto& e : events) ADD_FAILURE() << ImportWarningText(e);
}

INSTANTIATE_TEST_SUITE_P(DataFiles, FileGoldenTest,
                         ::testing::Values("numbered", "format3", "nested", "plain", "empty",
                                           "format3-lf", "nested-lf", "plain-lf"));

}  // namespace
}  // namespace varn
