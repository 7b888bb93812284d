// The GUI test helpers, and the prefix settings they rely on, checked against real windows.
#include "gui_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace cz::test;

namespace {

// Messages from WM_APP up are left to applications, so no system message is mistaken for a ping.
constexpr UINT kPing = WM_APP + 1;
constexpr int kClientWidth = 200;
constexpr int kClientHeight = 150;
// The red, green and blue parts differ within both colours, so swapping red and blue in a capture
// would fail the comparisons.
constexpr COLORREF kBackground = RGB(0x20, 0x80, 0xF0);
constexpr COLORREF kBoxColour = RGB(0xF0, 0x40, 0x10);
// FillRect leaves out the right and bottom edges: the painted pixels run from x 20 to 69 and y 30
// to 59.
constexpr RECT kBox{20, 30, 70, 60};

// A visible top-level window that paints kBackground with a kBoxColour box and counts kPing.
struct TestWindow {
  HWND hwnd = nullptr;
  int pings = 0;

  TestWindow() {
    // A class name can be registered once per process, so the static keeps the atom for later
    // windows.
    static const ATOM atom = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &TestWindow::proc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "CorvaneSupportTest";
      return RegisterClassA(&wc);
    }();
    // Grows the rectangle by the frame so that the client area is 200 by 150. Left and top become
    // negative, which is why the size is taken as a difference.
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    // The last argument reaches proc in WM_NCCREATE. The window keeps that pointer, so the object
    // must stay at its address while the window lives.
    hwnd = CreateWindowExA(0, MAKEINTATOM(atom), "support", WS_OVERLAPPEDWINDOW, 50, 50,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), this);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    // Sends WM_PAINT directly instead of leaving it for the queue, so a test can capture right
    // after construction.
    UpdateWindow(hwnd);
    pumpPending();
  }
  ~TestWindow() { DestroyWindow(hwnd); }

  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null for messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO. The kPing case
    // is where it is dereferenced.
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (msg) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without that Windows would keep generating
        // WM_PAINT.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH background = CreateSolidBrush(kBackground);
        HBRUSH box = CreateSolidBrush(kBoxColour);
        FillRect(dc, &client, background);
        FillRect(dc, &kBox, box);
        DeleteObject(box);
        DeleteObject(background);
        EndPaint(hwnd, &ps);
        return 0;
      }
      case kPing: ++self->pings; return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
};

long long msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

}  // namespace

TEST(Capture, ClientAreaPixelsInsideAndOutsideAPaintedBox) {
  TestWindow window;
  const Pixels pixels = captureClient(window.hwnd);
  ASSERT_EQ(pixels.width, kClientWidth);
  ASSERT_EQ(pixels.height, kClientHeight);

  const uint32_t box = rgbOf(kBoxColour);
  const uint32_t background = rgbOf(kBackground);
  EXPECT_EQ(pixels.at(kBox.left, kBox.top), box);
  // The last painted pixel is (69, 59), as right and bottom are exclusive.
  EXPECT_EQ(pixels.at(kBox.right - 1, kBox.bottom - 1), box);
  EXPECT_EQ(pixels.at(45, 45), box);
  // The next four checks step one pixel over the left, top, right and bottom edge, which catches a
  // shift by one.
  EXPECT_EQ(pixels.at(kBox.left - 1, kBox.top), background);
  EXPECT_EQ(pixels.at(kBox.left, kBox.top - 1), background);
  EXPECT_EQ(pixels.at(kBox.right, kBox.bottom - 1), background);
  EXPECT_EQ(pixels.at(kBox.right - 1, kBox.bottom), background);
  // Row 105 is background. In a flipped copy it would hold row 149 - 105 = 44, which lies inside
  // the box.
  EXPECT_EQ(pixels.at(45, kClientHeight - 45),
            background);  // where a bottom-up read would put the box
  EXPECT_EQ(pixels.at(0, 0), background);
  EXPECT_EQ(pixels.at(kClientWidth - 1, kClientHeight - 1), background);
}

TEST(Capture, MemoryDCPixelsAtTheirPlaces) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with
  // that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 4);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 8, 4};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetPixel(dc, 1, 0, RGB(1, 2, 3));
  SetPixel(dc, 6, 3, RGB(250, 128, 7));

  const Pixels pixels = captureDC(dc, 8, 4);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);

  ASSERT_EQ(pixels.width, 8);
  ASSERT_EQ(pixels.height, 4);
  // A COLORREF has red in its low byte, so RGB(1, 2, 3) is 0x030201 while the capture holds
  // 0x010203.
  EXPECT_EQ(pixels.at(1, 0), 0x010203u);
  EXPECT_EQ(pixels.at(6, 3), 0xFA8007u);
  // This pixel and the next are where a vertical flip would put the two coloured ones.
  EXPECT_EQ(pixels.at(6, 0), 0xFFFFFFu);
  EXPECT_EQ(pixels.at(1, 3), 0xFFFFFFu);
}

TEST(MessageRecorder, SeesMoveSizeAndAPostedMessageInOrder) {
  TestWindow window;
  const auto original = GetWindowLongPtrA(window.hwnd, GWLP_WNDPROC);
  {
    MessageRecorder recorder(window.hwnd);
    EXPECT_NE(GetWindowLongPtrA(window.hwnd, GWLP_WNDPROC), original);
    // The move and resize messages are sent during this call, so they are recorded before the
    // ping, which waits in the queue.
    SetWindowPos(window.hwnd, nullptr, 40, 60, 300, 220, SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessageA(window.hwnd, kPing, 7, 9);
    ASSERT_TRUE(pumpUntil([&] { return recorder.count(kPing) == 1; }));
    EXPECT_EQ(window.pings, 1);  // the window's own procedure still ran

    RECT client;
    GetClientRect(window.hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(window.hwnd, &origin);
    const auto seen = recorder.sequence({WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, kPing});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].msg, UINT{WM_WINDOWPOSCHANGED});
    EXPECT_EQ(seen[1].msg, UINT{WM_MOVE});
    // WM_MOVE carries the client area's screen origin, not the window corner (40, 60). Likewise
    // WM_SIZE carries the client size, not 300 by 220; both are read back because the frame's
    // thickness varies.
    EXPECT_EQ(seen[1].lParam, MAKELPARAM(origin.x, origin.y));
    EXPECT_EQ(seen[2].msg, UINT{WM_SIZE});
    EXPECT_EQ(seen[2].lParam, MAKELPARAM(client.right, client.bottom));
    EXPECT_EQ(seen[3].msg, kPing);
    EXPECT_EQ(seen[3].wParam, WPARAM{7});
    EXPECT_EQ(seen[3].lParam, LPARAM{9});
    EXPECT_EQ(recorder.count(WM_SIZE), 1);

    recorder.clear();
    EXPECT_EQ(recorder.count(kPing), 0);
  }
  // Leaving the scope ran the recorder's destructor, which restored the procedure.
  EXPECT_EQ(GetWindowLongPtrA(window.hwnd, GWLP_WNDPROC), original);
  SendMessageA(window.hwnd, kPing, 0, 0);
  EXPECT_EQ(window.pings, 2);
}

TEST(PumpUntil, TimesOutOnAFalseConditionAndReturnsOnceAPostedMessageIsHandled) {
  TestWindow window;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(pumpUntil([] { return false; }, 200));
  // The 5 ms below the time-out allow for rounding in the two clock readings.
  EXPECT_GE(msSince(start), 195);
  EXPECT_LT(msSince(start), 2000);

  PostMessageA(window.hwnd, kPing, 0, 0);
  // A posted message stays queued until something pumps, so the count cannot have moved yet.
  EXPECT_EQ(window.pings, 0);
  start = std::chrono::steady_clock::now();
  EXPECT_TRUE(pumpUntil([&] { return window.pings == 1; }));
  EXPECT_LT(msSince(start), 1000);
}

TEST(DialogAnswerer, AnswersMessageBoxesAndRecordsTheirTexts) {
  // Must exist before the first box opens, since MessageBoxA blocks this thread until something
  // answers. Both boxes offer a No button.
  DialogAnswerer answerer(IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Delete the file?", "Corvane check", MB_YESNO | MB_ICONQUESTION),
            IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Really?", "Second box", MB_YESNOCANCEL), IDNO);

  ASSERT_EQ(answerer.count(), 2);
  const auto answers = answerer.answers();
  EXPECT_EQ(answers[0].caption, "Corvane check");
  EXPECT_EQ(answers[0].text, "Delete the file?");
  EXPECT_EQ(answers[1].caption, "Second box");
  EXPECT_EQ(answers[1].text, "Really?");
}

namespace {

// A dialog that fills in a static control late in WM_INITDIALOG and takes its time to close, as
// an application's dialogs may: the watcher must wait for it to show and answer it only once.
INT_PTR CALLBACK slowDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      // The dialog is still hidden here, and 100 ms spans several 20 ms polls, so a watcher that
      // ignored visibility would read the text too early.
      Sleep(100);
      SetDlgItemTextA(dialog, 2, "Filled in");
      return TRUE;
    case WM_COMMAND:
      // The dialog stays visible while polling goes on; the mark set on it keeps it from being
      // answered again.
      Sleep(150);
      // Ends with whichever id the message carries, so DialogBoxIndirectParamA returns the one the
      // answerer posted.
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
  }
  return FALSE;
}

}  // namespace

TEST(DialogAnswerer, WaitsForADialogToShowAndAnswersItOnce) {
  // An in-memory template: a captioned dialog with two static controls.
  std::vector<WORD> t;
  auto add = [&t](std::initializer_list<DWORD> dwords) {
    // Low word first, the order in which a little-endian DWORD lies in memory.
    for (DWORD d : dwords) t.insert(t.end(), {LOWORD(d), HIWORD(d)});
  };
  auto addText = [&t](const wchar_t* text) { t.insert(t.end(), text, text + wcslen(text) + 1); };
  auto addStatic = [&](WORD id, const wchar_t* text) {
    if (t.size() % 2) t.push_back(0);  // items start on a DWORD boundary
    add({WS_CHILD | WS_VISIBLE | SS_LEFT, 0});
    // Position, size, id and class: id 1 sits at y 17, id 2 at y 29. 0xFFFF says that the class is
    // given as an atom, and 0x0082 is the static control.
    t.insert(t.end(), {5, WORD(5 + 12 * id), 100, 10, id, 0xFFFF, 0x0082});
    addText(text);
    t.push_back(0);  // no creation data
  };
  add({WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0});
  // The leading 2 must match the number of addStatic calls below.
  t.insert(t.end(), {2, 10, 10, 120, 40, 0, 0});  // items, x, y, cx, cy, no menu, default class
  // The style has no DS_SETFONT, so no font fields follow the caption and the items come next.
  addText(L"Slow dialog");
  addStatic(1, L"First line");
  // Starts empty; slowDialogProc fills it, so its text in the answer shows that the watcher
  // waited.
  addStatic(2, L"");

  DialogAnswerer answerer(IDCANCEL);
  EXPECT_EQ(DialogBoxIndirectParamA(GetModuleHandleA(nullptr),
                                    reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), nullptr,
                                    slowDialogProc, 0),
            IDCANCEL);
  ASSERT_EQ(answerer.count(), 1);
  EXPECT_EQ(answerer.answers()[0].caption, "Slow dialog");
  EXPECT_EQ(answerer.answers()[0].text, "First line\nFilled in");
}

// Without a window manager Wine stalls 2 s hiding a managed window; the prefix turns management
// off.
TEST(Prefix, DestroyingAVisibleWindowDoesNotStall) {
  auto window = std::make_unique<TestWindow>();
  // Started after the window is up, so the destruction alone is timed.
  const auto start = std::chrono::steady_clock::now();
  window.reset();
  EXPECT_LT(msSince(start), 1000);
}

// The prefix links Wine's own fonts and maps the common faces to Liberation; a face that is missing
// comes out as the fallback face under another name.
TEST(Prefix, CommonFacesAreRealFonts) {
  HDC dc = CreateCompatibleDC(nullptr);
  struct Probe {
    std::string face;
    LONG narrow, wide;  // widths of "iiii" and "WWWW"
  };
  auto probe = [dc](const char* face) {
    // A negative height asks for a character height of 20 pixels, not a cell height.
    HFONT font =
        CreateFontA(-20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, face);
    HGDIOBJ old = SelectObject(dc, font);
    char name[LF_FACESIZE] = {};
    // Answers the name of the face actually selected, which may differ from the one requested.
    GetTextFaceA(dc, sizeof(name), name);
    SIZE narrow{}, wide{};
    GetTextExtentPoint32A(dc, "iiii", 4, &narrow);
    GetTextExtentPoint32A(dc, "WWWW", 4, &wide);
    SelectObject(dc, old);
    DeleteObject(font);
    return Probe{name, narrow.cx, wide.cx};
  };
  for (const char* face : {"Arial", "Times New Roman", "Courier New", "Marlett", "Tahoma"})
    EXPECT_EQ(probe(face).face, face);
  const Probe courier = probe("Courier New");
  // The name alone does not prove the glyphs: a fixed-pitch face gives both strings the same
  // width, a proportional one makes "iiii" narrower.
  EXPECT_EQ(courier.narrow, courier.wide);
  const Probe arial = probe("Arial");
  EXPECT_LT(arial.narrow, arial.wide);
  DeleteDC(dc);
}
