#pragma once

#include <string>

namespace varn {

// The checks on the names and texts a project holds. Each gives why the text cannot be used
// ("" when it can), worded to follow a quoted text: "The title \"x\" " + problem.

// A file name read from a game file (a line of the game file list, a file named in the
// strings file) names a file inside a known folder; a folder part or a control character
// would make it name some other file.
std::string FileNameProblem(const std::string& name);

// A data or special file name the user types: it must name a file in its folder and come
// back unchanged from the project file, so no space may begin or end it.
std::string EditableFileNameProblem(const std::string& name);

// The project's title, as the user types it.
std::string TitleProblem(const std::string& text);

// The prefix as typed, without its final "_"; it may be empty.
std::string PrefixProblem(const std::string& text);

// A text can be stored as one project file item only when the word reader gives it back
// unchanged: not empty, one line, no TAB, no comment string, nothing trimmed away.
std::string StorableProblem(const std::string& value);

}  // namespace varn
