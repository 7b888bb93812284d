// The help state of the process (help file, topic and context, the popup
// settings), the F1 hook that serves menus, and the WinHelp window position.
#include <windows.h>

#include <string>

#include "corvane/runtime.h"
#include "native.h"

namespace cz::win {
namespace {

constexpr UINT kHelpF1 = 2061;  // UM_HELPF1
constexpr std::size_t kTopicMax = 99;

struct HelpState {
  std::string file;   // kept whole: ISHELPFILE refuses names past MAX_PATH
  std::string topic;  // at most kTopicMax characters
  double context = 0;
  HHOOK hook = nullptr;
};

HelpState& state() {
  static HelpState s;
  return s;
}

// {cPopupFile, nRow, nCol, nClrBack, nClrFore}
const Item& popupSettings() {
  static const Item settings = Item::array({"", 0, 0, -1, -1});
  return settings;
}

// F1 pressed while a menu of this thread tracks: the active window hears of
// it as UM_HELPF1.
LRESULT CALLBACK menuF1Filter(int code, WPARAM wParam, LPARAM lParam) noexcept {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_MENU && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F1)
    PostMessageA(GetActiveWindow(), kHelpF1, 0, 0);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// SETHELPFILE(cFile): the help file, and the F1 hook for menus of the GUI
// thread (the one that sets the file) once.
CZ_FUNCTION(SETHELPFILE) {
  if (f.pcount() == 0) return Item();
  state().file = f[1].str();
  if (!state().hook)
    state().hook = SetWindowsHookExA(WH_MSGFILTER, menuF1Filter, nullptr, GetCurrentThreadId());
  return Item();
}

CZ_FUNCTION(GETHELPFILE) { return state().file; }

CZ_FUNCTION(REMOVEHELPHOOK) {
  if (state().hook) UnhookWindowsHookEx(state().hook);
  state().hook = nullptr;
  return Item();
}

// SETHELPTOPIC([xTopic]): a text is the topic (the context stays), any other
// value the context; nothing clears both.
CZ_FUNCTION(SETHELPTOPIC) {
  if (f.pcount() == 0) {
    state().topic.clear();
    state().context = 0;
  } else if (f[1].isString()) {
    state().topic = std::string(f[1].sv().substr(0, kTopicMax));
  } else {
    state().context = f[1].num();
    state().topic.clear();
  }
  return Item();
}

CZ_FUNCTION(GETHELPTOPIC) { return state().topic; }

// SETHELPPOPUP(cPopupFile = "popups.txt", nRow = 20, nCol = 10, nClrBack = -1,
// nClrFore = -1) and GETHELPPOPUP(): a copy of the settings.
CZ_FUNCTION(SETHELPPOPUP) {
  const Item defaults[] = {"popups.txt", 20, 10, -1, -1};
  for (int i = 1; i <= 5; ++i) popupSettings()[i] = f[i].isNil() ? defaults[i - 1] : f[i];
  return Item();
}

CZ_FUNCTION(GETHELPPOPUP) { return call("ACLONE"_f, popupSettings()); }

// HELPCTRLHWND(nHelpInfoAddress): the item handle of a HELPINFO record.
CZ_FUNCTION(HELPCTRLHWND) {
  const auto* info = structureAt<const HELPINFO>(f[1]);
  return info ? handleItem(info->hItemHandle) : Item(0);
}

// SETHELPWINPOS(nX, nY, nWidth, nHeight, lMaximize): where WinHelp shows the
// help file, when one is set.
CZ_NATIVE_ENTERS_WINDOWS(SETHELPWINPOS) {
  if (state().file.empty()) return Item();
  HELPWININFOA info{};
  info.wStructSize = sizeof info;
  info.x = f[1].nl();
  info.y = f[2].nl();
  info.dx = f[3].nl();
  info.dy = f[4].nl();
  info.wMax = f[5].log() ? 1 : 0;
  WinHelpA(GetActiveWindow(), state().file.c_str(), HELP_SETWINPOS,
           reinterpret_cast<ULONG_PTR>(&info));
  return Item();
}

}  // namespace cz::win
