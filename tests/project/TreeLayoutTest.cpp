/*
 * Builds small tree files from a shorthand, imports them through FileKit and checks what
 * TreeLayout makes of them. It checks layers, links, missing prerequisites, box positions, bends,
 * prerequisite chains and search. The helpers render parts of a layout as short strings, so each
 * case compares one line of text. A layout is always built after Import, on the file that Imported
 * returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "entries/Entries.h"
#include "entries/Entry.h"
#include "project/FileTestKit.h"
#include "project/TreeLayout.h"
#include "structure/Structure.h"

namespace varn {
namespace {

using test::FileKit;

// A tree whose NEEDS field names the prerequisites.
const char* const kTree =
    "0.1\r\n1\r\n0\t1\t0\t0\r\n"
    "NEEDS\t0\t0\t1\t1\tdata.str\tX\tNeeds first\r\n"
    "COST\t0\t0\t0\t1\t0\t1\tCost\r\n"
    "@\r\nNEEDS\r\n@\r\n";

// Entries written as "NAME" or "NAME<NEED,NEED", separated by blanks.
std::string TreeData(const std::string& shorthand) {
  // Each blank-separated word becomes one entry block, and the text after '<' is split at commas
  // into NEEDS lines: "D<B,C" gives "D {\r\n NEEDS B\r\n NEEDS C\r\n}\r\n". Without '<', substr
  // with npos takes the whole word.
  std::istringstream words(shorthand);
  std::string data;
  for (std::string word; words >> word;) {
    const auto mark = word.find('<');
    data += word.substr(0, mark) + " {\r\n";
    if (mark != std::string::npos) {
      std::istringstream needs(word.substr(mark + 1));
      for (std::string need; std::getline(needs, need, ',');) data += " NEEDS " + need + "\r\n";
    }
    data += "}\r\n";
  }
  return data;
}

std::shared_ptr<File> Imported(FileKit& kit, const std::string& shorthand,
                               const char* structure = kTree) {
  // The structure defaults to kTree; Import runs with nullptr, and a failed import is only flagged
  // as non-fatal, so the case still goes on.
  auto file = kit.Add(structure, TreeData(shorthand));
  file->Import(nullptr);
  EXPECT_TRUE(file->Imported);
  return file;
}

// "A B | C": the names of each layer, left to right.
std::string LayersOf(const TreeLayout& layout) {
  // Names are joined by single spaces and layers by " |", so two layers holding A and then B and C
  // read "A | B C".
  std::string text;
  for (const auto& layer : layout.Layers()) {
    if (!text.empty()) text += " |";
    for (std::size_t v : layer) text += (text.empty() ? "" : " ") + layout.Nodes()[v].Name;
  }
  return text;
}

// "0>1 1>0*": the links by node number, a broken one starred.
std::string EdgesOf(const TreeLayout& layout) {
  std::string text;
  for (const auto& edge : layout.Edges()) {
    if (!text.empty()) text += " ";
    // Links appear in the layout's own edge order, each as its node numbers, with a star when it
    // is Broken.
    text += std::to_string(edge.From) + ">" + std::to_string(edge.To) + (edge.Broken ? "*" : "");
  }
  return text;
}

std::string MissingOf(const TreeLayout& layout) {
  std::string text;
  for (const auto& node : layout.Nodes()) {
    // Each missing name is written as "NODE:NAME " with a trailing space, so the expected strings
    // end in a space too.
    for (const auto& name : node.Missing) text += node.Name + ":" + name + " ";
  }
  return text;
}

// Where each link crosses a layer between its ends, "FROM>TO over BOX" for every box it
// runs across there: through its bend in that layer, or straight from end to end.
std::string CrossedBoxes(const TreeLayout& layout) {
  const auto& nodes = layout.Nodes();
  std::string text;
  for (const auto& edge : layout.Edges()) {
    // Broken links are skipped, since they do not run downward through the layers between their
    // ends.
    if (edge.Broken) continue;
    const auto& from = nodes[edge.From];
    const auto& to = nodes[edge.To];
    for (int layer = from.Layer + 1; layer < to.Layer; ++layer) {
      // For each layer strictly between the ends, the link's x there is its bend for that layer if
      // it has one. Otherwise x is found by straight interpolation: from X 0 in layer 0 to X 3 in
      // layer 3, layer 1 gives 0 + 3 * 1 / 3 = 1.
      const auto passed = static_cast<std::size_t>(layer - from.Layer - 1);
      const double x =
          passed < edge.Bends.size()
              ? edge.Bends[passed]
              : from.X + (to.X - from.X) * (layer - from.Layer) / (to.Layer - from.Layer);
      for (std::size_t v : layout.Layers()[static_cast<std::size_t>(layer)]) {
        // Boxes are one unit wide, so an x within 0.5 of a box's centre runs across that box.
        if (std::abs(nodes[v].X - x) <= 0.5)
          text += from.Name + ">" + to.Name + " over " + nodes[v].Name + " ";
      }
    }
  }
  return text;
}

TEST(TreeLayoutTest, LayersLinksAndOrder) {
  struct Case {
    const char* what;
    const char* entries;
    const char* layers;
    const char* edges;
    const char* missing;
  };
  const std::vector<Case> cases = {
      {"diamond", "A B<A C<A D<B,C", "A | B C | D", "0>1 0>2 1>3 2>3", ""},
      {"the longest chain sets the layer", "A B<A C<B D<A,C", "A | B | C | D", "0>1 1>2 0>3 2>3",
       ""},
      {"unlinked entries keep file order", "C B A", "C B A", "", ""},
      {"ties keep file order", "R1 R2 X<R1 Y<R1", "R1 R2 | X Y", "0>2 0>3", ""},
      {"consequences sit under their prerequisites", "P Q X<Q Y<P", "P Q | Y X", "1>2 0>3", ""},
      {"a prerequisite listed later in the file", "B<A A", "A | B", "1>0", ""},
      {"a loop is broken and every entry placed", "A<B B<A C<A", "B | A | C", "1>0 0>1* 0>2", ""},
      {"an entry that needs itself", "A<A B<A", "A | B", "0>0* 0>1", ""},
      {"a missing prerequisite", "A<GONE B<A", "A | B", "0>1", "A:GONE "},
      {"a prerequisite named twice counts once", "A B<A,A", "A | B", "0>1", ""},
  };
  // Each case gets a fresh FileKit, so no file is left over from an earlier case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileKit kit;
    const auto file = Imported(kit, c.entries);
    const TreeLayout layout(*file);
    EXPECT_EQ(LayersOf(layout), c.layers);
    EXPECT_EQ(EdgesOf(layout), c.edges);
    EXPECT_EQ(MissingOf(layout), c.missing);
  }
}

TEST(TreeLayoutTest, PositionsAreCentredBoxWidthsWithTheLayerAsDepth) {
  FileKit kit;
  const TreeLayout layout(*Imported(kit, "A B C<A D<A E<A"));
  std::vector<std::pair<int, double>> places;
  for (const auto& node : layout.Nodes()) places.emplace_back(node.Layer, node.X);
  // Layer 0 holds two boxes centred on zero at -0.5 and 0.5, and layer 1 holds three at -1, 0 and
  // 1. Width is the size of the widest layer, here 3.
  EXPECT_EQ(places,
            (std::vector<std::pair<int, double>>{{0, -0.5}, {0, 0.5}, {1, -1}, {1, 0}, {1, 1}}));
  EXPECT_EQ(layout.Width(), 3u);
  EXPECT_EQ(layout.Nodes()[0].Consequences, (std::vector<std::size_t>{2, 3, 4}));
}

TEST(TreeLayoutTest, ALinkThatSkipsLayersBendsBetweenTheBoxes) {
  struct Case {
    const char* what;
    const char* entries;
    std::vector<std::vector<double>> bends;  // of each link, in link order
  };
  const std::vector<Case> cases = {
      // P>T would run straight through S, reading as P>S.
      {"past a box in the middle", "F W<F P<F S<W T<S,P", {{}, {}, {}, {}, {0.5}}},
      {"through two layers, beside the boxes", "A B<A C<B D<C,A", {{}, {}, {}, {0.5, 0.5}}},
      {"two long links, each on the side of its ends",
       "A B Z<A,B Y<Z C<Y,A D<Y,B",
       {{}, {}, {}, {}, {-0.65, -0.65}, {}, {0.65, 0.65}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileKit kit;
    const TreeLayout layout(*Imported(kit, c.entries));
    std::vector<std::vector<double>> bends;
    for (const auto& edge : layout.Edges()) bends.push_back(edge.Bends);
    ASSERT_EQ(bends.size(), c.bends.size());
    for (std::size_t e = 0; e < bends.size(); ++e) {
      SCOPED_TRACE(e);
      ASSERT_EQ(bends[e].size(), c.bends[e].size());
      for (std::size_t b = 0; b < bends[e].size(); ++b)
        EXPECT_NEAR(bends[e][b], c.bends[e][b], 1e-9);
    }
    // The bends are checked by value, then CrossedBoxes confirms that no link, bent or straight,
    // runs over a box.
    EXPECT_EQ(CrossedBoxes(layout), "");
  }
}

// A file made to need a bend per entry per layer stays within the bound: the shortest links
// are routed, the rest drawn straight.
TEST(TreeLayoutTest, BendsStayWithinTheirBound) {
  // Each Ei needs both E(i-1) and E0, so Ei sits in layer i and the link from E0 to Ei skips i-1
  // layers. That asks for about count*count/2 bends in all, far past kBendAllowance.
  std::string shorthand = "E0 E1<E0";
  const int count = 700;
  for (int i = 2; i < count; ++i) {
    shorthand += " E" + std::to_string(i) + "<E" + std::to_string(i - 1) + ",E0";
  }
  FileKit kit;
  const TreeLayout layout(*Imported(kit, shorthand));
  std::size_t bends = 0;
  std::size_t longestRouted = 0;
  std::size_t shortestStraight = count;
  for (const auto& edge : layout.Edges()) {
    const auto span =
        static_cast<std::size_t>(layout.Nodes()[edge.To].Layer - layout.Nodes()[edge.From].Layer);
    bends += edge.Bends.size();
    // A link to the next layer crosses no layer between its ends, so it can have no bend.
    if (span < 2) continue;
    if (edge.Bends.empty()) {
      shortestStraight = std::min(shortestStraight, span);
    } else {
      // A routed link gets exactly one bend for each layer it crosses; links past the allowance
      // get none at all.
      EXPECT_EQ(edge.Bends.size(), span - 1);
      longestRouted = std::max(longestRouted, span);
    }
  }
  EXPECT_LE(bends, TreeLayout::kBendAllowance + layout.Nodes().size() + layout.Edges().size());
  // The total may pass kBendAllowance by at most one node count plus one edge count. It must pass
  // the allowance here, or the bound would not have been tested.
  EXPECT_GT(bends, TreeLayout::kBendAllowance);
  EXPECT_LT(longestRouted, shortestStraight);
  EXPECT_LT(shortestStraight, static_cast<std::size_t>(count));
}

TEST(TreeLayoutTest, LinkedValuesCountByEntryAndOthersByName) {
  FileKit kit;
  const auto file = Imported(kit, "A B<A C<A");
  // A name finds the first entry that has it.
  file->Entries().Item(2)->Name = "A";
  // Item(2) is B, since Item(1) is A below. Once B is also named A, C's "A" still links only to
  // node 0, the first entry bearing that name.
  EXPECT_EQ(EdgesOf(TreeLayout(*file)), "0>1 0>2");
  file->Entries().Item(2)->Name = "B";

  const auto a = file->Entries().Item(1);
  // B's value now holds A itself, so renaming A keeps the link; C's still names "A".
  for (const auto& instance : file->Entries().Item(2)->FieldInstances()) instance->SetValue(a);
  a->Name = "Z";
  const TreeLayout renamed(*file);
  // After A is renamed Z, B's link survives through the entry, while C's value still names "A",
  // which no entry has any more.
  EXPECT_EQ(EdgesOf(renamed), "0>1");
  EXPECT_EQ(MissingOf(renamed), "C:A ");

  // A linked entry of no collection (one taken out of the file) counts by its name.
  const auto outside = std::make_shared<Entry>();
  outside->Name = "C";
  for (const auto& instance : file->Entries().Item(2)->FieldInstances())
    instance->SetValue(outside);
  // The outside entry belongs to no collection, so it is matched by its name C, giving a link from
  // node 2 to B.
  EXPECT_EQ(EdgesOf(TreeLayout(*file)), "2>1");
}

TEST(TreeLayoutTest, AFileWhoseStructureIsNoTreeGivesNothing) {
  FileKit kit;
  const char* const flat =
      "0.1\r\n1\r\n0\t0\t0\t0\r\nNEEDS\t0\t0\t1\t1\t0\tX\tNeeds first\r\n@\r\n";
  const TreeLayout layout(*Imported(kit, "A B<A", flat));
  // With this structure the layout holds no nodes and no layers at all, even though B names A.
  EXPECT_TRUE(layout.Nodes().empty());
  EXPECT_TRUE(layout.Layers().empty());
}

TEST(TreeLayoutTest, PrerequisiteChain) {
  struct Case {
    const char* what;
    const char* entries;
    std::size_t node;
    std::vector<std::size_t> chain;
  };
  const std::vector<Case> cases = {
      {"through every path, in file order", "A B<A C D<B,C E<D F<A", 4, {0, 1, 2, 3}},
      {"an entry that needs nothing", "A B<A", 0, {}},
      {"a loop ends and leaves the entry out", "A<C B<A C<B D<C", 3, {0, 1, 2}},
      {"a loop through the entry itself", "A<C B<A C<B", 1, {0, 2}},
      {"no such node", "A", 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileKit kit;
    const TreeLayout layout(*Imported(kit, c.entries));
    // A chain lists node numbers in file order and never includes the node itself, even inside a
    // loop; a node number past the end gives an empty chain.
    EXPECT_EQ(layout.PrerequisiteChain(c.node), c.chain);
  }
}

TEST(TreeLayoutTest, SearchFindsEqualNamesFirstInAnyCase) {
  FileKit kit;
  const TreeLayout layout(*Imported(kit, "LORE_FIREPIT LORE_FIRE FIRE_X LORE_WATER"));
  struct Case {
    const char* text;
    std::vector<std::size_t> found;
  };
  const std::vector<Case> cases = {
      {"lore_fire", {1, 0}}, {"FIRE", {0, 1, 2}}, {"water", {3}}, {"ash", {}}, {"", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(layout.Search(c.text), c.found);
  }
  EXPECT_EQ(layout.NodeOf(layout.Nodes()[2].Entry.get()), 2u);
  EXPECT_EQ(layout.NodeOf(nullptr), std::nullopt);
}

// Random files, loops and all: every entry is placed once, an unbroken link always goes
// down, each layer is as deep as its longest chain of unbroken links, each layer's boxes and
// bends stand apart around the middle, and no link runs across a box.
TEST(TreeLayoutTest, RandomFilesKeepTheLayoutRules) {
  // The fixed seed 7 makes every round's file the same from run to run.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const int count = 1 + static_cast<int>(random() % 300);
    std::string shorthand;
    for (int i = 0; i < count; ++i) {
      shorthand += "E" + std::to_string(i);
      // Mostly earlier entries, sometimes any entry, which makes loops.
      const int needs = static_cast<int>(random() % 4);
      for (int n = 0; n < needs; ++n) {
        // One need in five may name any entry, including a later one or the entry itself, which
        // makes loops. The rest name an earlier entry; entry 0 can only name itself.
        const int other = random() % 5 == 0 ? static_cast<int>(random() % count)
                                            : (i == 0 ? 0 : static_cast<int>(random() % i));
        shorthand += (n == 0 ? "<E" : ",E") + std::to_string(other);
      }
      shorthand += " ";
    }
    FileKit kit;
    const TreeLayout layout(*Imported(kit, shorthand));
    const auto& nodes = layout.Nodes();
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>(count));

    // Each layer's places, boxes (width 1) and bends, by X.
    std::vector<std::vector<std::pair<double, double>>> places(layout.Layers().size());
    std::vector<int> seen(nodes.size(), 0);
    for (std::size_t l = 0; l < layout.Layers().size(); ++l) {
      const auto& layer = layout.Layers()[l];
      ASSERT_FALSE(layer.empty());
      for (std::size_t i = 0; i < layer.size(); ++i) {
        ++seen[layer[i]];
        EXPECT_EQ(nodes[layer[i]].Layer, static_cast<int>(l));
        places[l].emplace_back(nodes[layer[i]].X, 1.0);
      }
    }
    for (const auto& edge : layout.Edges()) {
      for (std::size_t b = 0; b < edge.Bends.size(); ++b) {
        // Bend b of a link lies in the layer b+1 below the link's start, and is given the narrower
        // kBendWidth.
        places[static_cast<std::size_t>(nodes[edge.From].Layer) + 1 + b].emplace_back(
            edge.Bends[b], TreeLayout::kBendWidth);
      }
    }
    for (auto& row : places) {
      std::sort(row.begin(), row.end());
      for (std::size_t i = 1; i < row.size(); ++i) {
        // Neighbours in a row must stand at least half their summed widths apart, so no box or
        // bend overlaps another; 1e-9 allows for rounding.
        EXPECT_GE(row[i].first - row[i - 1].first + 1e-9, (row[i].second + row[i - 1].second) / 2);
      }
      // The left edge of the leftmost item mirrors the right edge of the rightmost, so every row
      // is centred on zero, and both of its end centres stay within Reach.
      EXPECT_NEAR(row.front().first - row.front().second / 2,
                  -(row.back().first + row.back().second / 2), 1e-9);
      EXPECT_LE(std::abs(row.front().first), layout.Reach() + 1e-9);
      EXPECT_LE(std::abs(row.back().first), layout.Reach() + 1e-9);
    }
    EXPECT_EQ(CrossedBoxes(layout), "");
    EXPECT_EQ(seen, std::vector<int>(nodes.size(), 1));

    std::vector<int> deepest(nodes.size(), 0);
    // Broken links must not point downward. Each unbroken link must go down, and it raises its
    // target's depth to at least one below its source.
    for (const auto& edge : layout.Edges()) {
      if (edge.Broken) {
        EXPECT_GE(nodes[edge.From].Layer, nodes[edge.To].Layer);
        continue;
      }
      EXPECT_LT(nodes[edge.From].Layer, nodes[edge.To].Layer);
      deepest[edge.To] = std::max(deepest[edge.To], nodes[edge.From].Layer + 1);
    }
    // A node with no unbroken prerequisites keeps depth 0, so this also checks that such nodes sit
    // in the top layer.
    for (std::size_t v = 0; v < nodes.size(); ++v) EXPECT_EQ(nodes[v].Layer, deepest[v]);
  }
}

}  // namespace
}  // namespace varn
