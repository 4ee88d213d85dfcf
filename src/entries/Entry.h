#pragma once

#include <memory>
#include <string>

#include "entries/FieldInstance.h"
#include "entries/FieldInstances.h"

namespace varn {

class Entries;
class EntryResolver;
class FileAccess;
class Structure;

// An entry's name: a text that tells the collection holding the entry when it changes,
// so that the collection's lookup by name stays right. It reads and compares as a text.
class EntryName {
 public:
  EntryName() = default;
  // A copy is a name of no collection.
  EntryName(const EntryName& other) : text_(other.text_) {}
  EntryName& operator=(const EntryName& other) { return *this = other.text_; }
  EntryName& operator=(std::string text);
  EntryName& operator=(const char* text) { return *this = std::string(text); }

  operator const std::string&() const { return text_; }
  const std::string& str() const { return text_; }
  bool empty() const { return text_.empty(); }
  std::size_t size() const { return text_.size(); }

  friend bool operator==(const EntryName& a, const std::string& b) { return a.text_ == b; }
  friend bool operator==(const EntryName& a, const char* b) { return a.text_ == b; }
  friend std::string operator+(const EntryName& a, const std::string& b) { return a.text_ + b; }
  friend std::string operator+(const std::string& a, const EntryName& b) { return a + b.text_; }
  friend std::string operator+(const EntryName& a, const char* b) { return a.text_ + b; }
  friend std::string operator+(const char* a, const EntryName& b) { return a + b.text_; }

 private:
  friend class Entries;
  std::string text_;
  Entries* owner_ = nullptr;  // the collection that holds the entry, if any
};

// One record of a data file: a name and its field values, laid out as its structure says,
// with its Great Library display name and article.
class Entry {
 public:
  std::string Key;
  EntryName Name;
  // The display name and article name of the strings file; a nested entry has neither.
  CompactText GLName;
  CompactText Article;

  const std::shared_ptr<varn::Structure>& Structure() const { return structure_; }
  // Set once; a second set raises 1024.
  void SetStructure(std::shared_ptr<varn::Structure> structure);

  varn::FieldInstances& FieldInstances() { return fieldInstances_; }
  const varn::FieldInstances& FieldInstances() const { return fieldInstances_; }

  // Reads the body (the name was read by the caller). True means a problem was reported
  // (to Listener, when given) and reading must stop. Depth is this entry's nesting level
  // (0 for a top-level entry).
  bool ReadFromFile(FileAccess& file, int depth = 0, EntryListener* listener = nullptr);
  // Writes name and body. A format-3 entry without its value is written with the field's
  // default, so the file reads back in step; a default that would not read back as one
  // word raises 1061. A name of a top-level entry (Nested false; a nested entry has no name
  // of its own) or a value that would not read back as the same one word (empty, holding a
  // delimiter, the comment mark or a line break, or white space at either end) raises 1061
  // naming it.
  void WriteToFile(FileAccess& file, const std::string& indent, bool nested = false) const;

  // The entry of the Great Library icon file that this entry's Great Library field names,
  // found through Project (the open project; null raises NoProject for a value that is
  // still a name).
  std::shared_ptr<Entry> GLEntry(const EntryResolver* project);

  void Destroy();

 private:
  void CheckWritable(const FileAccess& file, bool topLevel) const;
  bool ReadValue(varn::Field* field, const std::string& key, FileAccess& file, int depth,
                 EntryListener* listener);

  std::shared_ptr<varn::Structure> structure_;
  varn::FieldInstances fieldInstances_;
};

}  // namespace varn
