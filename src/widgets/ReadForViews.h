#pragma once

#include <set>
#include <vector>

#include "project/Problems.h"

namespace varn {

class File;
class WindowHost;

// What a view reads of files the user has not imported: the Great Library templates and
// find in project read every file, as the command line does; an entry editor's link lists
// read the files that refer to its own. Each file is imported as the project window
// imports it, through the file's document, so that its captions and the project window's
// state column follow; nothing is marked changed and nothing is written.
//
// A file already in Tried is passed over, and every file tried is put in it: a file that
// cannot be read is tried, and its problems told, once per window rather than at every
// refresh. Returns the problems met.
std::vector<Problem> ImportForReading(WindowHost& host, const std::vector<File*>& files,
                                      std::set<const File*>& tried);
// The same for every file of the project.
std::vector<Problem> ImportProjectForReading(WindowHost& host, std::set<const File*>& tried);

// Tells Problems, met while reading files for What ("the articles"), in one message box;
// nothing when there are none.
void TellReadProblems(WindowHost& host, const std::vector<Problem>& problems, const char* what);

}  // namespace varn
