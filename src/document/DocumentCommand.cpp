#include "document/DocumentCommand.h"

namespace varn {

DocumentCommand::DocumentCommand(FileDocument& document, const QString& text)
    : QUndoCommand(text), document_(&document) {}

namespace {
// Returns true when the two sets share any entry; an empty set never meets another.
bool Meet(const std::set<const Entry*>& a, const std::set<const Entry*>& b) {
  for (const Entry* entry : a)
    if (b.count(entry) != 0) return true;
  return false;
}
}  // namespace

bool DocumentCommand::Footprint::Overlaps(const Footprint& other) const {
  // Values and names are compared separately, so a rename and a value change to the same entry do
  // not overlap.
  return (Order && other.Order) || Meet(Values, other.Values) || Meet(Names, other.Names);
}

void DocumentCommand::redo() {
  // The QPointer becomes null once the document is deleted, so the command then does nothing.
  if (!document_) return;
  Redo(*document_);
  // A foreign id of 0 means the command sits on its own document's stack; any other id tells the
  // document whether the command now stands applied.
  if (foreignId_ != 0) document_->NoteForeignStep(foreignId_, true);
}

void DocumentCommand::undo() {
  if (!document_) return;
  Undo(*document_);
  if (foreignId_ != 0) document_->NoteForeignStep(foreignId_, false);
}

}  // namespace varn
