// TTimer and TIMEREVENT: window timers, ticking through WM_TIMER to the owner
// window, whose Timer method finds the timer by its id.
#include "corvane/timer.h"

#include "corvane/window.h"
#include "object_helpers.h"

using namespace cz;
using T = TTimerData;

namespace {

// Every timer from New to End, and the id counter (ids are never reused).
Item& timers() {
  static Item list = Item::array();
  return list;
}
std::int64_t nextId = 1;

}  // namespace

namespace cz {

CZ_CLASS(TTimer, HBObject) {
  // New([nInterval], [bAction], [oWnd])
  c.method(
      "New", [](const Item& self, const Item& nInterval, const Item& bAction, const Item& oWnd) {
        self[T::nInterval] = nInterval.isNil() ? Item(18) : nInterval;
        self[T::bAction] = bAction.isNil() ? block([] {}) : bAction;
        self[T::nId] = nextId++;
        self[T::lActive] = false;
        self[T::hWndOwner] = oWnd.isNil() ? call("GETACTIVEWINDOW"_f) : oWnd[TWindowData::hWnd];
        timers().push(self);
        return self;
      });
  c.method("Activate", [](const Item& self) {
    self[T::nId] = call("SETTIMER"_f, self[T::hWndOwner], self[T::nId], self[T::nInterval], 0);
    self[T::lActive] = true;
    return Item();
  });
  c.method("DeActivate", [](const Item& self) {
    self[T::lActive] = false;
    return call("KILLTIMER"_f, self[T::hWndOwner], self[T::nId]);
  });
  c.method("End", [](const Item& self) {
    self.send("DeActivate"_m);
    eraseSame(timers(), self);
    return Item();
  });
}

Item TTimer::New(const TTimerNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nInterval, a.bAction, a.oWnd);
}

}  // namespace cz

// TIMEREVENT(nId): the action of the active timer with that id.
CZ_FUNCTION(TIMEREVENT) {
  const Item& list = timers();
  for (std::size_t i = 1, n = list.len(); i <= n; ++i) {
    Item timer = list[i];
    if (timer[T::nId].num() != f[1].num()) continue;
    if (timer[T::lActive].log()) timer[T::bAction].eval();
    break;
  }
  return 0;
}
