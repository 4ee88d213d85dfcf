/*
 * Draws a layered prerequisite graph as one scene item, reading positions from a TreeLayout.
 * SetLayout measures the font and fixes one box size for all nodes from the widest name, then
 * derives the bounds. Centre and NodeRect turn a node's layer and X (counted in box steps, 0 in
 * the middle) into scene coordinates. SetSelection marks the selected node and its chain in
 * inChain_, which the painters read to colour boxes and links. Draw paints links under boxes and
 * culls both to the exposed rectangle.
 */
#include "treegraph/TreeGraphItem.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

#include "project/TreeLayout.h"
#include "widgets/TextCodec.h"

namespace varn {

namespace {

constexpr double kGapAcross = 24;  // between boxes of a layer
constexpr double kGapDown = 44;    // between layers, room for the arrows
// The box width is clamped to 80..260 in scene units: a short name still gets 80, and a longer one
// is elided.
constexpr double kMinBoxWidth = 80;
constexpr double kMaxBoxWidth = 260;
constexpr double kMargin = 12;
constexpr double kArrowHead = 7;

// Box fills are ordinary, in the chain and selected. Link colours are ordinary, in the chain and
// closing a loop.
const QColor kBoxFill(232, 240, 250);
const QColor kChainFill(255, 232, 170);
const QColor kSelectedFill(255, 170, 60);
const QColor kBorder(70, 80, 95);
const QColor kLink(120, 130, 145);
const QColor kChainLink(220, 110, 0);
const QColor kLoopLink(200, 40, 40);

}  // namespace

TreeGraphItem::TreeGraphItem(const QFont& font) : font_(font) {
  // With this flag Qt fills option->exposedRect, which paint passes on so drawing can skip what
  // lies outside.
  setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

void TreeGraphItem::SetLayout(const TreeLayout* layout) {
  // Must come before bounds_ changes, or the scene keeps the old bounding rect.
  prepareGeometryChange();
  layout_ = layout;
  names_.clear();
  // The selection is dropped because node indices belong to the old layout.
  selected_.reset();
  chain_.clear();
  inChain_.clear();
  const QFontMetricsF metrics(font_);
  boxHeight_ = std::ceil(metrics.height()) + 10;
  double widest = 0;
  if (layout_ != nullptr) {
    names_.reserve(layout_->Nodes().size());
    for (const auto& node : layout_->Nodes()) {
      names_.push_back(TextCodec::ToQString(node.Name));
      widest = std::max(widest, metrics.horizontalAdvance(names_.back()));
    }
    // One clear cell per node. With no layout it stays empty, and Draw returns before reading it.
    inChain_.assign(names_.size(), 0);
  }
  // A widest name of 150.3 gives 151 + 16 = 167; a name 300 wide gives 260; no names give 80.
  boxWidth_ = std::clamp(std::ceil(widest) + 16, kMinBoxWidth, kMaxBoxWidth);
  const double layers = static_cast<double>(layout_ == nullptr ? 0 : layout_->Layers().size());
  // Out to the farthest box or bend of any layer.
  const double width = layout_ == nullptr || layout_->Nodes().empty()
                           ? 0
                           : 2 * layout_->Reach() * (boxWidth_ + kGapAcross) + boxWidth_;
  // n layers take n boxes and n-1 gaps; 3 layers of height 30 give 90 + 88 = 178.
  const double height = layers * boxHeight_ + std::max(0.0, layers - 1) * kGapDown;
  bounds_ = QRectF(-width / 2 - kMargin, -kMargin, width + 2 * kMargin, height + 2 * kMargin);
  update();
}

void TreeGraphItem::SetSelection(std::optional<std::size_t> node) {
  // Only the cells set last time are cleared, so a change of selection costs the chain's length
  // rather than the whole tree's.
  for (std::size_t v : chain_) inChain_[v] = 0;
  if (selected_) inChain_[*selected_] = 0;
  chain_.clear();
  selected_.reset();
  // No layout, or an index out of range, leaves nothing selected.
  if (layout_ != nullptr && node && *node < layout_->Nodes().size()) {
    selected_ = node;
    chain_ = layout_->PrerequisiteChain(*node);
    for (std::size_t v : chain_) inChain_[v] = 1;
    // The node itself is marked too, so a link between it and its chain counts as a chain link.
    inChain_[*node] = 1;
  }
  update();
}

QPointF TreeGraphItem::Centre(std::size_t node) const {
  const auto& n = layout_->Nodes()[node];
  // With X -1, layer 2 and a 167x30 box, the centre is (-191, 2*74+15 = 163).
  return {n.X * (boxWidth_ + kGapAcross), n.Layer * (boxHeight_ + kGapDown) + boxHeight_ / 2};
}

QRectF TreeGraphItem::NodeRect(std::size_t node) const {
  const QPointF centre = Centre(node);
  return {centre.x() - boxWidth_ / 2, centre.y() - boxHeight_ / 2, boxWidth_, boxHeight_};
}

std::optional<std::size_t> TreeGraphItem::NodeAt(const QPointF& point) const {
  if (layout_ == nullptr || point.y() < 0) return std::nullopt;
  // Dividing by the layer step gives the band. A point in the gap below a row falls in that band
  // and then fails the contains test.
  const auto layer = static_cast<std::size_t>(point.y() / (boxHeight_ + kGapDown));
  if (layer >= layout_->Layers().size()) return std::nullopt;
  // Boxes of a layer stand left to right, so the one under Point is found by halving.
  const auto& nodes = layout_->Layers()[layer];
  // Finds the first box whose right edge is not left of x; this needs the layer sorted left to
  // right.
  const auto at =
      std::lower_bound(nodes.begin(), nodes.end(), point.x(),
                       [this](std::size_t v, double x) { return NodeRect(v).right() < x; });
  // Past the last box, in a gap, or below the boxes of the band: no node.
  if (at == nodes.end() || !NodeRect(*at).contains(point)) return std::nullopt;
  return *at;
}

void TreeGraphItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
  // The level of detail is the view's scale, e.g. 0.5 when zoomed out to half.
  Draw(*painter, option->exposedRect,
       QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()));
}

void TreeGraphItem::Draw(QPainter& painter, const QRectF& exposed, double levelOfDetail) const {
  if (layout_ == nullptr) return;
  // Links go first so the boxes cover their ends.
  DrawLinks(painter, exposed, levelOfDetail);
  DrawBoxes(painter, exposed, levelOfDetail);
}

void TreeGraphItem::DrawLinks(QPainter& painter, const QRectF& exposed,
                              double levelOfDetail) const {
  // Lines in three kinds, each drawn in one call: ordinary links, the links of the selected
  // chain, and links that close a loop in the data.
  std::vector<QLineF> lines[3];
  QPainterPath heads[3];
  // Below scale 0.35, a 7-unit head is under about 2.5 pixels, so heads are dropped.
  const bool withHeads = levelOfDetail > 0.35;
  // Grown by a unit so that a line lying on the exposed edge still counts.
  const QRectF reach = exposed.adjusted(-1, -1, 1, 1);
  std::vector<QPointF> path;
  for (const auto& edge : layout_->Edges()) {
    const QRectF from = NodeRect(edge.From);
    const QRectF to = NodeRect(edge.To);
    // Down from the prerequisite's box, straight down through each layer it passes (between
    // the boxes there), into the top of the consequence's box.
    path.clear();
    path.emplace_back(from.center().x(), from.bottom());
    const int firstPassed = layout_->Nodes()[edge.From].Layer + 1;
    // Each bend is one layer passed: at the bend's X, the path runs from the top of that layer's
    // row down its box height.
    for (std::size_t b = 0; b < edge.Bends.size(); ++b) {
      const double x = edge.Bends[b] * (boxWidth_ + kGapAcross);
      // An edge from layer 1 with two bends has them in layers 2 and 3.
      const double top = (firstPassed + static_cast<double>(b)) * (boxHeight_ + kGapDown);
      path.emplace_back(x, top);
      path.emplace_back(x, top + boxHeight_);
    }
    path.emplace_back(to.center().x(), to.top());
    double left = path.front().x();
    double right = left;
    for (const QPointF& point : path) {
      left = std::min(left, point.x());
      right = std::max(right, point.x());
    }
    // Normalized so the test holds whichever way the ends lie. An edge whose span misses the
    // exposed area adds nothing.
    const QRectF span(QPointF(left, path.front().y()), QPointF(right, path.back().y()));
    if (!span.normalized().adjusted(-1, -1, 1, 1).intersects(reach)) continue;
    // A loop link keeps its own kind even inside the chain. Any other link is a chain link only
    // when both its ends are marked.
    const int kind = edge.Broken ? 2 : (inChain_[edge.To] && inChain_[edge.From] ? 1 : 0);
    for (std::size_t p = 1; p < path.size(); ++p) lines[kind].emplace_back(path[p - 1], path[p]);
    if (withHeads) {
      // The head sits on the last segment and points into the consequence's box.
      const QLineF line(path[path.size() - 2], path.back());
      const QLineF back = QLineF(line.p2(), line.p1()).unitVector();
      const QPointF along = (back.p2() - back.p1()) * kArrowHead;
      // across is along turned a quarter and halved, so the head is 7 long and 7 wide.
      const QPointF across(-along.y() / 2, along.x() / 2);
      heads[kind].moveTo(line.p2());
      heads[kind].lineTo(line.p2() + along + across);
      heads[kind].lineTo(line.p2() + along - across);
      heads[kind].closeSubpath();
    }
  }
  const QColor colours[3] = {kLink, kChainLink, kLoopLink};
  for (int kind = 0; kind < 3; ++kind) {
    // Chain links are 2.5 wide and others 1.2. Zoomed out, the pen is cosmetic, so lines keep that
    // width in pixels instead of thinning away.
    QPen pen(colours[kind], kind == 1 ? 2.5 : 1.2);
    pen.setCosmetic(levelOfDetail < 1);
    if (kind == 2) pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.drawLines(lines[kind].data(), static_cast<int>(lines[kind].size()));
    if (withHeads && !heads[kind].isEmpty()) painter.fillPath(heads[kind], colours[kind]);
  }
}

void TreeGraphItem::DrawBoxes(QPainter& painter, const QRectF& exposed,
                              double levelOfDetail) const {
  // Names are drawn only while a box stands over 7 pixels high on screen; height 30 at scale 0.2
  // is 6, so no names.
  const bool withNames = levelOfDetail * boxHeight_ > 7;
  painter.setFont(font_);
  QPen border(kBorder, 1);
  // Cosmetic, so borders stay one pixel wide at any zoom.
  border.setCosmetic(true);
  painter.setPen(border);
  const QFontMetricsF metrics(font_);
  for (const auto& layer : layout_->Layers()) {
    if (layer.empty()) continue;
    const QRectF row = NodeRect(layer.front());
    // All boxes of a layer share one row, so the first box tells whether the whole layer lies
    // outside the exposed area.
    if (row.bottom() < exposed.top() || row.top() > exposed.bottom()) continue;
    // Starts at the first box reaching into the exposed area and stops after the last one left of
    // its right edge.
    auto at = std::lower_bound(layer.begin(), layer.end(), exposed.left(),
                               [this](std::size_t v, double x) { return NodeRect(v).right() < x; });
    for (; at != layer.end(); ++at) {
      const QRectF box = NodeRect(*at);
      if (box.left() > exposed.right()) break;
      // Selected comes before chain, and chain before ordinary.
      const QColor fill = selected_ == *at ? kSelectedFill : inChain_[*at] ? kChainFill : kBoxFill;
      painter.setBrush(fill);
      painter.drawRect(box);
      if (withNames) {
        // A name wider than the box less 4 on each side ends in an ellipsis.
        painter.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                         metrics.elidedText(names_[*at], Qt::ElideRight, box.width() - 8));
      }
    }
  }
}

}  // namespace varn
