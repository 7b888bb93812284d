// PALBTNPAINT by pixels on a 100 x 30 button: which face shows where and
// with which frame, the caption layouts against the measured text extent,
// the embossed caption of a disabled button, captions wider than the button,
// missing arguments or bad handles; and DIBBTNPAINT's faces of packed DIBs
// on a shown window.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "bitmap_pixels.h"
#include "corvane/runtime.h"
#include "graphics_support.h"
#include "gui_test.h"
#include "winapi/bitmaps.h"

using namespace cz;
using namespace bitmaps;
using cz::test::DibCanvas;
using cz::test::rgbOf;
using graphics::itemOf;

namespace {

// These two are COLORREFs, with red in the low byte, so they go through rgbOf before they are
// compared with a canvas pixel. RGB(0, 100, 100) is read back as 0x006464.
constexpr COLORREF kPane = RGB(0, 100, 100), kText = RGB(255, 0, 0);
// Written as 0xRRGGBB, the form in which the canvas answers pixels. They differ from one another,
// from the pane and from the caption colour, so a pixel found tells which bitmap was drawn.
constexpr std::uint32_t kNormal = 0x00C800, kPressed = 0x0000C8, kDisabled = 0x800000;

// A 10 x 10 face of one colour with a magenta corner pixel.
HBITMAP face(std::uint32_t colour) {
  std::vector<std::uint32_t> px(100, colour);
  // Magenta occurs nowhere else in these tests, so the corner shows whether a native kept the
  // bitmap's own pixel or replaced it with the pane colour.
  px[0] = 0xFF00FF;
  return bitmapFromPixels(10, 10, px);
}

// The button: a borderless popup whose client area is 100 x 30.
struct Button {
  // Without WS_VISIBLE the window stays hidden. The tests use it for its client size and its
  // enabled state, while the drawing goes to the DC passed as the last argument.
  HWND hwnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 30, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  // The struct owns the window and these bitmaps and frees them in its destructor, so pass it by
  // reference: a copy would delete the same handles twice.
  HBITMAP normal = face(kNormal), pressed = face(kPressed), disabled = face(kDisabled);
  ~Button() {
    DestroyWindow(hwnd);
    for (HBITMAP h : {normal, pressed, disabled}) DeleteObject(h);
  }
};

// The defaults describe an enabled look with the normal face, no frame and no caption, so a case
// names just what it changes. Designated initialisers must follow the order of these members.
struct Paint {
  bool pressedFace = false, disabledFace = false, pressed = false, adjust = false, border = false,
       popup = false;
  COLORREF pane = kPane;
  Item caption;
  int layout = 0;
  HFONT font = nullptr;
};

void palBtnPaint(const Button& b, const DibCanvas& canvas, const Paint& p) {
  // The native takes 17 arguments by position. Index 9 is the border flag, 12 the caption and 16
  // the DC, and the bad-handle test fills its own array by the same indexes. A face that is not
  // wanted is passed as 0.
  native("PALBTNPAINT",
         {itemOf(b.hwnd), itemOf(b.normal), 0, p.pressedFace ? itemOf(b.pressed) : Item(0), 0,
          p.disabledFace ? itemOf(b.disabled) : Item(0), 0, p.pressed, p.adjust, p.border, p.popup,
          std::int64_t(p.pane), p.caption, p.layout, itemOf(p.font), std::int64_t(kText),
          itemOf(canvas.dc())});
}

// The top left corner of the 10 x 10 face of this colour, or (-1,-1).
POINT faceAt(const DibCanvas& c, std::uint32_t colour) {
  // Rows are scanned from the top and columns from the left, so the first hit lies in the face's
  // top row. A face at (45,10) is first met at (46,10), and the answer is (45,10). This holds for
  // an unstretched face only.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x)
      if (c.at(x, y) == colour) {
        // The corner pixel (0,0) shows the pane: the first hit is (1,0).
        return POINT{x - 1, y};
      }
  return POINT{-1, -1};
}

// The pixels that show exactly this colour.
std::vector<int> pixelsOf(const DibCanvas& c, std::uint32_t colour) {
  // A pixel is stored as y * 100 + x, so (3,2) becomes 203. The scan yields ascending numbers,
  // which lets the lists of two canvases be compared with a plain ==.
  std::vector<int> at;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x)
      if (c.at(x, y) == colour) at.push_back(y * 100 + x);
  return at;
}

// A 10 x 10 face is centred at ((100 - 10) / 2, (30 - 10) / 2) = (45,10). Pressing moves it by one
// pixel to (46,11), and the popup flag moves it 8 pixels left to 37, except where the disabled
// face is shown.
TEST(PalBtnPaint, FacesPositionsAndFrames) {
  Button b;
  ASSERT_NE(b.hwnd, nullptr);
  const std::uint32_t light = rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT)),
                      shadow = rgbOf(GetSysColor(COLOR_BTNSHADOW)), pane = rgbOf(kPane);
  // The values index leftTop and bottomRight below, so the order here and in those arrays must
  // stay the same.
  enum Frame { kNone, kRaised, kSunken, kRaisedDark, kSunkenDark };
  struct Case {
    const char* what;
    Paint paint;
    bool disabledWindow;
    std::uint32_t shows;
    POINT at;
    Frame frame;
  } cases[] = {
      {"normal with border", {.border = true}, false, kNormal, {45, 10}, kRaised},
      {"normal without border", {}, false, kNormal, {45, 10}, kNone},
      {"pressed, no pressed face", {.pressed = true}, false, kNormal, {46, 11}, kSunken},
      {"pressed face", {.pressedFace = true, .pressed = true}, false, kPressed, {46, 11}, kSunken},
      {"pressed face, not pressed", {.pressedFace = true, .border = true}, false, kNormal, {45, 10}, kRaised},
      {"disabled face", {.disabledFace = true}, true, kDisabled, {45, 10}, kNone},
      {"disabled face, border", {.disabledFace = true, .border = true}, true, kDisabled, {45, 10}, kRaised},
      {"disabled, no disabled face", {.border = true}, true, kNormal, {45, 10}, kRaised},
      {"popup", {.popup = true}, false, kNormal, {37, 10}, kNone},
      {"popup pressed face", {.pressedFace = true, .pressed = true, .popup = true}, false, kPressed, {38, 11}, kSunken},
      {"popup, disabled face", {.disabledFace = true, .popup = true}, true, kDisabled, {45, 10}, kNone},
      {"shadow pane raised", {.border = true, .pane = GetSysColor(COLOR_BTNSHADOW)}, false, kNormal, {45, 10}, kRaisedDark},
      {"shadow pane sunken", {.pressed = true, .pane = GetSysColor(COLOR_BTNSHADOW)}, false, kNormal, {46, 11}, kSunkenDark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set afresh for each case, because the native takes the disabled state from the window and
    // the previous case may have changed it.
    EnableWindow(b.hwnd, !c.disabledWindow);
    DibCanvas canvas(100, 30, c.paint.pane);
    palBtnPaint(b, canvas, c.paint);
    const POINT at = faceAt(canvas, c.shows);
    EXPECT_EQ(at.x, c.at.x);
    EXPECT_EQ(at.y, c.at.y);
    EXPECT_EQ(canvas.at(c.at.x, c.at.y), rgbOf(c.paint.pane)) << "the corner takes the pane colour";
    // The face's last pixel and the one to the right of it: for a face at (45,10) these are
    // (54,19) and (55,19). Together they prove that the face was drawn at its own width.
    EXPECT_EQ(canvas.at(c.at.x + 9, c.at.y + 9), c.shows);
    EXPECT_EQ(canvas.at(c.at.x + 10, c.at.y + 9), rgbOf(c.paint.pane));
    // Built per case because the first entry depends on the pane. On a pane of the shadow colour a
    // shadow line would not show, so black takes its place: bottom and right when raised, left and
    // top when sunken.
    const std::uint32_t leftTop[] = {rgbOf(c.paint.pane), light, shadow, light, 0};
    const std::uint32_t bottomRight[] = {rgbOf(c.paint.pane), shadow, light, 0, light};
    // The samples sit near the middle of the four edges, away from the corners where a light and a
    // dark line meet, and outside the face.
    EXPECT_EQ(canvas.at(0, 15), leftTop[c.frame]);
    EXPECT_EQ(canvas.at(50, 0), leftTop[c.frame]);
    EXPECT_EQ(canvas.at(99, 15), bottomRight[c.frame]);
    EXPECT_EQ(canvas.at(50, 29), bottomRight[c.frame]);
  }
  // Leaves the window enabled for the stretched cases, whatever the last row of the table asked
  // for.
  EnableWindow(b.hwnd, TRUE);

  // lAdjust stretches the face over the client area from (1,1), or (2,2)
  // with the pressed face.
  for (bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "stretched pressed" : "stretched");
    DibCanvas canvas(100, 30, kPane);
    palBtnPaint(b, canvas, {.pressedFace = true, .pressed = pressed, .adjust = true});
    const std::uint32_t colour = pressed ? kPressed : kNormal;
    const int o = pressed ? 2 : 1;
    // Sampled 50 columns in, clear of the bitmap's corner pixel, which is enlarged along with the
    // rest. The row above must still be pane, which fixes the top edge at 1 or 2.
    EXPECT_EQ(canvas.at(o + 50, o), colour);
    EXPECT_EQ(canvas.at(o + 50, o - 1), pane);
    // One pixel short of the last column and row, so the face must really have been stretched and
    // not drawn at 10 x 10.
    EXPECT_EQ(canvas.at(98, 28), colour);
  }
}

// Font metrics differ between systems, so the expected places are computed from the measured text
// and not written as constants.
TEST(PalBtnPaint, CaptionLayoutsByTheMeasuredExtent) {
  Button b;
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const std::string caption = "Ok";
  SIZE ext{};
  {
    // The size of the probe does not matter: the extent depends on the font selected into the DC,
    // not on the bitmap behind it.
    DibCanvas probe(10, 10);
    SelectObject(probe.dc(), font);
    GetTextExtentPoint32A(probe.dc(), caption.data(), int(caption.size()), &ext);
  }
  const int cx = ext.cx, cy = ext.cy;
  ASSERT_GT(cx, 0);
  // With cx = 14 and cy = 13, layout 1 puts the face at y = 15 / 2 - 5 = 2 and the text at y = 13;
  // layout 2 puts the face at x = 41 - 5 = 36 and the text at x = 78. Layouts 3 and 4 mirror them
  // with the text above or on the left, and 0 centres both, one over the other. The divisions drop
  // fractions, so regrouping a formula can shift it by a pixel.
  struct Case {
    int layout;
    POINT bitmap, text;
  } cases[] = {
      {1, {45, (30 - cy - 2) / 2 - 5}, {50 - cx / 2, 30 - cy - 4}},
      {2, {(100 - cx - 4) / 2 - 5, 10}, {100 - cx - 8, 15 - cy / 2}},
      {3, {45, (30 + cy + 2) / 2 - 5}, {50 - cx / 2, 4}},
      {4, {(100 + cx + 4) / 2 - 5, 10}, {8, 15 - cy / 2}},
      {0, {45, 10}, {50 - cx / 2, 15 - cy / 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    DibCanvas canvas(100, 30, kPane);
    palBtnPaint(b, canvas, {.caption = Item(caption), .layout = c.layout, .font = font});
    EXPECT_EQ(canvas.at(c.bitmap.x + 9, c.bitmap.y + 9), kNormal);
    // Past its edges: pane or caption, not the face.
    EXPECT_NE(canvas.at(c.bitmap.x + 10, c.bitmap.y + 9), kNormal);
    EXPECT_NE(canvas.at(c.bitmap.x + 9, c.bitmap.y + 10), kNormal);
    // The caption's pixels are those of the same text written at (tx, ty).
    DibCanvas expected(100, 30, kPane);
    SelectObject(expected.dc(), font);
    SetTextColor(expected.dc(), kText);
    TextOutA(expected.dc(), c.text.x, c.text.y, caption.data(), int(caption.size()));
    // Only pixels of exactly the text colour are compared, so the face and any background behind
    // the reference text play no part.
    const std::vector<int> text = pixelsOf(expected, rgbOf(kText));
    // Two empty lists would compare equal, so the reference must have drawn something before the
    // comparison means anything.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(pixelsOf(canvas, rgbOf(kText)), text);
    // Black text and OPAQUE are the defaults of a new DC. The native needs other settings for the
    // caption and has to put these back for its caller.
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 0)) << "restored";
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
  }
}

TEST(PalBtnPaint, DisabledEmbossedWideAndWrappedCaptions) {
  Button b;
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  // Runs the drawing on a fresh canvas with the test's font and returns two pixel lists, the
  // highlight colour first and the shadow colour second. The comparisons below rely on that order.
  auto written = [&](const std::string& text, const std::function<void(HDC)>& draw) {
    DibCanvas c(100, 30, kPane);
    SelectObject(c.dc(), font);
    SIZE ext{};
    GetTextExtentPoint32A(c.dc(), text.data(), int(text.size()), &ext);
    draw(c.dc());
    return std::pair{pixelsOf(c, rgbOf(light)), pixelsOf(c, rgbOf(shadow))};
  };
  struct Case {
    const char* what;
    std::string text;
    bool pressed;
  } cases[] = {{"disabled", "Go", false}, {"disabled pressed", "Go", true}};
  // No disabled face is passed in these cases, so the window's state alone brings about the
  // embossed caption.
  EnableWindow(b.hwnd, FALSE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DibCanvas canvas(100, 30, kPane);
    palBtnPaint(b, canvas, {.pressed = c.pressed, .caption = Item(c.text), .layout = 0, .font = font});
    auto expected = written(c.text, [&](HDC dc) {
      SIZE ext{};
      GetTextExtentPoint32A(dc, c.text.data(), int(c.text.size()), &ext);
      // d places the highlight copy and p the shadow copy. They are 1 and 0 normally, 2 and 1 when
      // pressed, so the highlight stays one pixel right of and below the shadow while the whole
      // caption moves by one.
      const int tx = 50 - ext.cx / 2, ty = 15 - ext.cy / 2, d = c.pressed ? 2 : 1, p = c.pressed;
      SetTextColor(dc, light);
      TextOutA(dc, tx + d, ty + d, c.text.data(), int(c.text.size()));
      // The shadow copy comes second and wins where the two overlap. Swapping them would change
      // both pixel lists.
      SetTextColor(dc, shadow);
      TextOutA(dc, tx + p, ty + p, c.text.data(), int(c.text.size()));
    });
    ASSERT_FALSE(expected.first.empty());
    ASSERT_FALSE(expected.second.empty());
    // The frame's pixels aside (shadow pen and highlight pen at the edges).
    std::vector<int> lightPx, shadowPx;
    // A pressed button also gets a sunken frame in these same two colours. Columns 1 to 98 and
    // rows 1 to 28 are kept: index 1599 is column 99 of row 15 and is dropped.
    for (int i : pixelsOf(canvas, rgbOf(light)))
      if (i % 100 != 0 && i % 100 < 99 && i / 100 != 0 && i / 100 < 29) lightPx.push_back(i);
    for (int i : pixelsOf(canvas, rgbOf(shadow)))
      if (i % 100 != 0 && i % 100 < 99 && i / 100 != 0 && i / 100 < 29) shadowPx.push_back(i);
    EXPECT_EQ(lightPx, expected.first);
    EXPECT_EQ(shadowPx, expected.second);
    EXPECT_TRUE(pixelsOf(canvas, rgbOf(kText)).empty()) << "not the enabled colour";
  }
  EnableWindow(b.hwnd, TRUE);

  // Wider than the button: written from a negative x, so its middle shows.
  const std::string wide(40, 'W');
  DibCanvas canvas(100, 30, kPane);
  palBtnPaint(b, canvas, {.caption = Item(wide), .layout = 0, .font = font});
  DibCanvas expected(100, 30, kPane);
  SelectObject(expected.dc(), font);
  SetTextColor(expected.dc(), kText);
  SIZE ext{};
  GetTextExtentPoint32A(expected.dc(), wide.data(), int(wide.size()), &ext);
  // If the text fitted, its start would not be negative and the case would prove nothing. For an
  // extent of 400 the start is 50 - 200 = -150, so text columns 150 to 249 are the ones seen.
  ASSERT_GT(ext.cx, 100);
  TextOutA(expected.dc(), 50 - ext.cx / 2, 15 - ext.cy / 2, wide.data(), int(wide.size()));
  ASSERT_FALSE(pixelsOf(expected, rgbOf(kText)).empty());
  EXPECT_EQ(pixelsOf(canvas, rgbOf(kText)), pixelsOf(expected, rgbOf(kText)));

  // A CR LF pair: wrapped and centred from 15 pixels above the middle.
  const std::string twoLines = "One\r\nTwo";
  DibCanvas wrapped(100, 30, kPane);
  palBtnPaint(b, wrapped, {.caption = Item(twoLines), .layout = 0, .font = font});
  DibCanvas reference(100, 30, kPane);
  SelectObject(reference.dc(), font);
  SetTextColor(reference.dc(), kText);
  // 15 pixels above the middle of a 30 pixel client area is y = 0, hence the top of this
  // rectangle.
  RECT lines{0, 0, 100, 30};
  // Without DT_SINGLELINE, DrawTextA breaks the line at the CR LF pair, and DT_CENTER centres each
  // line by itself.
  DrawTextA(reference.dc(), twoLines.data(), int(twoLines.size()), &lines, DT_CENTER | DT_WORDBREAK);
  ASSERT_FALSE(pixelsOf(reference, rgbOf(kText)).empty());
  EXPECT_EQ(pixelsOf(wrapped, rgbOf(kText)), pixelsOf(reference, rgbOf(kText)));
}

TEST(PalBtnPaint, MissingArgumentsAndBadHandles) {
  Button b;
  const std::uint32_t pane = rgbOf(kPane);
  // No caption (NIL) and no font: the face only.
  DibCanvas canvas(100, 30, kPane);
  native("PALBTNPAINT", {itemOf(b.hwnd), itemOf(b.normal), 0, 0, 0, 0, 0, false, false, false,
                         false, std::int64_t(kPane), Item(), Item(), Item(), Item(), itemOf(canvas.dc())});
  EXPECT_EQ(faceAt(canvas, kNormal).x, 45);
  EXPECT_EQ(canvas.at(0, 0), pane) << "no border asked";
  // Too few arguments to name a DC, a window that is none, a DC that is
  // none: nothing is drawn and nothing fails.
  native("PALBTNPAINT", {itemOf(b.hwnd), itemOf(b.normal)});
  native("PALBTNPAINT", {});
  HBRUSH brush = CreateSolidBrush(0);
  // The entries start as NIL, and 17 of them reach up to the DC at index 16. The border flag at
  // index 9 is on, so a call that did draw would leave a frame to be found.
  std::vector<Item> args(17);
  args[0] = itemOf(b.hwnd), args[1] = itemOf(b.normal), args[9] = true, args[16] = itemOf(brush);
  native("PALBTNPAINT", args);
  DibCanvas none(100, 30, kPane);
  // Now the DC is good and the window is missing. All 100 x 30 = 3000 pixels must keep the canvas
  // colour.
  args[0] = 0, args[16] = itemOf(none.dc());
  native("PALBTNPAINT", args);
  EXPECT_TRUE(pixelsOf(none, pane).size() == 3000u);
  // A deleted bitmap and a brush for a bitmap: the frame without a face.
  HBITMAP gone = face(kNormal);
  DeleteObject(gone);
  for (Item bitmap : {itemOf(gone), itemOf(brush)}) {
    DibCanvas framed(100, 30, kPane);
    // The window goes back into slot 0, which the case before had cleared, so that the bitmap is
    // the one bad argument left.
    args[0] = itemOf(b.hwnd), args[1] = bitmap, args[16] = itemOf(framed.dc());
    native("PALBTNPAINT", args);
    EXPECT_EQ(framed.at(0, 15), rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT)));
    // The point (50,15) lies inside the place of a centred face, (45,10) to (54,19), so pane
    // colour here means that no face was drawn.
    EXPECT_EQ(framed.at(50, 15), pane);
  }
  DeleteObject(brush);
}

// DIBBTNPAINT gets no DC and draws on the window itself, so this window is visible and its client
// area is captured after each call.
TEST(DibBtnPaint, PackedDibFacesAndFramesOnTheWindow) {
  HWND hwnd = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 40, 20, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(hwnd, nullptr);
  HBITMAP normal = face(kNormal), pressed = face(kPressed);
  // The DIBs are global memory blocks made from the bitmaps. They are separate from them, so both
  // kinds are freed at the end.
  HGLOBAL dib = win::DibFromBitmap(normal, BI_RGB, 24, nullptr),
          dibPressed = win::DibFromBitmap(pressed, BI_RGB, 24, nullptr);
  ASSERT_NE(dib, nullptr);
  const std::uint32_t light = rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT)),
                      shadow = rgbOf(GetSysColor(COLOR_BTNSHADOW)), ground = 0x123456;
  // The frame belongs to calls without a pressed DIB: raised shows highlight and shadow, and
  // sunken shows the shadow on the left but leaves the right edge as it was. With a pressed DIB
  // the edges stay untouched, unless the stretched face reaches column 39.
  struct Case {
    const char* what;
    bool withPressed, isPressed, adjust;
    std::uint32_t shows;
    int at;                    // where the face starts
    std::uint32_t left, right;  // the pixels at (0,10) and (39,10)
  } cases[] = {
      {"normal, raised", false, false, false, kNormal, 1, light, shadow},
      {"pressed, sunken", false, true, false, kNormal, 2, shadow, ground},
      {"pressed DIB, no frame", true, true, false, kPressed, 2, ground, ground},
      {"pressed DIB not pressed", true, false, false, kNormal, 1, ground, ground},
      {"stretched", true, false, true, kNormal, 1, ground, kNormal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HDC dc = GetDC(hwnd);
    RECT all{0, 0, 40, 20};
    // The ground is painted again for every case, so nothing drawn by the one before can satisfy a
    // check. The colour is the value of ground, 0x123456.
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
    native("DIBBTNPAINT", {itemOf(hwnd), itemOf(dib), 0, c.withPressed ? itemOf(dibPressed) : Item(0),
                           0, c.isPressed, c.adjust});
    const cz::test::Pixels px = cz::test::captureClient(hwnd);
    EXPECT_EQ(px.at(c.at + 9, c.at + 9), c.shows);
    if (!c.adjust) {
      // The face starts at the same x and y. The check takes the second pixel of its top row
      // because the first is the magenta corner, and the next line looks one column past the face.
      EXPECT_EQ(px.at(c.at + 1, c.at), c.shows);
      EXPECT_NE(px.at(c.at + 10, c.at + 5), c.shows);
    } else {
      EXPECT_EQ(px.at(c.at, c.at), 0xFF00FFu) << "stretched, the corner not replaced";
      EXPECT_EQ(px.at(30, 18), c.shows);
    }
    EXPECT_EQ(px.at(0, 10), c.left);
    EXPECT_EQ(px.at(39, 10), c.right);
  }
  // A missing window has no result to compare; the call just has to return.
  native("DIBBTNPAINT", {0, itemOf(dib)});
  GlobalFree(dib);
  GlobalFree(dibPressed);
  DeleteObject(normal);
  DeleteObject(pressed);
  DestroyWindow(hwnd);
}

}  // namespace
