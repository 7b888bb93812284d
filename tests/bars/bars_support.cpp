/*
 * Puts a frame window on screen, feeds it real mouse and key events and reads back its painted
 * pixels. Input only enters the system queue, so nothing happens until messages are pumped:
 * clickAt does that itself, while pressKey leaves it to the caller.
 */
#include "bars_support.h"

#include <algorithm>

namespace bars {

Item shownFrame(int width, int height, const char* title) {
  Item wnd = services::shownWindow(40, 40, width, height, title);
  SetForegroundWindow(hwndOf(wnd));
  cz::test::pumpPending();
  return wnd;
}

namespace {

void sendButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

}  // namespace

void clickAt(HWND hWnd, int x, int y, bool twice) {
  services::moveMouseOnto(hWnd, x, y);
  for (int n = twice ? 2 : 1; n > 0; --n) {
    sendButton(MOUSEEVENTF_LEFTDOWN);
    sendButton(MOUSEEVENTF_LEFTUP);
  }
  cz::test::pumpUntil([] { return false; }, 100);
}

void pressKey(BYTE vKey) {
  keybd_event(vKey, 0, 0, 0);
  keybd_event(vKey, 0, KEYEVENTF_KEYUP, 0);
}

cz::test::Pixels shown(HWND hWnd) {
  cz::test::pumpPending();
  return cz::test::captureClient(hWnd);
}

int countColour(const cz::test::Pixels& p, RECT r, COLORREF colour) {
  int n = 0;
  // The rectangle is clipped to the capture, so parts outside it count nothing.
  for (int y = std::max(0L, r.top); y < std::min(LONG(p.height), r.bottom); ++y)
    for (int x = std::max(0L, r.left); x < std::min(LONG(p.width), r.right); ++x)
      n += p.at(x, y) == cz::test::rgbOf(colour);
  return n;
}

}  // namespace bars
