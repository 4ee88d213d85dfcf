#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "project/VarnProject.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/FileReference.h"

namespace varn::test {

// Lines each ended with CR LF, as the editor writes them.
inline std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// A small game in a temporary folder, with the host's settings pointing into it:
//   structures/  icon.str (icon file, IsGL), units.str (numbered, Great Library names with
//                articles, prefix ADV_), strings.str (format 2), plain.str (format 0)
//   game/        Great_Library.txt, data/english/gl_str.txt (the game's strings file)
//   prj/         base.vep and the data files it names
// base.vep uses every placeholder: %s for structures, %p for the project's own folder, %c
// for the game folder, and the strings structure names %cdata/%l/ for gl_str.txt.
class GameKit {
 public:
  ScriptedHost Host;
  TempDir Dir;

  GameKit() {
    Host.Values.StructurePath = Dir.Path() + "structures/";
    Host.Values.VarnPath = Dir.Path() + "game/";
    Host.Values.TempPath = Dir.Path() + "tmp/";
    Host.Values.Language = "english";
    std::filesystem::create_directories(Dir.Path() + "tmp");

    Dir.Write("structures/icon.str",
              CrLfLines({"0.1", "1", "0\t// numbered", "0\t// tree", "0\t// Great Library names",
                         "1\t// icon file", "ICON\t0\t1\t0\t1\t0\tnone\tIcon picture",
                         "GLKEY\t0\t1\t0\t1\t0\tX_NONE\tArticle key", "@"}));
    Dir.Write("structures/units.str",
              CrLfLines({"0.1", "1", "1\t// numbered", "0\t// tree", "1\t// Great Library names",
                         "1\t// articles", "0\t// icon file", "HP\t0\t1\t0\t1\t0\t10\tHit points",
                         "GL\t0\t0\t0\t1\ticon.str\tNONE\tIcon entry", "@", "GL", "ADV_", "UNITS",
                         "_ART"}));
    Dir.Write("structures/strings.str",
              CrLfLines({"0.1", "2", "gl_str.txt", "%cdata/%l/", "%047%047", "%009"}));
    Dir.Write("structures/plain.str", CrLfLines({"0.1", "0"}));

    Dir.Write("game/Great_Library.txt", CrLfLines({"[UNIT_A]", "Text", "[END]"}));
    Dir.Write("game/data/english/gl_str.txt", CrLfLines({"ADV_A\t\"Alpha\""}));

    Dir.Write("prj/gamefile.txt", "");
    Dir.Write("prj/newsprite.txt", "");
    Dir.Write("prj/icons.txt", "");
    Dir.Write("prj/units.txt", "0\r\n");
    Dir.Write("prj/strings.txt", CrLfLines({"\"gl_str.txt\"", "\"other_str.txt\""}));
    Dir.Write("prj/readme.txt", "Read me\r\n");
    Dir.Write("prj/base.vep", BaseProject());
  }

  std::string Prj() const { return Dir.Path() + "prj/"; }

  // The header of base.vep (version to Great Library folder), with "//" comments above.
  static std::string Header() {
    return CrLfLines({"// Test project", "   // indented comment", "", "0.1", "PRJ_", "Test Title",
                      "%047%047", "%009", "gamefile.txt", "%p", "newsprite.txt", "%p",
                      "Great_Library.txt", "%c"});
  }
  static std::string IconRecord() { return CrLfLines({"%s\ticon.str\t%p\ticons.txt\tFalse\t0"}); }
  static std::string UnitsRecord(const std::string& editable = "True",
                                 const std::string& duplicates = "2") {
    return CrLfLines({"%s", "units.str", "%p", "units.txt", editable, duplicates});
  }
  static std::string StringsRecord() {
    return CrLfLines({"%s\tstrings.str\t%p\tstrings.txt\tFalse\t0"});
  }
  static std::string DummyRecord() { return CrLfLines({"null\treadme.txt\t%p\treadme.txt\tF\t0"}); }
  static std::string BaseProject() {
    return Header() + IconRecord() + UnitsRecord() + StringsRecord() + DummyRecord() + "@\r\n";
  }

  // Loads Prj()/Name into a new project with the main window's settings ("//", TAB).
  std::unique_ptr<VarnProject> Load(const std::string& name = "base.vep") {
    auto project = std::make_unique<VarnProject>();
    FileReference reference;
    reference.Setup(Prj(), name);
    project->LoadFromFile(reference, "//", "\t");
    return project;
  }
};

}  // namespace varn::test
