/*
 * Backs the help tests with objects that set something up in the constructor and undo it in the
 * destructor. A WinHelpA request arrives as WM_COPYDATA at the window procedure, which unpacks it
 * and appends it to the live window's list through the file-wide pointer current. HTML Help calls
 * travel through a file instead: HtmlHelpLog puts its path in CORVANE_HH_LOG, and take reads the
 * lines and deletes the file. That pointer and that variable are shared by the whole process, so
 * two live windows or two live logs would disturb each other.
 */
#include "help_support.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "corvane/runtime.h"

using namespace cz;

namespace helptest {
namespace {

WinHelpWindow* current = nullptr;

// WinHelpA's request block: size, command, data, reserved, then the offsets
// of the file name and of the copied data.
#pragma pack(push, 1)
struct RequestBlock {
  WORD size;
  WORD command;
  LONG data;
  LONG reserved;
  WORD ofsFilename;
  WORD ofsData;
};
#pragma pack(pop)

constexpr ULONG_PTR kWinHelpCopy = 0xA1DE505;

std::string tempDirectory() {
  char dir[MAX_PATH];
  DWORD n = GetTempPathA(sizeof dir, dir);
  return std::string(dir, n);
}

}  // namespace

WinHelpWindow::WinHelpWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "MS_WINHELP";
  // A later window in the same process finds the class already registered; that failure is ignored
  // and CreateWindowA uses the existing class.
  RegisterClassA(&wc);
  current = this;
  hwnd_ = CreateWindowA("MS_WINHELP", "help", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                        wc.hInstance, nullptr);
}

WinHelpWindow::~WinHelpWindow() {
  DestroyWindow(hwnd_);
  current = nullptr;
}

LRESULT CALLBACK WinHelpWindow::proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept {
  if (msg != WM_COPYDATA || !current) return DefWindowProcA(hwnd, msg, wParam, lParam);
  const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  // The size is checked before the copy below, so a block shorter than the 16 bytes of
  // RequestBlock is refused.
  if (copy->dwData != kWinHelpCopy || copy->cbData < sizeof(RequestBlock)) return FALSE;
  const auto* bytes = static_cast<const char*>(copy->lpData);
  RequestBlock block;
  std::memcpy(&block, bytes, sizeof block);
  WinHelpRequest r{reinterpret_cast<HWND>(wParam), block.command, block.data, "", ""};
  if (block.ofsFilename) r.file = bytes + block.ofsFilename;
  // The text runs from its offset to the end of the block: with cbData 25 and ofsData 16 it is 9
  // bytes, the closing zero included.
  if (block.ofsData) r.text.assign(bytes + block.ofsData, copy->cbData - block.ofsData);
  // Stored before the callback runs, so whileAnswering already finds this request in requests().
  current->requests_.push_back(r);
  if (current->whileAnswering) current->whileAnswering();
  return TRUE;
}

HtmlHelpLog::HtmlHelpLog() : path_(tempDirectory() + "corvane_hh.log") {
  DeleteFileA(path_.c_str());
  SetEnvironmentVariableA("CORVANE_HH_LOG", path_.c_str());
}

HtmlHelpLog::~HtmlHelpLog() {
  SetEnvironmentVariableA("CORVANE_HH_LOG", nullptr);
  DeleteFileA(path_.c_str());
}

std::vector<std::string> HtmlHelpLog::take(bool withCaller) {
  std::vector<std::string> lines;
  {
    std::ifstream in(path_, std::ios::binary);
    // Dropping the caller cuts just after the first TAB; a line without a TAB stays whole, because
    // npos + 1 is 0.
    for (std::string line; std::getline(in, line);)
      lines.push_back(withCaller ? line : line.substr(line.find('\t') + 1));
  }
  DeleteFileA(path_.c_str());
  return lines;
}

ActiveOwner::ActiveOwner()
    : hwnd_(CreateWindowA("STATIC", "owner", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr,
                          nullptr, nullptr, nullptr)) {
  SetActiveWindow(hwnd_);
}

ActiveOwner::~ActiveOwner() { DestroyWindow(hwnd_); }

HelpFileInUse::HelpFileInUse(const std::string& name, const std::string& bytes)
    : path_(writeFile(name, bytes)) {
  call("SETHELPFILE"_f, path_);
  call("SETHELPTOPIC"_f);
}

HelpFileInUse::~HelpFileInUse() {
  call("SETHELPFILE"_f, "");
  call("SETHELPTOPIC"_f);
  call("SETHELPPOPUP"_f, "");
}

std::string programDirectory() {
  char exe[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string path(exe, n);
  return path.substr(0, path.find_last_of('\\') + 1);
}

std::string writeFile(const std::string& name, const std::string& bytes) {
  std::string path = tempDirectory() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace helptest
