// Starting programs and the process's place among others: WINEXEC,
// RUNANDWAIT, ISINSTANCERUNNING, WINLOGOFF, SLEEPMS.
#include <string>

#include "message_loop.h"
#include "native.h"

namespace cz {

// WINEXEC(cCommandLine, [nShow = 1]): above 31 when the program started.
CZ_FUNCTION(WINEXEC) {
  UINT show = f[2].isNumeric() ? UINT(f[2].nl()) : SW_SHOWNORMAL;
  return int(WinExec(f[1].c_str(), show));
}

// RUNANDWAIT(cCommandLine, [nShow = 8]): the program's exit code, -1 when it
// could not start; pending messages are dispatched while it runs.
CZ_NATIVE_ENTERS_WINDOWS(RUNANDWAIT) {
  std::string commandLine = f[1].str();
  STARTUPINFOA start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESHOWWINDOW;
  start.wShowWindow = WORD(f[2].isNumeric() ? f[2].nl() : SW_SHOWNA);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &start,
                      &process))
    return -1;
  while (WaitForSingleObject(process.hProcess, 2) == WAIT_TIMEOUT) win::sysRefreshCore();
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return std::int64_t(exitCode);
}

// ISINSTANCERUNNING(cName): whether a mutex of that name existed already; the
// process keeps its own open, so later askers see it.
CZ_FUNCTION(ISINSTANCERUNNING) {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, f[1].c_str());
  bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  if (mutex) ReleaseMutex(mutex);
  return existed;
}

CZ_FUNCTION(WINLOGOFF) { return ExitWindowsEx(EWX_LOGOFF, 0xFFFFFFFF) != 0; }

CZ_FUNCTION(SLEEPMS) {
  Sleep(DWORD(f[1].nl()));
  return Item();
}

}  // namespace cz
