/*
 * Drives and observes real windows from a test: it sends keys, pumps messages, copies pixels and
 * hooks window procedures. Waiting goes through pumpUntil, which dispatches the calling thread's
 * queue between checks, so windows of that thread keep painting while a test waits. Pixel copies
 * end in captureDC, which answers an empty Pixels on failure. MessageRecorder finds its object
 * again through a window property. DialogAnswerer polls on its own thread, because a modal box
 * holds up the thread that opened it; its answers are shared under a mutex, its stop flag and
 * count as atomics.
 */
#include "gui_test.h"

#include <process.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace cz::test {

void pumpPending() {
  MSG msg;
  // The null window takes messages for the calling thread's windows and those posted to the thread
  // itself; windows of other threads are not served.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void typeChord(std::initializer_list<WORD> keys) {
  // Presses and releases go out in one SendInput call, so other input cannot slip in between.
  // {VK_MENU, 'V'} becomes Alt down, V down, V up, Alt up.
  std::vector<INPUT> inputs;
  for (WORD k : keys) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = k;
    inputs.push_back(in);
  }
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = *it;
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

void typeText(const std::string& text) {
  for (char c : text) {
    if (c == '\n') {
      typeChord({VK_RETURN});
      continue;
    }
    // The low byte is the virtual key, the high byte the modifiers, with bit 0 for Shift. On a US
    // layout 'A' gives 0x0141, so Shift goes with key 0x41.
    SHORT scan = VkKeyScanA(c);
    if ((scan >> 8) & 1)
      typeChord({VK_SHIFT, WORD(scan & 0xFF)});
    else
      typeChord({WORD(scan & 0xFF)});
  }
}

std::vector<std::string> menuPrompts(HMENU menu) {
  std::vector<std::string> prompts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // Takes 31 characters and the terminator; a longer prompt comes back cut.
    char text[32] = {};
    GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
    UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR)
      prompts.push_back("-");
    else
      prompts.push_back(std::string(text) + (state & MF_GRAYED ? " (off)" : ""));
  }
  return prompts;
}

bool pumpUntil(const std::function<bool()>& cond, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pumpPending();
    // Checked after pumping, so the condition sees the effect of messages just handled.
    if (cond()) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // At the deadline the condition gets a last check, without another pump. The remainder is cut
    // to whole milliseconds, so less than 1 ms left counts as none.
    if (left <= 0) return cond();
    // Wake on input, and now and then for conditions that other threads change.
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<long long>(left, 10)),
                                QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

Pixels captureDC(HDC dc, int width, int height) {
  Pixels pixels;
  if (width <= 0 || height <= 0) return pixels;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // The bitmap owns the memory that bits points to, so the pixels must be copied out before
  // DeleteObject.
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(dc);
  if (dib && memory) {
    HGDIOBJ old = SelectObject(memory, dib);
    if (BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY)) {
      // GDI may batch drawing calls; the blit has to be finished before its memory is read
      // directly.
      GdiFlush();
      const auto* first = static_cast<const uint32_t*>(bits);
      // Rows of 32-bit pixels carry no padding, so width * height values cover the image. The
      // sizes are set after a successful blit, which leaves a failed capture at 0 by 0.
      pixels.bgra.assign(first, first + static_cast<size_t>(width) * height);
      pixels.width = width;
      pixels.height = height;
    }
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(memory, old);
  }
  if (memory) DeleteDC(memory);
  if (dib) DeleteObject(dib);
  return pixels;
}

DibCanvas::DibCanvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<uint32_t*>(bits);
  dc_ = CreateCompatibleDC(nullptr);
  old_ = SelectObject(dc_, dib_);
  // The parameter hides the method of the same name, hence this->.
  this->fill(RECT{0, 0, width, height}, fill);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, RGB(0, 0, 0));
}

DibCanvas::~DibCanvas() {
  SelectObject(dc_, old_);
  DeleteDC(dc_);
  DeleteObject(dib_);
}

void DibCanvas::fill(RECT r, COLORREF colour) const {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc_, &r, brush);
  DeleteObject(brush);
}

// x and y must lie within the canvas, as the index is not checked. With a width of 10, (3, 2)
// reads element 23.
uint32_t DibCanvas::at(int x, int y) const {
  GdiFlush();
  return bits_[static_cast<size_t>(y) * width_ + x] & 0x00FFFFFFu;
}

// The caller owns the process handle, also when null is returned because no window showed. Finding
// the window and waiting for it to become visible have separate 5 s limits.
HWND startProgramWindow(const char* path, const char* windowClass, intptr_t& process) {
  const char* argv[] = {path, nullptr};
  process = _spawnv(_P_NOWAIT, path, argv);
  if (process == -1) return nullptr;
  HWND found = nullptr;
  pumpUntil([&] { return (found = FindWindowA(windowClass, nullptr)) != nullptr; });
  if (!found || !pumpUntil([&] { return IsWindowVisible(found) != 0; })) return nullptr;
  return found;
}

Pixels settledClient(HWND hwnd) {
  // The condition stays false, so this pumps for the full 300 ms.
  pumpUntil([] { return false; }, 300);
  return captureClient(hwnd);
}

Pixels captureClient(HWND hwnd) {
  // Zeroed first: if GetClientRect fails, captureDC gets a 0 by 0 size and answers empty Pixels.
  RECT client{};
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  Pixels pixels = captureDC(dc, client.right, client.bottom);
  ReleaseDC(hwnd, dc);
  return pixels;
}

namespace {

constexpr const char* kRecorderProp = "CorvaneMessageRecorder";
constexpr const char* kAnsweredProp = "CorvaneDialogAnswered";

std::string windowText(HWND hwnd) {
  // InternalGetWindowText sends no message, so the watcher never waits on the dialog's thread.
  wchar_t wide[1024];
  const int length = InternalGetWindowText(hwnd, wide, static_cast<int>(std::size(wide)));
  if (length <= 0) return {};
  // The first call measures, since one UTF-16 unit can take several bytes in the ANSI code page.
  // With an explicit length no terminator is counted.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, length, text.data(), bytes, nullptr, nullptr);
  return text;
}

bool hasClass(HWND hwnd, const char* name) {
  char buffer[64];
  // Window class names ignore case, so the comparison does too.
  return GetClassNameA(hwnd, buffer, sizeof(buffer)) > 0 && lstrcmpiA(buffer, name) == 0;
}

// EnumChildWindows callback: appends a static control's text, one line each, to the std::string at
// `text`.
BOOL CALLBACK appendStaticText(HWND child, LPARAM text) noexcept {
  auto& out = *reinterpret_cast<std::string*>(text);
  if (hasClass(child, "Static")) {
    const std::string line = windowText(child);
    if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
  }
  return TRUE;
}

}  // namespace

MessageRecorder::MessageRecorder(HWND hwnd)
    : hwnd_(hwnd), unicode_(IsWindowUnicode(hwnd) != FALSE) {
  if (!IsWindow(hwnd) || GetPropA(hwnd, kRecorderProp))
    throw std::logic_error("MessageRecorder: no window, or one that is already recorded");
  // The property must be in place before the procedure is swapped, because proc looks the recorder
  // up there from its first message on.
  SetPropA(hwnd, kRecorderProp, this);
  const auto ours = reinterpret_cast<LONG_PTR>(&MessageRecorder::proc);
  previous_ = reinterpret_cast<WNDPROC>(unicode_ ? SetWindowLongPtrW(hwnd, GWLP_WNDPROC, ours)
                                                 : SetWindowLongPtrA(hwnd, GWLP_WNDPROC, ours));
}

MessageRecorder::~MessageRecorder() { detach(); }

void MessageRecorder::detach() {
  // A cleared hwnd_ makes a second call do nothing, so the destructor is harmless after
  // WM_NCDESTROY has detached.
  if (!hwnd_) return;
  const auto previous = reinterpret_cast<LONG_PTR>(previous_);
  if (unicode_)
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, previous);
  else
    SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, previous);
  RemovePropA(hwnd_, kRecorderProp);
  hwnd_ = nullptr;
}

LRESULT CALLBACK MessageRecorder::proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
  auto* self = static_cast<MessageRecorder*>(GetPropA(hwnd, kRecorderProp));
  // Recorded before forwarding, so a message sent while this one is handled comes after it in the
  // list.
  self->messages_.push_back({msg, wParam, lParam});
  const WNDPROC previous = self->previous_;
  const bool unicode = self->unicode_;
  // This is the last message a window gets, so the property and procedure are put back while the
  // handle is still valid.
  if (msg == WM_NCDESTROY) self->detach();
  return unicode ? CallWindowProcW(previous, hwnd, msg, wParam, lParam)
                 : CallWindowProcA(previous, hwnd, msg, wParam, lParam);
}

int MessageRecorder::count(UINT msg) const {
  return static_cast<int>(std::count_if(messages_.begin(), messages_.end(),
                                        [msg](const Message& m) { return m.msg == msg; }));
}

std::vector<MessageRecorder::Message> MessageRecorder::sequence(
    std::initializer_list<UINT> filter) const {
  std::vector<Message> picked;
  for (const Message& m : messages_)
    if (std::find(filter.begin(), filter.end(), m.msg) != filter.end()) picked.push_back(m);
  return picked;
}

DialogAnswerer::DialogAnswerer(int commandId, int pollMs)
    : DialogAnswerer(commandId, nullptr, pollMs) {}

DialogAnswerer::DialogAnswerer(int commandId, std::function<void(HWND)> prepare, int pollMs)
    : commandId_(commandId),
      prepare_(std::move(prepare)),
      pollMs_(pollMs),
      thread_([this] { watch(); }) {}

DialogAnswerer::~DialogAnswerer() {
  stop_ = true;
  // Waits for the current pass and its sleep to end, so the thread does not outlive the members it
  // uses.
  thread_.join();
}

std::vector<DialogAnswerer::Answer> DialogAnswerer::answers() const {
  // The copy is made under the lock, since the watcher may be appending.
  std::lock_guard lock(mutex_);
  return answers_;
}

void DialogAnswerer::watch() {
  while (!stop_) {
    EnumWindows(&DialogAnswerer::visit, reinterpret_cast<LPARAM>(this));
    Sleep(static_cast<DWORD>(pollMs_));
  }
}

BOOL CALLBACK DialogAnswerer::visit(HWND hwnd, LPARAM self) noexcept {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  // Dialogs of other processes are left alone. A hidden dialog waits for a later pass, which gives
  // WM_INITDIALOG time to fill in its texts.
  if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd) && hasClass(hwnd, "#32770"))
    reinterpret_cast<DialogAnswerer*>(self)->answer(hwnd);
  return TRUE;
}

void DialogAnswerer::answer(HWND dialog) {
  // The mark lives and dies with the dialog, so a later dialog under a reused handle is answered
  // too.
  if (GetPropA(dialog, kAnsweredProp)) return;
  SetPropA(dialog, kAnsweredProp, dialog);
  Answer answer{windowText(dialog), {}};
  EnumChildWindows(dialog, &appendStaticText, reinterpret_cast<LPARAM>(&answer.text));
  // Counted before the answer goes out: once the dialog returns, its caller sees the count.
  {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
  }
  // Runs with the mutex released, so prepare may call answers(); this dialog is already listed
  // there but not yet in count().
  if (prepare_) prepare_(dialog);
  ++count_;
  // Posted, so the watcher does not wait while the dialog's thread handles it. The parameters are
  // those of a button click: id, notification code and control handle.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(commandId_, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, commandId_)));
}

}  // namespace cz::test
