#pragma once

#include <string>

namespace varn {

// A file named by its folder and its name; the full name is the two joined.
class FileReference {
 public:
  // The folder gets a final separator when it lacks one ("" becomes "/").
  void Setup(const std::string& newPath, const std::string& newFileName);
  void CopySetup(const FileReference& copyFrom);

  const std::string& Path() const { return path_; }
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& name) { fileName_ = name; }
  std::string FullName() const { return path_ + fileName_; }

  // True when the file exists (as FileAbsent tests it).
  bool Exists() const;

 private:
  std::string path_;
  std::string fileName_;
};

// True when the folder ends in "/" or "\".
bool EndsInSeparator(const std::string& path);

}  // namespace varn
