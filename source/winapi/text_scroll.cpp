// Scrolling whole text lines, and a window's picture on the clipboard.
#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

// The height of a text line in the window's DC with hFont (or its font).
int lineHeight(HWND hWnd, HFONT font) {
  HDC dc = GetDC(hWnd);
  HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  if (font) SelectObject(dc, previous);
  ReleaseDC(hWnd, dc);
  return tm.tmHeight;
}

void scrollUp(HWND hWnd, int lines, int height, const RECT& clip) {
  ScrollWindowEx(hWnd, 0, -(height * lines), nullptr, &clip, nullptr, nullptr, 0);
}

}  // namespace

// SCROLLLINES(hWnd, nLines, [hFont]): the client area's whole lines move up.
CZ_NATIVE_ENTERS_WINDOWS(SCROLLLINES) {
  HWND hWnd = handle(f[1]);
  int h = lineHeight(hWnd, handle<HFONT>(f[3]));
  if (h <= 0) return Item();
  RECT rc{};
  GetClientRect(hWnd, &rc);
  rc.bottom -= (rc.bottom - rc.top) % h;
  scrollUp(hWnd, f[2].ni(), h, rc);
  return Item();
}

// SCROLLBODYLINES(hWnd, nLines, [hFont]): the same below a first line that
// stays, with lines one pixel higher.
CZ_NATIVE_ENTERS_WINDOWS(SCROLLBODYLINES) {
  HWND hWnd = handle(f[1]);
  int h = lineHeight(hWnd, handle<HFONT>(f[3])) + 1;
  if (h <= 1) return Item();
  RECT client{};
  GetClientRect(hWnd, &client);
  RECT rc = client;
  rc.top = client.top + h;
  rc.bottom -= (client.bottom - h - client.top) % h;
  scrollUp(hWnd, f[2].ni(), h, rc);
  return Item();
}

// WNDCOPYTOCLIP(hWnd, lWholeWindow, lScreenColours): the window or its client
// area as a bitmap on the clipboard (monochrome unless lScreenColours).
CZ_NATIVE_ENTERS_WINDOWS(WNDCOPYTOCLIP) {
  HWND hWnd = handle(f[1]);
  bool whole = f[2].log(), screenColours = f[3].log();
  HDC dc = whole ? GetWindowDC(hWnd) : GetDC(hWnd);
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  RECT rc{};
  if (whole)
    GetWindowRect(hWnd, &rc);
  else
    GetClientRect(hWnd, &rc);
  int width = rc.right - rc.left + 1, height = rc.bottom - rc.top + 1;
  HDC memDC = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(screenColours ? dc : memDC, width, height);
  HGDIOBJ old = SelectObject(memDC, bitmap);
  BitBlt(memDC, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  SelectObject(memDC, old);
  if (OpenClipboard(hWnd)) {
    EmptyClipboard();
    if (!SetClipboardData(CF_BITMAP, bitmap)) DeleteObject(bitmap);
    CloseClipboard();
  } else {
    DeleteObject(bitmap);
  }
  DeleteDC(memDC);
  ReleaseDC(hWnd, dc);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return Item();
}
