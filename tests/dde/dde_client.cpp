// A DDE client for the tests, in a process of its own, that talks to a
// server in the test process:
//   dde_client raw|ddeml SERVICE TOPIC COMMAND RESULTS
// COMMAND is given in hexadecimal, two digits a byte.
// raw speaks the protocol in messages, ddeml through DdeConnect and
// DdeClientTransaction.  RESULTS gets one line for each step:
//   raw:   servers N               windows that answered the initiate
//          answer APP TOPIC        the names of the first answer's atoms
//          execute STATUS SAME     the acknowledgement's status (hex) and
//                                  whether it gave back the block posted
//          terminate answered|none the server's answer to the terminate
//   ddeml: connect ok|failed, execute ok|failed, disconnect ok|failed
#include <windows.h>
#include <dde.h>
#include <ddeml.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

FILE* results = nullptr;

void note(const std::string& line) {
  std::fprintf(results, "%s\n", line.c_str());
  std::fflush(results);
}

std::string atomName(ATOM atom) {
  char name[256];
  UINT n = GlobalGetAtomNameA(atom, name, sizeof name);
  return std::string(name, n);
}

struct Seen {
  std::vector<HWND> servers;
  std::string firstAnswer;
  bool acked = false;
  WORD status = 0;
  UINT_PTR block = 0;
  bool terminated = false;
} seen;
bool initiating = false;

LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DDE_ACK && initiating) {
    ATOM a = LOWORD(lParam), t = HIWORD(lParam);
    if (seen.servers.empty()) seen.firstAnswer = atomName(a) + " " + atomName(t);
    seen.servers.push_back(HWND(wParam));
    GlobalDeleteAtom(a);
    GlobalDeleteAtom(t);
    return 0;
  }
  if (msg == WM_DDE_ACK) {
    UINT_PTR status = 0, block = 0;
    UnpackDDElParam(WM_DDE_ACK, lParam, &status, &block);
    FreeDDElParam(WM_DDE_ACK, lParam);
    seen.acked = true, seen.status = WORD(status), seen.block = block;
    return 0;
  }
  if (msg == WM_DDE_TERMINATE) {
    seen.terminated = true;
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Dispatches messages until done() or 5 s.
template <class Done>
void pumpUntil(Done done) {
  DWORD start = GetTickCount();
  MSG m;
  while (!done() && GetTickCount() - start < 5000) {
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
}

void raw(const char* service, const char* topic, const char* command) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CzDdeClient";
  RegisterClassA(&wc);
  HWND self = CreateWindowA("CzDdeClient", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                            wc.hInstance, nullptr);
  ATOM a = GlobalAddAtomA(service), t = GlobalAddAtomA(topic);
  initiating = true;
  SendMessageA(HWND_BROADCAST, WM_DDE_INITIATE, WPARAM(self), MAKELPARAM(a, t));
  initiating = false;
  GlobalDeleteAtom(a);
  GlobalDeleteAtom(t);
  note("servers " + std::to_string(seen.servers.size()));
  if (seen.servers.empty()) return;
  note("answer " + seen.firstAnswer);
  HWND server = seen.servers.front();
  std::size_t n = std::strlen(command) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, n);
  std::memcpy(GlobalLock(block), command, n);
  GlobalUnlock(block);
  PostMessageA(server, WM_DDE_EXECUTE, WPARAM(self), LPARAM(block));
  pumpUntil([] { return seen.acked; });
  char line[64];
  std::snprintf(line, sizeof line, "execute %04x %s", seen.status,
                seen.acked && seen.block == UINT_PTR(block) ? "same" : "other");
  note(seen.acked ? line : "execute none");
  if (seen.acked) GlobalFree(HGLOBAL(seen.block));
  PostMessageA(server, WM_DDE_TERMINATE, WPARAM(self), 0);
  pumpUntil([] { return seen.terminated; });
  note(seen.terminated ? "terminate answered" : "terminate none");
}

HDDEDATA CALLBACK ddeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  return nullptr;
}

void ddeml(const char* service, const char* topic, const char* command) {
  DWORD instance = 0;
  if (DdeInitializeA(&instance, ddeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
    note("initialize failed");
    return;
  }
  HSZ s = DdeCreateStringHandleA(instance, service, CP_WINANSI);
  HSZ t = DdeCreateStringHandleA(instance, topic, CP_WINANSI);
  HCONV conv = DdeConnect(instance, s, t, nullptr);
  note(conv ? "connect ok" : "connect failed");
  if (conv) {
    DWORD result = 0;
    HDDEDATA done = DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(command)),
                                         DWORD(std::strlen(command) + 1), conv, nullptr, 0,
                                         XTYP_EXECUTE, 3000, &result);
    note(done ? "execute ok" : "execute failed");
    note(DdeDisconnect(conv) ? "disconnect ok" : "disconnect failed");
  }
  DdeFreeStringHandle(instance, s);
  DdeFreeStringHandle(instance, t);
  DdeUninitialize(instance);
}

std::string fromHex(const char* hex) {
  std::string bytes;
  for (; hex[0] && hex[1]; hex += 2) bytes += char(std::stoi(std::string(hex, 2), nullptr, 16));
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  results = std::fopen(argv[5], "wb");
  if (!results) return 3;
  std::string command = fromHex(argv[4]);
  if (!std::strcmp(argv[1], "raw"))
    raw(argv[2], argv[3], command.c_str());
  else if (!std::strcmp(argv[1], "ddeml"))
    ddeml(argv[2], argv[3], command.c_str());
  std::fclose(results);
  return 0;
}
