#pragma once

#include <memory>
#include <string>

namespace varn {

class FileAccess;
class Structure;

// What a field's value holds. The structure file gives it as the value kind word: one
// beginning with "0" a free word, "*" and a structure file name a nested entry, anything
// else the key of the project file whose entries the value names. The numbers are those
// ArgumentTypeType gives.
enum class ValueKind {
  Word = 0,       // a free word
  EntryName = 1,  // the name of an entry of another project file
  Nested = 2,     // a nested entry of the field's own structure
};

// How deep nested values may go, in data files and in default entries. A structure
// whose default entry contains itself would otherwise never end.
inline constexpr int kMaxNesting = 32;

// One field definition of a structure: its keyword, its flags, the kind of its value and
// its default. Read from one definition of a structure file. Always held by shared_ptr
// (Fields creates it), since the values of entries point back at their definition.
class Field : public std::enable_shared_from_this<Field> {
 public:
  std::string Key;
  std::string Name;
  bool Compulsory = false;
  bool PresentByDefault = false;
  bool AllowMultiple = false;
  bool HasArg = false;
  std::string Comment;

  ValueKind Kind() const { return kind_; }
  // The kind as a number: 0 a free word, 1 an entry name, 2 a nested entry.
  int ArgumentTypeType() const { return static_cast<int>(kind_); }

  // An entry name: the key of the project file; a nested entry: the structure file name.
  const std::string& ArgumentTypeText() const { return argumentTypeText_; }

  // A nested entry: the structure of the nested entries, loaded from the structure folder on the
  // first request. When loading fails the error goes to the caller and the field keeps an
  // empty structure, which later requests return without reading the file again.
  std::shared_ptr<Structure> ArgumentStructure();

  // The default value word (empty when the field has no value). Not used for a nested entry,
  // whose default is a default entry of the nested structure.
  const std::string& DefaultValueText() const { return defaultValue_; }

  // Reads the definition that follows the keyword. A file that ends before the flags,
  // value kind or default raises InvalidFormat naming the file and line.
  void ReadFromFile(FileAccess& file);

  void Destroy();

 private:
  ValueKind kind_ = ValueKind::Word;
  std::string argumentTypeText_;
  std::shared_ptr<Structure> argumentStructure_;
  std::string defaultValue_;
};

}  // namespace varn
