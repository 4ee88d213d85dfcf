/*
 * Turns the problems a data file reports during import into ImportEvent records and, later, into
 * warning text. Each ImportEventCollector callback builds an event of its kind stamped with the
 * file's name and current line, adds the problem's own texts, and hands it to the callback given
 * at construction. ImportWarningText is the separate formatting step that reads only the fields
 * set for that event's kind.
 */
#include "project/ImportEvent.h"

#include "textio/FileAccess.h"
#include "textio/Useful.h"

namespace varn {

std::string ImportWarningText(const ImportEvent& event) {
  // The line is the one stored when the event was made, so for LateEOF it marks where reading
  // stopped and later data may be unimported.
  const std::string line = std::to_string(event.LineNumber);
  switch (event.Kind) {
    case ImportEventKind::EarlyEOF:
      return "Unexpected end of file in " + event.FileName;
    case ImportEventKind::LateEOF:
      return "File " + event.FileName + " did not end when expected." + kCrLf +
             "Some data past line " + line + " may be unimported.";
    case ImportEventKind::Unexpected:
      return "In file " + event.FileName + " on line " + line + kCrLf +
             "Found: " + Excerpt(event.Found) + kCrLf + "Expected: " + event.Sought;
    case ImportEventKind::UnknownField:
      return "In file " + event.FileName + " on line " + line + kCrLf +
             "Unknown field name: " + Excerpt(event.Field);
  }
  // Reached only for a Kind outside the four enumerators, which yields an empty warning.
  return {};
}

namespace {

// Name and line are read at the moment the problem is reported, so the event keeps the reader's
// position even after the file moves on.
ImportEvent EventAt(ImportEventKind kind, const FileAccess& file) {
  ImportEvent event;
  event.Kind = kind;
  event.FileName = file.FileName();
  event.LineNumber = file.LineNumber();
  return event;
}

}  // namespace

ImportEventCollector::ImportEventCollector(std::function<void(const ImportEvent&)> onEvent)
    : onEvent_(std::move(onEvent)) {}

void ImportEventCollector::EarlyEOF(FileAccess& file) {
  onEvent_(EventAt(ImportEventKind::EarlyEOF, file));
}

void ImportEventCollector::LateEOF(FileAccess& file) {
  onEvent_(EventAt(ImportEventKind::LateEOF, file));
}

void ImportEventCollector::Unexpected(FileAccess& file, const std::string& found,
                                      const std::string& sought) {
  ImportEvent event = EventAt(ImportEventKind::Unexpected, file);
  event.Found = found;
  event.Sought = sought;
  onEvent_(event);
}

void ImportEventCollector::UnknownField(FileAccess& file, const std::string& field) {
  ImportEvent event = EventAt(ImportEventKind::UnknownField, file);
  event.Field = field;
  onEvent_(event);
}

}  // namespace varn
