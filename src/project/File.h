#pragma once

#include <memory>
#include <string>

#include "entries/Entries.h"
#include "project/ImportEvent.h"

namespace varn {

class FileAccess;
class FileReference;
class Structure;
class VarnProject;

// One data file of a project: its data source, its structure file and structure, and,
// once imported, its entries (formats 1 and 3) or its whole text (formats 0 and 2).
class File : private EntryListener {
 public:
  File();
  ~File() override;

  std::string Key;
  bool DummyFile = false;
  bool Editable = false;
  bool Imported = false;
  int Duplicates = 0;
  // The whole text of a format-0 or format-2 file, byte for byte as read.
  std::string FileAsString;
  // The last line read by an import that left data past the count of a numbered file;
  // 0 when the import read everything. Exporting such a file would drop that data, so
  // the export asks first.
  long UnreadPastLine = 0;
  // True when the file was changed in memory since it was last imported or exported.
  // The editing windows' document sets it; a completed import or export clears it.
  bool Changed = false;

  const std::shared_ptr<varn::Structure>& Structure() const { return structure_; }
  varn::Entries& Entries() { return entries_; }
  const varn::Entries& Entries() const { return entries_; }

  FileAccess& StructureSource() { return *structureSource_; }
  void SetStructureSource(const FileReference& reference);
  void SetDataSource(const FileReference& reference, const std::string& delimiterChar,
                     const std::string& commentChar);

  // The main data source.
  FileAccess& DataSource() { return *dataSource_; }
  const FileAccess& DataSource() const { return *dataSource_; }
  // The main data source when Duplicate is outside 0 .. Duplicates-1 (callers pass -1),
  // otherwise a new reader for numbered copy Duplicate (units.txt, copy 2: units2.txt).
  std::shared_ptr<FileAccess> DataSource(int duplicate);

  void LoadStructure();
  // Reads with Other's structure instead of one of its own (another version of Other's
  // data file): the two files' entries then share their fields. Destroy leaves a shared
  // structure to its owner.
  void UseStructureOf(const File& other);
  // Project may be null; the Great Library names are then left alone. Problems in the
  // data text are reported to the listener and stop the import (a late end apart).
  void Import(VarnProject* project);
  // Writes the data file; when writing fails part-way the old data file stays as it was.
  // A format-2 file (the strings file) is written as its text, like a format-0 file, when
  // that text has changed since it was read or written. When
  // the import left data unread past the count, asks first whether to export anyway; No
  // raises NotExported and leaves the file as it is. With a project file, the file being
  // replaced is first kept in the backups folder beside it; a backup that cannot be made
  // raises FileSystem and leaves the file as it is.
  void Export(VarnProject* project);

  // A new entry called EntryName with its structure's defaults, under a key no entry of
  // the file uses yet, put before BeforeEntry (at the end when null).
  std::shared_ptr<Entry> AddDefault(const std::string& entryName,
                                    const std::shared_ptr<Entry>& beforeEntry);
  // The same entry, made but not put into the file.
  std::shared_ptr<Entry> NewDefault(const std::string& entryName) const;

  void SetListener(FileListener* listener) { listener_ = listener; }
  FileListener* Listener() const { return listener_; }
  // The entry this file listens to while it imports.
  Entry* EventEntry = nullptr;

  void Destroy();

 private:
  void EarlyEOF(FileAccess& file) override;
  void Unexpected(FileAccess& file, const std::string& found, const std::string& sought) override;
  void UnknownField(FileAccess& file, const std::string& field) override;
  void LateEOF(FileAccess& file);
  void NameTaken(FileAccess& file, const std::string& asWritten, const std::string& importedAs);
  // True when the import completed.
  bool ImportEntries(VarnProject* project);

  std::shared_ptr<varn::Structure> structure_;
  bool sharedStructure_ = false;
  varn::Entries entries_;
  std::unique_ptr<FileAccess> structureSource_;
  std::shared_ptr<FileAccess> dataSource_;
  // A format-2 file's text as it was last read or written.
  std::string importedText_;
  FileListener* listener_ = nullptr;
};

}  // namespace varn
