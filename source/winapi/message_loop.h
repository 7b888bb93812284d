// The message pumps and the process-wide state that goes with them, for the
// native code that shares it (accelerator tables, modal dialogs, key typing).
#pragma once

#include <windows.h>

namespace cz::win {

// Sets the loop flag; answers the previous one.
bool setLoopRunning(bool running);
// Stores hAccel as the current accelerator table; answers hAccel when it is
// not 0, else the table that was current (which is thereby taken out).
HACCEL swapAccelTable(HACCEL hAccel);
HACCEL currentAccelTable();
// Dispatches what is queued; false when it met WM_QUIT (SYSREFRESH).
bool sysRefreshCore();
// Offers a message to the registered modeless dialogs; true when one took it.
bool modelessDialogMessage(MSG& msg);

}  // namespace cz::win
