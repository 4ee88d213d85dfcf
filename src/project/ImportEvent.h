#pragma once

#include <functional>
#include <string>

#include "entries/Entry.h"

namespace varn {

class FileAccess;

// Receives the problems a data file reports while it is imported.
class FileListener : public EntryListener {
 public:
  virtual void LateEOF(FileAccess& file) = 0;
  // The file names an entry like an earlier one (in any letter case); it was imported under
  // ImportedAs, the first name still free, and is exported so. The windows let this pass, as
  // the game's own files have always been read that way; the project check reports it.
  virtual void NameTaken(FileAccess& /*file*/, const std::string& /*asWritten*/,
                         const std::string& /*importedAs*/) {}
};

enum class ImportEventKind { EarlyEOF, LateEOF, Unexpected, UnknownField };

// One import problem, with what its message needs.
struct ImportEvent {
  ImportEventKind Kind = ImportEventKind::EarlyEOF;
  std::string FileName;  // the data file's name, without folder
  long LineNumber = 0;
  std::string Found;   // Unexpected
  std::string Sought;  // Unexpected
  std::string Field;   // UnknownField
};

// The warning the main window shows for an import problem; its lines end in CR LF.
std::string ImportWarningText(const ImportEvent& event);

// A listener that turns each problem into an ImportEvent for a callback.
class ImportEventCollector : public FileListener {
 public:
  explicit ImportEventCollector(std::function<void(const ImportEvent&)> onEvent);
  void EarlyEOF(FileAccess& file) override;
  void LateEOF(FileAccess& file) override;
  void Unexpected(FileAccess& file, const std::string& found, const std::string& sought) override;
  void UnknownField(FileAccess& file, const std::string& field) override;

 private:
  std::function<void(const ImportEvent&)> onEvent_;
};

}  // namespace varn
