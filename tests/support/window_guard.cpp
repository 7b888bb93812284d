// The window guard: a GoogleTest listener, installed by a static initialiser, that notes the
// program's windows when a test starts and destroys those the test added when it ends.
#include "window_guard.h"

#include "gui_test.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cz::test {

namespace {

struct Scan {
  HINSTANCE program = GetModuleHandleA(nullptr);
  std::vector<HWND> found;
};

BOOL CALLBACK visit(HWND hwnd, LPARAM lParam) noexcept {
  auto* scan = reinterpret_cast<Scan*>(lParam);
  if (reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE)) == scan->program)
    scan->found.push_back(hwnd);
  return TRUE;
}

}  // namespace

std::vector<HWND> programWindows() {
  Scan scan;
  EnumThreadWindows(GetCurrentThreadId(), visit, reinterpret_cast<LPARAM>(&scan));
  return scan.found;
}

namespace {

class WindowGuard : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { before_ = programWindows(); }

  void OnTestEnd(const ::testing::TestInfo&) override {
    bool destroyed = false;
    for (HWND hwnd : programWindows()) {
      // Destroying an owner takes its owned windows with it.
      if (std::find(before_.begin(), before_.end(), hwnd) == before_.end() && IsWindow(hwnd))
        destroyed = DestroyWindow(hwnd) || destroyed;
    }
    // What the windows posted on their way out is handled before the next test starts.
    if (destroyed) pumpPending();
    before_.clear();
  }

  std::vector<HWND> before_;
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new WindowGuard);
  return true;
}();

}  // namespace
}  // namespace cz::test
