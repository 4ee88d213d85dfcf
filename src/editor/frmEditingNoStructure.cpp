#include "editor/frmEditingNoStructure.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QResizeEvent>

#include "project/File.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"
#include "widgets/ChildWindow.h"
#include "widgets/CodePageGuard.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {
const char* const kSource = "VarnEditor.frmEditingNoStructure";
QString Latin(const char* text) { return QString::fromLatin1(text); }
}  // namespace

frmEditingNoStructure::frmEditingNoStructure(WindowHost& host, QWidget* parent)
    : QWidget(parent), host_(host) {
  setObjectName(Latin("frmEditingNoStructure"));
  setWindowTitle(Latin("Editing -"));
  txtFile_ = new QPlainTextEdit(this);
  txtFile_->setObjectName(Latin("txtFile"));
  txtFile_->setGeometry(TwipsToRect(0, 0, kTextSize.Width, kTextSize.Height));
  txtFile_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtFile_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtFile_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Game data files line their columns up with spaces.
  txtFile_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  txtFile_->installEventFilter(this);
  CodePageGuard::Watch(txtFile_, host_.UI());
}

frmEditingNoStructure::~frmEditingNoStructure() {
  // The text box outlives this part of the window by a moment; its last focus change must
  // not reach a window that is going.
  txtFile_->removeEventFilter(this);
}

void frmEditingNoStructure::SetProject(VarnProject* project) {
  if (projectSet_)
    throw VarnError(ErrorNumber::WriteOnce, kSource, "Project property is write-once");
  project_ = project;
  projectSet_ = true;
}

void frmEditingNoStructure::SetFile(varn::File* file) {
  if (fileSet_) throw VarnError(ErrorNumber::WriteOnce, kSource, "File property is write-once");
  file_ = file;
  fileSet_ = true;
}

void frmEditingNoStructure::JumpTo(const std::string&) {
  // This window has no entries.
}

void frmEditingNoStructure::Load() {
  loaded_ = true;
  // The window takes its designed outer size and the text box keeps its designed size:
  // the margins between them (405 and 120 twips) hold from now on.
  margins_ = ResizeMargins(kWindowSize, kTextSize);
  const TwipSize client = ResizeMargins::ClientFromOuter(kWindowSize);
  resize(TwipsToSize(client.Width, client.Height));
  txtFile_->setGeometry(TwipsToRect(0, 0, kTextSize.Width, kTextSize.Height));
  Update();
}

QSize frmEditingNoStructure::sizeHint() const {
  const TwipSize client = ResizeMargins::ClientFromOuter(kWindowSize);
  return TwipsToSize(client.Width, client.Height);
}

void frmEditingNoStructure::SetFocus() {
  if (!loaded_) Load();
  host_.ShowChild(this);
  txtFile_->setFocus();
}

void frmEditingNoStructure::Show() {
  if (!loaded_) Load();
  if (QMdiSubWindow* sub = SubWindowOf(this)) sub->show();
  QWidget::show();
}

void frmEditingNoStructure::Update() {
  if (file_ == nullptr) return;
  const bool editable = file_->Editable;
  setWindowTitle(
      TextCodec::ToQString((editable ? "Editing " : "Viewing ") + file_->DataSource().FileName()));
  txtFile_->setReadOnly(!editable);
  txtFile_->setPlainText(TextCodec::MultilineToQString(file_->FileAsString));
  txtFile_->document()->setModified(false);
}

bool frmEditingNoStructure::SaveText() {
  if (file_ == nullptr) return true;
  // Text the user has not changed stays in the file exactly as it was read, line ends and
  // all; a change made to the file elsewhere since the last Update is not overwritten.
  if (!txtFile_->document()->isModified()) return true;
  std::string text;
  QString refused;
  if (!TextCodec::TryMultilineFromQString(txtFile_->toPlainText(), text, refused)) {
    host_.MessageBox(TextCodec::RefusalMessage(refused), MsgButtons::OK, MsgIcon::Exclamation);
    return false;
  }
  file_->FileAsString = text;
  txtFile_->document()->setModified(false);
  return true;
}

void frmEditingNoStructure::Save() { SaveText(); }

void frmEditingNoStructure::Destroy() {
  project_ = nullptr;
  file_ = nullptr;
}

bool frmEditingNoStructure::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtFile_ && event->type() == QEvent::FocusOut) {
    host_.Guard([this] { SaveText(); });
  }
  return QWidget::eventFilter(watched, event);
}

void frmEditingNoStructure::closeEvent(QCloseEvent* event) {
  host_.Guard([this] { SaveText(); });
  HideInsteadOfClosing(this, event);
}

void frmEditingNoStructure::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!loaded_) return;
  const TwipSize outer = ResizeMargins::OuterFromClient(
      {PixelsToTwips(event->size().width()), PixelsToTwips(event->size().height())});
  const TwipSize text = margins_.ControlSize(outer);
  txtFile_->setGeometry(TwipsToRect(0, 0, text.Width, text.Height));
}

}  // namespace varn
