#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varn {

class ContentHash;

// A host that also takes this interface is told of every whole file the program reads or
// writes safely, by the length and fingerprint (ContentHash) of the bytes the file holds
// afterwards. A shell that watches files for changes made by other programs tells its own
// reads and writes apart from theirs by this.
class FileContentObserver {
 public:
  virtual ~FileContentObserver() = default;
  // FullName is the name on disk (letter case resolved).
  virtual void FileContentSeen(const std::string& fullName, std::uint64_t size,
                               std::uint64_t hash) = 0;
};

// Whether the host takes FileContentObserver: a reader or writer that goes through a file
// piece by piece fingerprints it only then.
bool FileContentWatched();
// Tells the host of Content, when the host takes FileContentObserver.
void TellFileContentSeen(const std::string& fullName, std::string_view content);
// The same, for bytes that were fingerprinted as they went by.
void TellFileContentSeen(const std::string& fullName, const ContentHash& content);

}  // namespace varn
