#pragma once

#include <QPointer>
#include <QString>
#include <QUndoCommand>
#include <cstdint>
#include <set>

#include "document/FileDocument.h"

namespace varn {

// A change to one file's document, made by redo and taken back by undo through the
// document's setters. A command whose document is gone (its project closed) does nothing.
// The DocumentManager pushes it; when it sits on another file's stack (a step that spans
// several files) the manager gives it an id, by which its document tells whether it stands
// applied.
class DocumentCommand : public QUndoCommand {
 public:
  FileDocument* Document() const { return document_; }
  void SetForeignId(std::uint64_t id) { foreignId_ = id; }

  void redo() final;
  void undo() final;

  // What of its document a command changes: the values or the names of some entries, or
  // the order of the entries (or the whole text). Two commands that change the same thing
  // of one document cannot stand on two stacks: undone in the wrong order, the older
  // would put back what the newer changed.
  struct Footprint {
    std::set<const Entry*> Values;
    std::set<const Entry*> Names;
    bool Order = false;
    bool Overlaps(const Footprint& other) const;
  };
  virtual Footprint Touches() const = 0;

 protected:
  DocumentCommand(FileDocument& document, const QString& text);

  virtual void Redo(FileDocument& document) = 0;
  virtual void Undo(FileDocument& document) = 0;

 private:
  QPointer<FileDocument> document_;
  std::uint64_t foreignId_ = 0;
};

// A change that puts one value in the place of another: redo gives the document After,
// undo Before. A swap of equal values changes nothing and is dropped when pushed.
template <class Value>
class SwapCommand : public DocumentCommand {
 protected:
  SwapCommand(FileDocument& document, const QString& text, Value before, Value after)
      : DocumentCommand(document, text), before_(std::move(before)), after_(std::move(after)) {
    if (before_ == after_) setObsolete(true);
  }

  virtual void Apply(FileDocument& document, const Value& value) = 0;

  const Value& Before() const { return before_; }
  const Value& After() const { return after_; }

 private:
  void Redo(FileDocument& document) override { Apply(document, after_); }
  void Undo(FileDocument& document) override { Apply(document, before_); }

  Value before_;
  Value after_;
};

}  // namespace varn
