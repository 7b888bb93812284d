// Visual styles (themes.h), the colour hook and parent images of themed
// dialogs, transparent statics (FIXSAYS) and the themed painters.
#include "themes.h"

#include <uxtheme.h>

#include <string>

#include "gdi.h"
#include "resource_module.h"

using namespace cz;
using namespace cz::win;

namespace {

// Entry points of uxtheme found at run time, so the program also starts where the DLL is absent. A
// pointer stays null when the DLL or that export is missing, so test it before calling through it.
struct ThemeApi {
  HMODULE module = nullptr;
  BOOL(WINAPI* isAppThemed)() = nullptr;
  HTHEME(WINAPI* openThemeData)(HWND, LPCWSTR) = nullptr;
  HRESULT(WINAPI* drawThemeBackground)(HTHEME, HDC, int, int, const RECT*, const RECT*) = nullptr;
  HRESULT(WINAPI* drawThemeParentBackground)(HWND, HDC, const RECT*) = nullptr;
  HRESULT(WINAPI* closeThemeData)(HTHEME) = nullptr;
  HRESULT(WINAPI* drawThemeText)
  (HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*) = nullptr;
  HRESULT(WINAPI* getThemeBackgroundContentRect)
  (HTHEME, HDC, int, int, const RECT*, RECT*) = nullptr;
  HRESULT(WINAPI* setWindowTheme)(HWND, LPCWSTR, LPCWSTR) = nullptr;
  HRESULT(WINAPI* enableThemeDialogTexture)(HWND, DWORD) = nullptr;
};

// LoadThemeApi fills this one instance for the whole file and does not unload the module again, so
// the pointers stay valid once set.
ThemeApi theme;

// F is deduced from the field passed in, so the cast takes the signature declared in ThemeApi.
// That declaration must match the real export. Needs theme.module loaded; a missing export leaves
// entry null.
template <class F>
void lookUp(const char* name, F& entry) {
  entry = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(theme.module, name)));
}

// Opens the theme data of a class for a window and closes it again.
class ThemeData {
 public:
  // The theme is opened only when it can also be closed, so the destructor may call closeThemeData
  // without testing the pointer. If nothing opens, h_ stays null and the painting methods do
  // nothing.
  ThemeData(HWND hWnd, const wchar_t* cls) {
    LoadThemeApi();
    if (theme.openThemeData && theme.closeThemeData) h_ = theme.openThemeData(hWnd, cls);
  }
  ~ThemeData() {
    if (h_) theme.closeThemeData(h_);
  }
  // A copy would close the same theme handle a second time.
  ThemeData(const ThemeData&) = delete;
  ThemeData& operator=(const ThemeData&) = delete;
  explicit operator bool() const { return h_ != nullptr; }
  void background(HDC hDC, int part, int state, const RECT& r) const {
    if (h_ && theme.drawThemeBackground)
      theme.drawThemeBackground(h_, hDC, part, state, &r, nullptr);
  }
  void text(HDC hDC, int part, int state, const std::wstring& s, DWORD flags, const RECT& r) const {
    if (h_ && theme.drawThemeText)
      theme.drawThemeText(h_, hDC, part, state, s.c_str(), int(s.size()), flags, 0, &r);
  }

 private:
  HTHEME h_ = nullptr;
};

// A window's text as UTF-16, from the ANSI code page.
std::wstring wideText(const std::string& text) {
  // One UTF-16 unit per byte is room enough, since no ANSI character takes more units than bytes.
  // The count returned then trims the surplus; an empty text or a failed conversion gives 0 and so
  // an empty string.
  std::wstring wide(text.size(), L'\0');
  int n =
      MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), int(wide.size()));
  wide.resize(std::size_t(std::max(n, 0)));
  return wide;
}

// The buffer holds 255 characters and the closing zero; a longer caption is cut there.
std::string windowText(HWND hWnd) {
  char buffer[256] = {};
  GetWindowTextA(hWnd, buffer, sizeof buffer);
  return buffer;
}

bool hasClass(HWND hWnd, const char* name) {
  char cls[64] = {};
  GetClassNameA(hWnd, cls, sizeof cls);
  return lstrcmpiA(cls, name) == 0;
}

LONG styleOf(HWND hWnd) { return LONG(GetWindowLongPtrA(hWnd, GWL_STYLE)); }
// These tests read the low button type bits, and the group box must be ruled out first because its
// 7 also has bits 1 and 2 set. Type 9 (auto radio) gives 9 & 7 = 1 and 9 & 9 = 9, a radio button;
// type 3 (auto check box) fails the radio test for want of bit 8 and has bits 1 and 2, a check
// box.
bool isGroupBox(LONG style) { return (style & 7) == 7; }
bool isRadio(LONG style) { return !isGroupBox(style) && (style & 9) == 9; }
bool isCheckBox(LONG style) {
  return !isGroupBox(style) && !isRadio(style) && (style & 1) && (style & 2);
}

// Copies w x h pixels of `from`'s DC, at the control's client origin in
// `from`'s client coordinates, into hDC at (0, 0).
void copyUnder(HWND control, HWND from, HDC hDC, HDC fromDC) {
  RECT r{};
  GetClientRect(control, &r);
  // The client rectangle starts at (0, 0), so its right and bottom serve as width and height. Only
  // the source origin needs mapping: a control whose client corner lies at (30, 40) in `from` is
  // copied from there.
  POINT origin{0, 0};
  MapWindowPoints(control, from, &origin, 1);
  BitBlt(hDC, 0, 0, r.right, r.bottom, fromDC, origin.x, origin.y, SRCCOPY);
}

// Prefers the grandparent and falls back to the parent; null when the control has no parent, so
// the caller must test it.
HWND referenceOf(HWND control) {
  HWND parent = GetParent(control);
  HWND grand = parent ? GetParent(parent) : nullptr;
  return grand ? grand : parent;
}

// ---------------------------------------------------------------------------
// Transparent statics: the previous procedure in "__CZTRANS" while it lives.

constexpr const char* kTransProp = "__CZTRANS";

// Shared by all statics that fixSay hooks. The window property, not a global, holds the procedure
// to forward to, so each static may have had a different one. Only painting and erasing are taken
// over; other messages still reach the previous procedure.
LRESULT CALLBACK transparentStaticProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(hWnd, kTransProp));
  if (!previous) return DefWindowProcA(hWnd, msg, wParam, lParam);
  switch (msg) {
    // Claims the erasing as done without filling anything, so what lies behind the static stays
    // visible under the transparent text.
    case WM_ERASEBKGND: return 1;
    case WM_UPDATEUISTATE: {
      LRESULT r = CallWindowProcA(previous, hWnd, msg, wParam, lParam);
      // Invalidating after the previous procedure has run brings on a WM_PAINT, so the transparent
      // painting below has the last word.
      InvalidateRect(hWnd, nullptr, TRUE);
      return r;
    }
    case WM_NCDESTROY: {
      // This is the last message a window gets, so the property has to go now. The previous
      // procedure was read into a local above and can still be called afterwards.
      RemovePropA(hWnd, kTransProp);
      SetWindowLongPtrA(hWnd, GWLP_WNDPROC, LONG_PTR(previous));
      return CallWindowProcA(previous, hWnd, msg, wParam, lParam);
    }
    case WM_PAINT: break;
    default: return CallWindowProcA(previous, hWnd, msg, wParam, lParam);
  }
  PAINTSTRUCT ps;
  HDC hDC = BeginPaint(hWnd, &ps);
  const std::string text = windowText(hWnd);
  RECT r{};
  GetClientRect(hWnd, &r);
  SetBkMode(hDC, TRANSPARENT);
  // The stock font is selected first so that oldFont is the DC's original one, and it remains in
  // use when the static reports no font of its own.
  HGDIOBJ oldFont = SelectObject(hDC, GetStockObject(DEFAULT_GUI_FONT));
  // Lets the parent set the text colour in this DC before the text is drawn. The brush it answers
  // is ignored, as nothing is filled here.
  SendMessageA(GetParent(hWnd), WM_CTLCOLORSTATIC, WPARAM(hDC), LPARAM(hWnd));
  if (HFONT own = HFONT(SendMessageA(hWnd, WM_GETFONT, 0, 0))) SelectObject(hDC, own);
  const LONG style = styleOf(hWnd);
  if ((style & 7) == 7) {
    boxRaisedDark(hDC, r);
  } else {
    // The first matching bit decides. Type 12 (left, no wrap) has neither bit 1 nor 2, so it
    // reaches the third case and is drawn left without word breaks; type 0 falls through to
    // wrapped left text.
    UINT format = style & 1    ? DT_CENTER | DT_WORDBREAK
                  : style & 2  ? DT_RIGHT | DT_WORDBREAK
                  : style & 12 ? 0
                               : DT_LEFT | DT_WORDBREAK;
    DrawTextA(hDC, text.c_str(), -1, &r, format);
  }
  SelectObject(hDC, oldFont);
  EndPaint(hWnd, &ps);
  return 0;
}

// EnumChildWindows also visits deeper descendants, so the parent test keeps this to direct
// children of the dialog. Icons have both low style bits set and are left alone. TRUE is returned
// in each case, since FALSE would end the enumeration.
BOOL CALLBACK fixSay(HWND child, LPARAM dialog) {
  if (GetParent(child) != HWND(dialog) || !hasClass(child, "Static") || (styleOf(child) & 3) == 3)
    return TRUE;
  // Hooking again would store transparentStaticProc as its own previous procedure, and it would
  // then call itself without end.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(child, GWLP_WNDPROC)) == transparentStaticProc)
    return TRUE;
  // The property is set before the procedure is swapped, so the new procedure finds its
  // predecessor from the first message on.
  SetPropA(child, kTransProp, HANDLE(GetWindowLongPtrA(child, GWLP_WNDPROC)));
  SetWindowLongPtrA(child, GWLP_WNDPROC, LONG_PTR(transparentStaticProc));
  return TRUE;
}

// ---------------------------------------------------------------------------
// ThemeButtons: statics, radio buttons and check boxes painted themed; each
// window keeps its own previous procedure in "__CZTHEMED".

constexpr const char* kThemedProp = "__CZTHEMED";

HFONT grandparentFont(HWND hWnd) {
  HWND parent = GetParent(hWnd);
  HWND grand = parent ? GetParent(parent) : nullptr;
  return grand ? HFONT(SendMessageA(grand, WM_GETFONT, 0, 0)) : nullptr;
}

// Paints in layers: the parent's pixels, then the button image, then the caption. The order
// matters because the copy covers the whole client area.
void paintThemedButton(HWND hWnd, HDC hDC, bool radio) {
  RECT client{};
  GetClientRect(hWnd, &client);
  ThemeData data(hWnd, L"Button");
  HWND parent = GetParent(hWnd);
  if (parent) {
    // DCX_PARENTCLIP makes the DC disregard the parent's WS_CLIPCHILDREN style, which would
    // otherwise clip out the area under this control.
    HDC parentDC = GetDCEx(parent, nullptr, DCX_PARENTCLIP);
    copyUnder(hWnd, parent, hDC, parentDC);
    ReleaseDC(parent, parentDC);
  }
  const bool checked = SendMessageA(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
  POINT cursor{};
  GetCursorPos(&cursor);
  const bool hot = !radio && WindowFromPoint(cursor) == hWnd;
  RECT box = client;
  box.right = box.left + 16;
  const int part = radio ? 2 : 3;  // the "Button" theme's radio and check-box parts
  // The state is 1 unchecked or 5 checked, plus 1 when hot: a checked box under the cursor gets 5
  // + 1 = 6. Radio buttons are not shown hot.
  data.background(hDC, part, (checked ? 5 : 1) + (hot ? 1 : 0), box);
  HGDIOBJ oldFont = nullptr;
  if (HFONT font = grandparentFont(hWnd)) oldFont = SelectObject(hDC, font);
  RECT text = client;
  // The caption starts just right of the 16-pixel image. Top and bottom move by the same amount,
  // which shifts the text down without changing its height.
  text.left = 17;
  text.top += radio ? 5 : 2;
  text.bottom += radio ? 5 : 2;
  data.text(hDC, part, 0, wideText(windowText(hWnd)), 0, text);
  if (oldFont) SelectObject(hDC, oldFont);
}

LRESULT CALLBACK themedChildProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(hWnd, kThemedProp));
  if (!previous) return DefWindowProcA(hWnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    RemovePropA(hWnd, kThemedProp);
    SetWindowLongPtrA(hWnd, GWLP_WNDPROC, LONG_PTR(previous));
    return CallWindowProcA(previous, hWnd, msg, wParam, lParam);
  }
  LoadThemeApi();
  // The theme state is asked at each paint, so switching visual styles off returns the control to
  // its previous painting. This must come before BeginPaint, which would validate the update
  // region and leave the previous procedure nothing to paint.
  if (msg != WM_PAINT || !theme.isAppThemed || !theme.isAppThemed())
    return CallWindowProcA(previous, hWnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC hDC = BeginPaint(hWnd, &ps);
  const LONG style = styleOf(hWnd);
  if (hasClass(hWnd, "Static")) {
    RECT r{};
    GetClientRect(hWnd, &r);
    SetBkMode(hDC, TRANSPARENT);
    HGDIOBJ oldFont = nullptr;
    if (HFONT font = grandparentFont(hWnd)) oldFont = SelectObject(hDC, font);
    DrawTextA(hDC, windowText(hWnd).c_str(), -1, &r, 0);
    if (oldFont) SelectObject(hDC, oldFont);
  } else {
    // themeButton hooks only statics, radio buttons and check boxes, so a control that is neither
    // static nor radio is painted as a check box.
    paintThemedButton(hWnd, hDC, isRadio(style));
  }
  EndPaint(hWnd, &ps);
  return 0;
}

// Without a parent test, unlike fixSay, this hooks matching controls at any depth below the
// dialog.
BOOL CALLBACK themeButton(HWND child, LPARAM) {
  const LONG style = styleOf(child);
  const bool kind = hasClass(child, "Static") ||
                    (hasClass(child, "Button") && (isRadio(style) || isCheckBox(style)));
  // The property doubles as the mark of a hooked window; hooking twice would overwrite the saved
  // procedure with themedChildProc itself.
  if (!kind || GetPropA(child, kThemedProp)) return TRUE;
  SetPropA(child, kThemedProp, HANDLE(GetWindowLongPtrA(child, GWLP_WNDPROC)));
  SetWindowLongPtrA(child, GWLP_WNDPROC, LONG_PTR(themedChildProc));
  return TRUE;
}

}  // namespace

namespace cz::win {

void LoadThemeApi() {
  static bool loaded = false;
  if (loaded) return;
  // Set before the attempt, so a DLL that fails to load is not tried again.
  loaded = true;
  theme.module = LoadLibraryA("UXTHEME.DLL");
  if (!theme.module) return;
  lookUp("IsAppThemed", theme.isAppThemed);
  lookUp("OpenThemeData", theme.openThemeData);
  lookUp("DrawThemeBackground", theme.drawThemeBackground);
  lookUp("DrawThemeParentBackground", theme.drawThemeParentBackground);
  lookUp("CloseThemeData", theme.closeThemeData);
  lookUp("DrawThemeText", theme.drawThemeText);
  lookUp("GetThemeBackgroundContentRect", theme.getThemeBackgroundContentRect);
  lookUp("SetWindowTheme", theme.setWindowTheme);
  lookUp("EnableThemeDialogTexture", theme.enableThemeDialogTexture);
}

// The answer is worked out on the first call and kept for the life of the process. A later theme
// change or another resource module does not alter it.
bool IsAppThemedCore() {
  static const bool themed = [] {
    LoadThemeApi();
    if (!theme.isAppThemed) return false;
    auto hasManifest = [](HMODULE m) {
      // Type 24 is RT_MANIFEST, and id 1 is the manifest of a process.
      return FindResourceA(m, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)) != nullptr;
    };
    if ((hasManifest(GetResourceModule()) || hasManifest(GetModuleHandleA(nullptr))) &&
        theme.isAppThemed())
      return true;
    // With no embedded manifest accepted, a file beside the program counts too: for app.exe it is
    // app.exe.Manifest. Its presence alone decides, without a call to isAppThemed.
    char path[256] = {};
    GetModuleFileNameA(nullptr, path, 255);
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((std::string(path) + ".Manifest").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return true;
  }();
  return themed;
}

void DrawStatusGripper(HWND hWnd, HDC hDC) {
  RECT r{};
  GetClientRect(hWnd, &r);
  // The gripper takes the rightmost 20 pixels: a client area of 300 x 22 gives (280, 0) to (300,
  // 21).
  r.left = r.right - 20;
  r.bottom -= 1;
  ThemeData(hWnd, L"Status").background(hDC, 3, 0, r);
}

void DrawRebarGripper(HWND hWnd, bool horizontal, HDC hDC) {
  RECT r{};
  GetClientRect(hWnd, &r);
  if (horizontal) {
    // A 10-pixel strip at the left edge; the other case puts it along the top. A client area of
    // 200 x 30 gives (0, 2) to (10, 28) here and (2, 0) to (197, 10) there.
    r = {r.left, r.top + 2, r.left + 10, r.bottom - 2};
    ThemeData(hWnd, L"Rebar").background(hDC, 2, 0, r);
  } else {
    r = {r.left + 2, r.top, r.right - 3, r.top + 10};
    ThemeData(hWnd, L"Rebar").background(hDC, 1, 0, r);
  }
}

}  // namespace cz::win

CZ_FUNCTION(ISAPPTHEMED) { return IsAppThemedCore(); }

// DRAWPBACK(hWnd, hDC): the parent's themed background behind the control.
CZ_NATIVE_ENTERS_WINDOWS(DRAWPBACK) {
  HWND hWnd = handle(f[1]);
  // IsAppThemedCore has to stand first: it loads the entry points, and before that the pointer
  // test would fail.
  if (IsAppThemedCore() && theme.drawThemeParentBackground && IsWindow(hWnd)) {
    RECT r{};
    GetClientRect(hWnd, &r);
    theme.drawThemeParentBackground(hWnd, handle<HDC>(f[2]), &r);
  }
  return Item();
}

// DRAWTHEMED(hWnd, hDC): the control-colour answer for a control of a
// themed dialog: statics draw transparent, radio buttons and check boxes
// show the reference window's pixels behind them.
CZ_FUNCTION(DRAWTHEMED) {
  HWND control = handle(f[1]);
  HDC hDC = handle<HDC>(f[2]);
  if (!IsWindow(control)) return handleItem(GetStockObject(NULL_BRUSH));
  const LONG style = styleOf(control);
  if (hasClass(control, "Static")) SetBkMode(hDC, TRANSPARENT);
  if (hasClass(control, "Button") && !isGroupBox(style) && (style & 1)) {
    HWND reference = referenceOf(control);
    if (reference) {
      HDC referenceDC = GetDC(reference);
      copyUnder(control, reference, hDC, referenceDC);
      ReleaseDC(reference, referenceDC);
    }
  }
  // The null brush keeps Windows from painting over the pixels just copied. Both are stock
  // brushes, so the receiver has no need to delete them.
  return handleItem(GetStockObject(isGroupBox(style) ? WHITE_BRUSH : NULL_BRUSH));
}

// PARENTIMAGE(hCtl, hDC): the parent's pixels under the control.
CZ_FUNCTION(PARENTIMAGE) {
  HWND control = handle(f[1]);
  HWND parent = IsWindow(control) ? GetParent(control) : nullptr;
  if (!parent) return Item();
  HDC parentDC = GetDCEx(parent, nullptr, DCX_PARENTCLIP);
  RECT r{};
  // Works from the whole window rectangle, borders included, while copyUnder covers the client
  // area only. With the control at screen (130, 90) and the parent's client corner at (100, 50),
  // the copy starts at (30, 40).
  GetWindowRect(control, &r);
  POINT corner{r.left, r.top};
  ScreenToClient(parent, &corner);
  BitBlt(handle<HDC>(f[2]), 0, 0, r.right - r.left, r.bottom - r.top, parentDC, corner.x, corner.y,
         SRCCOPY);
  ReleaseDC(parent, parentDC);
  return Item();
}

// PARENTBACKCOPY(hWnd, hDC): as PARENTIMAGE, from the parent's own DC.
CZ_FUNCTION(PARENTBACKCOPY) {
  HWND control = handle(f[1]);
  HWND parent = IsWindow(control) ? GetParent(control) : nullptr;
  if (!parent) return Item();
  HDC parentDC = GetDC(parent);
  copyUnder(control, parent, handle<HDC>(f[2]), parentDC);
  ReleaseDC(parent, parentDC);
  return Item();
}

// FIXSAYS(hDlg): the dialog's statics (not icons) paint transparently.
CZ_FUNCTION(FIXSAYS) {
  HWND dialog = handle(f[1]);
  if (IsWindow(dialog)) EnumChildWindows(dialog, fixSay, LPARAM(dialog));
  return Item();
}

// THEMEBUTTONS(hDlg): statics, radio buttons and check boxes painted themed.
CZ_FUNCTION(THEMEBUTTONS) {
  HWND dialog = handle(f[1]);
  if (IsWindow(dialog)) EnumChildWindows(dialog, themeButton, 0);
  return Item();
}

// THEMEOFF(hWnd): visual styles off for that window.
CZ_FUNCTION(THEMEOFF) {
  LoadThemeApi();
  if (theme.setWindowTheme) theme.setWindowTheme(handle(f[1]), L"", L"");
  return Item();
}

// THEMETABMISSING(): .T. when there is no "Tab" theme.
CZ_FUNCTION(THEMETABMISSING) { return !ThemeData(GetDesktopWindow(), L"Tab"); }

// THEMEACTIVE(): whether the user has visual styles on.
CZ_FUNCTION(THEMEACTIVE) {
  // Takes its own reference to the DLL and gives it back below, after the last call through the
  // pointer.
  HMODULE module = LoadLibraryA("UxTheme.dll");
  if (!module) return false;
  auto isThemeActive = reinterpret_cast<BOOL(WINAPI*)()>(
      reinterpret_cast<void*>(GetProcAddress(module, "IsThemeActive")));
  bool active = isThemeActive && isThemeActive();
  FreeLibrary(module);
  return active;
}

// THEMEHEADERITEM(hWnd, hDC, nTop, nLeft, nBottom, nRight, cText, lHot)
CZ_FUNCTION(THEMEHEADERITEM) {
  ThemeData data(handle(f[1]), L"Header");
  // The arguments come as top, left, bottom, right, but RECT wants left, top, right, bottom; hence
  // the crossed indices.
  RECT r{f[4].ni(), f[3].ni(), f[6].ni(), f[5].ni()};
  const int state = f[8].isLogical() && f[8].log() ? 2 : 1;
  data.background(handle<HDC>(f[2]), 1, state, r);
  // Moves the rectangle 4 pixels right and 1 down at its full size, so the caption stands clear of
  // the item's left edge.
  RECT text{r.left + 4, r.top + 1, r.right + 4, r.bottom + 1};
  data.text(handle<HDC>(f[2]), 1, state, wideText(f[7].str()), 0, text);
  return Item();
}

// THEMETABPANE(hWnd, hDC, nTop, nLeft, nBottom, nRight)
CZ_FUNCTION(THEMETABPANE) {
  ThemeData data(handle(f[1]), L"Tab");
  if (!data) {
    MessageBeep(UINT(-1));
    return Item();
  }
  data.background(handle<HDC>(f[2]), 10, 1, RECT{f[4].ni(), f[3].ni(), f[6].ni(), f[5].ni()});
  return Item();
}

// THEMEEDITBORDER(hWnd, hDC): the edit border around the window rectangle
// moved to (-2, -2).
CZ_FUNCTION(THEMEEDITBORDER) {
  HWND hWnd = handle(f[1]);
  ThemeData data(hWnd, L"Edit");
  if (!data) return Item();
  RECT r{};
  GetWindowRect(hWnd, &r);
  // A window at (100, 50) to (220, 71) is shifted by (-102, -52) to (-2, -2) to (118, 19). The
  // size is kept.
  OffsetRect(&r, -2 - r.left, -2 - r.top);
  data.background(handle<HDC>(f[2]), 1, 1, r);
  return Item();
}

// THEMECHECKFOCUS(hWnd, hWndOther): toggles a focus frame around a themed
// radio button's or check box's caption.
CZ_FUNCTION(THEMECHECKFOCUS) {
  HWND hWnd = handle(f[1]);
  if (!IsWindow(hWnd) || hWnd == handle(f[2])) return Item();
  HWND parent = GetParent(hWnd);
  HWND grand = parent ? GetParent(parent) : nullptr;
  if (!grand) return Item();
  const LONG style = styleOf(hWnd);
  const bool radio = (style & 9) == 9;
  const bool check = (style & 3) == 3 && !(style & 8);
  HDC hDC = GetDC(hWnd);
  // The two pixels are vertical neighbours: the first lies in the row of the frame's top edge, 4
  // for a radio button and 1 for a check box, the second just below it. Equal colours mean nothing
  // is drawn.
  bool draw = radio   ? GetPixel(hDC, 19, 4) != GetPixel(hDC, 19, 5)
              : check ? GetPixel(hDC, 20, 1) != GetPixel(hDC, 20, 2)
                      : false;
  if (draw) {
    RECT r{};
    GetClientRect(hWnd, &r);
    // The caption is measured in the grandparent's font, the one paintThemedButton draws it with,
    // so that the frame fits the text.
    HGDIOBJ oldFont = SelectObject(hDC, HFONT(SendMessageA(grand, WM_GETFONT, 0, 0)));
    const std::string text = windowText(hWnd);
    SIZE extent{};
    GetTextExtentPoint32A(hDC, text.c_str(), int(text.size()), &extent);
    SelectObject(hDC, oldFont);
    // The caption starts at x = 17, so a text 60 pixels wide is framed from 15 to 77. The top
    // edges must agree with the rows sampled above.
    RECT frame{r.left + 15, r.top + (radio ? 4 : 1), r.left + extent.cx + 17,
               r.bottom - (radio ? 5 : 2)};
    // DrawFocusRect combines by XOR, so drawing over a frame with the same rectangle removes it.
    DrawFocusRect(hDC, &frame);
  }
  ReleaseDC(hWnd, hDC);
  return Item();
}
