/*
 * Collects the changes made while a step is open into one undo command, which is pushed when the
 * outermost step closes. The static open_ points to that command, so nested steps and Record join
 * it. replaying_ counts the undos and redos in progress, and while it is above zero nothing is
 * opened or recorded.
 */
#include "widgets/UndoStep.h"

#include <QUndoStack>
#include <algorithm>

#include "widgets/FileDocument.h"

namespace varn {

class UndoStep::Command : public QUndoCommand {
 public:
  Command(FileDocument& document, const QString& text) : QUndoCommand(text), home_(&document) {}

  bool Empty() const { return changes_.empty(); }

  void Add(FileDocument& document, std::unique_ptr<QUndoCommand> change) {
    if (&document != home_) document.DependsOn(*home_);
    changes_.push_back(std::move(change));
  }

  void undo() override {
    // Keeps replaying_ above zero so that changes which undo makes through documents are not
    // recorded again.
    Replaying replaying;
    // Reverse order, so a later change is undone before the earlier ones it built on.
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) (*change)->undo();
  }

  void redo() override {
    // The push: the changes are made already.
    if (!done_) {
      done_ = true;
      return;
    }
    Replaying replaying;
    for (const auto& change : changes_) change->redo();
  }

 private:
  struct Replaying {
    Replaying() { ++replaying_; }
    ~Replaying() { --replaying_; }
  };

  FileDocument* home_;
  bool done_ = false;
  std::vector<std::unique_ptr<QUndoCommand>> changes_;
};

UndoStep::Command* UndoStep::open_ = nullptr;
int UndoStep::replaying_ = 0;

UndoStep::UndoStep(FileDocument& document, const QString& text) : document_(document) {
  if (open_ != nullptr || replaying_ > 0) return;
  own_ = std::make_unique<Command>(document, text);
  open_ = own_.get();
}

UndoStep::~UndoStep() {
  if (!own_) return;
  open_ = nullptr;
  // A command that failed half way still made the changes recorded so far: they stay
  // undoable.
  if (!own_->Empty()) document_.UndoStack()->push(own_.release());
}

void UndoStep::Record(FileDocument& document, std::unique_ptr<QUndoCommand> change,
                      const QString& text) {
  if (replaying_ > 0) return;
  if (open_ != nullptr) {
    open_->Add(document, std::move(change));
    return;
  }
  // Here open_ is null and nothing is replaying, so this step owns its command and pushes it when
  // it leaves scope.
  UndoStep step(document, text);
  step.own_->Add(document, std::move(change));
}

}  // namespace varn
