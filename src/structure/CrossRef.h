#pragma once

#include <string>

namespace varn {

class Field;
class File;
class FileAccess;

// A field of a project file (this one or another) whose values point at entries of the
// file that owns this cross reference. File and Field are resolved through the open
// project on first use and are not owned.
class CrossRef {
 public:
  std::string Key;
  std::string TagString;
  std::string FileKey;
  std::string FieldKey;

  void ReadFromFile(FileAccess& file);

  varn::File* File();
  varn::Field* Field();

  void Destroy();

 private:
  void Resolve();

  varn::File* file_ = nullptr;
  varn::Field* field_ = nullptr;
};

}  // namespace varn
