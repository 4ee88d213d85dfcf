#pragma once

#include <QUndoCommand>
#include <functional>
#include <string>

namespace varn {

// A text file of the project that is not a document (the Great Library article file):
// redo writes its new bytes, undo its old ones, each through the safe write and, when a
// backups folder is given, after keeping the bytes it replaces there, as an export does.
// A write that fails leaves the file as it was and is told to Report.
class RewriteTextFile : public QUndoCommand {
 public:
  struct Target {
    std::string FullName;
    std::string BackupsFolder;  // empty: no backups
  };
  RewriteTextFile(Target target, std::string before, std::string after, const QString& text,
                  std::function<void(const std::string&)> report);

  void redo() override { Write(after_); }
  void undo() override { Write(before_); }

  // Keeps the file's bytes in the backups folder and checks that it may be written: what
  // a caller does before it changes anything, so that a refusal changes nothing. Raises
  // FileSystem.
  static void Prepare(const Target& target);

 private:
  void Write(const std::string& bytes);

  Target target_;
  std::string before_;
  std::string after_;
  std::function<void(const std::string&)> report_;
};

}  // namespace varn
