#include "editor/frmEditingNoStructure.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>

#include "project/File.h"
#include "textio/FileAccess.h"
#include "textio/Useful.h"
#include "widgets/CodePageGuard.h"
#include "document/ChangeText.h"
#include "document/FileDocument.h"
#include "widgets/Latin.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {
// Game data files line their columns up with spaces.
QFont TextFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

// A text box block per line makes a large file slow to show (the document builds and
// indexes every block one by one), so the text box holds the lines of a file in blocks of
// about this many characters, joined inside a block by line separators. Unwrapped, such
// a block shows one line per separator.
constexpr qsizetype kBlockCharacters = 4096;

// Text box text (lines ending in LF) with the line ends inside each block of about
// kBlockCharacters made line separators. A single longer line is a block of its own.
QString GroupLines(QString text) {
  QChar* at = text.data();
  QChar* const end = at + text.size();
  QChar* blockStart = at;
  for (; at != end; ++at) {
    if (*at != QLatin1Char('\n')) continue;
    if (at - blockStart < kBlockCharacters) {
      *at = QChar::LineSeparator;
    } else {
      blockStart = at + 1;
    }
  }
  return text;
}

// The plain-text layout, told how many lines each changed block shows before it reacts to
// the change: it would count a block it has not laid out yet as one line, and the scroll
// range of a file just shown would then cover only a part of its lines.
class GroupedLinesLayout : public QPlainTextDocumentLayout {
 public:
  using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

 protected:
  void documentChanged(int from, int removed, int added) override {
    const int last = from + added;
    for (QTextBlock block = document()->findBlock(from);
         block.isValid() && block.position() <= last; block = block.next()) {
      if (block.isVisible()) block.setLineCount(block.text().count(QChar::LineSeparator) + 1);
    }
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
  }
};
}  // namespace

frmEditingNoStructure::frmEditingNoStructure(WindowHost& host, QWidget* parent)
    : EditingWindow(host, "VarnEditor.frmEditingNoStructure", WindowSizeAtLoad(), TextSizeAtLoad(),
                    parent) {
  setObjectName(Latin("frmEditingNoStructure"));
  setWindowTitle(Latin("Editing -"));
  txtFile_ = new QPlainTextEdit(this);
  txtFile_->setObjectName(Latin("txtFile"));
  auto* document = new QTextDocument(txtFile_);
  document->setDocumentLayout(new GroupedLinesLayout(document));
  txtFile_->setDocument(document);
  const TwipSize textSize = TextSizeAtLoad();
  txtFile_->setGeometry(TwipsToRect(0, 0, textSize.Width, textSize.Height));
  txtFile_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtFile_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtFile_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtFile_->setFont(TextFont());
  txtFile_->installEventFilter(this);
  guard_ = CodePageGuard::Watch(txtFile_, Host().UI());
  // Typing changes the file as soon as the text is kept; the caption says so at once.
  connect(txtFile_->document(), &QTextDocument::modificationChanged, this, [this](bool changed) {
    if (changed) setWindowModified(true);
  });
}

TwipSize frmEditingNoStructure::TextSizeAtLoad() {
  constexpr int kColumns = 80;
  constexpr int kLines = 25;
  const QFontMetrics metrics(TextFont());
  const QStyle* style = QApplication::style();
  // Frame and document margin on both sides, and a scroll bar on one.
  const int edges = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2 * 4 +
                    style->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int width = kColumns * metrics.horizontalAdvance(QLatin1Char('0')) + edges;
  const int height = kLines * metrics.lineSpacing() + edges;
  return {Max(kTextSize.Width, PixelsToTwips(width)), Max(kTextSize.Height, PixelsToTwips(height))};
}

TwipSize frmEditingNoStructure::WindowSizeAtLoad() {
  const TwipSize text = TextSizeAtLoad();
  return {text.Width + kWindowSize.Width - kTextSize.Width,
          text.Height + kWindowSize.Height - kTextSize.Height};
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
  setWindowTitle(TextCodec::ToQString((editable ? "Editing " : "Viewing ") +
                                      file->DataSource().FileName() + "[*]"));
  txtFile_->setReadOnly(!editable);
  guard_->SetPlainText(GroupLines(TextCodec::MultilineToQString(file->FileAsString)));
  txtFile_->document()->setModified(false);
  setWindowModified(file->Changed);
}

bool frmEditingNoStructure::SaveText() {
  if (Document() == nullptr) return true;
  // Text the user has not changed stays in the file exactly as it was read, line ends and
  // all; a change made to the file elsewhere since the last Update is not overwritten.
  if (!txtFile_->document()->isModified()) return true;
  std::string text;
  QString refused;
  if (!TextCodec::TryMultilineFromQString(TextCodec::DocumentText(*txtFile_->document()), text,
                                          refused)) {
    Host().MessageBox(TextCodec::RefusalMessage(refused), MsgButtons::OK, MsgIcon::Exclamation);
    return false;
  }
  saving_ = true;
  Host().Documents().Push(
      std::make_unique<ChangeText>(*Document(), text, QStringLiteral("text change")));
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
