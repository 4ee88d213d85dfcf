#include "project/TreeLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <unordered_map>
#include <utility>

#include "entries/Entries.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "structure/Structure.h"
#include "textio/CodePage.h"

namespace varn {

namespace {
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
}  // namespace

TreeLayout::TreeLayout(const File& file) {
  const auto& structure = file.Structure();
  if (!structure || !structure->Tree) return;
  Link(file.Entries(), structure->PreqField().get());
  AssignLayers();
  OrderLayers();
}

TreeLayout::TreeLayout(const Entries& entries, const Field* preqField) {
  Link(entries, preqField);
  AssignLayers();
  OrderLayers();
}

void TreeLayout::Link(const Entries& entries, const Field* preqField) {
  nodes_.resize(entries.Count());
  std::unordered_map<const varn::Entry*, std::size_t> byEntry;
  std::unordered_map<std::string_view, std::size_t> byName;
  byEntry.reserve(nodes_.size());
  byName.reserve(nodes_.size());
  std::size_t at = 0;
  for (const auto& entry : entries) {
    Node& node = nodes_[at];
    node.Entry = entry;
    node.Name = entry->Name.str();
    byEntry.emplace(entry.get(), at);
    // The first entry of a name is the one a name finds.
    byName.emplace(node.Name, at);
    ++at;
  }
  if (preqField == nullptr) return;

  // Marks the prerequisites already taken for the node being linked.
  std::vector<std::size_t> takenFor(nodes_.size(), kNone);
  for (std::size_t to = 0; to < nodes_.size(); ++to) {
    Node& node = nodes_[to];
    for (const auto& instance : node.Entry->FieldInstances()) {
      if (instance->Field() != preqField) continue;
      std::size_t from = kNone;
      if (const auto linked = instance->ValueEntry()) {
        const auto found = byEntry.find(linked.get());
        if (found != byEntry.end()) from = found->second;
      }
      if (from == kNone) {
        const std::string name = instance->ValueAsString();
        const auto found = byName.find(name);
        if (found == byName.end()) {
          if (!name.empty()) node.Missing.push_back(name);
          continue;
        }
        from = found->second;
      }
      if (takenFor[from] == to) continue;
      takenFor[from] = to;
      node.Prerequisites.push_back(from);
      edges_.push_back({from, to, false, {}});
    }
  }
  // Edges come in file order of their consequence, so each list of consequences does too.
  for (const Edge& edge : edges_) nodes_[edge.From].Consequences.push_back(edge.To);
}

void TreeLayout::AssignLayers() {
  // A walk down the prerequisites from each entry in file order. A prerequisite still on
  // the walk's path closes a loop: that link is broken. An entry's layer is known when its
  // walk ends, as every unbroken prerequisite has ended before it.
  const std::size_t count = nodes_.size();
  std::vector<std::size_t> firstEdge(count + 1, 0);
  for (std::size_t v = 0; v < count; ++v) {
    firstEdge[v + 1] = firstEdge[v] + nodes_[v].Prerequisites.size();
  }
  enum : unsigned char { kUnseen, kOnPath, kDone };
  std::vector<unsigned char> state(count, kUnseen);
  std::vector<std::pair<std::size_t, std::size_t>> path;  // node, next prerequisite
  for (std::size_t root = 0; root < count; ++root) {
    if (state[root] != kUnseen) continue;
    state[root] = kOnPath;
    path.emplace_back(root, 0);
    while (!path.empty()) {
      const auto [v, next] = path.back();
      if (next < nodes_[v].Prerequisites.size()) {
        ++path.back().second;
        Edge& edge = edges_[firstEdge[v] + next];
        if (state[edge.From] == kOnPath) {
          edge.Broken = true;
        } else if (state[edge.From] == kUnseen) {
          state[edge.From] = kOnPath;
          path.emplace_back(edge.From, 0);
        }
        continue;
      }
      int layer = 0;
      for (std::size_t e = firstEdge[v]; e < firstEdge[v + 1]; ++e) {
        if (!edges_[e].Broken) layer = std::max(layer, nodes_[edges_[e].From].Layer + 1);
      }
      nodes_[v].Layer = layer;
      state[v] = kDone;
      path.pop_back();
    }
  }
}

void TreeLayout::OrderLayers() {
  const std::size_t count = nodes_.size();
  int layerCount = 0;
  for (const Node& node : nodes_) layerCount = std::max(layerCount, node.Layer + 1);

  // The layers are ordered as rows of places: a box per entry and a bend per layer that a
  // long link passes. Places 0 to Count - 1 are the entries, the others the bends.
  std::vector<std::vector<std::size_t>> rows(static_cast<std::size_t>(layerCount));
  for (std::size_t v = 0; v < count; ++v) {
    rows[static_cast<std::size_t>(nodes_[v].Layer)].push_back(v);
  }
  const auto spanOf = [this](const Edge& edge) {
    return static_cast<std::size_t>(nodes_[edge.To].Layer - nodes_[edge.From].Layer);
  };
  // The shortest long links are routed first, so a bound on the bends leaves out the fewest.
  std::vector<std::size_t> longLinks;
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    edges_[e].Bends.clear();
    if (!edges_[e].Broken && spanOf(edges_[e]) > 1) longLinks.push_back(e);
  }
  std::stable_sort(longLinks.begin(), longLinks.end(), [&](std::size_t a, std::size_t b) {
    return spanOf(edges_[a]) < spanOf(edges_[b]);
  });
  const std::size_t allowance = kBendAllowance + count + edges_.size();
  std::size_t bends = 0;
  std::vector<char> routed(edges_.size(), 0);
  for (std::size_t e : longLinks) {
    const std::size_t more = spanOf(edges_[e]) - 1;
    if (bends + more > allowance) break;
    bends += more;
    routed[e] = 1;
  }

  // Each place's neighbours in the layers above and below it, through the links' pieces.
  const std::size_t places = count + bends;
  std::vector<std::vector<std::size_t>> above(places);
  std::vector<std::vector<std::size_t>> below(places);
  std::vector<double> widths(places, 1.0);
  // The first bend place of each routed link.
  std::vector<std::size_t> firstBend(edges_.size(), kNone);
  const auto join = [&](std::size_t upper, std::size_t lower) {
    below[upper].push_back(lower);
    above[lower].push_back(upper);
  };
  std::size_t next = count;
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    const Edge& edge = edges_[e];
    if (edge.Broken) continue;
    std::size_t upper = edge.From;
    if (routed[e]) {
      firstBend[e] = next;
      for (int layer = nodes_[edge.From].Layer + 1; layer < nodes_[edge.To].Layer; ++layer) {
        widths[next] = kBendWidth;
        rows[static_cast<std::size_t>(layer)].push_back(next);
        join(upper, next);
        upper = next++;
      }
    }
    join(upper, edge.To);
  }

  std::vector<double> x(places, 0.0);
  const auto place = [&](const std::vector<std::size_t>& row) {
    double total = 0;
    for (std::size_t p : row) total += widths[p];
    double left = -total / 2;
    for (std::size_t p : row) {
      x[p] = left + widths[p] / 2;
      left += widths[p];
    }
  };
  for (const auto& row : rows) place(row);

  // Every piece joins a layer to one below it, so the neighbours on the side a sweep comes
  // from are those on that side.
  std::vector<std::pair<double, std::size_t>> keyed;
  const auto sweep = [&](std::vector<std::size_t>& row, bool fromAbove) {
    keyed.clear();
    for (std::size_t p : row) {
      const auto& neighbours = fromAbove ? above[p] : below[p];
      double sum = 0;
      for (std::size_t other : neighbours) sum += x[other];
      keyed.emplace_back(neighbours.empty() ? x[p] : sum / static_cast<double>(neighbours.size()),
                         p);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = keyed[i].second;
    place(row);
  };
  for (std::size_t l = 1; l < rows.size(); ++l) sweep(rows[l], true);
  for (std::size_t l = rows.size(); l-- > 1;) sweep(rows[l - 1], false);
  for (std::size_t l = 1; l < rows.size(); ++l) sweep(rows[l], true);

  layers_.assign(rows.size(), {});
  width_ = 0;
  reach_ = 0;
  for (std::size_t l = 0; l < rows.size(); ++l) {
    for (std::size_t p : rows[l]) {
      if (p < count) layers_[l].push_back(p);
      reach_ = std::max(reach_, std::abs(x[p]));
    }
    width_ = std::max(width_, layers_[l].size());
  }
  for (std::size_t v = 0; v < count; ++v) nodes_[v].X = x[v];
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    if (firstBend[e] == kNone) continue;
    const std::size_t passes = spanOf(edges_[e]) - 1;
    edges_[e].Bends.assign(x.begin() + static_cast<std::ptrdiff_t>(firstBend[e]),
                           x.begin() + static_cast<std::ptrdiff_t>(firstBend[e] + passes));
  }
}

std::optional<std::size_t> TreeLayout::NodeOf(const Entry* entry) const {
  for (std::size_t v = 0; v < nodes_.size(); ++v) {
    if (nodes_[v].Entry.get() == entry) return v;
  }
  return std::nullopt;
}

std::vector<std::size_t> TreeLayout::PrerequisiteChain(std::size_t node) const {
  std::vector<std::size_t> chain;
  if (node >= nodes_.size()) return chain;
  std::vector<char> seen(nodes_.size(), 0);
  seen[node] = 1;
  std::vector<std::size_t> waiting{node};
  while (!waiting.empty()) {
    const std::size_t v = waiting.back();
    waiting.pop_back();
    for (std::size_t p : nodes_[v].Prerequisites) {
      if (seen[p]) continue;
      seen[p] = 1;
      chain.push_back(p);
      waiting.push_back(p);
    }
  }
  std::sort(chain.begin(), chain.end());
  return chain;
}

std::vector<std::size_t> TreeLayout::Search(std::string_view text) const {
  std::vector<std::size_t> equal;
  std::vector<std::size_t> holding;
  if (text.empty()) return equal;
  const std::string sought = ToUpper(std::string(text));
  for (std::size_t v = 0; v < nodes_.size(); ++v) {
    const std::string name = ToUpper(nodes_[v].Name);
    if (name == sought) {
      equal.push_back(v);
    } else if (name.find(sought) != std::string::npos) {
      holding.push_back(v);
    }
  }
  equal.insert(equal.end(), holding.begin(), holding.end());
  return equal;
}

}  // namespace varn
