#pragma once

#include <memory>
#include <string>

#include "structure/CrossRefs.h"
#include "structure/Fields.h"

namespace varn {

class FileAccess;

// How the data file of one project file is laid out (its format) and which fields its
// entries may hold; for a tree, the prerequisite field and the cross references; for
// files with Great Library names, the fields and words that link them.
class Structure : public std::enable_shared_from_this<Structure> {
 public:
  int Format() const { return format_; }
  bool Numbered = false;
  bool Tree = false;
  bool HasGL = false;
  bool HasArticle = false;
  bool IsGL = false;

  varn::Fields& Fields() { return fields_; }
  const varn::Fields& Fields() const { return fields_; }
  varn::CrossRefs& CrossRefs() { return crossRefs_; }
  const varn::CrossRefs& CrossRefs() const { return crossRefs_; }
  const std::shared_ptr<Field>& PreqField() const { return preqField_; }
  const std::shared_ptr<Field>& GLField() const { return glField_; }
  const std::string& GLPrefix() const { return glPrefix_; }
  const std::string& GLDB() const { return glDB_; }
  const std::string& ArticleSuffix() const { return articleSuffix_; }
  // The name of the structure file it was loaded from, for messages.
  const std::string& SourceName() const { return sourceName_; }

  // Opens File, reads the structure and closes it. A version word other than "0.1" shows
  // the version warning and raises WrongVersion. When loading fails nothing of the
  // structure is kept.
  void LoadFromFile(FileAccess& file);

  // Lets the fields go (breaking the circle of a structure nested in itself). The values
  // of entries point at the fields without owning them: destroy the entries first.
  void Destroy();

 private:
  void Load(FileAccess& file);
  void Reset();

  int format_ = 0;
  std::string sourceName_;
  varn::Fields fields_;
  varn::CrossRefs crossRefs_;
  std::shared_ptr<Field> preqField_;
  std::shared_ptr<Field> glField_;
  std::string glPrefix_;
  std::string glDB_;
  std::string articleSuffix_;
};

}  // namespace varn
