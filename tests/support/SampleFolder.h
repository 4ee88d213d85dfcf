#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/TempDir.h"

namespace varn::test {

// A copy of the bundled sample (or of another game folder with its VarnEd.ini) in a fresh
// temporary folder, made the current folder for the object's lifetime, so VarnEd.ini and
// the relative folders it names are found there and the originals are never changed.
class SampleFolder : public TempDir {
 public:
  explicit SampleFolder(const std::string& source = VARN_SAMPLE);

  // Every file of the copy with its bytes, for before-and-after comparisons; the temporary
  // file that rewrites leave behind and the versions kept in backups folders are not among
  // them.
  std::map<std::string, std::string> Snapshot() const;
  ~SampleFolder();

 private:
  std::filesystem::path previousFolder_;
};

}  // namespace varn::test
