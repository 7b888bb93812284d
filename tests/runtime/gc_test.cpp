#include <gtest/gtest.h>

#include "corvane/runtime.h"

using namespace cz;

CZ_DATA(TNode, HBObject, oParent, aChildren, bAction, cName);

CZ_CLASS(TNode, HBObject) {
  c.init(TNodeData::aChildren, Item::array());
  c.classData("oLast");
}

namespace {

using N = TNodeData;

Item node(const char* name) {
  Item n = TNodeClass().instance();
  n[N::cName] = name;
  return n;
}

// A parent holding its children, each child pointing back at its parent and
// holding a block that captures it.
Item windowLikeGraph() {
  Item parent = node("parent");
  for (const char* name : {"a", "b", "c"}) {
    Item child = node(name);
    child[N::oParent] = parent;
    child[N::bAction] = block(with(child), [](Item& self) { return self[N::cName]; });
    parent[N::aChildren].push(child);
  }
  parent[N::bAction] = block(with(Var(parent)), [](Item& p) { return p[N::cName]; });
  return parent;
}

// The class keeps its DATA's initial values: build it before counting.
void settle() {
  TNodeClass();
  collectGarbage();
}

TEST(Collector, FreesAGraphThatRefersBothWays) {
  settle();
  std::size_t before = liveContainers();
  {
    Item graph = windowLikeGraph();
    EXPECT_GT(liveContainers(), before + 10);
  }
  // Reference counts alone cannot free it.
  EXPECT_GT(liveContainers(), before);
  call("HB_GCALL"_f);
  EXPECT_EQ(liveContainers(), before);
}

TEST(Collector, KeepsWhatIsStillReferenced) {
  settle();
  std::size_t before = liveContainers();
  Item graph = windowLikeGraph();
  Item child = graph[N::aChildren][2];
  graph = Item();                   // only the child is held now, and it reaches everything
  EXPECT_EQ(collectGarbage(), 0u);  // nothing of the graph goes
  EXPECT_EQ(child[N::cName].str(), "b");
  Item parent = child[N::oParent];
  EXPECT_EQ(parent[N::aChildren].len(), 3u);
  EXPECT_EQ(parent[N::bAction].eval().str(), "parent");
  EXPECT_EQ(child[N::bAction].eval().str(), "b");
  child = Item();
  parent = Item();
  collectGarbage();
  EXPECT_EQ(liveContainers(), before);
}

TEST(Collector, ClassDataAndCellsAreRoots) {
  settle();
  std::size_t before = liveContainers();
  TNodeClass().instance().send("_oLast"_m, windowLikeGraph());
  collectGarbage();
  Item kept = TNodeClass().instance().send("oLast"_m);
  EXPECT_EQ(kept[N::aChildren][3][N::cName].str(), "c");
  kept = Item();
  TNodeClass().instance().send("_oLast"_m, Item());
  collectGarbage();
  EXPECT_EQ(liveContainers(), before);

  {
    Var shared(Item::array());
    shared->push(shared);  // a cell that holds itself through an array
    Item reader = block(with(shared), [](Item& a) { return a.len(); });
    EXPECT_EQ(reader.eval().i64(), 1);
    collectGarbage();
    EXPECT_EQ(reader.eval().i64(), 1);  // held by the block, which the test holds
  }
  collectGarbage();
  EXPECT_EQ(liveContainers(), before);
}

}  // namespace
