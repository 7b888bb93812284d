// Input natives: the caret, the mouse capture and mouse tracking.
#include "native.h"

using namespace cz;
using namespace cz::win;

CZ_FUNCTION(CREATECARET) {
  CreateCaret(handle(f[1]), handle<HBITMAP>(f[2]), f[3].ni(), f[4].ni());
  return Item();
}

CZ_FUNCTION(DESTROYCARET) {
  DestroyCaret();
  return Item();
}

CZ_FUNCTION(SHOWCARET) {
  ShowCaret(handle(f[1]));
  return Item();
}

CZ_FUNCTION(HIDECARET) {
  HideCaret(handle(f[1]));
  return Item();
}

// Answers the window that had the capture.
CZ_NATIVE_ENTERS_WINDOWS(SETCAPTURE) { return handleItem(SetCapture(handle(f[1]))); }

CZ_FUNCTION(GETCAPTURE) { return handleItem(GetCapture()); }

CZ_NATIVE_ENTERS_WINDOWS(RELEASECAPTURE) {
  ReleaseCapture();
  return Item();
}

// TRACKMOUSEEVENT(hWnd, nFlags): through "TrackMouseEvent" looked up in
// user32 on each call; .F. when the entry point is missing.
CZ_FUNCTION(TRACKMOUSEEVENT) {
  using TrackFn = BOOL(WINAPI*)(LPTRACKMOUSEEVENT);
  HMODULE user32 = LoadLibraryA("user32");
  auto track = user32 ? reinterpret_cast<TrackFn>(
                            reinterpret_cast<void*>(GetProcAddress(user32, "TrackMouseEvent")))
                      : nullptr;
  bool done = false;
  if (track) {
    TRACKMOUSEEVENT tme{sizeof tme, static_cast<DWORD>(f[2].nl()), handle(f[1]), 0};
    done = track(&tme) != 0;
  }
  if (user32) FreeLibrary(user32);
  return done;
}
