#pragma once

#include <QWidget>
#include <cstddef>
#include <optional>
#include <vector>

#include "project/TreeLayout.h"

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace varn {

class File;
class FileDocument;
class TreeGraphItem;
class WindowHost;

// The prerequisite graph of one tree file: a box per entry in layers, prerequisites above
// the entries that need them, an arrow from each prerequisite to each consequence. The
// user zooms (Ctrl+wheel, Ctrl++ / Ctrl+-, Fit), pans (drag, scroll bars), finds an entry
// by name, sees the prerequisite chain of the selected entry highlighted, opens an entry in
// its editor with a double-click, and saves the picture as PNG or SVG. The graph follows
// the file's document: a burst of changes is laid out again once, right after it.
class frmTreeGraph : public QWidget {
  Q_OBJECT

 public:
  frmTreeGraph(WindowHost& host, varn::File& file, QWidget* parent = nullptr);
  ~frmTreeGraph() override;

  varn::File& File() const { return file_; }
  const TreeLayout& Layout() const { return layout_; }
  // The selected node, and its prerequisite chain (in file order).
  std::optional<std::size_t> Selected() const;
  const std::vector<std::size_t>& Chain() const;
  // Where a node's box stands in the view's viewport.
  QRect NodeViewRect(std::size_t node) const;

  // Selects Node (none: clears), brings it into view and says what it is.
  void Select(std::optional<std::size_t> node);
  // Lays the file out again, keeping the selected entry selected.
  void Relayout();
  // Opens the editor of the file at Node's entry.
  void Open(std::size_t node);
  // Asks for a file name and writes the picture (false: cancelled or failed, and said so).
  bool ExportPng();
  bool ExportSvg();
  void ZoomBy(double factor);
  void Fit();

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FindNext(bool first);
  void ShowCounts();
  QString AskExportName(const char* kind, const char* extension);
  void Said(const QString& text);

  WindowHost& host_;
  varn::File& file_;
  FileDocument& document_;
  TreeLayout layout_;
  std::vector<std::size_t> matches_;
  std::size_t match_ = 0;
  QPoint pressedAt_;

  QGraphicsScene* scene_ = nullptr;
  TreeGraphItem* item_ = nullptr;
  QGraphicsView* grfTree_ = nullptr;
  QLineEdit* txtSearch_ = nullptr;
  QPushButton* cmdZoomIn_ = nullptr;
  QPushButton* cmdZoomOut_ = nullptr;
  QPushButton* cmdFit_ = nullptr;
  QPushButton* cmdExportPng_ = nullptr;
  QPushButton* cmdExportSvg_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QTimer* relayout_ = nullptr;
};

}  // namespace varn
