#pragma once

#include <memory>
#include <string>
#include <vector>

#include "entries/Entry.h"
#include "support/TempDir.h"
#include "textio/FileAccess.h"

namespace varn::test {

// The folder of the entry fixtures (structure files), ending in "/".
inline std::string EntryFixtures() { return std::string(VARN_FIXTURES) + "/entries/"; }

// Records every problem an entry reports.
class RecordingListener : public EntryListener {
 public:
  std::vector<std::string> Events;
  std::vector<long> Lines;
  void EarlyEOF(FileAccess& file) override { Note(file, "EarlyEOF"); }
  void Unexpected(FileAccess& file, const std::string& found, const std::string& sought) override {
    Note(file, "Unexpected " + found + " " + sought);
  }
  void UnknownField(FileAccess& file, const std::string& field) override {
    Note(file, "UnknownField " + field);
  }

 private:
  void Note(FileAccess& file, const std::string& what) {
    Events.push_back(what);
    Lines.push_back(file.LineNumber());
  }
};

// A reader of entry text with a space and a tab as delimiters and ";" as comment string.
class EntryText {
 public:
  EntryText(const TempDir& dir, const std::string& text, const std::string& comment = ";",
            const std::string& delimiters = " \t") {
    dir.Write("entries.txt", text);
    Access.Setup(comment, delimiters, 0);
    Access.SetFileByName("entries.txt", dir.Path());
    Access.OpenFileForInput();
  }
  FileAccess Access;
};

// The bytes that Entry writes to a file with the given delimiters.
inline std::string WrittenText(const TempDir& dir, const Entry& entry,
                               const std::string& delimiters = " \t") {
  FileAccess out;
  out.Setup(";", delimiters, 0);
  out.SetFileByName("written.txt", dir.Path());
  out.OpenFileForOutput();
  entry.WriteToFile(out, "");
  out.CloseFile();
  return dir.Read("written.txt");
}

}  // namespace varn::test
