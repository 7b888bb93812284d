// Visual styles: whether they apply, decided by child programs under each
// condition; FIXSAYS and transparent statics, DRAWTHEMED by class, and the
// grippers, on real windows read back as pixels.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "corvane/runtime.h"
#include "gui_test.h"
#include "winapi/native.h"
#include "winapi/themes.h"

using namespace cz;
using cz::test::DibCanvas;

namespace {

// Tests visual styles in two ways: child programs report through their exit codes whether styles
// apply, and drawing on real windows is read back as pixels. For each child a manifest file and
// the user's theme switch are set up first, with ThemeSwitch putting the registry back afterwards.
// The drawing tests share a parent painted red on the left and blue on the right, so a pixel's
// colour tells whether the parent shows through and which part of it. beside finds the children in
// the directory of the running test program.
std::string beside(const char* exe) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string self(path, n);
  return self.substr(0, self.find_last_of("\\/") + 1) + exe;
}

// The child's answer: 1 themed, 0 not, -1 when it could not run.  (The
// library missing is a CTest case of its own: Wine takes WINEDLLOVERRIDES
// when a program starts from Linux, not from CreateProcess.)
int themedAnswer(const std::string& exe) {
  // The quotes keep a path with blanks as one argument. The line is a string of its own because
  // CreateProcessA takes a writable buffer.
  std::string line = "\"" + exe + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi))
    return -1;
  // Closing this handle does not stop the child; only its process handle is needed to wait.
  CloseHandle(pi.hThread);
  // Stays -1 when the child has not ended within 30 seconds, the same answer as when it could not
  // start.
  DWORD code = DWORD(-1);
  if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0)
    GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  return int(code);
}

// The user's theme switch for the processes started while it lives.
class ThemeSwitch {
 public:
  // Saves the value before overwriting it. The new switch lasts as long as the object, so it has
  // to outlive the child that reads it.
  explicit ThemeSwitch(bool on) {
    RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key_);
    DWORD size = sizeof saved_;
    had_ = RegQueryValueExA(key_, "ThemeActive", nullptr, nullptr, BYTE_PTR(saved_), &size) ==
           ERROR_SUCCESS;
    const char* value = on ? "1" : "0";
    // Two bytes: the digit and the terminating zero that a REG_SZ value includes.
    RegSetValueExA(key_, "ThemeActive", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), 2);
  }
  ~ThemeSwitch() {
    if (had_)
      RegSetValueExA(key_, "ThemeActive", 0, REG_SZ, reinterpret_cast<const BYTE*>(saved_),
                     DWORD(std::strlen(saved_) + 1));
    else
      RegDeleteValueA(key_, "ThemeActive");
    RegCloseKey(key_);
  }

 private:
  using BYTE_PTR = BYTE*;
  static constexpr const char* kKey = "Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";
  HKEY key_ = nullptr;
  char saved_[16] = {};
  // Tells a value that was there from one that was missing; the destructor restores the first and
  // deletes the second.
  bool had_ = false;
};

TEST(VisualStyles, TheAnswerByManifestFileThemeAndLibrary) {
  // A manifest file beside the program is enough by itself, with the theme on or off. A manifest
  // in the resources counts only while the theme is on, and a program with neither is not themed.
  struct Case {
    bool resource, file, themeOn;
    int themed;
  } cases[] = {
      {true, false, true, 1},  {true, false, false, 0},
      {true, true, false, 1},  // the file answers without asking
      {false, false, true, 0}, {false, true, true, 1},
      {false, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.resource ? "resource " : "") + (c.file ? "file " : "") +
                 (c.themeOn ? "theme on" : "theme off"));
    const std::string exe =
        beside(c.resource ? "theme_child_manifest.exe" : "theme_child_plain.exe");
    const std::string manifest = exe + ".Manifest";
    if (c.file)
      std::ofstream(manifest) << "<assembly/>";
    else
      std::filesystem::remove(manifest);
    ThemeSwitch theme(c.themeOn);
    EXPECT_EQ(themedAnswer(exe), c.themed);
    std::filesystem::remove(manifest);
  }
}

// A parent painting itself in two colours, left and right, without clipping
// its children.
LRESULT CALLBACK twoColourProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint marks the area as painted; without it Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(h, &ps);
    RECT r{};
    GetClientRect(h, &r);
    RECT left = r, right = r;
    // For the 200-pixel window the colours meet at x = 100.
    left.right = right.left = r.right / 2;
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 200));
    FillRect(dc, &left, red);
    FillRect(dc, &right, blue);
    DeleteObject(red);
    DeleteObject(blue);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

HWND twoColourParent() {
  // A class name can be registered once per process, and several tests come through here.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = twoColourProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CzTwoColour";
    RegisterClassA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "CzTwoColour", "", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

HWND child(HWND parent, const char* cls, DWORD style, const char* text, int x, int y, int w,
           int h) {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                         nullptr, nullptr);
}

Item itemOf(const void* h) { return win::handleItem(h); }

TEST(TransparentStatics, FixSaysOnceEachAndNotIcons) {
  HWND parent = twoColourParent();
  HWND text = child(parent, "Static", SS_LEFT, "", 20, 20, 160, 40);
  HWND icon = child(parent, "Static", SS_ICON, "", 0, 0, 32, 32);
  // Both procedures are read before the call, as the reference for what FIXSAYS changes and what
  // it leaves.
  const LONG_PTR original = GetWindowLongPtrA(text, GWLP_WNDPROC);
  const LONG_PTR iconProc = GetWindowLongPtrA(icon, GWLP_WNDPROC);
  call("FIXSAYS"_f, itemOf(parent));
  const LONG_PTR fixed = GetWindowLongPtrA(text, GWLP_WNDPROC);
  EXPECT_NE(fixed, original);
  EXPECT_EQ(LONG_PTR(GetPropA(text, "__CZTRANS")), original);
  // A second call must not wrap the control again: the property would then hold the replacement
  // itself, and the original procedure would be lost.
  call("FIXSAYS"_f, itemOf(parent));
  EXPECT_EQ(GetWindowLongPtrA(text, GWLP_WNDPROC), fixed);
  EXPECT_EQ(LONG_PTR(GetPropA(text, "__CZTRANS")), original) << "subclassed once";
  EXPECT_EQ(GetWindowLongPtrA(icon, GWLP_WNDPROC), iconProc);
  EXPECT_EQ(GetPropA(icon, "__CZTRANS"), nullptr);

  // The static shows its parent's two colours behind where its text is not.
  RedrawWindow(parent, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  cz::test::pumpPending();
  cz::test::Pixels shown = cz::test::captureClient(text);
  // The static begins at x = 20, so its pixel 5 lies over x = 25 of the parent, in the red half,
  // and pixel 150 over 170, in the blue. Pixels read as 0xRRGGBB, so a red of 200 is 0xC80000.
  EXPECT_EQ(shown.at(5, 35), 0xC80000u);    // over the red half
  EXPECT_EQ(shown.at(150, 35), 0x0000C8u);  // over the blue half
  DestroyWindow(parent);
}

TEST(ThemedDialogs, DrawThemedByClass) {
  HWND parent = twoColourParent();
  HWND stat = child(parent, "Static", SS_LEFT, "x", 10, 10, 30, 20);
  HWND group = child(parent, "Button", BS_GROUPBOX, "g", 40, 10, 40, 40);
  HWND check = child(parent, "Button", BS_AUTOCHECKBOX, "c", 20, 60, 40, 20);
  HWND push = child(parent, "Button", BS_PUSHBUTTON, "p", 120, 60, 40, 20);
  // Hidden, the check box leaves the parent's own pixels where it is.
  ShowWindow(check, SW_HIDE);
  RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  cz::test::pumpPending();
  const Item nullBrush = itemOf(GetStockObject(NULL_BRUSH)),
             whiteBrush = itemOf(GetStockObject(WHITE_BRUSH));
  // brush is the expected answer, copies tells whether the parent's pixels should reach the
  // canvas, and mode is the background mode expected afterwards.
  struct Case {
    const char* what;
    HWND control;
    Item brush;
    bool copies;
    int mode;
  } cases[] = {
      {"static", stat, nullBrush, false, TRANSPARENT},
      {"group box", group, whiteBrush, false, OPAQUE},
      {"check box", check, nullBrush, true, OPAQUE},
      {"push button", push, nullBrush, false, OPAQUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new green canvas for each control: neither half of the parent is green, so a pixel that
    // stays green was not copied.
    DibCanvas canvas(40, 20, RGB(0, 255, 0));
    // Starting from OPAQUE shows that TRANSPARENT, expected for the static, was set by the call.
    SetBkMode(canvas.dc(), OPAQUE);
    Item brush = call("DRAWTHEMED"_f, itemOf(c.control), itemOf(canvas.dc()));
    EXPECT_EQ(brush.nl(), c.brush.nl());
    EXPECT_EQ(GetBkMode(canvas.dc()), c.mode);
    // The check box's client origin is over the parent's red half.
    EXPECT_EQ(canvas.at(5, 5), c.copies ? 0xC80000u : 0x00FF00u);
  }
  // Destroying the parent destroys its child controls too.
  DestroyWindow(parent);
}

TEST(ThemedDialogs, GrippersDrawOnlyTheirStrip) {
  HWND parent = twoColourParent();
  struct Case {
    const char* what;
    RECT strip;  // client coordinates of the 200 x 100 window
    void (*draw)(HWND, HDC);
  } cases[] = {
      {"status grip", {180, 0, 200, 99}, [](HWND h, HDC dc) { win::DrawStatusGripper(h, dc); }},
      {"horizontal bar grip",
       {0, 2, 10, 98},
       [](HWND h, HDC dc) { win::DrawRebarGripper(h, true, dc); }},
      {"vertical bar grip",
       {2, 0, 197, 10},
       [](HWND h, HDC dc) { win::DrawRebarGripper(h, false, dc); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An unusual, nearly black colour serves as the mark for untouched pixels; it reads back as
    // 0x010203.
    DibCanvas canvas(200, 100, RGB(1, 2, 3));
    c.draw(parent, canvas.dc());
    int changedInside = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        POINT p{x, y};
        // PtInRect leaves out the right and bottom edges, so {180, 0, 200, 99} covers x 180 to 199
        // and y 0 to 98. Inside the strip changed pixels are counted; outside, the first changed
        // one ends the test.
        if (PtInRect(&c.strip, p))
          changedInside += canvas.at(x, y) != 0x010203u;
        else
          ASSERT_EQ(canvas.at(x, y), 0x010203u) << x << "," << y;
      }
    EXPECT_GT(changedInside, 0) << "the themed grip drew nothing";
  }
  DestroyWindow(parent);
}

}  // namespace
