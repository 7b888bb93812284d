// Button faces.  PALBTNPAINT: the classic face of a bitmap button, its
// palette bitmap centred beside an optional caption (or stretched), framed
// raised or sunken, the caption embossed when the button is disabled.
// DIBBTNPAINT: a face of packed DIBs.
#include "bitmap_drawing.h"
#include "bitmaps.h"
#include "gdi.h"
#include "palette_drawing.h"

using namespace cz;
using namespace cz::win;

namespace {

// A 3-D frame of two colours: the first left and top, the second bottom
// and right.
void frame(HDC hDC, const RECT& r, COLORREF leftTop, COLORREF bottomRight) {
  HPEN a = CreatePen(PS_SOLID, 1, leftTop), b = CreatePen(PS_SOLID, 1, bottomRight);
  drawBoxEdges(hDC, r, a, b);
  DeleteObject(a);
  DeleteObject(b);
}

// Raised or sunken; black instead of the shadow colour on a shadow pane.
void faceFrame(HDC hDC, const RECT& r, bool sunken, COLORREF pane) {
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF dark = pane == shadow ? RGB(0, 0, 0) : shadow;
  if (sunken)
    frame(hDC, r, dark, light);
  else
    frame(hDC, r, light, dark);
}

struct Face {
  HBITMAP bitmap;
  HPALETTE palette;
};

}  // namespace

// PALBTNPAINT(hWnd, hBitmap1, hPalette1, hBitmap2, hPalette2, hBitmap3,
// hPalette3, lPressed, lAdjust, lBorder, lPopup, nClrPane, cCaption,
// nLayout, hFont, nClrText, hDC)
CZ_FUNCTION(PALBTNPAINT) {
  HWND hWnd = handle(f[1]);
  HDC hDC = handle<HDC>(f[17]);
  RECT rc{};
  if (!IsWindow(hWnd) || !isDC(hDC) || !GetClientRect(hWnd, &rc)) return Item();
  const Face normal{handle<HBITMAP>(f[2]), handle<HPALETTE>(f[3])},
      pressedFace{handle<HBITMAP>(f[4]), handle<HPALETTE>(f[5])},
      disabledFace{handle<HBITMAP>(f[6]), handle<HPALETTE>(f[7])};
  const bool pressed = f[8].log(), adjust = f[9].log(), border = f[10].log(), popup = f[11].log();
  const COLORREF pane = colourOr(f[12], 0);
  const bool hasCaption = f[13].isString();
  const std::string caption = f[13].str();
  const int layout = f[14].ni();
  HFONT hFont = handle<HFONT>(f[15]);
  const bool enabled = IsWindowEnabled(hWnd);
  const int W = rc.right - rc.left, H = rc.bottom - rc.top;

  // The caption's place, and the bitmap's offset to make room for it.
  HGDIOBJ oldFont = nullptr;
  int xOff = 0, yOff = 0, tx = 0, ty = 0;
  if (hasCaption) {
    if (hFont) oldFont = SelectObject(hDC, hFont);
    SIZE ext{};
    GetTextExtentPoint32A(hDC, caption.data(), int(caption.size()), &ext);
    const int cx = int(ext.cx), cy = int(ext.cy);
    tx = W / 2 - cx / 2, ty = H / 2 - cy / 2;
    switch (layout) {
      case 1: yOff = -cy - 2, ty = H - cy - 4; break;
      case 2: xOff = -cx - 4, tx = W - cx - 8; break;
      case 3: yOff = cy + 2, ty = 4; break;
      case 4: xOff = cx + 4, tx = 8; break;
      default: break;
    }
  }

  auto draw = [&](const Face& face, bool pushed, bool stretch, bool beside, int a) {
    BITMAP bm{};
    if (!bitmapOf(face.bitmap, bm)) return;
    int col = (W + xOff - a) / 2 - bm.bmWidth / 2, row = (H + yOff) / 2 - bm.bmHeight / 2;
    if (!beside) col = row = pushed ? 2 : 1;
    else if (pushed) ++col, ++row;
    PalBmpDrawCore(hDC, row, col, face.bitmap, face.palette, stretch ? rc.right : 0,
                   stretch ? rc.bottom : 0, 0, true, pane);
  };
  const int arrow = popup ? 15 : 0;
  RECT box = rc;
  --box.right, --box.bottom;
  if (disabledFace.bitmap && !enabled) {
    draw(disabledFace, false, adjust, !adjust, 0);
    if (border) faceFrame(hDC, box, false, pane);
  } else if (pressedFace.bitmap && pressed) {
    draw(pressedFace, true, adjust, !adjust, arrow);
    faceFrame(hDC, box, true, pane);
  } else if (pressedFace.bitmap) {
    draw(normal, false, adjust, !adjust, arrow);
    if (border) faceFrame(hDC, box, false, pane);
  } else {
    draw(normal, pressed, adjust, true, arrow);
    if (pressed || border) faceFrame(hDC, box, pressed, pane);
  }

  if (!hasCaption) return Item();
  SetBkMode(hDC, TRANSPARENT);
  const int p = pressed ? 1 : 0;
  COLORREF oldText;
  if (enabled) {
    oldText = SetTextColor(hDC, colourOr(f[16], 0));
  } else {
    oldText = SetTextColor(hDC, GetSysColor(COLOR_BTNHIGHLIGHT));
    const int d = pressed ? 2 : 1;
    TextOutA(hDC, tx + d, ty + d, caption.data(), int(caption.size()));
    SetTextColor(hDC, GetSysColor(COLOR_BTNSHADOW));
  }
  if (caption.find("\r\n") != std::string::npos) {
    RECT lines = rc;
    lines.top = (lines.bottom - lines.top) / 2 + p - 15;
    lines.left += p, lines.right += p, lines.bottom += p;
    DrawTextA(hDC, caption.data(), int(caption.size()), &lines, DT_CENTER | DT_WORDBREAK);
  } else {
    TextOutA(hDC, tx + p, ty + p, caption.data(), int(caption.size()));
  }
  if (oldFont) SelectObject(hDC, oldFont);
  SetBkMode(hDC, OPAQUE);
  SetTextColor(hDC, oldText);
  return Item();
}

// DIBBTNPAINT(hWnd, hDib, hPal, hDibPressed, hPalPressed, lPressed, lAdjust)
// on the window's DC: with a pressed DIB no frame is drawn; without one the
// face is framed sunken when pressed, else raised.
CZ_FUNCTION(DIBBTNPAINT) {
  HWND hWnd = handle(f[1]);
  RECT rc{};
  if (!IsWindow(hWnd) || !GetClientRect(hWnd, &rc)) return Item();
  HGLOBAL normal = handle<HGLOBAL>(f[2]), pushed = handle<HGLOBAL>(f[4]);
  const bool pressed = f[6].log(), adjust = f[7].log();
  const int width = adjust ? rc.right - 1 : 0, height = adjust ? rc.bottom - 1 : 0;
  const int at = pressed ? 2 : 1;
  HDC hDC = GetDC(hWnd);
  if (pushed) {
    if (pressed)
      DibDrawCore(hDC, pushed, at, at, handle<HPALETTE>(f[5]), width, height, SRCCOPY);
    else
      DibDrawCore(hDC, normal, at, at, handle<HPALETTE>(f[3]), width, height, SRCCOPY);
  } else {
    if (normal) DibDrawCore(hDC, normal, at, at, handle<HPALETTE>(f[3]), width, height, SRCCOPY);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    if (pressed) {
      frame(hDC, rc, shadow, light);
    } else {
      RECT box{rc.left, rc.top, rc.right - 1, rc.bottom - 1};
      frame(hDC, box, light, shadow);
    }
  }
  ReleaseDC(hWnd, hDC);
  return Item();
}
