#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varn {

class Entries;
class Entry;
class Field;
class File;

// The prerequisite graph of a file whose structure is a tree, laid out for drawing: every
// entry a box in a layer, prerequisites above the entries that need them, an arrow from
// each prerequisite to its consequence.
//
// An entry's layer is the longest chain of prerequisites below it (0 for an entry that needs
// nothing). Data that loops (A needs B, B needs A) cannot be layered as it stands: the links
// that close a loop are marked Broken, left out of the layering and still drawn, so every
// entry is placed. Within a layer the entries are ordered to cross fewer arrows: each sits
// near the middle of its prerequisites, then of its consequences, then of its prerequisites
// again; ties keep file order. A link that skips layers bends once in each layer it passes
// through, at a narrow place of its own in that layer's order, so it runs between the boxes
// and never across one (which would read as a link to that box). The work grows with
// entries, links and the layers the links pass through (one sort per layer and sweep), so a
// file of tens of thousands of entries lays out at once; past a bound on the bends in all,
// the longest remaining links are drawn straight rather than let the layout grow without end.
class TreeLayout {
 public:
  // An arrow from the prerequisite From to the entry To that needs it (node numbers).
  struct Edge {
    std::size_t From = 0;
    std::size_t To = 0;
    bool Broken = false;  // closes a loop: it points to the same or an upper layer
    // Where the link passes each layer between From's and To's, from the upper one down,
    // across the layer in box widths like a node's X. Empty for a link to the next layer, a
    // broken link, and a link past the bound on bends.
    std::vector<double> Bends;
  };

  // A bend's place in its layer's order is this many box widths wide.
  static constexpr double kBendWidth = 0.3;
  // At most this many bends in all, plus one per entry and link.
  static constexpr std::size_t kBendAllowance = 200000;

  // One entry of the file. Nodes are numbered in file order from 0.
  struct Node {
    std::shared_ptr<varn::Entry> Entry;
    std::string Name;
    int Layer = 0;
    // Across its layer, in box widths, centred on 0.
    double X = 0;
    // The entry's distinct prerequisites found in the file, in the entry's order, and the
    // entries that need it, in file order.
    std::vector<std::size_t> Prerequisites;
    std::vector<std::size_t> Consequences;
    // Prerequisites named as text that no entry of the file has.
    std::vector<std::string> Missing;
  };

  TreeLayout() = default;
  // The entries of File; a file whose structure is not a tree gives an empty layout.
  explicit TreeLayout(const File& file);
  // The entries of a collection whose prerequisites are the values of PreqField. A value
  // linked to an entry outside the collection counts by its name.
  TreeLayout(const Entries& entries, const Field* preqField);

  const std::vector<Node>& Nodes() const { return nodes_; }
  // Each prerequisite link, consequences in file order and their prerequisites in order.
  const std::vector<Edge>& Edges() const { return edges_; }
  // The nodes of each layer, from layer 0, left to right.
  const std::vector<std::vector<std::size_t>>& Layers() const { return layers_; }
  // The widest layer's node count.
  std::size_t Width() const { return width_; }
  // How far the boxes and bends reach from the middle, in box widths (the largest |X|).
  double Reach() const { return reach_; }

  // The node of Entry, if it is one of the file's.
  std::optional<std::size_t> NodeOf(const Entry* entry) const;
  // Every node that Node needs, directly or through others, in file order, without Node
  // itself (even when it needs itself through a loop).
  std::vector<std::size_t> PrerequisiteChain(std::size_t node) const;
  // The nodes whose name holds Text, letters of any case: the names equal to it first,
  // then the others, each group in file order. Empty text finds nothing.
  std::vector<std::size_t> Search(std::string_view text) const;

 private:
  void Link(const Entries& entries, const Field* preqField);
  void AssignLayers();
  void OrderLayers();

  std::vector<Node> nodes_;
  std::vector<Edge> edges_;
  std::vector<std::vector<std::size_t>> layers_;
  std::size_t width_ = 0;
  double reach_ = 0;
};

}  // namespace varn
