// The resource tracker: the GDI objects that the native layer made for xBase
// code and that are still alive, each with its type and the call chain that
// created it.  CHECKRES writes them to "checkres.txt".
#include <cstdint>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

#include "corvane/runtime.h"

namespace cz {
namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

struct Entry {
  Item type;
  Item handle;
  std::string chain;
  std::uint32_t previous = kNone, next = kNone;  // in order of creation
  std::uint32_t nextSame = kNone;                // the next entry of this handle
};

// The live entries in order of creation, linked through slots that a
// deletion frees for the next creation; and for each handle its first and
// last entry, linked through nextSame in that order, so that a deletion
// finds the first one without a search.  The index's nodes come from a pool,
// so that a creation and a deletion cost no heap calls.
class Tracker {
 public:
  void add(const Item& type, const Item& handle, std::string chain) {
    std::uint32_t at = freeSlot();
    slots_[at] = Entry{type, handle, std::move(chain), last_, kNone, kNone};
    (last_ == kNone ? first_ : slots_[last_].next) = at;
    last_ = at;
    if (!handle.isNumeric()) return;
    auto [same, inserted] = byHandle_.try_emplace(handle.num(), Same{at, at});
    if (!inserted) same->second.last = slots_[same->second.last].nextSame = at;
  }

  void removeFirst(double handle) {
    auto found = byHandle_.find(handle);
    if (found == byHandle_.end()) return;
    Same& same = found->second;
    std::uint32_t gone = same.first;
    if (gone == same.last)
      byHandle_.erase(found);
    else
      same.first = slots_[gone].nextSame;
    Entry& e = slots_[gone];
    (e.previous == kNone ? first_ : slots_[e.previous].next) = e.next;
    (e.next == kNone ? last_ : slots_[e.next].previous) = e.previous;
    e = Entry{};
    e.next = free_;
    free_ = gone;
  }

  template <class F>
  void forEach(F visit) const {
    for (std::uint32_t at = first_; at != kNone; at = slots_[at].next) visit(slots_[at]);
  }

 private:
  struct Same {
    std::uint32_t first, last;
  };

  std::uint32_t freeSlot() {
    if (free_ == kNone) {
      slots_.emplace_back();
      return std::uint32_t(slots_.size() - 1);
    }
    std::uint32_t at = free_;
    free_ = slots_[at].next;
    return at;
  }

  std::vector<Entry> slots_;
  std::uint32_t first_ = kNone, last_ = kNone, free_ = kNone;
  std::pmr::unsynchronized_pool_resource pool_;
  std::pmr::unordered_map<double, Same> byHandle_{&pool_};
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
  tracker().add(f[2], f[1], callChain(f));
  return Item();
}

// Removes the first entry whose handle equals nHandle.
CZ_FUNCTION(CZDELRESOURCE) {
  if (f[1].isNumeric()) tracker().removeFirst(f[1].num());
  return Item();
}

CZ_FUNCTION(CHECKRES) {
  std::vector<std::string> lines;
  tracker().forEach([&](const Entry& entry) {
    if (entry.handle.num() != 0)
      lines.push_back(entry.type.str() + "," + std::to_string(entry.handle.i64()) + "," +
                      entry.chain + "\r\n");
  });
  for (const std::string& line : lines) call("LOGFILE"_f, "checkres.txt", Item::array({line}));
  call("LOGFILE"_f, "checkres.txt", Item::array({std::string(100, '=')}));
  return Item();
}

}  // namespace cz
