/*
 * Shows one file's entries as a graph of prerequisites: a view over a scene holding a single
 * TreeGraphItem, which reads layout_. Relayout rebuilds the layout from the file, hands it to the
 * item and keeps the selection across it. Each change signalled by the file's document restarts a
 * zero-interval timer, so a burst of changes leads to one rebuild. Select shows a node's summary
 * in the status line, or the counts when there is none, and FindNext steps through the entries
 * whose names match the search box. Clicks and the wheel reach the window through an event filter
 * on the view's viewport; the exports draw the whole item into a PNG or an SVG.
 */
#include "treegraph/frmTreeGraph.h"

#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QSvgGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "document/FileDocument.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "textio/FileAccess.h"
#include "treegraph/TreeGraphItem.h"
#include "widgets/DesignedControls.h"
#include "widgets/TextCodec.h"
#include "widgets/UserInterface.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {

// Each zoom step is 1.25 times, and the scale stays between 0.005 and 8.
constexpr double kZoomStep = 1.25;
constexpr double kMinScale = 0.005;
constexpr double kMaxScale = 8;
// A PNG of a very large tree is drawn smaller rather than in an image nobody can open.
constexpr double kMaxImageSide = 16000;
// At most 32 million pixels, e.g. 8000 x 4000.
constexpr double kMaxImagePixels = 32e6;

}  // namespace

frmTreeGraph::frmTreeGraph(WindowHost& host, varn::File& file, QWidget* parent)
    : QWidget(parent), host_(host), file_(file), document_(host.Document(file)) {
  setObjectName(Latin("frmTreeGraph"));
  setWindowTitle(Latin("Tree graph - ") + TextCodec::ToQString(file_.DataSource().FileName()));

  auto* lblSearch = new QLabel(Latin("F&ind:"), this);
  lblSearch->setObjectName(Latin("lblSearch"));
  txtSearch_ = new QLineEdit(this);
  txtSearch_->setObjectName(Latin("txtSearch"));
  txtSearch_->setAccessibleName(Latin("Find entry"));
  txtSearch_->setPlaceholderText(Latin("Entry name; Enter finds the next"));
  txtSearch_->setClearButtonEnabled(true);
  lblSearch->setBuddy(txtSearch_);
  cmdZoomIn_ = NamedButton(this, "cmdZoomIn", "Zoom &in", "Zoom in");
  cmdZoomOut_ = NamedButton(this, "cmdZoomOut", "Zoom &out", "Zoom out");
  cmdFit_ = NamedButton(this, "cmdFit", "&Fit", "Fit the graph in the window");
  cmdExportPng_ = NamedButton(this, "cmdExportPng", "Export &PNG...", "Export as PNG image");
  cmdExportSvg_ = NamedButton(this, "cmdExportSvg", "Export &SVG...", "Export as SVG drawing");
  lblStatus_ = new QLabel(this);
  lblStatus_->setObjectName(Latin("lblStatus"));
  lblStatus_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  scene_ = new QGraphicsScene(this);
  // Made without a parent and given to the scene, which owns it from then on.
  item_ = new TreeGraphItem(font());
  scene_->addItem(item_);
  grfTree_ = new QGraphicsView(scene_, this);
  grfTree_->setObjectName(Latin("grfTree"));
  grfTree_->setAccessibleName(Latin("Tree graph"));
  grfTree_->setAccessibleDescription(
      Latin("Entries in layers, each below its prerequisites, with arrows to the entries that "
            "need them. Click selects, double-click opens the entry."));
  // Dragging moves the view; the event filter tells a click from a drag by how far the mouse
  // moved.
  grfTree_->setDragMode(QGraphicsView::ScrollHandDrag);
  // Zooming keeps the point under the mouse in place.
  grfTree_->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  grfTree_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  grfTree_->setBackgroundBrush(Qt::white);
  // The filter sees the viewport's mouse and wheel events before the view acts on them.
  grfTree_->viewport()->installEventFilter(this);

  auto* bar = new QHBoxLayout;
  bar->addWidget(lblSearch);
  bar->addWidget(txtSearch_, 1);
  for (QPushButton* button : {cmdZoomIn_, cmdZoomOut_, cmdFit_, cmdExportPng_, cmdExportSvg_}) {
    bar->addWidget(button);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(grfTree_, 1);
  layout->addWidget(lblStatus_);

  // Wraps a command so that it runs through host_.Guard when the signal fires; zoom and fit are
  // connected without it.
  const auto guarded = [this](auto command) { return [this, command] { host_.Guard(command); }; };
  connect(cmdZoomIn_, &QPushButton::clicked, this, [this] { ZoomBy(kZoomStep); });
  connect(cmdZoomOut_, &QPushButton::clicked, this, [this] { ZoomBy(1 / kZoomStep); });
  connect(cmdFit_, &QPushButton::clicked, this, &frmTreeGraph::Fit);
  connect(cmdExportPng_, &QPushButton::clicked, this, guarded([this] { ExportPng(); }));
  connect(cmdExportSvg_, &QPushButton::clicked, this, guarded([this] { ExportSvg(); }));
  // Typing starts the search over from the first match, and Enter steps to the next.
  connect(txtSearch_, &QLineEdit::textEdited, this, [this] { FindNext(true); });
  connect(txtSearch_, &QLineEdit::returnPressed, this, [this] { FindNext(false); });
  const auto shortcut = [this](const QKeySequence& keys, auto action) {
    auto* key = new QShortcut(keys, this);
    // The shortcuts act only while focus is in this window or its children.
    key->setContext(Qt::WidgetWithChildrenShortcut);
    connect(key, &QShortcut::activated, this, action);
  };
  shortcut(QKeySequence::ZoomIn, [this] { ZoomBy(kZoomStep); });
  // Ctrl+= zooms in as well, without Shift.
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { ZoomBy(kZoomStep); });
  shortcut(QKeySequence::ZoomOut, [this] { ZoomBy(1 / kZoomStep); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { Fit(); });
  shortcut(QKeySequence::Find, [this] { txtSearch_->setFocus(Qt::ShortcutFocusReason); });

  // Changes come in bursts (a mass modify signals every entry it changed): one new layout
  // once the burst is over.
  relayout_ = new QTimer(this);
  relayout_->setSingleShot(true);
  // Interval 0 fires once control is back in the event loop. start() on a running timer restarts
  // it, so a burst still ends in one timeout.
  relayout_->setInterval(0);
  connect(relayout_, &QTimer::timeout, this, [this] { host_.Guard([this] { Relayout(); }); });
  const auto later = [this] { relayout_->start(); };
  connect(&document_, &FileDocument::FieldValuesChanged, this, later);
  connect(&document_, &FileDocument::NamesChanged, this, later);
  connect(&document_, &FileDocument::EntryAdded, this, later);
  connect(&document_, &FileDocument::EntryRemoved, this, later);
  connect(&document_, &FileDocument::EntryMoved, this, later);
  connect(&document_, &FileDocument::EntriesReordered, this, later);
  connect(&document_, &FileDocument::Reimported, this, later);

  // The first layout is built at once, not on the timer, so the window opens with its graph.
  Relayout();
  // At its own size, from the first layer down; Fit shows all of a large tree.
  grfTree_->centerOn(0, 0);
}

// The item is the scene's, which goes with this window; the layout it reads goes too.
frmTreeGraph::~frmTreeGraph() = default;

QSize frmTreeGraph::sizeHint() const { return {900, 600}; }

std::optional<std::size_t> frmTreeGraph::Selected() const { return item_->Selected(); }

const std::vector<std::size_t>& frmTreeGraph::Chain() const { return item_->Chain(); }

// Maps the node's scene box into view coordinates; the bounding rect of the mapped polygon covers
// any transform.
QRect frmTreeGraph::NodeViewRect(std::size_t node) const {
  return grfTree_->mapFromScene(item_->NodeRect(node)).boundingRect();
}

void frmTreeGraph::Relayout() {
  // The selected entry and its name are read from the old layout before it is replaced, because
  // node indices change with it.
  const std::optional<std::size_t> before = item_->Selected();
  const std::shared_ptr<Entry> selected =
      before ? layout_.Nodes()[*before].Entry : std::shared_ptr<Entry>();
  const std::string selectedName = before ? layout_.Nodes()[*before].Name : std::string();
  // The item must not read the old layout while the new one is made.
  item_->SetLayout(nullptr);
  layout_ = TreeLayout(file_);
  item_->SetLayout(&layout_);
  // The scene's rect follows the item's bounds, so scrolling and Fit cover the new graph.
  scene_->setSceneRect(item_->boundingRect());
  // Matches are indices into the old layout; with none, the next Enter searches afresh.
  matches_.clear();
  std::optional<std::size_t> again;
  if (selected) {
    // The same entry, or after a new import the first entry of its name.
    again = layout_.NodeOf(selected.get());
    if (!again) {
      // Search finds names that hold the text, so its first result is accepted only if the name is
      // equal.
      const auto found = layout_.Search(selectedName);
      if (!found.empty() && layout_.Nodes()[found.front()].Name == selectedName) {
        again = found.front();
      }
    }
  }
  // When nothing was found, Select shows the counts.
  Select(again);
}

void frmTreeGraph::ShowCounts() {
  std::size_t loops = 0;
  std::size_t missing = 0;
  // Loops count the broken edges. Missing counts, over all nodes, the prerequisite names that
  // match no entry.
  for (const auto& edge : layout_.Edges()) loops += edge.Broken ? 1 : 0;
  for (const auto& node : layout_.Nodes()) missing += node.Missing.size();
  // For example: "120 entries, 140 links, 9 layers; 2 links close a loop (dashed red)".
  QString text = Latin("%1 entries, %2 links, %3 layers")
                     .arg(layout_.Nodes().size())
                     .arg(layout_.Edges().size())
                     .arg(layout_.Layers().size());
  if (loops > 0) text += Latin("; %1 links close a loop (dashed red)").arg(loops);
  if (missing > 0) text += Latin("; %1 prerequisites name no entry").arg(missing);
  Said(text);
}

void frmTreeGraph::Select(std::optional<std::size_t> node) {
  item_->SetSelection(node);
  if (!node) {
    ShowCounts();
    return;
  }
  const auto& n = layout_.Nodes()[*node];
  // Scrolls only as far as needed, keeping a 40-pixel margin.
  grfTree_->ensureVisible(item_->NodeRect(*node), 40, 40);
  // "In all" is the chain's size; "directly" and "needed by" count only direct links.
  QString text =
      TextCodec::ToQString(n.Name) + Latin(": layer %1; needs %2 directly, %3 in all; needed by %4")
                                         .arg(n.Layer)
                                         .arg(n.Prerequisites.size())
                                         .arg(item_->Chain().size())
                                         .arg(n.Consequences.size());
  for (const auto& name : n.Missing) {
    text += Latin("; needs ") + TextCodec::ToQString(name) + Latin(", which is no entry");
  }
  Said(text);
}

void frmTreeGraph::FindNext(bool first) {
  const QString text = txtSearch_->text();
  // New text, or no matches yet, searches again from the first match. Otherwise Enter moves on and
  // wraps: with 3 matches, 0, 1, 2, 0.
  if (first || matches_.empty()) {
    matches_ = layout_.Search(TextCodec::FromQString(text));
    match_ = 0;
  } else {
    match_ = (match_ + 1) % matches_.size();
  }
  // An empty box clears the selection and shows the counts.
  if (text.isEmpty()) {
    Select(std::nullopt);
    return;
  }
  if (matches_.empty()) {
    // With no match the highlight is cleared, and the status says so instead of showing the counts
    // that Select would show.
    item_->SetSelection(std::nullopt);
    Said(Latin("No entry name holds \"") + text + Latin("\""));
    return;
  }
  const std::size_t node = matches_[match_];
  Select(node);
  // Centred, unlike Select's ensureVisible, so each step lands in the middle of the view.
  grfTree_->centerOn(item_->NodeRect(node).center());
  if (matches_.size() > 1) {
    // Prefixes what Select just wrote, e.g. "2 of 5: Name: layer 3; ...".
    Said(Latin("%1 of %2: ").arg(match_ + 1).arg(matches_.size()) + lblStatus_->text());
  }
}

void frmTreeGraph::Open(std::size_t node) {
  // An index outside the layout is ignored.
  if (node >= layout_.Nodes().size()) return;
  host_.DisplayEditingWindow(&file_, layout_.Nodes()[node].Name);
}

void frmTreeGraph::ZoomBy(double factor) {
  // The view is only ever scaled evenly here, so m11 stands for the scale on both axes.
  const double scale = grfTree_->transform().m11();
  // At 7 a step in asks for 8.75, which is clamped to 8, so the view scales by 8/7.
  const double wanted = std::clamp(scale * factor, kMinScale, kMaxScale);
  grfTree_->scale(wanted / scale, wanted / scale);
}

void frmTreeGraph::Fit() {
  // fitInView can enlarge a small tree; the check below undoes that.
  grfTree_->fitInView(scene_->sceneRect(), Qt::KeepAspectRatio);
  // Never larger than life: a small tree is shown at its own size.
  if (grfTree_->transform().m11() > 1) {
    grfTree_->resetTransform();
    grfTree_->centerOn(scene_->sceneRect().center());
  }
}

bool frmTreeGraph::eventFilter(QObject* watched, QEvent* event) {
  if (watched != grfTree_->viewport()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // Without Ctrl the wheel scrolls as usual.
      if (!(wheel->modifiers() & Qt::ControlModifier)) break;
      // 120 is one notch. A notch in gives 1.25; a half notch from a fine wheel gives about 1.118.
      const double steps = wheel->angleDelta().y() / 120.0;
      if (steps != 0) ZoomBy(std::pow(kZoomStep, steps));
      // Consumed even at zero delta, so the view does not scroll while Ctrl is held.
      return true;
    }
    case QEvent::MouseButtonPress:
      // Kept for the release, which must land near it to count as a click.
      pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
      break;
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A click selects; a drag only moves the view.
      const QPoint at = mouse->position().toPoint();
      // Within 5 pixels, measured as a Manhattan length, counts as a click. A click on empty space
      // selects nothing and shows the counts.
      if (mouse->button() == Qt::LeftButton && (at - pressedAt_).manhattanLength() < 5) {
        const auto node = item_->NodeAt(grfTree_->mapToScene(at));
        host_.Guard([this, node] { Select(node); });
      }
      break;
    }
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      if (const auto node = item_->NodeAt(grfTree_->mapToScene(mouse->position().toPoint()))) {
        host_.Guard([this, node] { Open(*node); });
        // Consumed so the view does nothing more with the double-click; one on empty space goes
        // on.
        return true;
      }
      break;
    }
    default:
      break;
  }
  // Everything else, press and release included, goes on to the view, so its hand drag still
  // works.
  return QWidget::eventFilter(watched, event);
}

QString frmTreeGraph::AskExportName(const char* kind, const char* extension) {
  FileDialogRequest request;
  request.Title = Latin("Export tree graph as ") + Latin(kind);
  QString base = TextCodec::ToQString(file_.DataSource().FileName());
  // The extension is cut at the last dot, and a name without one is kept whole: "items.txt" gives
  // "items-tree.png".
  base = base.left(base.lastIndexOf(QLatin1Char('.')) < 0 ? base.size()
                                                          : base.lastIndexOf(QLatin1Char('.')));
  request.FileName = base + Latin("-tree.") + Latin(extension);
  // The filter is built as pairs split by "|": the kind's files, then all files.
  request.Filter = Latin(kind) + Latin(" files (*.") + Latin(extension) + Latin(")|*.") +
                   Latin(extension) + Latin("|All files (*.*)|*.*");
  request.DefaultExtension = Latin(".") + Latin(extension);
  return host_.UI().SaveFileDialog(request);
}

void frmTreeGraph::Said(const QString& text) {
  lblStatus_->setText(text);
  // A screen reader says what the line shows, the counts among it.
  lblStatus_->setAccessibleName(text);
}

bool frmTreeGraph::ExportPng() {
  const QString name = AskExportName("PNG", "png");
  // An empty name writes nothing.
  if (name.isEmpty()) return false;
  const QRectF source = item_->boundingRect();
  // The smallest of 1, the side limit and the pixel limit. A 40000 x 2000 graph gets 0.4 from the
  // side and about 0.632 from the pixels, so 0.4, which gives 16000 x 800.
  const double scale =
      std::min({1.0, kMaxImageSide / std::max(source.width(), source.height()),
                std::sqrt(kMaxImagePixels / std::max(1.0, source.width() * source.height()))});
  // At least 1 x 1, even for an empty graph.
  QImage image(std::max(1, static_cast<int>(std::ceil(source.width() * scale))),
               std::max(1, static_cast<int>(std::ceil(source.height() * scale))),
               QImage::Format_RGB32);
  // RGB32 has no transparency, and a new image's pixels are not set, so it is filled with white
  // first.
  image.fill(Qt::white);
  {
    // Scoped so the painter ends before the image is saved.
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    // Moves the item's top-left, which lies left of x 0 and a margin above y 0, to the image's
    // corner.
    painter.translate(-source.topLeft());
    // The scale doubles as level of detail, so a shrunk image drops names and heads as a
    // zoomed-out view does.
    item_->Draw(painter, source, scale);
  }
  // Written in full beside the target, then put in its place.
  QSaveFile out(name);
  // The first failing step skips the rest; without commit, the target stays as it was.
  if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) {
    host_.MessageBox(Latin("Could not write ") + name + Latin(": ") + out.errorString(),
                     MsgButtons::OK, MsgIcon::Exclamation);
    return false;
  }
  Said(Latin("Wrote %1 (%2 x %3 pixels)").arg(name).arg(image.width()).arg(image.height()));
  return true;
}

bool frmTreeGraph::ExportSvg() {
  const QString name = AskExportName("SVG", "svg");
  if (name.isEmpty()) return false;
  const QRectF source = item_->boundingRect();
  QSaveFile out(name);
  // If open fails, nothing is drawn and the commit below fails, so one error path reports both.
  if (out.open(QIODevice::WriteOnly)) {
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    // Size and view box are in scene units from 0, matching the translate below.
    svg.setSize(source.size().toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), source.size()));
    svg.setTitle(windowTitle());
    svg.setDescription(Latin("Prerequisites above the entries that need them"));
    QPainter painter(&svg);
    painter.translate(-source.topLeft());
    painter.fillRect(source, Qt::white);
    // Level of detail 1 keeps every name and arrowhead.
    item_->Draw(painter, source, 1);
    // The painter ends, finishing the SVG into out, before commit.
    painter.end();
  }
  if (!out.commit()) {
    host_.MessageBox(Latin("Could not write ") + name + Latin(": ") + out.errorString(),
                     MsgButtons::OK, MsgIcon::Exclamation);
    return false;
  }
  Said(Latin("Wrote ") + name);
  return true;
}

}  // namespace varn
