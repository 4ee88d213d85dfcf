#pragma once

#include <string>

namespace varn::bench {

// Writes a project of generated data into Folder (ending in "/"): a settings-free project
// file "bench.vep", structure files and data files, with Entries entries in the main file,
// each referring to two others (prerequisites) and holding a nested value, so imports,
// exports, references and templates all get exercised. Returns the project file's name.
std::string GenerateProject(const std::string& folder, int entries);

}  // namespace varn::bench
