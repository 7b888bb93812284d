// A second process for the clipboard tests, on plain Win32:
//   clip_child set WORDS...        puts the words, blank-separated, on the
//                                  clipboard
//   clip_child empty               empties the clipboard
//   clip_child hold READY RELEASE  opens the clipboard, signals the event
//                                  READY and keeps it open until RELEASE
// The clipboard is opened for a window of the child's own.  The exit code
// is 0 when the clipboard did what was asked.
#include <windows.h>

#include <cstring>
#include <string>

namespace {

bool putText(const char* text) {
  std::size_t n = std::strlen(text) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n);
  if (!block) return false;
  std::memcpy(GlobalLock(block), text, n);
  GlobalUnlock(block);
  if (SetClipboardData(CF_TEXT, block)) return true;
  GlobalFree(block);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  HWND owner =
      CreateWindowA("STATIC", "clip_child", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (argc < 2 || !OpenClipboard(owner)) return 2;
  bool done = false;
  if (!std::strcmp(argv[1], "set") && argc >= 3) {
    std::string text = argv[2];
    for (int i = 3; i < argc; ++i) text += std::string(" ") + argv[i];
    done = EmptyClipboard() && putText(text.c_str());
  } else if (!std::strcmp(argv[1], "empty")) {
    done = EmptyClipboard();
  } else if (!std::strcmp(argv[1], "hold") && argc == 4) {
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, argv[3]);
    done =
        ready && release && SetEvent(ready) && WaitForSingleObject(release, 10000) == WAIT_OBJECT_0;
  }
  return CloseClipboard() && done ? 0 : 1;
}
