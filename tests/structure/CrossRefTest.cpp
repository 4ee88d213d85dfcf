/*
 * Tests how a CrossRef resolves its file key and field key against an open project, and how it
 * reads those keys from a structure file. The fixture writes a one-field structure, adds it to the
 * project's files under the key cities.str and loads it. Each test then resolves a reference
 * through that project and checks three things: a file once found is kept, a missing file makes
 * both lookups fail, and resolving without a project raises NoProject.
 */
#include <gtest/gtest.h>

#include "project/VarnProject.h"
#include "structure/CrossRef.h"
#include "structure/Structure.h"
#include "structure/StructureTestKit.h"
#include "support/ExpectError.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/FileReference.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::ScriptedHost;
using test::Tabbed;
using test::TempDir;

// A project with one file, keyed cities.str, whose structure defines BUILDS.
class CrossRefTest : public ::testing::Test {
 protected:
  CrossRefTest() {
    // Version 0.1, format 1, four zero flags, then BUILDS, whose argument type units.str makes its
    // value an entry of that file.
    dir.Write("cities.str", Tabbed("0.1~1~0~0~0~0~BUILDS|0|0|1|1|units.str|x|b~@"));
    FileReference data, structure;
    data.Setup(dir.Path(), "cities.txt");
    structure.Setup(dir.Path(), "cities.str");
    // The returned pointer is kept so the tests can compare the resolved file by identity.
    cities = project.Files().Add(data, " \t", ";", structure, true, 0, "cities.str");
    cities->LoadStructure();
  }

  ScriptedHost host;
  TempDir dir;
  VarnProject project;
  std::shared_ptr<File> cities;
};

TEST_F(CrossRefTest, ResolvesThroughTheOpenProjectIgnoringOneTrailingDigit) {
  CrossRef ref;
  ref.FileKey = "cities.str3";
  ref.FieldKey = "builds";
  // FileKey carries a trailing 3 and FieldKey is in lower case, yet both still find cities.str and
  // its BUILDS field.
  EXPECT_EQ(ref.File(&project), cities.get());
  EXPECT_EQ(ref.Field(&project), cities->Structure()->Fields().Item("BUILDS").get());
}

TEST_F(CrossRefTest, MissingFieldLeavesTheFileResolved) {
  CrossRef ref;
  ref.FileKey = "cities.str";
  ref.FieldKey = "NOPE";
  test::ExpectVarnError(ErrorNumber::MissingKey, [&] { ref.Field(&project); });
  // The file is not looked up again: removing it from the project does not matter now.
  project.Files().Remove(1);
  EXPECT_EQ(ref.File(&project), cities.get());
}

TEST_F(CrossRefTest, MissingFileLeavesBothUnresolved) {
  CrossRef ref;
  ref.FileKey = "towns.str";
  ref.FieldKey = "BUILDS";
  // A failed file lookup resolves nothing, so the field lookup that depends on it throws as well.
  EXPECT_THROW(ref.File(&project), VarnError);
  EXPECT_THROW(ref.Field(&project), VarnError);
}

TEST_F(CrossRefTest, NeedsAnOpenProject) {
  CrossRef ref;
  ref.FileKey = "cities.str";
  ref.FieldKey = "BUILDS";
  test::ExpectVarnError(ErrorNumber::NoProject, [&] { ref.File(nullptr); });
}

TEST_F(CrossRefTest, ReadsFileKeyThenFieldKey) {
  // File key, then field key, separated by a tab; the reader uses the structure files' comment
  // marker and TAB delimiter.
  dir.Write("ref.str", Tabbed("units.str|PREQ~"));
  FileAccess access;
  access.Setup("//", "\t", 0);
  access.SetFileByName("ref.str", dir.Path());
  access.OpenFileForInput();
  CrossRef ref;
  ref.ReadFromFile(access);
  EXPECT_EQ(ref.FileKey, "units.str");
  EXPECT_EQ(ref.FieldKey, "PREQ");
}

}  // namespace
}  // namespace varn
