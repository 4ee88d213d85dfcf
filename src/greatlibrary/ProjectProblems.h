#pragma once

#include <vector>

#include "project/Problems.h"

namespace varn {

class VarnProject;

// What is wrong in the entries of every imported file of Project, file by file in project
// order and entry by entry in file order:
// - a value of a field that names entries, or a prerequisite, that names no entry (or an
//   entry no longer in its file), or a file the project does not have;
// - an entry whose name an earlier entry of its file has already;
// - a Great Library link whose icon entry names an article that the Great Library text
//   file does not hold;
// - an entry of a file with Great Library names that has no line in the strings file.
// Values that name an entry are linked to it on the way, as showing the entry would.
std::vector<Problem> EntryProblems(VarnProject& project);

}  // namespace varn
