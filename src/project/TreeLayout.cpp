#include "project/TreeLayout.h"

#include <algorithm>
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
      edges_.push_back({from, to, false});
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
  int layerCount = 0;
  for (const Node& node : nodes_) layerCount = std::max(layerCount, node.Layer + 1);
  layers_.assign(static_cast<std::size_t>(layerCount), {});
  for (std::size_t v = 0; v < nodes_.size(); ++v) {
    layers_[static_cast<std::size_t>(nodes_[v].Layer)].push_back(v);
  }
  const auto place = [this](const std::vector<std::size_t>& layer) {
    const double middle = (static_cast<double>(layer.size()) - 1) / 2;
    for (std::size_t i = 0; i < layer.size(); ++i) {
      nodes_[layer[i]].X = static_cast<double>(i) - middle;
    }
  };
  for (const auto& layer : layers_) place(layer);

  // Unbroken links always join a lower layer to a higher one, so the neighbours on the side
  // a sweep comes from are those on that side.
  std::vector<std::pair<double, std::size_t>> keyed;
  const auto sweep = [&](std::vector<std::size_t>& layer, bool fromAbove) {
    keyed.clear();
    for (std::size_t v : layer) {
      const Node& node = nodes_[v];
      double sum = 0;
      std::size_t neighbours = 0;
      for (std::size_t other : fromAbove ? node.Prerequisites : node.Consequences) {
        const bool beside =
            fromAbove ? nodes_[other].Layer < node.Layer : nodes_[other].Layer > node.Layer;
        if (!beside) continue;
        sum += nodes_[other].X;
        ++neighbours;
      }
      keyed.emplace_back(neighbours == 0 ? node.X : sum / static_cast<double>(neighbours), v);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < layer.size(); ++i) layer[i] = keyed[i].second;
    place(layer);
  };
  for (std::size_t l = 1; l < layers_.size(); ++l) sweep(layers_[l], true);
  for (std::size_t l = layers_.size(); l-- > 1;) sweep(layers_[l - 1], false);
  for (std::size_t l = 1; l < layers_.size(); ++l) sweep(layers_[l], true);

  width_ = 0;
  for (const auto& layer : layers_) width_ = std::max(width_, layer.size());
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
