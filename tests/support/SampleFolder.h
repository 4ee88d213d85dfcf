#pragma once

#include <filesystem>

#include "support/TempDir.h"

namespace varn::test {

// A copy of the bundled sample in a fresh temporary folder, made the current folder for the
// object's lifetime, so VarnEd.ini and the relative folders it names are found there and
// the shipped sample is never changed.
class SampleFolder : public TempDir {
 public:
  SampleFolder();
  ~SampleFolder();

 private:
  std::filesystem::path previousFolder_;
};

}  // namespace varn::test
