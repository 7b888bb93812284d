// The resource tracker: the GDI objects that the native layer made for xBase
// code and that are still alive, each with its type and the call chain that
// created it.  CHECKRES writes them to "checkres.txt".
#include <string>

#include "corvane/runtime.h"

namespace cz {
namespace {

// {cType, nHandle, cCallChain} per live object, in order of creation.
const Item& tracked() {
  static const Item list = Item::array();
  return list;
}

// "name(line)->name(line)..." from the caller of the reporting function's
// caller outwards (level 0 is CZADDRESOURCE, 1 the native creator, 2 the
// function that called the creator).
std::string callChain() {
  std::string chain;
  for (int level = 3;; ++level) {
    std::string name = call("PROCNAME"_f, level).str();
    if (name.empty()) break;
    chain += name + "(" + std::to_string(call("PROCLINE"_f, level).ni()) + ")->";
  }
  if (!chain.empty()) chain.resize(chain.size() - 2);
  return chain;
}

}  // namespace

CZ_FUNCTION(CZADDRESOURCE) {
  tracked().push(Item::array({f[2], f[1], callChain()}));
  return Item();
}

CZ_FUNCTION(CZDELRESOURCE) {
  const Item& list = tracked();
  if (!f[1].isNumeric()) return Item();
  for (std::size_t i = 1; i <= list.len(); ++i) {
    if (list[i][2].num() != f[1].num()) continue;
    call("ADEL"_f, list, Item(std::int64_t(i)));
    list.resize(list.len() - 1);
    break;
  }
  return Item();
}

CZ_FUNCTION(CHECKRES) {
  const Item& list = tracked();
  for (std::size_t i = 1; i <= list.len(); ++i) {
    const Item& entry = list[i];
    if (entry[2].num() == 0) continue;
    std::string line =
        entry[1].str() + "," + std::to_string(entry[2].i64()) + "," + entry[3].str() + "\r\n";
    call("LOGFILE"_f, "checkres.txt", Item::array({line}));
  }
  call("LOGFILE"_f, "checkres.txt", Item::array({std::string(100, '=')}));
  return Item();
}

}  // namespace cz
