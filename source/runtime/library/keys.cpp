// Key blocks: SETKEY(nKey, [bAction]).
#include <map>

#include "corvane/frame.h"

namespace cz {
namespace {

std::map<std::int64_t, Item>& keyBlocks() {
  static std::map<std::int64_t, Item> blocks;
  return blocks;
}

}  // namespace

// SETKEY(nKey) answers the block of the key, or NIL; SETKEY(nKey, bAction)
// also sets it, and a NIL bAction removes it.
CZ_FUNCTION(SETKEY) {
  if (!f[1].isNumeric()) return Item();
  auto& blocks = keyBlocks();
  std::int64_t key = f[1].i64();
  auto it = blocks.find(key);
  Item previous = it == blocks.end() ? Item() : it->second;
  if (f.pcount() >= 2) {
    if (f[2].isBlock())
      blocks[key] = f[2];
    else if (f[2].isNil() && it != blocks.end())
      blocks.erase(it);
  }
  return previous;
}

}  // namespace cz
