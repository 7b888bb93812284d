// The document viewer, driven from outside as a user would: the files of its
// command line open in tiled windows that show their text; Esc closes one;
// closing the frame ends the viewer with exit code 0.  The frame takes
// drops; another program's DDE command opens a file; documents show their
// path as a tooltip; F1 opens the help; the open files and the frame's place
// come back at the next start; the layout is written out as source.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui_test.h"
#include "test_files.h"

using cz::test::pumpUntil;
using cz::test::readFile;

namespace {

HWND childTitled(HWND client, const char* title) {
  return FindWindowExA(client, nullptr, "TMDICHILD", title);
}

int childCount(HWND client) {
  int n = 0;
  for (HWND h = FindWindowExA(client, nullptr, "TMDICHILD", nullptr); h;
       h = FindWindowExA(client, h, "TMDICHILD", nullptr))
    ++n;
  return n;
}

bool apart(HWND one, HWND other) {
  RECT a{}, b{};
  GetWindowRect(one, &a);
  GetWindowRect(other, &b);
  return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

// Starts a program in a directory and waits for it in the message loop.
HANDLE startProgram(const char* exe, const std::string& args, const char* dir = nullptr) {
  std::string line = "\"" + std::string(exe) + "\"" + args;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(exe, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir, &si, &pi))
    return nullptr;
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

bool waitForEnd(HANDLE process, int timeoutMs) {
  return pumpUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, timeoutMs);
}

// A viewer started in a directory of its own (where it keeps its layout),
// ended with the test when a failed check leaves it running.
class RunningViewer {
 public:
  explicit RunningViewer(const std::string& dir, const std::vector<std::string>& files = {}) {
    std::string args;
    for (const std::string& file : files) args += " \"" + file + "\"";
    process_ = startProgram(VIEWER_APP, args, dir.c_str());
    if (!process_) return;
    DWORD id = GetProcessId(process_);
    pumpUntil([&] {
      for (HWND h = FindWindowExA(nullptr, nullptr, "TMDIFRAME", nullptr); h;
           h = FindWindowExA(nullptr, h, "TMDIFRAME", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (owner == id && IsWindowVisible(h)) frame_ = h;
      }
      return frame_ != nullptr;
    });
    client_ = FindWindowExA(frame_, nullptr, "MDICLIENT", nullptr);
  }
  ~RunningViewer() {
    if (!process_) return;
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 1);
    CloseHandle(process_);
  }
  RunningViewer(const RunningViewer&) = delete;
  RunningViewer& operator=(const RunningViewer&) = delete;

  HWND frame() const { return frame_; }
  HWND client() const { return client_; }
  HWND waitForChild(const char* title) const {
    HWND child = nullptr;
    pumpUntil([&] { return (child = childTitled(client_, title)) && IsWindowVisible(child); });
    return child;
  }
  // Closes the frame as the user would: the exit code, or -1 when it hangs.
  long close() {
    PostMessageA(frame_, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (!waitForEnd(process_, 10000)) return -1;
    DWORD code = 1;
    GetExitCodeProcess(process_, &code);
    return long(code);
  }

 private:
  HANDLE process_ = nullptr;
  HWND frame_ = nullptr, client_ = nullptr;
};

// A directory under the temporary one, without the files the tests make.
std::string freshDirectory(const std::string& name) {
  char temp[MAX_PATH];
  std::string dir = std::string(temp, GetTempPathA(MAX_PATH, temp)) + name + "-" +
                    std::to_string(GetCurrentProcessId());
  CreateDirectoryA(dir.c_str(), nullptr);
  for (const char* file : {"viewer.cvm", "viewer_layout.prg", "dropped.txt", "sent.txt",
                           "results.txt"})
    DeleteFileA((dir + "\\" + file).c_str());
  return dir;
}

std::string writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(Viewer, ShowsTheFilesListsThemAndEndsWithExitCodeZero) {
  const std::string welcome = std::string(VIEWER_FILES) + "/welcome.txt";
  const std::string notes = std::string(VIEWER_FILES) + "/notes.txt";
  RunningViewer viewer(freshDirectory("viewer-files"), {welcome, notes});
  HWND frame = viewer.frame(), client = viewer.client(), first = nullptr, second = nullptr;
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(pumpUntil([&] {
    first = childTitled(client, "welcome.txt");
    second = childTitled(client, "notes.txt");
    return first && second && IsWindowVisible(second);
  }));
  EXPECT_NE(GetMenu(frame), nullptr);

  // Tiled side by side, each painting its text in black on white.
  EXPECT_TRUE(pumpUntil([&] { return apart(first, second); }));
  pumpUntil([] { return false; }, 300);
  // Another program's child window is read from the screen.
  RECT inner{};
  GetClientRect(first, &inner);
  ASSERT_GT(inner.right, 200);
  ASSERT_GT(inner.bottom, 40);
  POINT origin{0, 0};
  ClientToScreen(first, &origin);
  cz::test::DibCanvas page(inner.right, inner.bottom);
  HDC screen = GetDC(nullptr);
  BitBlt(page.dc(), 0, 0, inner.right, inner.bottom, screen, origin.x, origin.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  int dark = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) dark += page.at(x, y) == 0;
  EXPECT_GT(dark, 20);
  EXPECT_EQ(page.at(inner.right - 5, inner.bottom - 5), 0xFFFFFFu);

  // Esc closes the document; the other one is active.
  PostMessageA(first, WM_CHAR, VK_ESCAPE, 0);
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(first); }));
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), second);

  EXPECT_EQ(viewer.close(), 0);
  EXPECT_FALSE(IsWindow(frame));
}

// The comctl32 tooltip of the window's process that is showing; none when
// there is none.
HWND toolTipOf(HWND window) {
  DWORD viewer = 0;
  GetWindowThreadProcessId(window, &viewer);
  for (HWND h = FindWindowExA(nullptr, nullptr, "tooltips_class32", nullptr); h;
       h = FindWindowExA(nullptr, h, "tooltips_class32", nullptr)) {
    DWORD process = 0;
    GetWindowThreadProcessId(h, &process);
    if (process == viewer && IsWindowVisible(h)) return h;
  }
  return nullptr;
}

void moveMouseTo(POINT at) {
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  move.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &move, sizeof move);
}

// The mouse resting on a document shows its path in a tooltip; moved onto
// the frame's caption, the tooltip goes.
TEST(Viewer, DocumentsShowTheirPathInATooltip) {
  const std::string notes = std::string(VIEWER_FILES) + "/notes.txt";
  RunningViewer viewer(freshDirectory("viewer-tips"), {notes});
  ASSERT_NE(viewer.frame(), nullptr);
  HWND doc = viewer.waitForChild("notes.txt");
  ASSERT_NE(doc, nullptr);
  SetForegroundWindow(viewer.frame());
  // The mouse comes from the frame's caption, whatever window it rested on
  // before: a tooltip follows the window the mouse enters.
  RECT frame{};
  GetWindowRect(viewer.frame(), &frame);
  const POINT caption{(frame.left + frame.right) / 2,
                      frame.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
  RECT inside{};
  GetWindowRect(doc, &inside);
  POINT middle{(inside.left + inside.right) / 2, (inside.top + inside.bottom) / 2};
  // The viewer is another process: on a loaded machine it may take the moves
  // late enough to miss the rest, so the approach is made again a few times.
  HWND tip = nullptr;
  for (int attempt = 0; attempt < 4 && !tip; ++attempt) {
    moveMouseTo(caption);
    pumpUntil([] { return false; }, 200 + 300 * attempt);
    moveMouseTo(middle);
    moveMouseTo({middle.x + 3, middle.y + 2});
    pumpUntil([&] { return (tip = toolTipOf(doc)) != nullptr; }, 3000);
  }
  EXPECT_NE(tip, nullptr);
  moveMouseTo(caption);
  EXPECT_TRUE(pumpUntil([&] { return toolTipOf(doc) == nullptr; }));
  EXPECT_EQ(viewer.close(), 0);
}

// The visible HTML Help window of the process with this title; none when
// there is none.
HWND helpWindowOf(DWORD process, const char* title) {
  for (HWND h = FindWindowExA(nullptr, nullptr, "HH Parent", title); h;
       h = FindWindowExA(nullptr, h, "HH Parent", title)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner == process && IsWindowVisible(h)) return h;
  }
  return nullptr;
}

// F1 opens the viewer's help file beside the program in HTML Help (Wine's
// window, titled as the help file says, shows no page without Gecko).
TEST(Viewer, F1OpensTheHelpFileBesideTheProgram) {
  RunningViewer viewer(freshDirectory("viewer-help"));
  ASSERT_NE(viewer.frame(), nullptr);
  DWORD process = 0;
  GetWindowThreadProcessId(viewer.frame(), &process);
  EXPECT_EQ(helpWindowOf(process, "Document viewer help"), nullptr);
  SetForegroundWindow(viewer.frame());
  ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == viewer.frame(); }));
  INPUT keys[2] = {};
  for (INPUT& key : keys) key.type = INPUT_KEYBOARD, key.ki.wVk = VK_F1;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
  EXPECT_TRUE(pumpUntil([&] { return helpWindowOf(process, "Document viewer help") != nullptr; }));
  EXPECT_EQ(viewer.close(), 0);
}

// dde_client.exe sending the command in raw DDE messages to service Viewer,
// topic System: its result lines.
std::vector<std::string> sendDdeCommand(const std::string& dir, const std::string& command) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : command) hex += {digits[c >> 4], digits[c & 15]};
  const std::string results = dir + "\\results.txt";
  DeleteFileA(results.c_str());
  HANDLE client = startProgram(DDE_CLIENT_APP, " raw Viewer System " + hex + " \"" + results + "\"");
  if (!client) return {"not started"};
  if (!waitForEnd(client, 20000)) TerminateProcess(client, 1);
  CloseHandle(client);
  std::vector<std::string> lines;
  std::istringstream in(readFile(results));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Only [open("name")] written exactly so opens a file; anything else gets a
// negative acknowledgement and opens nothing.
TEST(Viewer, DdeOpenCommandOpensTheFileAndAnythingElseIsRefused) {
  const std::string dir = freshDirectory("viewer-dde");
  const std::string sent = writeFile(dir + "\\sent.txt", "sent by DDE\r\n");
  RunningViewer viewer(dir);
  ASSERT_NE(viewer.frame(), nullptr);
  const std::string refused[] = {
      "[open(" + sent + ")]",                    // no quotes
      "[OPEN(\"" + sent + "\")]",                // another spelling
      "[open(\"" + sent + "\")][open(\"" + sent + "\")]",  // two commands
      " [open(\"" + sent + "\")]",               // a blank before it
      "[open(\"" + sent + "\" + \"x\")]",        // an expression, no literal
      "[open(\"\")]",                            // no name
      "[open(\"" + dir + "\\missing.txt\")]",    // no such file
  };
  for (const std::string& command : refused) {
    std::vector<std::string> results = sendDdeCommand(dir, command);
    EXPECT_EQ(results, (std::vector<std::string>{"servers 1", "answer Viewer System",
                                                 "execute 0000 same", "terminate answered"}))
        << command;
  }
  EXPECT_EQ(childCount(viewer.client()), 0);

  std::vector<std::string> results = sendDdeCommand(dir, "[open(\"" + sent + "\")]");
  EXPECT_EQ(results, (std::vector<std::string>{"servers 1", "answer Viewer System",
                                               "execute 8000 same", "terminate answered"}));
  EXPECT_NE(viewer.waitForChild("sent.txt"), nullptr);
  EXPECT_EQ(childCount(viewer.client()), 1);
  // Another service or topic is not answered.
  HANDLE other = startProgram(DDE_CLIENT_APP, " raw Viewer Orders 5b5d \"" + dir + "\\results.txt\"");
  ASSERT_NE(other, nullptr);
  waitForEnd(other, 20000);
  CloseHandle(other);
  EXPECT_EQ(readFile(dir + "\\results.txt"), "servers 0\n");
  EXPECT_EQ(viewer.close(), 0);
}

// The DROPFILES block the shell posts for one dropped file.
HGLOBAL dropBlock(const std::string& path) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + path.size() + 2);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(h));
  drop->pFiles = sizeof(DROPFILES);
  drop->pt = {40, 30};
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(), path.size());
  GlobalUnlock(h);
  return h;
}

// The frame takes dropped files.  A drop handle means something only in the
// process whose shell32 made it: a block of this process posted to the
// viewer is no block there and opens nothing, and the viewer goes on.
TEST(Viewer, FrameTakesDropsAndABlockOfAnotherProcessOpensNothing) {
  const std::string dir = freshDirectory("viewer-drop");
  const std::string dropped = writeFile(dir + "\\dropped.txt", "dropped on the frame\r\n");
  RunningViewer viewer(dir);
  ASSERT_NE(viewer.frame(), nullptr);
  EXPECT_TRUE(GetWindowLongA(viewer.frame(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  HGLOBAL foreign = dropBlock(dropped);
  ASSERT_TRUE(PostMessageA(viewer.frame(), WM_DROPFILES, reinterpret_cast<WPARAM>(foreign), 0));
  std::vector<std::string> results = sendDdeCommand(dir, "[open(\"" + dropped + "\")]");
  EXPECT_EQ(results.size() > 2 ? results[2] : "", "execute 8000 same");
  EXPECT_NE(viewer.waitForChild("dropped.txt"), nullptr);
  EXPECT_EQ(childCount(viewer.client()), 1);
  EXPECT_EQ(viewer.close(), 0);
  GlobalFree(foreign);
}

TEST(Viewer, LayoutComesBackAtTheNextStartAndIsWrittenAsSource) {
  const std::string dir = freshDirectory("viewer-layout");
  const std::string welcome = std::string(VIEWER_FILES) + "/welcome.txt";
  const std::string notes = std::string(VIEWER_FILES) + "/notes.txt";
  RECT placed{};
  {
    RunningViewer first(dir, {welcome, notes});
    ASSERT_NE(first.frame(), nullptr);
    ASSERT_NE(first.waitForChild("notes.txt"), nullptr);
    SetWindowPos(first.frame(), nullptr, 37, 41, 650, 470, SWP_NOZORDER | SWP_NOACTIVATE);
    pumpUntil([&] {
      GetWindowRect(first.frame(), &placed);
      return placed.left == 37 && placed.right - placed.left == 650;
    });
    EXPECT_EQ(first.close(), 0);
  }
  const std::string form = readFile(dir + "\\viewer.cvm");
  ASSERT_FALSE(form.empty());
  EXPECT_EQ(form[0], 'O');
  EXPECT_NE(form.find(notes), std::string::npos);

  RunningViewer second(dir);
  ASSERT_NE(second.frame(), nullptr);
  EXPECT_NE(second.waitForChild("welcome.txt"), nullptr);
  EXPECT_NE(second.waitForChild("notes.txt"), nullptr);
  EXPECT_EQ(childCount(second.client()), 2);
  RECT now{};
  EXPECT_TRUE(pumpUntil([&] {
    GetWindowRect(second.frame(), &now);
    return EqualRect(&now, &placed);
  })) << now.left << "," << now.top << " " << now.right - now.left << "x" << now.bottom - now.top;

  // File > Save layout as source writes the program that rebuilds the frame.
  // (Alt+F, then S: the menu's keys, posted to the frame.)
  PostMessageA(second.frame(), WM_SYSCOMMAND, SC_KEYMENU, 'f');
  EXPECT_TRUE(pumpUntil([] {
    HWND popup = FindWindowA("#32768", nullptr);
    return popup && IsWindowVisible(popup);
  }));
  PostMessageA(second.frame(), WM_CHAR, 's', 0);
  const std::string prg = dir + "\\viewer_layout.prg";
  std::string source;
  EXPECT_TRUE(pumpUntil([&] { return !(source = readFile(prg)).empty(); }));
  for (const char* line : {"function Main()\r\n",
                           "   DEFINE WINDOW oWnd TITLE \"Document viewer\" ;\r\n      FROM ",
                           " ;\r\n      MENU BuildMenu()", "   ACTIVATE WINDOW oWnd\r\n"})
    EXPECT_NE(source.find(line), std::string::npos) << line << "\nin\n" << source;

  // Ended with one document left, the next start brings back that one only.
  PostMessageA(childTitled(second.client(), "welcome.txt"), WM_CHAR, VK_ESCAPE, 0);
  EXPECT_TRUE(pumpUntil([&] { return childCount(second.client()) == 1; }));
  EXPECT_EQ(second.close(), 0);
  RunningViewer third(dir);
  ASSERT_NE(third.frame(), nullptr);
  EXPECT_NE(third.waitForChild("notes.txt"), nullptr);
  pumpUntil([] { return false; }, 300);
  EXPECT_EQ(childCount(third.client()), 1);
  EXPECT_EQ(third.close(), 0);
}

}  // namespace
