#include "document/DocumentManager.h"

#include <QUndoGroup>
#include <QUndoStack>

#include "document/ChangeEntriesBatch.h"
#include "document/EntriesRecorder.h"
#include "entries/Entry.h"
#include "project/File.h"

namespace varn {

DocumentManager::DocumentManager(QObject* parent)
    : QObject(parent), group_(new QUndoGroup(this)), game_(std::make_unique<GameVersions>()) {}

DocumentManager::~DocumentManager() { Clear(); }

FileDocument& DocumentManager::Document(varn::File& file) {
  std::unique_ptr<FileDocument>& document = documents_[&file];
  if (!document) {
    document = std::make_unique<FileDocument>(file, *this);
    group_->addStack(document->UndoStack());
  }
  return *document;
}

FileDocument* DocumentManager::Find(const varn::File& file) const {
  const auto found = documents_.find(&file);
  return found == documents_.end() ? nullptr : found->second.get();
}

void DocumentManager::Clear() {
  // The game's versions share the structures of the project's files, which go next.
  gameComparisons_.clear();
  game_->Forget();
  homesOfStepsChanging_.clear();
  open_ = {};
  std::vector<std::shared_ptr<Entry>> takenOut;
  for (const auto& [file, document] : documents_) {
    auto entries = document->EntriesTakenOut();
    takenOut.insert(takenOut.end(), entries.begin(), entries.end());
  }
  // The steps first: a step of one stack may hold a command of another file's document.
  for (const auto& [file, document] : documents_) document->UndoStack()->clear();
  documents_.clear();
  // No step holds them now; their values go, and with them any loop of links.
  for (const auto& entry : takenOut) entry->Destroy();
}

void DocumentManager::SetDefaultProject(const FileReference& reference) {
  gameComparisons_.clear();
  game_ = std::make_unique<GameVersions>(reference);
}

const GameVersions::Version& DocumentManager::GameVersionOf(const VarnProject& project,
                                                            varn::File& file) {
  return game_->Of(project, file);
}

const GameVersions::Comparison& DocumentManager::CompareWithGame(const VarnProject& project,
                                                                 varn::File& file) {
  const std::uint64_t revision = Document(file).Revision();
  CachedComparison& cached = gameComparisons_[&file];
  // An import made apart from the document shows in the file's Imported flag.
  if (!cached.Made || cached.Revision != revision || cached.Imported != file.Imported) {
    cached.Comparison = game_->Compare(project, file);
    cached.Made = true;
    cached.Revision = revision;
    cached.Imported = file.Imported;
  }
  return cached.Comparison;
}

QUndoStack* DocumentManager::StackForPush(FileDocument& changed, const QString& text) {
  if (open_.Home == nullptr) return changed.UndoStack();
  QUndoStack* stack = open_.Home->UndoStack();
  if (!open_.MacroBegun) {
    stack->beginMacro(open_.Text.isEmpty() ? text : open_.Text);
    open_.MacroBegun = true;
  }
  return stack;
}

namespace {
// The stack runs the command's redo before it takes the command: a redo that fails leaves
// the command to be deleted here.
template <class Command>
void PushOnto(QUndoStack& stack, std::unique_ptr<Command> command) {
  Command* raw = command.release();
  try {
    stack.push(raw);
  } catch (...) {
    delete raw;
    throw;
  }
}
}  // namespace

void DocumentManager::Push(std::unique_ptr<DocumentCommand> command) {
  if (!command || command->isObsolete() || command->Document() == nullptr) return;
  FileDocument& changed = *command->Document();
  QUndoStack* stack = StackForPush(changed, command->text());
  if (stack != changed.UndoStack()) {
    command->SetForeignId(nextForeignId_++);
    homesOfStepsChanging_[&changed].insert(open_.Home);
  }
  const DocumentCommand::Footprint touched = command->Touches();
  PushOnto(*stack, std::move(command));
  GiveUpStepsElsewhere(changed, touched, *stack);
}

namespace {
bool ChangesTheSame(const QUndoCommand& command, const FileDocument& document,
                    const DocumentCommand::Footprint& touched) {
  const auto* change = dynamic_cast<const DocumentCommand*>(&command);
  if (change != nullptr && change->Document() == &document && change->Touches().Overlaps(touched))
    return true;
  for (int i = 0; i < command.childCount(); ++i)
    if (ChangesTheSame(*command.child(i), document, touched)) return true;
  return false;
}
}  // namespace

void DocumentManager::GiveUpStepsElsewhere(FileDocument& changed,
                                           const DocumentCommand::Footprint& touched,
                                           const QUndoStack& stack) {
  // Only the stacks that may hold such a step are looked through: those of the steps that
  // reached into Changed from another file, and Changed's own when this step did.
  std::set<FileDocument*> candidates;
  if (const auto homes = homesOfStepsChanging_.find(&changed); homes != homesOfStepsChanging_.end())
    candidates = homes->second;
  candidates.insert(&changed);
  for (FileDocument* document : candidates) {
    QUndoStack& other = *document->UndoStack();
    if (&other == &stack) continue;
    for (int i = 0; i < other.count(); ++i) {
      if (!ChangesTheSame(*other.command(i), changed, touched)) continue;
      document->ForgetOwnSteps();
      break;
    }
  }
}

void DocumentManager::Push(std::unique_ptr<QUndoCommand> command, FileDocument& home) {
  if (!command || command->isObsolete()) return;
  QUndoStack* stack = StackForPush(home, command->text());
  PushOnto(*stack, std::move(command));
}

DocumentManager::Step::Step(DocumentManager& manager, FileDocument& home, const QString& text)
    : manager_(manager) {
  manager_.Begin(home, text);
}

DocumentManager::Step::~Step() { manager_.End(); }

void DocumentManager::Begin(FileDocument& home, const QString& text) {
  if (open_.Depth++ > 0) return;
  open_.Home = &home;
  open_.Text = text;
  open_.MacroBegun = false;
}

void DocumentManager::End() {
  if (open_.Depth == 0 || --open_.Depth > 0) return;
  // A command that failed half way still made the changes pushed so far: they stay
  // undoable.
  if (open_.MacroBegun && open_.Home != nullptr) {
    QUndoStack& stack = *open_.Home->UndoStack();
    stack.endMacro();
    // A step whose every change raised changed nothing: it goes, and the stack (and with it
    // the file's changed state) is as it was.
    const int top = stack.index() - 1;
    if (top >= 0 && stack.command(top)->childCount() == 0) {
      const_cast<QUndoCommand*>(stack.command(top))->setObsolete(true);
      stack.undo();
    }
  }
  open_ = {};
}

void DocumentManager::RunOperation(FileDocument& home, const QString& text,
                                   const std::vector<varn::File*>& files,
                                   const std::function<void()>& operation,
                                   const std::vector<const Entry*>& touched) {
  EntriesRecorder recorder;
  for (varn::File* file : files) recorder.Watch(*file);
  for (const Entry* entry : touched) recorder.Touch(*entry);
  const auto record = [&] {
    Step step(*this, home, text);
    for (auto& [file, changes] : recorder.TakeBack())
      Push(std::make_unique<ChangeEntriesBatch>(Document(*file), std::move(changes), text));
  };
  try {
    operation();
  } catch (...) {
    record();
    throw;
  }
  record();
}

void DocumentManager::ForgetStepsChanging(FileDocument& document) {
  const auto homes = homesOfStepsChanging_.find(&document);
  if (homes != homesOfStepsChanging_.end()) {
    const std::set<FileDocument*> others = std::move(homes->second);
    homesOfStepsChanging_.erase(homes);
    for (FileDocument* home : others) home->ForgetOwnSteps();
  }
  document.ForgetOwnSteps();
}

void DocumentManager::NoteFileStates() {
  for (const auto& [file, document] : documents_) {
    if (!file->Changed) {
      document->MarkClean();
    } else if (!document->Changed()) {
      document->NoteUnrecordedChange();
    }
  }
}

}  // namespace varn
