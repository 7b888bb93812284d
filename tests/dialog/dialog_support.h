// Helpers of the dialog tests: real input (the control tests' keys and
// clicks) given to the dialog that runs, from a second thread, while the
// test's thread is inside the modal loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "corvane/dialog.h"
#include "corvane/runtime.h"

namespace dlgtest {

using namespace cz;
using W = TWindowData;
using D = TDialogData;

inline HWND hwndOf(const Item& h) { return reinterpret_cast<HWND>(std::uintptr_t(h.nl())); }

// Polls cond from a thread that is not the dialog's, for up to timeoutMs.
bool waitFor(const std::function<bool()>& cond, int timeoutMs = 3000);

// The window with the keyboard focus in the given thread.
HWND focusIn(DWORD thread);

// Runs `steps` on a second thread once a visible dialog with the caption is
// in the foreground; the destructor waits for it.  The steps see the
// dialog's window.
class Driver {
 public:
  Driver(std::string caption, std::function<void(HWND)> steps);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

 private:
  std::thread thread_;
};

}  // namespace dlgtest
