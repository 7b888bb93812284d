// Every test program that links the support library runs each test under a window guard: the
// top-level windows of this program that a test created on its thread and left alive are destroyed
// when the test ends, whether it passed or failed, so that none reaches the next test.
#pragma once

#include <windows.h>

#include <vector>

namespace cz::test {

// This thread's top-level windows created by this program (windows of the system's own classes,
// such as the input method's, are not among them).
std::vector<HWND> programWindows();

}  // namespace cz::test
