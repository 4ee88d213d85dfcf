#pragma once

#include <string>
#include <string_view>

namespace varn {

// A host that also takes this interface is told of every whole file the program reads or
// writes safely, with the bytes the file holds afterwards. A shell that watches files for
// changes made by other programs tells its own reads and writes apart from theirs by this.
class FileContentObserver {
 public:
  virtual ~FileContentObserver() = default;
  // FullName is the name on disk (letter case resolved).
  virtual void FileContentSeen(const std::string& fullName, std::string_view content) = 0;
};

// Tells the host of Content, when the host takes FileContentObserver.
void TellFileContentSeen(const std::string& fullName, std::string_view content);

}  // namespace varn
