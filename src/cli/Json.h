#pragma once

#include <string>
#include <vector>

namespace varn {

// Text of the game's files (Windows-1252 bytes) as a JSON string, quoted and in UTF-8.
std::string JsonString(const std::string& bytes);
// Texts as a JSON array of strings.
std::string JsonList(const std::vector<std::string>& values);

}  // namespace varn
