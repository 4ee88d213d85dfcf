#pragma once

#include <string>

namespace varn {

class VarnProject;

// Reading and rewriting one article of the project's Great Library text file. An article
// stands under its key line "[KEY]" and ends with the line "[END]".
class GreatLibraryText {
 public:
  explicit GreatLibraryText(VarnProject& project) : project_(project) {}

  // The text of the article under EntryName ("" when there is none).
  std::string GLEntry(const std::string& entryName);
  // Replaces (or appends) the article under EntryName.
  void SetGLEntry(const std::string& entryName, const std::string& newEntry);

 private:
  VarnProject& project_;
};

}  // namespace varn
