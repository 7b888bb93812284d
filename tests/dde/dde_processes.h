// The other process of each DDE test, and the window that takes part in
// the test's conversations: a probe whose DDE methods are TWindow's own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "probe_window.h"

CZ_DATA(TDdeProbe, TProbe);

namespace ddetest {

// A name no other test of this run uses: prefix, process id and a counter.
std::string uniqueName(const std::string& prefix);
// A fresh file in the temporary directory (removed first).
std::string freshFile(const std::string& name);
std::vector<std::string> readLines(const std::string& path);
// The bytes in hexadecimal, two lower-case digits each.
std::string hex(const std::string& bytes);

// A probe window, hidden, whose DDE messages reach TWindow's methods.
cz::Item newDdeWindow();

// dde_server.exe in MODE for SERVICE and TOPIC, once its window is there.
class Server {
 public:
  Server(const std::string& mode, const std::string& service, const std::string& topic = "Topic");
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  HWND window() const { return window_; }
  HANDLE process() const { return process_; }
  // Closes the server, waits for its end and answers its log.
  std::vector<std::string> finish();

 private:
  std::string log_;
  HANDLE process_ = nullptr;
  HWND window_ = nullptr;
};

// Runs dde_client.exe with the arguments while this thread dispatches
// messages; answers its result lines.
std::vector<std::string> runClient(const std::string& mode, const std::string& service,
                                   const std::string& topic, const std::string& command);

}  // namespace ddetest
