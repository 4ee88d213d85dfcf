/*
 * A base for editing windows that keeps Key, Project and File write-once and reaches its file only
 * through the host's FileDocument. SetFile connects the window to that document. Load runs on the
 * first SetFocus or Show: it sizes the window and its main control from twip sizes and measures
 * the margins that resizeEvent keeps from then on. When the user closes the window it runs
 * BeforeHide and is hidden instead. Destroy cuts every connection to the document and drops the
 * pointers.
 */
#include "widgets/EditingWindow.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QShortcut>
#include <algorithm>

#include "project/File.h"
#include "project/VarnProject.h"
#include "textio/VarnError.h"
#include "widgets/ChildWindow.h"
#include "document/FileDocument.h"
#include "widgets/Twips.h"
#include "widgets/WindowHost.h"

namespace varn {

EditingWindow::EditingWindow(WindowHost& host, const char* errorSource, TwipSize windowSize,
                             TwipSize controlSize, QWidget* parent)
    : QWidget(parent),
      host_(host),
      errorSource_(errorSource),
      windowSize_(windowSize),
      controlSize_(controlSize) {
  // Ctrl+S exports the file this window shows.
  auto* save = new QShortcut(QKeySequence::Save, this);
  // The shortcut fires only while the focus is inside this window, so several open editing windows
  // do not compete for Ctrl+S.
  save->setContext(Qt::WidgetWithChildrenShortcut);
  connect(save, &QShortcut::activated, this, [this] { host_.Guard([this] { ExportFile(); }); });
}

void EditingWindow::ExportFile() {
  // Before Project or File is set, or after Destroy, there is nothing to export.
  if (project_ == nullptr || file_ == nullptr) return;
  // Saving first makes sure the export holds what the user has typed but not yet written back.
  Save();
  project_->ExportFiles({file_});
  host_.NoteFileStates();
}

void EditingWindow::SetProject(VarnProject* project) {
  if (projectSet_) {
    // The flag, not the pointer, is checked, so a second call raises even if the first one passed
    // null.
    throw VarnError(ErrorNumber::WriteOnce, errorSource_, "Project property is write-once");
  }
  project_ = project;
  projectSet_ = true;
}

void EditingWindow::SetFile(varn::File* file) {
  if (fileSet_)
    throw VarnError(ErrorNumber::WriteOnce, errorSource_, "File property is write-once");
  file_ = file;
  fileSet_ = true;
  // A null file still counts as set; the window then has no document.
  if (file_ == nullptr) return;
  document_ = &host_.Document(*file_);
  connect(document_, &FileDocument::Reimported, this, [this] { Update(); });
  // The caption carries "[*]": shown while the file has changes not yet exported.
  connect(document_, &FileDocument::StateChanged, this,
          [this] { setWindowModified(document_ != nullptr && document_->Changed()); });
  ListenTo(*document_);
}

void EditingWindow::Load() {
  loaded_ = true;
  // The window takes its designed outer size and the main control keeps its designed
  // size: the margins between them hold from now on.
  margins_ = ResizeMargins(windowSize_, controlSize_);
  // The margins are measured from the designed sizes before Update can enlarge anything.
  const TwipSize client = ResizeMargins::ClientFromOuter(windowSize_);
  resize(TwipsToSize(client.Width, client.Height));
  MainControl()->setGeometry(TwipsToRect(0, 0, controlSize_.Width, controlSize_.Height));
  // Never smaller than designed (a window may already need more).
  setMinimumSize(minimumSize().expandedTo(TwipsToSize(client.Width, client.Height)));
  Update();
  // Then the size it opens at, which lays it out again.
  const QSize opening = sizeHint();
  // sizeHint takes the larger of designed and opening size in each dimension. For example,
  // designed 6000x4000 and opening 8000x3000 give an outer size of 8000x4000 twips.
  if (opening != size()) resize(opening);
}

QSize EditingWindow::sizeHint() const {
  const TwipSize client =
      ResizeMargins::ClientFromOuter({std::max(windowSize_.Width, openingSize_.Width),
                                      std::max(windowSize_.Height, openingSize_.Height)});
  return TwipsToSize(client.Width, client.Height);
}

void EditingWindow::SetFocus() {
  if (!loaded_) Load();
  host_.ShowChild(this);
  MainControl()->setFocus();
}

void EditingWindow::Show() {
  if (!loaded_) Load();
  if (QMdiSubWindow* sub = SubWindowOf(this)) sub->show();
  QWidget::show();
}

void EditingWindow::Destroy() {
  // This removes every connection from the document to this window, including those made in
  // ListenTo.
  if (document_ != nullptr) disconnect(document_, nullptr, this, nullptr);
  document_ = nullptr;
  project_ = nullptr;
  file_ = nullptr;
}

void EditingWindow::closeEvent(QCloseEvent* event) {
  // BeforeHide runs before the window hides, so it can still save what the user typed.
  host_.Guard([this] { BeforeHide(); });
  HideInsteadOfClosing(this, event);
}

void EditingWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Before loading, margins_ is not yet measured.
  if (!loaded_) return;
  // The event gives the client size; it is turned into an outer size because the margins were
  // measured between outer sizes.
  const TwipSize outer = ResizeMargins::OuterFromClient(
      {PixelsToTwips(event->size().width()), PixelsToTwips(event->size().height())});
  const TwipSize control = margins_.ControlSize(outer);
  MainControl()->setGeometry(TwipsToRect(0, 0, control.Width, control.Height));
}

}  // namespace varn
