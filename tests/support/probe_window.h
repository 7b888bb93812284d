// Probe windows for tests: TProbe, a TWindow whose message methods record
// each call {cMethod, args...} in aCalls and answer xAnswer, and whose
// HandleEvent runs its Cargo block for WM_APP; helpers that make windows and
// run a body inside the message loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "corvane/runtime.h"
#include "corvane/window.h"

using namespace cz;

CZ_DATA(TProbe, TWindow, aCalls, xAnswer);

namespace probe {

using W = TWindowData;
using P = TProbeData;

// A hidden top-level probe window (pixel coordinates).
Item newProbe(int top = 10, int left = 10, int bottom = 110, int right = 210);
// The same of another TWindow class, captioned "probe".
Item newWindowOf(const Class& cls, int top = 10, int left = 10, int bottom = 110, int right = 210);
HWND hwndOf(const Item& wnd);
// Runs body inside WINRUN with wnd as the application window, and ends the
// loop after it (or after 10 s, should the body hang).
void runInLoop(const Item& wnd, const std::function<void()>& body);
// The recorded call names, in order.
std::string callNames(const Item& probe);

}  // namespace probe
