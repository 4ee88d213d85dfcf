/*
 * Sets up and tears down a copy of a sample game. The constructor copies the source folder into
 * the temporary folder and makes the copy the current folder. The destructor goes back to the
 * previous current folder. Snapshot reads each regular file of the copy by its path relative to
 * the copy.
 */
#include "support/SampleFolder.h"

namespace varn::test {

SampleFolder::SampleFolder(const std::string& source)
    : previousFolder_(std::filesystem::current_path()) {
  std::filesystem::copy(source, Path(), std::filesystem::copy_options::recursive);
  std::filesystem::current_path(Path());
}

SampleFolder::~SampleFolder() { std::filesystem::current_path(previousFolder_); }

std::map<std::string, std::string> SampleFolder::Snapshot() const {
  std::map<std::string, std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(Path())) {
    if (!item.is_regular_file()) continue;
    const auto relative = std::filesystem::relative(item.path(), Path()).string();
    if (relative == "tmp/temp.tmp") continue;
    // The versions an export keeps are looked at by the tests of backups themselves.
    if (item.path().parent_path().filename() == "backups") continue;
    files[relative] = Read(relative);
  }
  return files;
}

}  // namespace varn::test
