/*
 * Creates the windows that control tests work on and drives them with real mouse and key input.
 * Input from SendInput only reaches a window once its thread pumps messages, so most of the input
 * helpers end in settle, which dispatches for a fixed time. queueClickAt alone leaves its events
 * waiting for a loop that is already running. waitInLoop pumps through SYSREFRESH instead of
 * pumpUntil and stops as soon as its condition holds.
 */
#include "control_support.h"

#include <cstring>
#include <vector>

#include "gui_test.h"

using cz::test::pumpUntil;

CZ_CLASS(TCzField, TControl) {
  // New(nTop, nLeft, nWidth, nHeight, oWnd, bValid): an EDIT child, pixels.
  c.method("New", [](const Item& self, const Item& nTop, const Item& nLeft, const Item& nWidth,
                     const Item& nHeight, const Item& oWnd, const Item& bValid) {
    using ctltest::W;
    self[W::nTop] = nTop;
    self[W::nLeft] = nLeft;
    // Bottom and right are inclusive: top 10 and height 20 give nBottom 29.
    self[W::nBottom] = nTop + nHeight - Item(1);
    self[W::nRight] = nLeft + nWidth - Item(1);
    self[W::oWnd] = oWnd;
    self[W::bValid] = bValid;
    self[W::nStyle] = std::int64_t(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
    self[W::nId] = self.send("GetNewId"_m);
    self.send("Create"_m, "EDIT");
    oWnd.send("AddControl"_m, self);
    return self;
  });
}

namespace ctltest {

HWND hwndOf(const Item& wnd) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(wnd[W::hWnd].i64()));
}

Item newParent(int top, int left, int bottom, int right) {
  Item wnd = TWindow::New({.nTop = top,
                           .nLeft = left,
                           .nBottom = bottom,
                           .nRight = right,
                           .cTitle = "controls",
                           .lPixel = true});
  HWND hwnd = hwndOf(wnd);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  SetForegroundWindow(hwnd);
  // Keys from SendInput go to the foreground window, so typing must not start earlier; after 2
  // seconds the window is returned either way.
  pumpUntil([&] { return GetForegroundWindow() == hwnd; }, 2000);
  return wnd;
}

Item newField(const Item& parent, int top, int left, int width, int height, Item bValid) {
  return TCzFieldClass().instance().send("New"_m, top, left, width, height, parent, bValid);
}

void putOnClipboard(const std::string& text) {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  // SetClipboardData wants movable memory and owns it once it succeeds, so it is not freed here.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  memcpy(GlobalLock(mem), text.c_str(), text.size() + 1);
  GlobalUnlock(mem);
  SetClipboardData(CF_TEXT, mem);
  CloseClipboard();
}

std::string clipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text;
}

void typeChord(std::initializer_list<WORD> keys) {
  cz::test::typeChord(keys);
  settle();
}

namespace {

void mouseInput(DWORD flags, POINT at = {}) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    // Absolute positions run from 0 to 65535 over the primary screen: at 1920 pixels wide, x =
    // 1919 becomes 65535.
    in.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  SendInput(1, &in, sizeof in);
}

}  // namespace

void moveMouseTo(POINT at) {
  mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at);
  settle(30);
}

void dragMouse(POINT from, std::initializer_list<POINT> path) {
  moveMouseTo(from);
  mouseInput(MOUSEEVENTF_LEFTDOWN);
  settle(50);
  // With an empty path the button goes up where it went down, which is how clickAt makes a click.
  for (POINT p : path) moveMouseTo(p);
  mouseInput(MOUSEEVENTF_LEFTUP);
  settle();
}

void clickAt(POINT at) { dragMouse(at, {}); }

void queueClickAt(POINT at) {
  mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, at);
  mouseInput(MOUSEEVENTF_LEFTDOWN);
  mouseInput(MOUSEEVENTF_LEFTUP);
}

void rightClickAt(POINT at) {
  moveMouseTo(at);
  mouseInput(MOUSEEVENTF_RIGHTDOWN);
  mouseInput(MOUSEEVENTF_RIGHTUP);
  settle();
}

POINT centreOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT screenPoint(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}

RECT rectInParent(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  // The rectangle is converted as two points, its top-left and bottom-right corners.
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void settle(int ms) {
  // The condition never holds, so the whole time is spent pumping.
  pumpUntil([] { return false; }, ms);
}

bool waitInLoop(const std::function<bool()>& cond, int timeoutMs) {
  DWORD until = GetTickCount() + DWORD(timeoutMs);
  for (;;) {
    call("SYSREFRESH"_f);
    if (cond()) return true;
    // The signed difference stays right when the tick count wraps: until = 5 and a count of
    // 0xFFFFFFFB still leave 10 ms.
    if (long(until - GetTickCount()) <= 0) return cond();
    // Wakes after 10 ms at the latest, so a condition that changes without a message is noticed
    // too.
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

}  // namespace ctltest
