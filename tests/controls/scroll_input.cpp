/*
 * Plays a mouse press, drag and release as real input. The press goes out on the calling thread; a
 * second thread sends the moves and the release while the caller pumps messages until that thread
 * is done.
 */
#include "scroll_input.h"

#include <atomic>
#include <thread>
#include <vector>

#include "control_support.h"
#include "gui_test.h"

namespace ctltest {

void pressAndDrag(POINT from, std::initializer_list<POINT> path) {
  auto send = [](DWORD flags, POINT at) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    // Absolute coordinates run from 0 to 65535: on a screen 1920 wide, x = 1919 becomes 65535.
    in.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    SendInput(1, &in, sizeof in);
  };
  send(MOUSEEVENTF_MOVE, from);
  send(MOUSEEVENTF_LEFTDOWN, from);
  if (path.size() == 0) {
    send(MOUSEEVENTF_LEFTUP, from);
    settle();
    return;
  }
  std::vector<POINT> moves(path);
  std::atomic<bool> done{false};
  std::thread rest([&] {
    POINT last = from;
    for (POINT p : moves) {
      Sleep(150);
      send(MOUSEEVENTF_MOVE, last = p);
    }
    Sleep(150);
    send(MOUSEEVENTF_LEFTUP, last);
    done = true;
  });
  cz::test::pumpUntil([&] { return done.load(); });
  rest.join();
  settle();
}

}  // namespace ctltest
