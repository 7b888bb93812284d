/*
 * Watches the calling thread through a CBT hook and keeps a description of each dialog box it
 * activates. Focus changes and activation reach the same hook, and the first focus may come before
 * or after the box is recorded, so both paths can fill in the default control. The hook finds its
 * recorder through one global pointer, which allows one live recorder at a time. The second half
 * finds a push button by its text and clicks it from the answerer.
 */
#include "box_recorder.h"

#include <algorithm>

namespace cz::test {
namespace {

// A hook procedure gets no user data, so the recorder is reached through this pointer; null makes
// the hook only pass calls on.
BoxRecorder* current = nullptr;

// The icon static of the system message box.
constexpr int kIconId = 0x0440;

constexpr int kButtonIds[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO};

std::string textOf(HWND hwnd) {
  char buffer[1024];
  const int n = GetWindowTextA(hwnd, buffer, sizeof buffer);
  // An empty title and a failed call both return 0 and give an empty string.
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

bool isPushButton(HWND child) {
  char cls[32];
  // The type bits mean this only for the Button class, hence the class test below; check boxes,
  // radio buttons and group boxes fail the comparison.
  const LONG kind = GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK;
  return GetClassNameA(child, cls, sizeof cls) && lstrcmpiA(cls, "Button") == 0 &&
         (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON);
}

struct PlacedButton {
  RECT rect;
  std::string text;
};

BOOL CALLBACK collectPushButton(HWND child, LPARAM out) noexcept {
  if (!isPushButton(child)) return TRUE;
  PlacedButton b{{}, textOf(child)};
  GetWindowRect(child, &b.rect);
  if ((GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) b.text += "*";
  reinterpret_cast<std::vector<PlacedButton>*>(out)->push_back(b);
  return TRUE;
}

BOOL CALLBACK appendStatic(HWND child, LPARAM out) noexcept {
  char cls[32];
  if (GetClassNameA(child, cls, sizeof cls) && lstrcmpiA(cls, "Static") == 0) {
    const std::string line = textOf(child);
    auto& text = *reinterpret_cast<std::string*>(out);
    // The newline goes in only between texts: "A", "" and "B" give "A\nB".
    if (!line.empty()) text += (text.empty() ? "" : "\n") + line;
  }
  return TRUE;
}

}  // namespace

BoxRecorder::BoxRecorder()
    : hook_(SetWindowsHookExA(WH_CBT, &BoxRecorder::hook, nullptr, GetCurrentThreadId())) {
  current = this;
}

BoxRecorder::~BoxRecorder() {
  UnhookWindowsHookEx(hook_);
  current = nullptr;
}

LRESULT CALLBACK BoxRecorder::hook(int code, WPARAM wParam, LPARAM lParam) noexcept {
  if (code == HCBT_ACTIVATE && current) {
    const auto box = reinterpret_cast<HWND>(wParam);
    char cls[16];
    // A longer class name is cut to 15 characters and still cannot match.
    if (GetClassNameA(box, cls, sizeof cls) && lstrcmpA(cls, "#32770") == 0) current->record(box);
  }
  if (code == HCBT_SETFOCUS && current) current->focused(reinterpret_cast<HWND>(wParam));
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void BoxRecorder::record(HWND box) {
  // A box is activated again whenever the user comes back to it; only the first time counts.
  if (std::find(seen_.begin(), seen_.end(), box) != seen_.end()) return;
  seen_.push_back(box);
  Box b;
  b.caption = textOf(box);
  EnumChildWindows(box, &appendStatic, reinterpret_cast<LPARAM>(&b.text));
  b.owner = GetWindow(box, GW_OWNER);
  // Otherwise the id stays 0, which tells focused() to fill it in later.
  if (auto focus = firstFocus_.find(box); focus != firstFocus_.end()) b.defaultId = focus->second;
  for (int id : kButtonIds) {
    HWND button = GetDlgItem(box, id);
    const LONG style = button ? GetWindowLongA(button, GWL_STYLE) : 0;
    // A missing button has style 0 and is skipped like a hidden one. The button's own style bit is
    // read because IsWindowVisible would also depend on the box, which may not be shown yet.
    if (!(style & WS_VISIBLE)) continue;
    b.buttons.push_back(id);
  }
  std::vector<PlacedButton> placed;
  EnumChildWindows(box, &collectPushButton, reinterpret_cast<LPARAM>(&placed));
  // Enumeration follows the z-order, not the layout. Buttons at (top 40, left 90), (40, 5) and
  // (10, 50) come out as (10, 50), (40, 5), (40, 90).
  std::sort(placed.begin(), placed.end(), [](const PlacedButton& a, const PlacedButton& b) {
    return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
  });
  for (const PlacedButton& p : placed) b.pushButtons.push_back(p.text);
  if (HWND icon = GetDlgItem(box, kIconId))
    b.icon = reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0));
  boxes_.push_back(std::move(b));
}

// A box sets the focus on its default button while it initialises, before
// it is shown and activated.
void BoxRecorder::focused(HWND control) {
  const HWND box = GetParent(control);
  if (box && firstFocus_.find(box) == firstFocus_.end()) firstFocus_[box] = GetDlgCtrlID(control);
  // For a box recorded before it had a focus. seen_ and boxes_ get one entry each per box, so an
  // index means the same box in both.
  for (size_t i = 0; i < seen_.size(); ++i)
    if (seen_[i] == box && boxes_[i].defaultId == 0) boxes_[i].defaultId = GetDlgCtrlID(control);
}

const char* buttonName(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "?";
  }
}

namespace {

struct ButtonSearch {
  const std::string& text;
  HWND found = nullptr;
};

BOOL CALLBACK findPushButton(HWND child, LPARAM out) noexcept {
  auto& s = *reinterpret_cast<ButtonSearch*>(out);
  if (isPushButton(child) && textOf(child) == s.text) s.found = child;
  // FALSE ends the enumeration, so the first match wins.
  return s.found == nullptr;
}

}  // namespace

// The text must match exactly, ampersand included: "Save" does not find "&Save".
HWND pushButton(HWND dialog, const std::string& text) {
  ButtonSearch search{text};
  EnumChildWindows(dialog, &findPushButton, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::unique_ptr<DialogAnswerer> clickingAnswerer(const std::string& text,
                                                 std::function<void(HWND)> before) {
  // Command 0 after the click is no command at all.
  return std::make_unique<DialogAnswerer>(0, [text, before](HWND dialog) {
    if (before) before(dialog);
    // Messages are posted, not sent, so the watching thread does not wait while the dialog handles
    // them.
    if (text == "close")
      PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    else if (HWND button = pushButton(dialog, text))
      PostMessageA(button, BM_CLICK, 0, 0);
    else  // no such button: closed, so that the test sees it and goes on
      PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
}

}  // namespace cz::test
