// Keyboard state and synthesized keys.
#include "message_loop.h"
#include "native.h"

using namespace cz;
using namespace cz::win;

namespace {

void pressKey(BYTE virtualKey, bool release) {
  keybd_event(virtualKey, static_cast<BYTE>(MapVirtualKeyA(virtualKey, 0)),
              release ? KEYEVENTF_KEYUP : 0, 0);
}

}  // namespace

CZ_FUNCTION(GETKEYSTATE) { return (GetKeyState(f[1].ni()) & 0x8000) != 0; }

CZ_FUNCTION(GETASYNCKEYSTATE) { return (GetAsyncKeyState(f[1].ni()) & 0xFF00) != 0; }

CZ_FUNCTION(GETKEYTOGGLE) { return GetKeyState(f[1].ni()) != 0; }

CZ_FUNCTION(KEYTOGGLE) {
  BYTE state[256];
  if (GetKeyboardState(state)) {
    state[f[1].ni() & 0xFF] ^= 1;
    SetKeyboardState(state);
  }
  return Item();
}

// TYPEKEYS(cText): each character as a key stroke ("A".."Z" with Shift,
// "a".."z" as their keys, anything else as a virtual-key code), the queue
// pumped after each.
CZ_NATIVE_ENTERS_WINDOWS(TYPEKEYS) {
  for (char ch : f[1].sv()) {
    BYTE key = static_cast<BYTE>(ch);
    bool shifted = key >= 'A' && key <= 'Z';
    if (key >= 'a' && key <= 'z') key = static_cast<BYTE>(key - 'a' + 'A');
    if (shifted) pressKey(VK_SHIFT, false);
    pressKey(key, false);
    pressKey(key, true);
    if (shifted) pressKey(VK_SHIFT, true);
    sysRefreshCore();
  }
  return Item();
}
