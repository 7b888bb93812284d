#include "demo_styles.h"

#include <windows.h>

#include <cstdint>

#include "corvane/window.h"

using namespace cz;
using W = TWindowData;

// The button face: a child TWindow that knows whether it is pressed.
CZ_DATA(TDemoFace, TWindow, lPressed);

CZ_CLASS(TDemoFace, TWindow) {
  c.classData("lRegistered", false);
  c.logical({TDemoFaceData::lPressed});
}

namespace demo {
namespace {

constexpr const char* kHeaderClass = "CzDemoHeader";
constexpr const char* kStaticTexts[] = {"Visual styles", "statics over the gradient"};
constexpr int kStaticLeft[] = {12, 140}, kStaticWidth[] = {110, 200};
constexpr int kStaticTop = 12, kStaticHeight = 18;

// The logo, loaded once from the program's resources.
Item& logo() {
  static Item bitmap;
  return bitmap;
}

Item numberOf(const void* h) { return Item(std::int64_t(reinterpret_cast<std::uintptr_t>(h))); }

Item colour(COLORREF c) { return Item(std::int64_t(c)); }

void fill(HDC hDC, const RECT& r, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(hDC, &r, brush);
  DeleteObject(brush);
}

// The header paints its gradient from left to right and lets its statics
// draw their text straight on it; it is made without WS_CLIPCHILDREN, so
// the gradient is under them too.
LRESULT CALLBACK headerProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_CTLCOLORSTATIC: {
      // White text on the default brush, which a static made transparent
      // does not paint.
      LRESULT brush = DefWindowProcA(hWnd, msg, wParam, lParam);
      SetTextColor(HDC(wParam), RGB(255, 255, 255));
      return brush;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hDC = BeginPaint(hWnd, &ps);
      RECT r{};
      GetClientRect(hWnd, &r);
      try {
        call("GRADIENT"_f, numberOf(hDC),
             Item::array({int(r.top), int(r.left), int(r.bottom), int(r.right)}),
             colour(kHeaderFrom), colour(kHeaderTo), false);
      } catch (...) {
      }
      EndPaint(hWnd, &ps);
      return 0;
    }
    default: return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

void registerClass(const char* name, WNDPROC proc) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

// The face: the logo beside its caption, framed raised, and sunken with the
// logo one pixel down and right from the left button's press on it to its
// release (which the capture brings to it wherever the mouse is then).
void paintFace(const Item& hDC, const Item& self) {
  const COLORREF pane = GetSysColor(COLOR_BTNFACE);
  call("PALBTNPAINT"_f, self[W::hWnd], logo(), 0, 0, 0, 0, 0, self[TDemoFaceData::lPressed], false,
       true, false, colour(pane), "Press", 4, numberOf(GetStockObject(DEFAULT_GUI_FONT)),
       colour(GetSysColor(COLOR_BTNTEXT)), hDC);
}

void setPressed(const Item& self, bool pressed) {
  self[TDemoFaceData::lPressed] = pressed;
  self.send("Refresh"_m);
}

void beginFace(const Item& wnd) {
  Item face = TWindow::New({.nTop = kFaceTop,
                            .nLeft = kFaceLeft,
                            .nBottom = kFaceTop + kFaceHeight - 1,
                            .nRight = kFaceLeft + kFaceWidth - 1,
                            .nStyle = WS_CHILD | WS_VISIBLE,
                            .oWnd = wnd,
                            .nClrBack = colour(GetSysColor(COLOR_BTNFACE)),
                            .lPixel = true},
                           TDemoFaceClass());
  face[W::bPainted] = block([](const Item& hDC, const Item&, const Item& self) {
    paintFace(hDC, self);
    return 0;
  });
  face[W::bLClicked] = block([](const Item&, const Item&, const Item&, const Item& self) {
    SetCapture(HWND(std::uintptr_t(self[W::hWnd].i64())));
    setPressed(self, true);
  });
  face[W::bLButtonUp] = block([](const Item&, const Item&, const Item&, const Item& self) {
    ReleaseCapture();
    setPressed(self, false);
  });
}

// The two panes, each with the logo drawn so that its corner colour takes
// the pane's.
void paintLogoPanes(const Item& hDC) {
  HDC dc = HDC(std::uintptr_t(hDC.i64()));
  for (int i = 0; i < 2; ++i) {
    const int left = kLogoPaneLeft[i];
    fill(dc, RECT{left, kLogoPaneTop, left + kLogoPaneSize, kLogoPaneTop + kLogoPaneSize},
         kLogoPaneColour[i]);
    const int at = (kLogoPaneSize - 32) / 2;
    call("PALBMPDRAW"_f, hDC, kLogoPaneTop + at, left + at, logo(), 0, 0, 0, 0, true,
         colour(kLogoPaneColour[i]));
  }
}

}  // namespace

void beginStyles(const Item& wnd) {
  logo() = call("LOADBITMAP"_f, call("GETRESOURCES"_f), "DEMOLOGO");
  registerClass(kHeaderClass, headerProc);
  HWND parent = HWND(std::uintptr_t(wnd[W::hWnd].i64()));
  RECT client{};
  GetClientRect(parent, &client);
  HWND header =
      CreateWindowExA(0, kHeaderClass, "", WS_CHILD | WS_VISIBLE, 0, kHeaderTop, client.right,
                      kHeaderHeight, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  for (int i = 0; i < 2; ++i) {
    HWND text = CreateWindowExA(0, "STATIC", kStaticTexts[i], WS_CHILD | WS_VISIBLE | SS_LEFT,
                                kStaticLeft[i], kStaticTop, kStaticWidth[i], kStaticHeight, header,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(text, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  }
  call("FIXSAYS"_f, numberOf(header));
  beginFace(wnd);

  wnd[W::bPainted] = block(with(wnd[W::bPainted]),
                           [](Item& previous, const Item& hDC, const Item& cPS, const Item& self) {
                             if (previous.isBlock()) previous.eval(hDC, cPS, self);
                             paintLogoPanes(hDC);
                             return 0;
                           });
}

void endStyles() {
  call("DELETEOBJECT"_f, logo());
  logo() = Item();
  UnregisterClassA(kHeaderClass, GetModuleHandleA(nullptr));
}

}  // namespace demo
