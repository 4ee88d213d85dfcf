#include "editor/frmEditingNoStructure.h"

#include <QFocusEvent>
#include <QFontDatabase>
#include <QPlainTextEdit>

#include "project/File.h"
#include "textio/FileAccess.h"
#include "widgets/CodePageGuard.h"
#include "widgets/FileDocument.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {
QString Latin(const char* text) { return QString::fromLatin1(text); }
}  // namespace

frmEditingNoStructure::frmEditingNoStructure(WindowHost& host, QWidget* parent)
    : EditingWindow(host, "VarnEditor.frmEditingNoStructure", kWindowSize, kTextSize, parent) {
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
  CodePageGuard::Watch(txtFile_, Host().UI());
}

frmEditingNoStructure::~frmEditingNoStructure() {
  // The text box outlives this part of the window by a moment; its last focus change must
  // not reach a window that is going.
  txtFile_->removeEventFilter(this);
}

QWidget* frmEditingNoStructure::MainControl() const { return txtFile_; }

void frmEditingNoStructure::ListenTo(FileDocument& document) {
  connect(&document, &FileDocument::TextChanged, this, [this] {
    if (!saving_) Update();
  });
}

void frmEditingNoStructure::JumpTo(const std::string&) {
  // This window has no entries.
}

void frmEditingNoStructure::Update() {
  varn::File* file = File();
  if (file == nullptr) return;
  const bool editable = file->Editable;
  setWindowTitle(
      TextCodec::ToQString((editable ? "Editing " : "Viewing ") + file->DataSource().FileName()));
  txtFile_->setReadOnly(!editable);
  txtFile_->setPlainText(TextCodec::MultilineToQString(file->FileAsString));
  txtFile_->document()->setModified(false);
}

bool frmEditingNoStructure::SaveText() {
  if (Document() == nullptr) return true;
  // Text the user has not changed stays in the file exactly as it was read, line ends and
  // all; a change made to the file elsewhere since the last Update is not overwritten.
  if (!txtFile_->document()->isModified()) return true;
  std::string text;
  QString refused;
  if (!TextCodec::TryMultilineFromQString(txtFile_->toPlainText(), text, refused)) {
    Host().MessageBox(TextCodec::RefusalMessage(refused), MsgButtons::OK, MsgIcon::Exclamation);
    return false;
  }
  saving_ = true;
  Document()->SetText(text);
  saving_ = false;
  txtFile_->document()->setModified(false);
  return true;
}

void frmEditingNoStructure::Save() { SaveText(); }

bool frmEditingNoStructure::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtFile_ && event->type() == QEvent::FocusOut) {
    Host().Guard([this] { SaveText(); });
  }
  return EditingWindow::eventFilter(watched, event);
}

}  // namespace varn
