/*
 * Setup gives the folder a final separator, so the two parts join into a full name; Exists asks
 * FileSystem whether that folder lists a matching file.
 */
#include "textio/FileReference.h"

#include "textio/FileSystem.h"

namespace varn {

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

void FileReference::Setup(const std::string& newPath, const std::string& newFileName) {
  path_ = EndsInSeparator(newPath) ? newPath : newPath + "/";
  fileName_ = newFileName;
}

void FileReference::CopySetup(const FileReference& copyFrom) {
  path_ = copyFrom.path_;
  fileName_ = copyFrom.fileName_;
}

// FileAbsent treats the name as a wildcard pattern, so a name holding "*" or "?" exists when any
// file matches.
bool FileReference::Exists() const { return !FileSystem::FileAbsent(path_, fileName_); }

}  // namespace varn
