#include "support/SampleFolder.h"

namespace varn::test {

SampleFolder::SampleFolder(const std::string& source)
    : previousFolder_(std::filesystem::current_path()) {
  std::filesystem::copy(source, Path(), std::filesystem::copy_options::recursive);
  std::filesystem::current_path(Path());
}

SampleFolder::~SampleFolder() { std::filesystem::current_path(previousFolder_); }

}  // namespace varn::test
