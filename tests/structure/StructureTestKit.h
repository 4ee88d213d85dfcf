#pragma once

#include <memory>
#include <string>

#include "structure/Structure.h"
#include "support/TempDir.h"
#include "textio/FileAccess.h"

namespace varn::test {

// The folder of the structure fixtures, ending in "/".
inline std::string StructureFixtures() { return std::string(VARN_FIXTURES) + "/structure/"; }

// Text with each "|" turned into a tab and each "~" into CR LF, so a structure file or an
// entry text fits on one source line.
inline std::string Tabbed(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '|') {
      out += '\t';
    } else if (c == '~') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Loads the structure file Name of Folder.
inline std::shared_ptr<Structure> LoadStructureFile(const std::string& folder,
                                                    const std::string& name) {
  FileAccess access;
  access.Setup("//", "\t", 0);
  access.SetFileByName(name, folder);
  auto structure = std::make_shared<Structure>();
  structure->LoadFromFile(access);
  return structure;
}

// Writes Text as the structure file Name in Dir and loads it.
inline std::shared_ptr<Structure> LoadStructureText(const TempDir& dir, const std::string& name,
                                                    const std::string& text) {
  dir.Write(name, text);
  return LoadStructureFile(dir.Path(), name);
}

}  // namespace varn::test
