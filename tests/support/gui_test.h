// Helpers for tests that drive real windows: message pumping, pixel capture, message recording and
// answering modal boxes.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cz::test {

// Dispatches queued messages until cond() holds or timeoutMs pass; answers cond().
bool pumpUntil(const std::function<bool()>& cond, int timeoutMs = 5000);

// Dispatches what is queued for this thread.
void pumpPending();

// Real keys through SendInput: each key of the chord pressed in order, then
// released in reverse.
void typeChord(std::initializer_list<WORD> keys);
// The prompts of a menu, " (off)" after a greyed one and "-" for a separator.
std::vector<std::string> menuPrompts(HMENU menu);

// Real keys for each character of text, with Shift where the layout wants
// it, and Enter for '\n'.
void typeText(const std::string& text);

// 0x00RRGGBB, the form Pixels::at answers, of a COLORREF.
constexpr uint32_t rgbOf(COLORREF c) {
  return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

// A 32-bit top-down copy of a DC's pixels.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> bgra;

  // 0x00RRGGBB
  uint32_t at(int x, int y) const {
    return bgra.at(static_cast<size_t>(y) * width + x) & 0x00FFFFFFu;
  }
};

Pixels captureDC(HDC dc, int width, int height);
Pixels captureClient(HWND hwnd);

// Starts a program without arguments and waits for its visible top-level
// window of that class: the window, null when none showed.  `process` gets
// the process handle from _spawnv (-1 when the program did not start).
HWND startProgramWindow(const char* path, const char* windowClass, intptr_t& process);

// What a window shows once its paint has settled after an input posted to it.
Pixels settledClient(HWND hwnd);

// A 32-bit top-down DIB section in a memory DC, filled with one colour, to
// paint into and read back; text draws black and transparent.
class DibCanvas {
 public:
  DibCanvas(int width, int height, COLORREF fill = RGB(0, 0, 0));
  ~DibCanvas();
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  HDC dc() const { return dc_; }
  void fill(RECT r, COLORREF colour) const;
  // 0x00RRGGBB, read from the bits
  uint32_t at(int x, int y) const;
  Pixels pixels() const { return captureDC(dc_, width_, height_); }

 private:
  int width_, height_;
  HBITMAP dib_;
  HDC dc_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

// Subclasses a window and records the messages that reach it; the previous procedure still gets
// every message. The destructor (or WM_NCDESTROY) puts the previous procedure back.
class MessageRecorder {
 public:
  struct Message {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };

  explicit MessageRecorder(HWND hwnd);
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  int count(UINT msg) const;
  // The recorded messages that are in `filter`, in arrival order.
  std::vector<Message> sequence(std::initializer_list<UINT> filter) const;
  const std::vector<Message>& messages() const { return messages_; }
  void clear() { messages_.clear(); }

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept;
  void detach();

  HWND hwnd_;
  bool unicode_;
  WNDPROC previous_;
  std::vector<Message> messages_;
};

// Watches this process for dialog boxes (#32770) and answers each visible one by posting WM_COMMAND
// with `commandId`, noting its caption and the text of its static controls. `prepare`, when given,
// runs on the watching thread before the answer goes out (to fill a field, for example).
class DialogAnswerer {
 public:
  struct Answer {
    std::string caption;
    std::string text;  // static controls' texts, one per line
  };

  explicit DialogAnswerer(int commandId, int pollMs = 20);
  DialogAnswerer(int commandId, std::function<void(HWND)> prepare, int pollMs = 20);
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  int count() const { return count_; }
  std::vector<Answer> answers() const;

 private:
  static BOOL CALLBACK visit(HWND hwnd, LPARAM self) noexcept;
  void watch();
  void answer(HWND dialog);

  const int commandId_;
  const std::function<void(HWND)> prepare_;
  const int pollMs_;
  std::atomic<bool> stop_{false};
  std::atomic<int> count_{0};
  mutable std::mutex mutex_;
  std::vector<Answer> answers_;
  std::thread thread_;
};

}  // namespace cz::test
