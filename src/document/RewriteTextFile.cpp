/*
 * Rewrites a plain text file on redo and undo, reporting failures through a callback instead of
 * raising.
 */
#include "document/RewriteTextFile.h"

#include <ctime>

#include "project/Backups.h"
#include "textio/FileSystem.h"
#include "textio/VarnError.h"

namespace varn {

RewriteTextFile::RewriteTextFile(Target target, std::string before, std::string after,
                                 const QString& text,
                                 std::function<void(const std::string&)> report)
    : QUndoCommand(text),
      target_(std::move(target)),
      before_(std::move(before)),
      after_(std::move(after)),
      report_(std::move(report)) {
  // Equal bytes make the command obsolete.
  if (before_ == after_) setObsolete(true);
}

void RewriteTextFile::Prepare(const Target& target) {
  // The old bytes are backed up before the writability check.
  if (!target.BackupsFolder.empty())
    Backups::Keep(target.BackupsFolder, target.FullName, std::time(nullptr));
  FileSystem::CheckWritable(target.FullName);
}

void RewriteTextFile::Write(const std::string& bytes) {
  try {
    Prepare(target_);
    FileSystem::WriteAllSafely(target_.FullName, bytes);
  } catch (const std::exception& error) {
    // The error is caught and not rethrown. When Prepare raises, WriteAllSafely never runs.
    if (report_) report_(error.what());
  }
}

}  // namespace varn
