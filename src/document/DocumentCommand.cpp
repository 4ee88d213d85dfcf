#include "document/DocumentCommand.h"

namespace varn {

DocumentCommand::DocumentCommand(FileDocument& document, const QString& text)
    : QUndoCommand(text), document_(&document) {}

void DocumentCommand::MakeBeforePush() {
  if (!document_) return;
  Redo(*document_);
  made_ = true;
}

void DocumentCommand::redo() {
  if (!document_) return;
  if (made_) {
    made_ = false;
  } else {
    Redo(*document_);
  }
  if (foreignId_ != 0) document_->NoteForeignStep(foreignId_, true);
}

void DocumentCommand::undo() {
  if (!document_) return;
  Undo(*document_);
  if (foreignId_ != 0) document_->NoteForeignStep(foreignId_, false);
}

}  // namespace varn
