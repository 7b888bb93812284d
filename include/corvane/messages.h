// Window messages: the platform's (WM_*, from <windows.h>) and the library's
// private ones from 2048 up, which it sends to its own windows.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <dde.h>
#endif

namespace cz {

inline constexpr unsigned UM_CLICK = 2048;
inline constexpr unsigned UM_SCROLLUP = 2049;
inline constexpr unsigned UM_SCROLLDOWN = 2050;
inline constexpr unsigned UM_SCROLLPGUP = 2051;
inline constexpr unsigned UM_SCROLLPGDN = 2052;
inline constexpr unsigned UM_CHANGE = 2053;
inline constexpr unsigned UM_COLORS = 2054;  // answer: a brush handle
inline constexpr unsigned UM_FILLMEASURE = 2055;
inline constexpr unsigned UM_DRAWITEM = 2056;
inline constexpr unsigned UM_LOSTFOCUS = 2057;
inline constexpr unsigned UM_THUMBPOS = 2058;
inline constexpr unsigned UM_HELPF1 = 2061;  // F1 pressed inside a menu
inline constexpr unsigned UM_THUMBTRACK = 2062;
inline constexpr unsigned UM_DROPOVER = 2063;
inline constexpr unsigned UM_SETFOCUS = 2064;
inline constexpr unsigned UM_ASYNCSELECT = 2065;  // socket notice
inline constexpr unsigned UM_CLOSEUP = 2066;      // a combo box's list closed
inline constexpr unsigned UM_TASKBAR = 2067;      // taskbar icon notice

}  // namespace cz
