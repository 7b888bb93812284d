// A DDE server for the tests, on plain Win32, in a process of its own:
//   dde_server MODE SERVICE TOPIC LOG
// Its hidden top-level window (class "CzDdeServer", titled SERVICE) answers
// an initiate for SERVICE and TOPIC (or either left open), and appends to
// LOG one line for each thing it sees:
//   initiate APP TOPIC        an initiate ("*" for a name left open)
//   execute HEX [unterminated] the command block's bytes up to its zero
//   terminate answered        a client ended its conversation; answered
//   terminate answer          a client answered the server's own terminate
//   terminate unknown         a terminate from a window with no conversation
// MODE: normal acknowledges each command positively, refusing negatively,
// late positively after a second, silent never; exiting ends the process
// right after the initiate.  The
// command "[terminate]" makes a normal server end the conversation itself
// after its acknowledgement.  WM_CLOSE ends the server, as 30 s do.
#include <windows.h>
#include <dde.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string mode, service, topic, logPath;
std::vector<HWND> open, closing;

void log(const std::string& line) {
  if (FILE* f = std::fopen(logPath.c_str(), "ab")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

std::string atomName(ATOM atom) {
  if (!atom) return "*";
  char name[256];
  UINT n = GlobalGetAtomNameA(atom, name, sizeof name);
  return std::string(name, n);
}

bool take(std::vector<HWND>& list, HWND h) {
  auto it = std::find(list.begin(), list.end(), h);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void initiate(HWND self, HWND client, LPARAM lParam) {
  std::string app = atomName(LOWORD(lParam)), asked = atomName(HIWORD(lParam));
  log("initiate " + app + " " + asked);
  if ((app != "*" && lstrcmpiA(app.c_str(), service.c_str())) ||
      (asked != "*" && lstrcmpiA(asked.c_str(), topic.c_str())))
    return;
  // New atoms for the answer: the client deletes them.
  ATOM a = GlobalAddAtomA(service.c_str()), t = GlobalAddAtomA(topic.c_str());
  SendMessageA(client, WM_DDE_ACK, WPARAM(self), MAKELPARAM(a, t));
  open.push_back(client);
  if (mode == "exiting") DestroyWindow(self);
}

void execute(HWND self, HWND client, HGLOBAL commands) {
  std::string line = "execute ";
  SIZE_T size = GlobalSize(commands);
  const unsigned char* p = static_cast<const unsigned char*>(GlobalLock(commands));
  std::string bytes;
  bool terminated = false;
  for (SIZE_T i = 0; p && i < size; ++i) {
    if (!p[i]) {
      terminated = true;
      break;
    }
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", p[i]);
    line += hex;
    bytes += char(p[i]);
  }
  if (p) GlobalUnlock(commands);
  log(line + (terminated ? "" : " unterminated"));
  if (mode == "silent") return;
  if (mode == "late") Sleep(1000);
  WORD status = mode == "refusing" ? 0 : 0x8000;
  LPARAM ack = PackDDElParam(WM_DDE_ACK, status, UINT_PTR(commands));
  if (!PostMessageA(client, WM_DDE_ACK, WPARAM(self), ack)) FreeDDElParam(WM_DDE_ACK, ack);
  if (bytes == "[terminate]" && take(open, client)) {
    closing.push_back(client);
    PostMessageA(client, WM_DDE_TERMINATE, WPARAM(self), 0);
  }
}

void terminate(HWND self, HWND client) {
  if (take(open, client)) {
    PostMessageA(client, WM_DDE_TERMINATE, WPARAM(self), 0);
    log("terminate answered");
  } else {
    log(take(closing, client) ? "terminate answer" : "terminate unknown");
  }
}

LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DDE_INITIATE: initiate(hwnd, HWND(wParam), lParam); return 0;
    case WM_DDE_EXECUTE: execute(hwnd, HWND(wParam), HGLOBAL(lParam)); return 0;
    case WM_DDE_TERMINATE: terminate(hwnd, HWND(wParam)); return 0;
    case WM_TIMER: DestroyWindow(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  mode = argv[1], service = argv[2], topic = argv[3], logPath = argv[4];
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CzDdeServer";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowA("CzDdeServer", service.c_str(), WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                            nullptr, wc.hInstance, nullptr);
  if (!hwnd) return 3;
  SetTimer(hwnd, 1, 30000, nullptr);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
  return 0;
}
