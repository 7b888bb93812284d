// The resource tracker: the GDI objects that the native layer made for xBase
// code and that are still alive, each with its type and the call chain that
// created it.  CHECKRES writes them to "checkres.txt".
#include <iterator>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "corvane/runtime.h"

namespace cz {
namespace {

struct Entry {
  std::string type;
  Item handle;
  std::string chain;
};

// The live entries in order of creation, and for each handle its entries in
// that order, so that a deletion finds the first one without a search.
struct Tracker {
  std::list<Entry> entries;
  std::unordered_map<double, std::vector<std::list<Entry>::iterator>> byHandle;
};

Tracker& tracker() {
  static Tracker t;
  return t;
}

// "name(line)->name(line)..." as PROCNAME and PROCLINE give them from level 3
// of `adding` (CZADDRESOURCE) outwards: level 1 is the native creator and 2
// the function that called it.
std::string callChain(Frame& adding) {
  std::string chain;
  Frame* below = frameAbove(&adding, 2);
  for (Frame* level = below ? below->caller() : nullptr; level; level = level->caller()) {
    std::string name = level->name();
    if (name.empty()) break;
    chain += name + "(" + std::to_string(below->callLine()) + ")->";
    below = level;
  }
  if (!chain.empty()) chain.resize(chain.size() - 2);
  return chain;
}

}  // namespace

CZ_FUNCTION(CZADDRESOURCE) {
  Tracker& t = tracker();
  t.entries.push_back(Entry{f[2].str(), f[1], callChain(f)});
  if (f[1].isNumeric()) t.byHandle[f[1].num()].push_back(std::prev(t.entries.end()));
  return Item();
}

// Removes the first entry whose handle equals nHandle.
CZ_FUNCTION(CZDELRESOURCE) {
  if (!f[1].isNumeric()) return Item();
  Tracker& t = tracker();
  auto found = t.byHandle.find(f[1].num());
  if (found == t.byHandle.end()) return Item();
  std::vector<std::list<Entry>::iterator>& same = found->second;
  t.entries.erase(same.front());
  same.erase(same.begin());
  if (same.empty()) t.byHandle.erase(found);
  return Item();
}

CZ_FUNCTION(CHECKRES) {
  for (const Entry& entry : tracker().entries) {
    if (entry.handle.num() == 0) continue;
    std::string line =
        entry.type + "," + std::to_string(entry.handle.i64()) + "," + entry.chain + "\r\n";
    call("LOGFILE"_f, "checkres.txt", Item::array({line}));
  }
  call("LOGFILE"_f, "checkres.txt", Item::array({std::string(100, '=')}));
  return Item();
}

}  // namespace cz
