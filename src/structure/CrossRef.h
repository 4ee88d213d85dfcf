#pragma once

#include <string>

namespace varn {

class CrossRefResolver;
class Field;
class File;
class FileAccess;

// A field of a project file (this one or another) whose values point at entries of the
// file that owns this cross reference. File and Field are resolved through the project
// passed on first use and are not owned.
class CrossRef {
 public:
  std::string Key;
  std::string TagString;
  std::string FileKey;
  std::string FieldKey;

  void ReadFromFile(FileAccess& file);

  // Project is the open project, or null when there is none, which raises NoProject
  // unless both were resolved before.
  varn::File* File(const CrossRefResolver* project);
  varn::Field* Field(const CrossRefResolver* project);

  void Destroy();

 private:
  void Resolve(const CrossRefResolver* project);

  varn::File* file_ = nullptr;
  varn::Field* field_ = nullptr;
};

}  // namespace varn
