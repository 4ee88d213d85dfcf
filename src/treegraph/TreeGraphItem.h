#pragma once

#include <QFont>
#include <QGraphicsItem>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace varn {

class TreeLayout;

// The whole tree graph as one scene item: a box per entry and the arrows between them,
// painted straight from the layout. One item instead of one per box and arrow keeps a file
// of tens of thousands of entries quick to build and to scroll; painting touches only the
// boxes and arrows in the exposed area, and drops names and arrowheads when they would be
// too small to read.
class TreeGraphItem : public QGraphicsItem {
 public:
  explicit TreeGraphItem(const QFont& font);

  // Takes the layout's positions (Layout must outlive its use here) and drops the selection.
  void SetLayout(const TreeLayout* layout);
  // Highlights Node and the entries of its prerequisite chain (no node: nothing).
  void SetSelection(std::optional<std::size_t> node);
  std::optional<std::size_t> Selected() const { return selected_; }
  const std::vector<std::size_t>& Chain() const { return chain_; }

  // The box of a node, in scene units.
  QRectF NodeRect(std::size_t node) const;
  // The node whose box holds Point, if any.
  std::optional<std::size_t> NodeAt(const QPointF& point) const;

  // Draws what lies in Exposed: the scene's paint and the image exports share it.
  void Draw(QPainter& painter, const QRectF& exposed, double levelOfDetail) const;

  QRectF boundingRect() const override { return bounds_; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  QPointF Centre(std::size_t node) const;
  void DrawLinks(QPainter& painter, const QRectF& exposed, double levelOfDetail) const;
  void DrawBoxes(QPainter& painter, const QRectF& exposed, double levelOfDetail) const;

  QFont font_;
  const TreeLayout* layout_ = nullptr;
  std::vector<QString> names_;
  double boxWidth_ = 0;
  double boxHeight_ = 0;
  QRectF bounds_;
  std::optional<std::size_t> selected_;
  std::vector<std::size_t> chain_;
  std::vector<char> inChain_;  // per node: the selected one or in its chain
};

}  // namespace varn
