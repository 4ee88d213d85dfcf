#pragma once

#include <string>

namespace varn {

class Field;
class File;

// What a cross reference needs of the open project to find the file and the field it
// names. The project answers it; a cross reference is handed one and never looks for the
// project itself.
class CrossRefResolver {
 public:
  virtual ~CrossRefResolver() = default;

  // The project file of FileKey; raises MissingKey when the project has none.
  virtual varn::File* CrossRefFile(const std::string& fileKey) const = 0;
  // The field of FieldKey in File's structure; raises MissingKey when there is none.
  virtual varn::Field* CrossRefField(varn::File& file, const std::string& fieldKey) const = 0;
};

}  // namespace varn
