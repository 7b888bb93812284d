// TStatusBar: the common controls' status bar docked at the bottom of its
// parent, with parts, part texts and a clock part at the right end that a
// 400-ms timer keeps and a resize moves.
#include "corvane/bars.h"
#include "corvane/messages.h"
#include "bars_shared.h"
#include "object_helpers.h"

#include <commctrl.h>

using namespace cz;
using W = TWindowData;
using S = TStatusBarData;

namespace {

constexpr int kClockWidth = 70;

Item message(const Item& self, int msg, Item wParam = 0, Item lParam = 0) {
  return call("SENDMESSAGE"_f, self[W::hWnd], msg, wParam, lParam);
}

}  // namespace

namespace cz {

Item TStatusBar_New(Frame& f);
Item TStatusBar_ClockOn(Frame& f);
Item TStatusBar_GetParts(Frame& f);
Item TStatusBar_SetParts(Frame& f);

CZ_CLASS(TStatusBar, TControl) {
  c.method("New", TStatusBar_New);
  c.method("CheckTimer", [](const Item& self) {
    if (!isSet(self[S::oTimer])) self[S::oTimer] = bars::timerEvalEvery400ms(self);
    return Item();
  });
  c.method("ClockOn", TStatusBar_ClockOn);
  c.method("Destroy", [](const Item& self) {
    if (isSet(self[S::oTimer])) self[S::oTimer].send("End"_m);
    return sendSuper(TStatusBarClass(), self, "Destroy"_m);
  });
  c.method("Display", [](const Item& self) { return displayByPaint(self); });
  c.method("EraseBkGnd", [](const Item&, const Item&) { return 1; });
  c.method("GetParts", TStatusBar_GetParts);
  // The control paints itself into the memory DC, which then reaches the
  // screen at once.
  c.method("Paint", [](const Item& self) {
    Item disp = self.send("DispBegin"_m);
    for (int msg : {WM_ERASEBKGND, WM_PAINT})
      call("CALLWINDOWPROC"_f, self[W::nOldProc], self[W::hWnd], msg, self[W::hDC], 0);
    self.send("DispEnd"_m, disp);
    return 1;
  });
  // SetMsg([cText = cMsgDef]): compared exactly with what the bar shows, so
  // an empty text clears it.
  c.method("SetMsg", [](const Item& self, const Item& cText) {
    Item text = isSet(cText) ? call("CVALTOCHAR"_f, cText) : orDefault(self[S::cMsgDef], "");
    if (call("GETWINDOWTEXT"_f, self[W::hWnd]).str() != text.str())
      call("SETWINDOWTEXT"_f, self[W::hWnd], text);
    return Item();
  });
  c.method("SetParts", TStatusBar_SetParts);
  // SetPartText(nPart, cText): .T. when the control took it; parts count
  // from 1.
  c.method("SetPartText", [](const Item& self, const Item& nPart, const Item& cText) {
    if (!nPart.isNumeric() || nPart.num() < 1 || nPart.num() > 256) return Item(false);
    return Item(message(self, SB_SETTEXTA, nPart - 1, call("CVALTOCHAR"_f, cText)).num() == 1);
  });
  c.method("SetPrompts", [](const Item& self, const Item& aTexts) {
    for (std::size_t i = 1; aTexts.isArray() && i <= aTexts.len(); ++i)
      self.send("SetPartText"_m, std::int64_t(i), aTexts[i]);
    return Item();
  });
  c.method("TimerEval", [](const Item& self) {
    if (isSet(self[S::nPartTime]))
      self.send("SetPartText"_m, self[S::nPartTime], Item(" ") + call("TIME"_f));
    return Item();
  });
}

Item TStatusBar::New(const TStatusBarNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.oWnd, a.cMsg, a.aParts, a.aPrompts, a.lClock);
}

// New(oWnd, cMsg, aParts, aPrompts, lClock)
Item TStatusBar_New(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[1]) ? f[1] : call("GETWNDDEFAULT"_f);
  Item cMsg = orDefault(f[2], "");
  self[W::oWnd] = oWnd;
  self[W::nId] = self.send("GetNewId"_m);
  self[W::nStyle] = std::int64_t(WS_CHILD | WS_VISIBLE);
  self[S::cMsgDef] = cMsg;
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    self.send("Create"_m, STATUSCLASSNAMEA);
    // The parts first: the control refuses texts for parts it lacks.
    if (isSet(f[3])) self.send("SetParts"_m, f[3]);
    if (isSet(f[4]))
      self.send("SetPrompts"_m, f[4]);
    else
      self.send("SetText"_m, cMsg);
    oWnd.send("AddControl"_m, self);
  } else if (oWnd.isObject()) {
    oWnd.send("DefControl"_m, self);
  }
  if (oWnd.isObject()) oWnd[W::oBottom] = self;
  if (f[5].log()) self.send("ClockOn"_m);
  return self;
}

// A 70-pixel clock part at the right end.  A trailing -1 (the edge of a part
// that reaches the end, as a default bar's one part does) becomes the clock's
// left edge.
Item TStatusBar_ClockOn(Frame& f) {
  const Item& self = f.self();
  if (isSet(self[S::nPartTime])) return Item();
  Item parts = self.send("GetParts"_m);
  Item width = self.send("nWidth"_m);
  if (parts.len() && parts[parts.len()].num() == -1) call("ASIZE"_f, parts, parts.len() - 1);
  parts.push(width - kClockWidth);
  parts.push(width);
  self[S::nPartTime] = std::int64_t(parts.len());
  self.send("SetParts"_m, parts);
  self[W::bResized] = block(with(self), [](Item& bar, const Item&, const Item& nWidth) {
    Item edges = bar.send("GetParts"_m);
    std::size_t clock = std::size_t(bar[S::nPartTime].i64());
    if (edges.len() < clock || clock < 2) return Item();
    bool zoomed = call("ISZOOMED"_f, bar[W::oWnd][W::hWnd]).log();
    edges[clock - 1] = nWidth - kClockWidth + (zoomed ? 10 : 0);
    edges[clock] = nWidth;
    return bar.send("SetParts"_m, edges);
  });
  return self.send("CheckTimer"_m);
}

// The right edges of the parts, in order.
Item TStatusBar_GetParts(Frame& f) {
  const Item& self = f.self();
  Item count = message(self, SB_GETPARTS, 0, 0);
  Item parts = Item::array();
  if (count.num() < 1) return parts;
  Item buffer(std::string(std::size_t(count.i64()) * 4, '\0'));
  call("SENDMESSAGE"_f, self[W::hWnd], SB_GETPARTS, count, ref(buffer));
  for (std::int64_t i = 0; i < count.i64(); ++i)
    parts.push(call("BIN2L"_f, call("SUBSTR"_f, buffer, i * 4 + 1, 4)));
  return parts;
}

// SetParts(aRightEdges): .T. when the control took them; the buffer holds
// exactly the array's edges.
Item TStatusBar_SetParts(Frame& f) {
  const Item& self = f.self();
  const Item& edges = f[1];
  if (!edges.isArray() || edges.len() == 0) return false;
  Item buffer("");
  for (std::size_t i = 1; i <= edges.len(); ++i)
    buffer = buffer + call("L2BIN"_f, edges[i].isNumeric() ? edges[i] : Item(0));
  return message(self, SB_SETPARTS, std::int64_t(edges.len()), buffer).num() == 1;
}

}  // namespace cz
