// TProbe: a TWindow whose message methods (every method of the dispatcher's
// table) record each call {cMethod, args...} in aCalls and answer xAnswer,
// and whose HandleEvent runs its Cargo block for WM_APP.
#include "probe_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "classes/window_dispatch.h"

using namespace probe;

namespace {

void record(const Item& self, const Frame& f) {
  // The name is element 1, which callNames relies on; arguments follow from element 2.
  Item entry = Item::array({Item(f.symbol()->name)});
  for (const Item& p : f.params()) entry.push(p.deref());
  self[P::aCalls].push(entry);
}

Item recordCall(Frame& f) {
  record(f.self(), f);
  // Read at each call, so a test can change the answer between calls.
  return f.self()[P::xAnswer];
}

}  // namespace

CZ_CLASS(TProbe, TWindow) {
  c.classData("lRegistered", false);
  c.init(P::aCalls, Item::array());
  // Every method of the dispatcher's table: recorded, answering xAnswer.
  for (const MessageRoute& route : messageRoutes())
    for (const Symbol* method : route.sent())
      if (method->name != "DESTROY") c.method(method->name, recordCall);
  // Destroy is recorded and still unlinks the window.
  c.method("Destroy", [](const Item& self, Frame& f) {
    record(self, f);
    // The lookup is told to go past TProbe; a plain send of Destroy would come back to this
    // method.
    return sendSuper(TProbeClass(), self, "Destroy"_m);
  });
  c.method("HandleEvent", [](const Item& self, const Item& nMsg, const Item& wP, const Item& lP) {
    if (nMsg.num() == WM_APP && self[W::Cargo].isBlock()) return self[W::Cargo].eval(self);
    return sendSuper(TProbeClass(), self, "HandleEvent"_m, nMsg, wP, lP);
  });
}

namespace {

void CALLBACK endLoop(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

}  // namespace

namespace probe {

Item newWindowOf(const Class& cls, int top, int left, int bottom, int right) {
  return TWindow::New({.nTop = top,
                       .nLeft = left,
                       .nBottom = bottom,
                       .nRight = right,
                       .cTitle = "probe",
                       .lPixel = true},
                      cls);
}

Item newProbe(int top, int left, int bottom, int right) {
  return newWindowOf(TProbeClass(), top, left, bottom, right);
}

HWND hwndOf(const Item& wnd) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(wnd[W::hWnd].i64()));
}

void runInLoop(const Item& wnd, const std::function<void()>& body) {
  // Static because the block below captures nothing. Calls must therefore not nest: an inner one
  // would replace both values.
  static const std::function<void()>* current = nullptr;
  static bool ran = false;
  current = &body;
  ran = false;
  wnd[W::Cargo] = block([](const Item& self) {
    // Cleared before the body runs, so another WM_APP goes to the parent's HandleEvent instead of
    // running the body again.
    self[W::Cargo] = Item();
    ran = true;
    (*current)();
    call("POSTQUITMESSAGE"_f, 0);
  });
  // Ends the loop after 10 s if the body never gets its turn, so the test fails instead of
  // hanging. Without a window the timer is known by the returned id, which KillTimer needs.
  UINT_PTR watchdog = SetTimer(nullptr, 0, 10000, endLoop);
  // Posted before the loop starts; it waits in the queue until WINRUN fetches it.
  PostMessageA(hwndOf(wnd), WM_APP, 0, 0);
  call("WINRUN"_f, wnd[W::hWnd]);
  KillTimer(nullptr, watchdog);
  if (!ran) ADD_FAILURE() << "the loop did not run the body";
}

std::string callNames(const Item& probe) {
  std::string names;
  const Item& calls = probe[P::aCalls];
  // Items count from 1, and the separator is skipped for the first: calls "A" and "B" give "A B",
  // no calls an empty string.
  for (std::size_t i = 1; i <= calls.len(); ++i) names += (i > 1 ? " " : "") + calls[i][1].str();
  return names;
}

}  // namespace probe
