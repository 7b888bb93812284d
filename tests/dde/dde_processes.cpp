/*
 * Starts the helper programs dde_server.exe and dde_client.exe and supplies a window for them to
 * talk to. A Server gets a fresh log path, launches its process and pumps messages until a window
 * of that process turns up; finish closes it and reads the log. runClient pumps messages until its
 * client exits, then reads the result file. What the helpers saw comes back through these files,
 * one line per event.
 */
#include "dde_processes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "gui_test.h"

// Each method sends straight to TWindow's version, passing over whatever TProbe, the class in
// between, does with the same message.
CZ_CLASS(TDdeProbe, TProbe) {
  c.classData("lRegistered", false);
  c.method("DdeInitiate",
           [](const Item& self, const Item& hWnd, const Item& app, const Item& topic) {
             return sendAncestor(TWindowClass(), self, "DdeInitiate"_m, hWnd, app, topic);
           });
  c.method("DdeAck", [](const Item& self, const Item& hWnd, const Item& lParam) {
    return sendAncestor(TWindowClass(), self, "DdeAck"_m, hWnd, lParam);
  });
  c.method("DdeExecute", [](const Item& self, const Item& hWnd, const Item& lParam) {
    return sendAncestor(TWindowClass(), self, "DdeExecute"_m, hWnd, lParam);
  });
  c.method("DdeTerminate", [](const Item& self, const Item& hWnd) {
    return sendAncestor(TWindowClass(), self, "DdeTerminate"_m, hWnd);
  });
}

namespace ddetest {
namespace {

std::string besideThisProgram(const std::string& name) {
  char path[MAX_PATH];
  std::string exe(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
  // Keeps the separator: "C:\t\a.exe" gives "C:\t\" plus name. Without a separator, npos + 1 is 0
  // and the bare name remains.
  return exe.substr(0, exe.find_last_of("\\/") + 1) + name;
}

HANDLE start(const std::string& program, const std::string& args) {
  std::string exe = besideThisProgram(program);
  std::string line = "\"" + exe + "\" " + args;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // The command line goes in as a writable buffer, as CreateProcess asks. The caller owns the
  // process handle returned and must close it.
  if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi))
    return nullptr;
  CloseHandle(pi.hThread);
  return pi.hProcess;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// The server window that the process made.
HWND windowOfProcess(DWORD id) {
  // Passing the last window found continues the search after it; servers of other processes share
  // the class name, so the owner decides.
  for (HWND h = FindWindowExA(nullptr, nullptr, "CzDdeServer", nullptr); h;
       h = FindWindowExA(nullptr, h, "CzDdeServer", nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner == id) return h;
  }
  return nullptr;
}

}  // namespace

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // The unsigned char keeps bytes from 0x80 up from giving a negative index; "[" is 0x5b and
  // becomes "5b".
  for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

std::string uniqueName(const std::string& prefix) {
  static int counter = 0;
  return prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

std::string freshFile(const std::string& name) {
  char dir[MAX_PATH];
  std::string path = std::string(dir, GetTempPathA(MAX_PATH, dir)) + name;
  DeleteFileA(path.c_str());
  return path;
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  // A file that was never written gives no lines, not an error.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Item newDdeWindow() { return probe::newWindowOf(TDdeProbeClass()); }

Server::Server(const std::string& mode, const std::string& service, const std::string& topic)
    : log_(freshFile(uniqueName(service) + ".log")) {
  process_ = start("dde_server.exe",
                   mode + " " + inQuotes(service) + " " + inQuotes(topic) + " " + inQuotes(log_));
  if (!process_) return;
  // If the window does not appear in time, window_ stays null and the process is still there for
  // finish to end.
  WaitForInputIdle(process_, 5000);
  DWORD id = GetProcessId(process_);
  cz::test::pumpUntil([&] { return (window_ = windowOfProcess(id)) != nullptr; });
}

Server::~Server() { finish(); }

std::vector<std::string> Server::finish() {
  // The handle is cleared once closed, so the destructor may call this again after a test has; a
  // later call just rereads the log.
  if (process_) {
    if (IsWindow(window_)) PostMessageA(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_, 5000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the server did not end";
      TerminateProcess(process_, 1);
    }
    CloseHandle(process_);
    process_ = nullptr;
  }
  return readLines(log_);
}

std::vector<std::string> runClient(const std::string& mode, const std::string& service,
                                   const std::string& topic, const std::string& command) {
  std::string results = freshFile(service + ".results");
  HANDLE process = start("dde_client.exe", mode + " " + inQuotes(service) + " " + inQuotes(topic) +
                                               " " + hex(command) + " " + inQuotes(results));
  if (!process) return {"not started"};
  // The client's messages go to windows of this thread, so a blocking wait would leave them
  // unanswered; the process is polled with a zero timeout between messages instead.
  bool ended =
      cz::test::pumpUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, 20000);
  if (!ended) TerminateProcess(process, 1);
  CloseHandle(process);
  return readLines(results);
}

}  // namespace ddetest
