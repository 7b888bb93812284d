// Helpers of the control tests: TCzField, a control over the system EDIT
// that stands in for a validated field; a shown, foreground plain window to
// hold controls; and real input through SendInput (keys, clicks, drags).
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "corvane/control.h"
#include "corvane/runtime.h"

using namespace cz;

CZ_DATA(TCzField, TControl);

namespace ctltest {

using W = TWindowData;
using C = TControlData;
using B = TButtonData;

// A plain TWindow, shown and in the foreground, pixel coordinates.
Item newParent(int top = 40, int left = 40, int bottom = 300, int right = 400);
// A TCzField in parent at pixel (top, left) of width x height, with bValid.
Item newField(const Item& parent, int top, int left, int width = 100, int height = 20,
              Item bValid = Item());
HWND hwndOf(const Item& wnd);

// Real keys: each chord pressed in order and released in reverse.
void typeChord(std::initializer_list<WORD> keys);
// The mouse at a screen point, then the left button pressed, moved through
// each point in turn (screen coordinates), and released at the last.
void moveMouseTo(POINT at);
void dragMouse(POINT from, std::initializer_list<POINT> path);
void clickAt(POINT at);
// The right button pressed and released at a screen point at once.
void rightClickAt(POINT at);
// A left click at a screen point put in the input queue without pumping:
// for a menu's own loop, from a timer of it.
void queueClickAt(POINT at);
// The centre of a window, in screen coordinates.
POINT centreOf(HWND hwnd);
// A point of a window's client area, in screen coordinates.
POINT screenPoint(HWND hwnd, int x, int y);
// A window's rectangle in its parent's client coordinates.
RECT rectInParent(HWND hwnd);

// The clipboard holding text alone, as another program would leave it.
void putOnClipboard(const std::string& text);
// The clipboard's text, "" when it holds none.
std::string clipboardText();

// Dispatches messages for a while, so that posted validations and repaints
// have run.
void settle(int ms = 100);
// Messages through the library's own pump, which also serves a modeless
// dialog's keys, until cond() holds or timeoutMs pass; answers cond().
bool waitInLoop(const std::function<bool()>& cond, int timeoutMs = 2000);

}  // namespace ctltest
