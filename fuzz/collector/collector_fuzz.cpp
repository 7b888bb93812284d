// Arrays, objects, blocks and shared variables in random graphs, cycles
// included, against the cycle collector: what a kept root reaches stays
// alive and readable, and once every root is dropped the live count is back
// where it was.
#include "support/fuzz_input.h"

using namespace cz;

namespace {

// A node of the graph: a container that other nodes can be stored into.
Item newNode(fuzz::Input& in, std::vector<Item>& nodes) {
  switch (in.pick(4)) {
    case 0: return Item::array(in.pick(4) + 1);
    case 1: return errorNew();  // an object with instance variables
    case 2: {
      Var shared(nodes.empty() ? Item() : nodes[in.pick(nodes.size())]);
      return block(with(shared), [](Item& v, const Item& x) -> Item {
        if (!x.isNil()) v = x;
        return v;
      });
    }
    default:
      return block(with(Item::array(1)), [](Item& a, const Item& x) -> Item {
        a[1] = x;
        return a;
      });
  }
}

// Stores `value` somewhere inside `node`.
void link(fuzz::Input& in, const Item& node, const Item& value) {
  if (node.isBlock()) {
    node.eval(value);
  } else if (node.len() > 0) {
    node[in.pick(node.len()) + 1] = value;
  } else {
    node.push(value);
  }
}

// Reads every container reachable from v once (ASan sees a freed one).
void walk(const Item& v, std::vector<const GcObject*>& seen) {
  if (const GcObject* c = v.container()) {
    for (const GcObject* s : seen)
      if (s == c) return;
    seen.push_back(c);
  }
  if (v.isArray() || v.isObject())
    for (std::size_t i = 1; i <= v.len(); ++i) walk(v[i], seen);
  else if (v.isBlock())
    for (const Item& captured : v.blockData()->captures) walk(captured.deref(), seen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshRun();
  static const bool classBuilt = (errorNew(), true);  // the Error class lives on
  (void)classBuilt;
  fuzz::Input in(data, size);
  fuzz::LiveCount live;
  {
    std::vector<Item> nodes;
    for (std::size_t n = in.pick(24) + 1; n > 0; --n) nodes.push_back(newNode(in, nodes));
    for (int edges = 0; !in.empty() && edges < 200; ++edges) {
      const Item& from = nodes[in.pick(nodes.size())];
      link(in, from, in.flag() ? nodes[in.pick(nodes.size())] : in.item());
      if (in.pick(16) == 0) {
        // Drop some roots, collect, and read what the rest still reach.
        for (std::size_t i = in.pick(nodes.size()); i < nodes.size(); i += 2) nodes[i] = Item();
        collectGarbage();
        std::vector<const GcObject*> seen;
        for (const Item& root : nodes) walk(root, seen);
        for (Item& root : nodes)
          if (root.isNil()) root = newNode(in, nodes);
      }
    }
  }
  live.expectBack();
  return 0;
}
