#pragma once

#include <QString>
#include <QUndoCommand>
#include <memory>
#include <vector>

namespace varn {

class FileDocument;

// One step on a file's undo stack: every change made through a document (of any file)
// while the step is open, undone and redone together. A step opened while another is open
// joins it, so a command that saves the entry shown and then changes it is still one
// step. When the outermost step closes it goes on the stack of its document, unless
// nothing changed.
//
// The changes are already made when the step is pushed: its first redo, which the stack
// runs on the push, does nothing.
class UndoStep {
 public:
  UndoStep(FileDocument& document, const QString& text);
  ~UndoStep();
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;

  // A change Document has just made (Change undoes and redoes it): joins the open step,
  // or becomes a step of its own called Text on Document's stack. While a step is undone
  // or redone nothing is recorded: its changes are already on the stack.
  static void Record(FileDocument& document, std::unique_ptr<QUndoCommand> change,
                     const QString& text);

 private:
  class Command;

  static Command* open_;
  static int replaying_;
  std::unique_ptr<Command> own_;
  FileDocument& document_;
};

}  // namespace varn
