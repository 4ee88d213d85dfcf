#pragma once

#include <memory>
#include <string>
#include <variant>

namespace varn {

class Entry;
class Field;
class FileAccess;

// A field value: nothing, a text, a number, or an entry (a nested entry that the value
// owns, or a referred entry of another file).
using FieldValue = std::variant<std::monostate, std::string, double, std::shared_ptr<Entry>>;

// Receives the problem a value reports while it is read.
class FieldInstanceListener {
 public:
  virtual ~FieldInstanceListener() = default;
  virtual void EarlyEOF(FileAccess& file) = 0;
};

// One occurrence of a field in one entry, with its value.
class FieldInstance {
 public:
  std::string Key;

  const std::shared_ptr<varn::Field>& Field() const { return field_; }
  void SetField(std::shared_ptr<varn::Field> field) { field_ = std::move(field); }

  const FieldValue& Value() const { return value_; }
  void SetValue(FieldValue newValue) { value_ = std::move(newValue); }
  // The entry the value holds, or null.
  std::shared_ptr<Entry> ValueEntry() const;
  bool HasValue() const { return !std::holds_alternative<std::monostate>(value_); }

  // An entry's name, a text unchanged, a number with at most 15 significant digits.
  std::string ValueAsString() const;

  // Turns a kind-1 text into a reference to the entry of that name in the referred file,
  // when the open project's file holds one.
  void ValueToObject();

  // Reads the value that follows the keyword; true means reading must stop.
  bool ReadFromFile(FileAccess& file, int depth = 0);
  void WriteToFile(FileAccess& file, bool writeName, const std::string& indent) const;

  void SetListener(FieldInstanceListener* listener) { listener_ = listener; }

  void Destroy();

 private:
  std::shared_ptr<varn::Field> field_;
  FieldValue value_;
  FieldInstanceListener* listener_ = nullptr;
};

}  // namespace varn
