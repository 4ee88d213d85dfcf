#pragma once

#include <cstddef>
#include <string>

namespace varn::bench {

// The sizes of a generated modder's project.
struct ProjectSizes {
  int TreeEntries = 20000;  // the research tree; each entry needs up to two of the 50 before it
  int UnitEntries = 60000;  // troops, each needing a tree entry and holding a nested entry
  int Icons = 16;           // Great Library icon entries that both files point at
  std::size_t PlainTextBytes = 32;  // size of the plain-text file readme.txt
};

// What GenerateProject wrote, for the benchmarks' rates.
struct GeneratedProject {
  std::string SettingsFile;  // full name of the settings file
  std::string ProjectFile;   // full name of the project file
  std::string TreeData;      // full names of the two big data files
  std::string UnitData;
  std::size_t DataBytes = 0;  // bytes of the two big data files together
  std::size_t StringsBytes = 0;
};

// Writes a complete project into Folder (ending in "/"), laid out as a modder's project:
// a settings file, a project file, structure files, a game file list, a Great Library
// text file, a strings file with a display name for every entry (and an article for each
// tree entry), an icon file, the tree file and the troop file.
GeneratedProject GenerateProject(const std::string& folder, const ProjectSizes& sizes);

// Writes a wide data file for the table: Folder/wide.str, its nested structure wstats.str and
// Folder/wide.txt with Entries entries (W_00001, ...) of 50 fields: mostly numbers, some
// words, some fields without a value (in every other entry), a repeating word and a nested
// entry of three numbers. Returns the size of wide.txt.
std::size_t WriteWideFile(const std::string& folder, int entries);

}  // namespace varn::bench
