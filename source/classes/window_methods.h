// The methods of TWindow, one function per operation (a getter and its
// setter share one).  The class itself is defined in window.cpp, in slot
// order; each body lives in the module of its topic:
//   window.cpp          creation, the window table, ending, Activate
//   window_dispatch.cpp HandleEvent and the message tables it runs
//   timer.cpp           Timer
//   window_input.cpp    commands, keys, mouse, focus, scrolling, menus
//   window_paint.cpp    painting, layout and window attributes
// Virtual operations (Close, GetDlgCode, Inspect, NcPaint) have no function.
#pragma once

#include "corvane/runtime.h"
#include "corvane/window.h"

// Creation, the window table, ending.
cz::Item TWindow_New(cz::Frame& f);
cz::Item TWindow_AddControl(cz::Frame& f);
cz::Item TWindow_ChildLevel(cz::Frame& f);
cz::Item TWindow_Create(cz::Frame& f);
cz::Item TWindow_End(cz::Frame& f);
cz::Item TWindow_Link(cz::Frame& f);
cz::Item TWindow_lWhen(cz::Frame& f);
cz::Item TWindow_PostMsg(cz::Frame& f);
cz::Item TWindow_QueryEndSession(cz::Frame& f);
cz::Item TWindow_Destroy(cz::Frame& f);
cz::Item TWindow_Register(cz::Frame& f);
cz::Item TWindow_SendMsg(cz::Frame& f);
cz::Item TWindow_UnLink(cz::Frame& f);
cz::Item TWindow_lValid(cz::Frame& f);

// The message road and the loop.
cz::Item TWindow_HandleEvent(cz::Frame& f);
cz::Item TWindow_Activate(cz::Frame& f);
cz::Item TWindow_Timer(cz::Frame& f);

// Input: commands, keys, mouse, focus, scrolling, menus.
cz::Item TWindow_Capture(cz::Frame& f);
cz::Item TWindow_Command(cz::Frame& f);
cz::Item TWindow_Copy(cz::Frame& f);
cz::Item TWindow_CtlColor(cz::Frame& f);
cz::Item TWindow_Cut(cz::Frame& f);
cz::Item TWindow_Delete(cz::Frame& f);
cz::Item TWindow_DrawItem(cz::Frame& f);
cz::Item TWindow_Find(cz::Frame& f);
cz::Item TWindow_FindNext(cz::Frame& f);
cz::Item TWindow_FirstActiveCtrl(cz::Frame& f);
cz::Item TWindow_GoNextCtrl(cz::Frame& f);
cz::Item TWindow_GoPrevCtrl(cz::Frame& f);
cz::Item TWindow_GotFocus(cz::Frame& f);
cz::Item TWindow_HScroll(cz::Frame& f);
cz::Item TWindow_InitMenuPopup(cz::Frame& f);
cz::Item TWindow_KeyDown(cz::Frame& f);
cz::Item TWindow_KeyChar(cz::Frame& f);
cz::Item TWindow_KillFocus(cz::Frame& f);
cz::Item TWindow_LastActiveCtrl(cz::Frame& f);
cz::Item TWindow_LButtonDown(cz::Frame& f);
cz::Item TWindow_LButtonUp(cz::Frame& f);
cz::Item TWindow_LDblClick(cz::Frame& f);
cz::Item TWindow_LostFocus(cz::Frame& f);
cz::Item TWindow_MenuChar(cz::Frame& f);
// MenuSelect(nItem, nFlags, hMenu): nFlags is HIWORD(wParam), unsigned, so
// the menu-closed notice arrives as nFlags 65535 with hMenu 0.
cz::Item TWindow_MenuSelect(cz::Frame& f);
cz::Item TWindow_NcActivate(cz::Frame& f);
cz::Item TWindow_MButtonDown(cz::Frame& f);
cz::Item TWindow_MButtonUp(cz::Frame& f);
cz::Item TWindow_MeasureItem(cz::Frame& f);
cz::Item TWindow_MouseMove(cz::Frame& f);
cz::Item TWindow_MouseWheel(cz::Frame& f);
cz::Item TWindow_Notify(cz::Frame& f);
cz::Item TWindow_Paste(cz::Frame& f);
cz::Item TWindow_Properties(cz::Frame& f);
cz::Item TWindow_RButtonDown(cz::Frame& f);
cz::Item TWindow_RButtonUp(cz::Frame& f);
cz::Item TWindow_ReDo(cz::Frame& f);
cz::Item TWindow_Replace(cz::Frame& f);
cz::Item TWindow_SelectAll(cz::Frame& f);
cz::Item TWindow_SetFocus(cz::Frame& f);
cz::Item TWindow_SetMenu(cz::Frame& f);
cz::Item TWindow_SysCommand(cz::Frame& f);
cz::Item TWindow_UnDo(cz::Frame& f);
cz::Item TWindow_UnZip(cz::Frame& f);
cz::Item TWindow_Zip(cz::Frame& f);
cz::Item TWindow_VScroll(cz::Frame& f);
cz::Item TWindow_AEvalWhen(cz::Frame& f);

// Painting, layout, geometry and window attributes.
cz::Item TWindow_BeginPaint(cz::Frame& f);
cz::Item TWindow_Box(cz::Frame& f);
cz::Item TWindow_Center(cz::Frame& f);
cz::Item TWindow_Circle(cz::Frame& f);
cz::Item TWindow_CoorsUpdate(cz::Frame& f);
cz::Item TWindow_cTitle(cz::Frame& f);        // also _cTitle
cz::Item TWindow_Disable(cz::Frame& f);
cz::Item TWindow_DispBegin(cz::Frame& f);
cz::Item TWindow_DispEnd(cz::Frame& f);
cz::Item TWindow_Enable(cz::Frame& f);
cz::Item TWindow_EndPaint(cz::Frame& f);
cz::Item TWindow_EraseBkGnd(cz::Frame& f);
cz::Item TWindow_FloodFill(cz::Frame& f);
cz::Item TWindow_nGetChrHeight(cz::Frame& f);
cz::Item TWindow_GetCliRect(cz::Frame& f);
cz::Item TWindow_GetFont(cz::Frame& f);
cz::Item TWindow_GetRect(cz::Frame& f);
cz::Item TWindow_GetDC(cz::Frame& f);
cz::Item TWindow_GetMinMaxInfo(cz::Frame& f);
cz::Item TWindow_GetWidth(cz::Frame& f);
cz::Item TWindow_GetText(cz::Frame& f);
cz::Item TWindow_GoTop(cz::Frame& f);
cz::Item TWindow_nHeight(cz::Frame& f);       // also _nHeight
cz::Item TWindow_Hide(cz::Frame& f);
cz::Item TWindow_Iconize(cz::Frame& f);
cz::Item TWindow_IsIconic(cz::Frame& f);
cz::Item TWindow_Line(cz::Frame& f);
cz::Item TWindow_Moved(cz::Frame& f);
cz::Item TWindow_Maximize(cz::Frame& f);
cz::Item TWindow_Minimize(cz::Frame& f);
cz::Item TWindow_Move(cz::Frame& f);
cz::Item TWindow_Normal(cz::Frame& f);
cz::Item TWindow_nWidth(cz::Frame& f);        // also _nWidth
cz::Item TWindow_Paint(cz::Frame& f);
cz::Item TWindow_PaletteChanged(cz::Frame& f);
cz::Item TWindow_QueryDragIcon(cz::Frame& f);
cz::Item TWindow_QueryNewPalette(cz::Frame& f);
cz::Item TWindow_Restore(cz::Frame& f);
cz::Item TWindow_ReleaseDC(cz::Frame& f);
cz::Item TWindow_Refresh(cz::Frame& f);
cz::Item TWindow_ReSize(cz::Frame& f);
cz::Item TWindow_Say(cz::Frame& f);
cz::Item TWindow_SayBitmap(cz::Frame& f);
cz::Item TWindow_SayRect(cz::Frame& f);
cz::Item TWindow_SelColor(cz::Frame& f);
cz::Item TWindow_SetBounds(cz::Frame& f);
cz::Item TWindow_SetBrush(cz::Frame& f);
cz::Item TWindow_SetColor(cz::Frame& f);
cz::Item TWindow_SetCoors(cz::Frame& f);
cz::Item TWindow_SelFont(cz::Frame& f);
cz::Item TWindow_SetFont(cz::Frame& f);
cz::Item TWindow_SetIcon(cz::Frame& f);
cz::Item TWindow_SetMsg(cz::Frame& f);
cz::Item TWindow_SetPixel(cz::Frame& f);
cz::Item TWindow_SetSize(cz::Frame& f);
cz::Item TWindow_SetText(cz::Frame& f);
cz::Item TWindow_Show(cz::Frame& f);
cz::Item TWindow_ToolWindow(cz::Frame& f);
cz::Item TWindow_ClientEdge(cz::Frame& f);
cz::Item TWindow_Update(cz::Frame& f);
cz::Item TWindow_nVertRes(cz::Frame& f);
cz::Item TWindow_nHorzRes(cz::Frame& f);
