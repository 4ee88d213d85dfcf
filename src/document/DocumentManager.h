#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/DocumentCommand.h"
#include "document/FileDocument.h"
#include "project/GameVersions.h"

class QUndoCommand;
class QUndoGroup;

namespace varn {

class File;

// The documents of the open project, one per file, made on first request, and the undo
// group over their stacks. Every change to a file goes through Push: the command makes its
// change at once and is recorded as a step on its document's stack, or, while a step is
// open, as part of that step on the stack of the step's home document. A step may so change
// several files; it is undone and redone as one, from the home document's stack. A change
// to what another stack's step changed in the same file gives up that stack's steps.
class DocumentManager : public QObject {
  Q_OBJECT

 public:
  explicit DocumentManager(QObject* parent = nullptr);
  ~DocumentManager() override;

  FileDocument& Document(varn::File& file);
  // The document of File when it has one, or null.
  FileDocument* Find(const varn::File& file) const;
  QUndoGroup* UndoGroup() const { return group_; }
  // The project closed: every document and its steps go.
  void Clear();

  // Makes Command's change and records it (see above). A command that changes nothing is
  // dropped. An error escaping the change is passed on, and the command is not recorded.
  void Push(std::unique_ptr<DocumentCommand> command);
  // A change to something other than a document (a file on disk) as part of the open step,
  // or as a step of its own on Home's stack.
  void Push(std::unique_ptr<QUndoCommand> command, FileDocument& home);

  // Opens a step called Text whose home is Home; a step opened while another is open joins
  // it. Only a step that changed something reaches the stack.
  class Step {
   public:
    Step(DocumentManager& manager, FileDocument& home, const QString& text);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    DocumentManager& manager_;
  };

  // Runs Operation, a core operation that changes the entries of Files in place, within a
  // step called Text on Home's stack (or within the open step): what it changed becomes one
  // ChangeEntriesBatch per file changed. An error escaping Operation is passed on once the
  // changes it made before are recorded, so that they too can be undone. Touched entries
  // count as changed even when their values stay (they link to an entry renamed).
  void RunOperation(FileDocument& home, const QString& text, const std::vector<varn::File*>& files,
                    const std::function<void()>& operation,
                    const std::vector<const Entry*>& touched = {});

  // Gives up every step that changes Document, on its own stack and on the stacks of steps
  // that spanned it, before its entries are read anew.
  void ForgetStepsChanging(FileDocument& document);
  // After files were imported or exported by other means: each document whose file the
  // core calls unchanged now is clean, and one it calls changed stays changed.
  void NoteFileStates();

  // --- The game's versions ---------------------------------------------------------------
  // Where a file's game's version is looked for when none lies beside it: the settings'
  // default project. The versions read so far are forgotten.
  void SetDefaultProject(const FileReference& reference);
  // File, imported, as it stands now compared with its game's version (read once). It is
  // worked out again only after the file changed, so windows may ask at every change.
  const GameVersions::Comparison& CompareWithGame(const VarnProject& project, varn::File& file);
  // The game's version itself (its entries: what "Revert to game value" puts back).
  const GameVersions::Version& GameVersionOf(const VarnProject& project, varn::File& file);

  // Where a change that undo or redo cannot make is told (a file that cannot be written).
  std::function<void(const std::string&)> ReportError;

 private:
  void Begin(FileDocument& home, const QString& text);
  void End();
  QUndoStack* StackForPush(FileDocument& changed, const QString& text);
  // A change to one thing of a file (an entry's values or names, the order of the entries)
  // stands on one stack at a time: were it on two, undoing the older step after the newer
  // would put back what the newer one changed. Once Touched of Changed is recorded on
  // Stack, every other stack holding a step that changes the same gives up its steps
  // (their files stay changed).
  void GiveUpStepsElsewhere(FileDocument& changed, const DocumentCommand::Footprint& touched,
                            const QUndoStack& stack);

  std::map<const varn::File*, std::unique_ptr<FileDocument>> documents_;
  QUndoGroup* group_;

  // The step open now, if any.
  struct OpenStep {
    FileDocument* Home = nullptr;
    QString Text;
    int Depth = 0;
    bool MacroBegun = false;
  } open_;

  // For each document, the documents whose stacks hold steps that change it too.
  std::map<FileDocument*, std::set<FileDocument*>> homesOfStepsChanging_;
  std::uint64_t nextForeignId_ = 1;

  std::unique_ptr<GameVersions> game_;
  // A file's comparison, made at that revision of its document and Imported state.
  struct CachedComparison {
    bool Made = false;
    std::uint64_t Revision = 0;
    bool Imported = false;
    GameVersions::Comparison Comparison;
  };
  std::map<const varn::File*, CachedComparison> gameComparisons_;
};

}  // namespace varn
