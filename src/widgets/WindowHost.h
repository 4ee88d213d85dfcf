#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentManager.h"
#include "project/ChangeList.h"
#include "textio/Host.h"

class QMdiSubWindow;
class QMenu;
class QWidget;

namespace varn {

class EditingForm;
class Field;
class File;
class UserInterface;
class VarnProject;

// Why files are about to be written, or read over what the editor holds, and what the
// user made of the changes shown. Unchanged: nothing differed, so nothing was shown and the
// work goes on; NotReviewed: the user turned the review off.
enum class ReviewPurpose { Export, Restore, Reload };
enum class ReviewAnswer { GoOn, Cancel, Unchanged, NotReviewed };
// Works out the files about to be replaced, each compared with what replaces it.
using ComparisonMaker = std::function<std::vector<ComparedFile>()>;

// What a child window or dialog needs of the main window, and nothing more: the open
// project, the dialogs, the error guard, a place among the child windows, and the few
// project commands a window may start. Windows take this, never the main window itself,
// so a test can stand in for it and a window cannot reach into the main window's insides.
class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // The open project, or null.
  virtual VarnProject* Project() const = 0;
  // True when no ordinary file in Path matches FileName (a pattern; letter case ignored).
  virtual bool FileAbsent(const std::string& path, const std::string& fileName) const = 0;

  // The dialogs (message box, input box, file dialogs, busy pointer).
  virtual UserInterface& UI() = 0;
  // A message box captioned "Varn Editor".
  virtual MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) = 0;
  // Runs Command; an error escaping it is shown in a message box and the busy pointer is
  // reset. True when Command finished without an error. Event handlers run through it.
  virtual bool Guard(const std::function<void()>& command) = 0;

  // Places Child among the child windows the first time, then shows it, brings it to the
  // front and gives it the focus. Returns its sub-window.
  virtual QMdiSubWindow* ShowChild(QWidget* child) = 0;

  // Opens (importing first when needed) or brings forward the editing window of File and
  // jumps to EntryNameTo when it is not empty.
  virtual void DisplayEditingWindow(varn::File* file, const std::string& entryNameTo) = 0;
  // Opens or brings forward the table of File's entries (a file made of entries, imported).
  virtual void DisplayTable(varn::File& file) = 0;
  // The open editing window of File, or null.
  virtual EditingForm* EditingFormByFile(const varn::File* file) const = 0;
  // Writes the project file, runs the properties dialog and refreshes what it changed.
  virtual void DisplayProjectProperties() = 0;
  // Sets the mass modify window up for Editor (an entry editor) with DefaultField chosen
  // (the first field when null) and shows it.
  virtual void DisplayMassModify(QWidget* editor,
                                 const std::shared_ptr<varn::Field>& defaultField) = 0;

  // The documents of the open project's files, through which windows change the files
  // (one command per change) and hear of their changes, and the undo group over them.
  virtual DocumentManager& Documents() = 0;
  // The one document of File (made on first request, kept while the project is open).
  FileDocument& Document(varn::File& file) { return Documents().Document(file); }
  // Tells every document that its file's state may be new, after files were imported or
  // exported, so captions and the project window's list follow.
  virtual void NoteFileStates() = 0;

  // Before files are written, or read again over what the editor holds: shows what each
  // file would gain and lose and asks whether to go on, unless the user turned the review
  // off; goes on at once, saying so, when no file differs. Compare runs only for a review.
  virtual ReviewAnswer ReviewChanges(ReviewPurpose purpose, const ComparisonMaker& compare) = 0;

  // The context menus an entry editor pops up; their items run on the active child window
  // (EntryEditorCommands).
  virtual QMenu* TreeMenu() const = 0;
  virtual QMenu* FieldMenu() const = 0;
};

}  // namespace varn
