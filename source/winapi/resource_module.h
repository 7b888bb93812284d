// The resource module (the DLL chosen with SETRESOURCES, else the program)
// and the library registry of resource DLLs loaded by name.
#pragma once

#include <windows.h>

namespace cz {

// The module that bitmaps, icons, cursors, menus, dialogs and strings come
// from: the chosen DLL, else the program instance; never 0.
HMODULE GetResourceModule();
// The DLL of that name, loaded on the first request and remembered under a
// global atom of its name (names compare without regard to case); a DLL that
// fails to load is remembered with 0 and not tried again.
HMODULE LoadLibraryOnce(const char* name);
// Frees every DLL of the registry and empties it.
void FreeAllLibraries();

}  // namespace cz
