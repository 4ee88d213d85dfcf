#pragma once

#include <memory>
#include <string>
#include <variant>

#include "textio/CompactText.h"

namespace varn {

class Entry;
class EntryResolver;
class Field;
class FileAccess;

// A field value: nothing, a text, a number, or an entry (a nested entry that the value
// owns, or a referred entry of another file). A project holds very many values, nearly all
// short texts, so the text is kept compact.
using FieldValue = std::variant<std::monostate, CompactText, double, std::shared_ptr<Entry>>;

// Receives the problems met while an entry or one of its values is read. A nested entry
// reports its own problems to the listener of the entry that holds it.
class EntryListener {
 public:
  virtual ~EntryListener() = default;
  virtual void EarlyEOF(FileAccess& file) = 0;
  virtual void Unexpected(FileAccess& file, const std::string& found,
                          const std::string& sought) = 0;
  virtual void UnknownField(FileAccess& file, const std::string& field) = 0;
};

// One occurrence of a field in one entry, with its value. Its key is kept by the entry's
// collection of values; a large project holds very many values, so each is kept small.
//
// The field is not owned: it belongs to the structure of the entry that holds the value,
// and an entry keeps its structure, so the field lives as long as that entry. A value
// made on its own must be given a field that outlives it.
class FieldInstance {
 public:
  varn::Field* Field() const { return field_; }
  void SetField(varn::Field* field) { field_ = field; }

  const FieldValue& Value() const { return value_; }
  void SetValue(FieldValue newValue) { value_ = std::move(newValue); }
  // The entry the value holds, or null.
  std::shared_ptr<Entry> ValueEntry() const;
  bool HasValue() const { return !std::holds_alternative<std::monostate>(value_); }

  // An entry's name, a text unchanged, a number with at most 15 significant digits.
  std::string ValueAsString() const;

  // Turns the text of an entry-name value into a reference to the entry of that name in
  // the referred file, when the project's file holds one. Project is the open project;
  // null raises NoProject for such a text.
  void ValueToObject(const EntryResolver* project);

  // Reads the value that follows the keyword; true means reading must stop, also when a
  // nested entry reported a problem. Depth is the nesting level of the entry that holds
  // this value; a nested entry past kMaxNesting levels raises TooDeep. Listener, when
  // given, hears the problems met (a nested entry's too).
  bool ReadFromFile(FileAccess& file, int depth = 0, EntryListener* listener = nullptr);
  void WriteToFile(FileAccess& file, bool writeName, const std::string& indent) const;

  // Drops the value (destroying a nested entry, which the value owns) and the field.
  void Destroy();

 private:
  varn::Field* field_ = nullptr;
  FieldValue value_;
};

}  // namespace varn
