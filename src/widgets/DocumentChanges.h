#pragma once

#include <QPointer>
#include <QUndoCommand>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "widgets/FileDocument.h"

namespace varn {

class RenameEverywhere;

// The changes a document records on its undo stack (see UndoStep), one class per kind of
// change. Each makes its change again through the document on redo and reverses it on
// undo; a document that is gone (its project closed) is left alone.

// New values of an entry.
class FieldValuesChange : public QUndoCommand {
 public:
  FieldValuesChange(FileDocument& document, Entry& entry, EntryFieldValues before,
                    EntryFieldValues after);
  void undo() override;
  void redo() override;

 private:
  QPointer<FileDocument> document_;
  Entry& entry_;
  EntryFieldValues before_;
  EntryFieldValues after_;
};

// New values of many entries at once (mass modify).
class ManyValuesChange : public QUndoCommand {
 public:
  ManyValuesChange(FileDocument& document, EntriesValuesChange changes);
  void undo() override;
  void redo() override;

 private:
  QPointer<FileDocument> document_;
  EntriesValuesChange changes_;
};

// New names of an entry.
class NamesChange : public QUndoCommand {
 public:
  NamesChange(FileDocument& document, Entry& entry, EntryNames before, EntryNames after);
  void undo() override;
  void redo() override;

 private:
  QPointer<FileDocument> document_;
  Entry& entry_;
  EntryNames before_;
  EntryNames after_;
};

// An entry put into the file at a position (added or inserted), or taken out of it.
class EntryPlacement : public QUndoCommand {
 public:
  EntryPlacement(FileDocument& document, std::shared_ptr<Entry> entry, std::size_t position,
                 bool inserted);
  void undo() override { Place(!inserted_); }
  void redo() override { Place(inserted_); }

 private:
  void Place(bool in);

  QPointer<FileDocument> document_;
  std::shared_ptr<Entry> entry_;
  std::size_t position_;
  bool inserted_;
};

// An entry moved from one position to another.
class EntryMove : public QUndoCommand {
 public:
  EntryMove(FileDocument& document, std::size_t from, std::size_t to);
  void undo() override;
  void redo() override;

 private:
  QPointer<FileDocument> document_;
  std::size_t from_;
  std::size_t to_;
};

// The whole text of a file without entries.
class TextChange : public QUndoCommand {
 public:
  TextChange(FileDocument& document, std::string before, std::string after);
  void undo() override;
  void redo() override;

 private:
  QPointer<FileDocument> document_;
  std::string before_;
  std::string after_;
};

// An entry renamed together with every reference to it, in any file: the renamed entry's
// document and the documents of the referring entries hear of it.
class RenameEverywhereChange : public QUndoCommand {
 public:
  using Referring = std::vector<std::pair<QPointer<FileDocument>, std::vector<Entry*>>>;
  RenameEverywhereChange(FileDocument& document, std::shared_ptr<RenameEverywhere> rename,
                         Referring referring);
  void undo() override;
  void redo() override;
  // Tells every document concerned what changed.
  void Signal();

 private:
  QPointer<FileDocument> document_;
  std::shared_ptr<RenameEverywhere> rename_;
  Referring referring_;
};

}  // namespace varn
