// TBar: the button bar docked to a side of its window or floating in a tool
// window, with the button positions that NewBar asks for, groups, the move
// menus, the INI layout and its painting; and TBtnBmp's NewBar.
#include <algorithm>

#include "btnbar_shared.h"
#include "corvane/ini.h"
#include "corvane/messages.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using R = TBarData;
using B = TBtnBmpData;
using btnbar::classic3D;
using btnbar::modeOf;

namespace {

// In pixels: the space before a button that starts a group, and the extra width of a button with a
// popup. The placing of new buttons and BtnAdjust both use them, so a change moves both.
constexpr int kGroupGap = 8, kArrowZone = 13;
// The index plus 1 is the number kept in nMode. The switches below, the side tests and the saved
// layout rely on these numbers, so the order must stay.
constexpr const char* kModes[] = {"TOP", "LEFT", "RIGHT", "BOTTOM", "FLOAT"};

// A floating bar, mode 5, is neither horizontal nor vertical; methods that test both treat what is
// left as floating.
bool horizontal(const Item& bar) { return modeOf(bar) == 1 || modeOf(bar) == 4; }
bool vertical(const Item& bar) { return modeOf(bar) == 2 || modeOf(bar) == 3; }
const Item& buttons(const Item& bar) { return bar[W::aControls]; }
long btnWidth(const Item& bar) { return bar[R::nBtnWidth].nl(); }
long btnHeight(const Item& bar) { return bar[R::nBtnHeight].nl(); }
// Positions count from 1, as in the control list; anything that is not a number fails.
bool inRange(const Item& bar, const Item& nPos) {
  return nPos.isNumeric() && nPos.nl() >= 1 && std::size_t(nPos.nl()) <= buttons(bar).len();
}

// Case does not matter: "right" gives 3. A value that is no string, or a word not in the list,
// gives 1, the top.
long modeNumber(const Item& cMode) {
  std::string wanted = cMode.isString() ? upperCase(cMode.str()) : "TOP";
  for (int i = 0; i < 5; ++i)
    if (wanted == kModes[i]) return i + 1;
  return 1;
}

// The parent's side slots of a mode.
void setSideSlot(const Item& bar, long mode, const Item& value) {
  const Item& parent = bar[W::oWnd];
  // The top side fills two slots, oBar and oTop, which must change together. Mode 5 has no slot,
  // so floating leaves the parent's slots alone here.
  switch (mode) {
    case 1: parent[W::oBar] = value, parent[W::oTop] = value; break;
    case 2: parent[W::oLeft] = value; break;
    case 3: parent[W::oRight] = value; break;
    case 4: parent[W::oBottom] = value; break;
    default: break;
  }
}

// Which sides of the parent are free, for the move menus.
bool sideFree(const Item& parent, long mode) {
  // The bottom also counts as taken while the parent has a message bar there.
  switch (mode) {
    case 1: return empty(parent[W::oTop]) && empty(parent[W::oBar]);
    case 2: return empty(parent[W::oLeft]);
    case 3: return empty(parent[W::oRight]);
    case 4: return empty(parent[W::oBottom]) && empty(parent[W::oMsgBar]);
    default: return true;
  }
}

const char* const kPrompts[] = {"&Top", "&Left", "&Right", "&Bottom"};
// The move to side 0 top, 1 left, 2 right, 3 bottom.
void moveTo(const Item& bar, int side) {
  // A side is the mode less 1, and any number other than 0 to 2 goes down.
  switch (side) {
    case 0: bar.send("GoTop"_m); break;
    case 1: bar.send("GoLeft"_m); break;
    case 2: bar.send("GoRight"_m); break;
    default: bar.send("GoDown"_m); break;
  }
}

Item defaultBarGradient() {
  using btnbar::band;
  using btnbar::colour;
  // The block answers with two bands, the first over a quarter of the height and the second over
  // the rest. Paint asks with false and so gets the blue pair; true gives the yellow one.
  return block([](const Item& lMouseOver) {
    if (lMouseOver.log())
      return Item::array({band(0.25, colour(255, 253, 222), colour(255, 231, 151)),
                          band(0.75, colour(255, 215, 84), colour(255, 233, 162))});
    return Item::array({band(0.25, colour(219, 230, 244), colour(207, 221, 239)),
                        band(0.75, colour(201, 217, 237), colour(231, 242, 255))});
  });
}

// Moves every button along (horizontal) or down (vertical) by delta from
// the 1-based position on.
void shiftFrom(const Item& bar, std::size_t from, long delta) {
  const Item& list = buttons(bar);
  bool across = horizontal(bar);
  // Both edges move by the same amount, so the size stays: with delta 8 a button from 9 to 35 goes
  // to 17 to 43. A start beyond the last button does nothing, which Del relies on when it removes
  // the last one. Callers keep floating bars out, since those would be taken as vertical here.
  for (std::size_t i = from; i <= list.len(); ++i) {
    const Item& btn = list[i];
    int a = across ? W::nLeft : W::nTop, b = across ? W::nRight : W::nBottom;
    btn[b] = btn[b] + Item(delta);
    if (across)
      btn.send("_nLeft"_m, btn[a] + Item(delta));
    else
      btn.send("_nTop"_m, btn[a] + Item(delta));
  }
}

bool anyPopup(const Item& bar) {
  const Item& list = buttons(bar);
  for (std::size_t i = 1; i <= list.len(); ++i)
    if (isSet(list[i][W::oPopup])) return true;
  return false;
}

void refreshMdiClient(const Item& parent) {
  if (isKindOf(parent, "TMDIFRAME") && parent[W::oClient].isObject())
    parent[W::oClient].send("Refresh"_m);
}

void moveButtonsInto(const Item& bar, const Item& hWnd) {
  // Changes only which window holds the buttons; the control list stays with the bar, so the bar
  // still manages them while they sit in the tool window.
  const Item& list = buttons(bar);
  for (std::size_t i = 1; i <= list.len(); ++i) call("SETPARENT"_f, list[i][W::hWnd], hWnd);
}

// Docks a floating bar back: the buttons return, the bar shows, the move
// runs; the tool window is ended by the caller.
void dockBack(const Item& bar, int side) {
  // The buttons must leave the tool window before the caller ends it, because Windows destroys
  // child windows with their parent. The mode is still 5 at this point, so the move that follows
  // is not taken for a move to the same side.
  moveButtonsInto(bar, bar[W::hWnd]);
  bar.send("Show"_m);
  moveTo(bar, side);
}

// A side change: sizes, the parent's layout and the buttons.
void dock(const Item& bar, long mode) {
  if (modeOf(bar) == mode) return;
  const Item& parent = bar[W::oWnd];
  // The old slot is emptied while nMode still names the old side, then the new mode is stored and
  // its slot filled. With the mode stored first, the parent would keep the bar in its old slot
  // too.
  setSideSlot(bar, modeOf(bar), Item());
  bar[R::nMode] = mode;
  setSideSlot(bar, mode, bar);
  bool d3 = classic3D(bar);
  // Only the thickness depends on the button size. With 28 by 28 buttons a horizontal bar is 30
  // high in the classic 3D look and 29 otherwise.
  if (mode == 1 || mode == 4) {
    bar.send("_nWidth"_m, parent.send("nWidth"_m));
    bar.send("_nHeight"_m, btnHeight(bar) + (d3 ? 2 : 1));
  } else {
    // One popup is enough to widen the whole column: 28 wide buttons in the classic 3D look need
    // 33, or 45 with a popup among them.
    bar.send("_nWidth"_m, btnWidth(bar) + (d3 ? 5 : 3) + (anyPopup(bar) ? 12 : 0));
  }
  if (mode == 4) refreshMdiClient(parent);
  parent.send("ReSize"_m);
  refreshMdiClient(parent);
  // Needs the new nMode, by which it chooses between a row and a column.
  bar.send("BtnAdjust"_m);
  if (mode != 4) bar.send("Refresh"_m);
}

// An item of a move menu, enabled only while its side is free.
Item sideItem(const Item& bar, int side, const Item& action) {
  // Adds to the menu being built, so it belongs between MENUBEGIN and MENUEND. The side is tested
  // when the menu is built, not when the item is chosen.
  return call("MENUADDITEM"_f, kPrompts[side], Item(), false, sideFree(bar[W::oWnd], side + 1),
              action);
}

}  // namespace

namespace cz {

// Declared ahead because the class table below names these methods before their bodies.
Item TBar_New(Frame& f);
Item TBar_NewAt(Frame& f);
Item TBar_BtnAdjust(Frame& f);
Item TBar_Del(Frame& f);
Item TBar_Float(Frame& f);
Item TBar_GetBtnLeft(Frame& f);
Item TBar_GetBtnTop(Frame& f);
Item TBar_RButtonDown(Frame& f);
Item TBar_SaveIni(Frame& f);
Item TBar_Paint(Frame& f);
Item TBar_FloatClick(Frame& f);

CZ_CLASS(TBar, TControl) {
  c.classData("lRegistered", false);

  c.method("New", TBar_New);
  c.method("NewAt", TBar_NewAt);
  c.method("Add", [](const Item& self, const Item& oBtn, const Item& nPos) {
    if (!oBtn.isObject()) return;
    // A position may be one past the end, which appends. Any other position outside the list makes
    // the call do nothing.
    if (isSet(nPos)) {
      if (!nPos.isNumeric() || nPos.nl() < 1 || std::size_t(nPos.nl()) > buttons(self).len() + 1)
        return;
      const Item& list = buttons(self);
      // AINS keeps the array's length and drops its last element, so an empty one is pushed first
      // to be the one lost. Inserting at 2 among three buttons: four slots, the old 2 and 3 move
      // to 3 and 4, and slot 2 takes the new button.
      list.push(Item());
      call("AINS"_f, list, nPos);
      list[std::size_t(nPos.nl())] = oBtn;
    } else {
      buttons(self).push(oBtn);
    }
    if (hasHandle(oBtn[W::hWnd])) oBtn.send("Show"_m);
  });
  // Opens a gap before the button by moving it and those after it. A button that already starts a
  // group is left alone, so neither the gap nor nGroups is counted twice.
  c.method("AddGroup", [](const Item& self, const Item& nPos) {
    if (modeOf(self) == 5 || !inRange(self, nPos)) return;
    const Item& btn = buttons(self)[std::size_t(nPos.nl())];
    if (btn[B::lGroup].log()) return;
    shiftFrom(self, std::size_t(nPos.nl()), kGroupGap);
    btn[B::lGroup] = true;
    self[R::nGroups] = self[R::nGroups] + Item(1);
  });
  // The message bar's height goes along only when there is one; otherwise the call gets false and
  // an empty value.
  c.method("Adjust", [](const Item& self) {
    const Item& msgBar = self[W::oWnd][W::oMsgBar];
    bool has = msgBar.isObject();
    call("BARADJUST"_f, self[W::hWnd], self[R::nMode], has, has ? msgBar.send("Height"_m) : Item());
  });
  c.method("BtnAdjust", TBar_BtnAdjust);
  c.method("Del", TBar_Del);
  // The reverse of AddGroup, with the same checks: only a button that starts a group gives back
  // its gap and lowers nGroups.
  c.method("DelGroup", [](const Item& self, const Item& nPos) {
    if (modeOf(self) == 5 || !inRange(self, nPos)) return;
    const Item& btn = buttons(self)[std::size_t(nPos.nl())];
    if (!btn[B::lGroup].log()) return;
    shiftFrom(self, std::size_t(nPos.nl()), -kGroupGap);
    btn[B::lGroup] = false;
    self[R::nGroups] = self[R::nGroups] - Item(1);
  });
  c.method("Display", [](const Item& self) { return displayByPaint(self); });
  // A nonzero answer tells Windows that the background is done. Paint fills the whole area itself,
  // and erasing first would flicker.
  c.method("EraseBkGnd", [](const Item&, const Item&) { return 1; });
  c.method("Float", TBar_Float);
  c.method("GoDown", [](const Item& self) { dock(self, 4); });
  c.method("GoLeft", [](const Item& self) { dock(self, 2); });
  c.method("GoRight", [](const Item& self) { dock(self, 3); });
  c.method("GoTop", [](const Item& self) { dock(self, 1); });
  c.method("cGenPRG", [](const Item& self) {
    static const char* const kWords[] = {"TOP", "LEFT", "RIGHT", "DOWN", "FLOAT"};
    Item text("\r\n\r\n   DEFINE BUTTONBAR oBar OF oWnd ");
    long mode = modeOf(self);
    // The top side gets no word of its own. Each button then adds its own source text, in bar
    // order.
    if (mode >= 2 && mode <= 5) text = text + Item(kWords[mode - 1]);
    const Item& list = buttons(self);
    for (std::size_t i = 1; i <= list.len(); ++i) text = text + list[i].send("cGenPRG"_m);
    return text;
  });
  c.method("GetBtnTop", TBar_GetBtnTop);
  c.method("GetBtnLeft", TBar_GetBtnLeft);
  c.method("RButtonDown", TBar_RButtonDown);
  c.method("SaveIni", TBar_SaveIni);
  c.method("MouseMove",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             sendSuper(TBarClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
             if (self[W::oWnd].isObject()) self[W::oWnd].send("SetMsg"_m, self[W::cMsg]);
             return 0;
           });
  c.method("Paint", TBar_Paint);
  c.method("FloatClick", TBar_FloatClick);
}

// The settings that New and NewAt share, then the window.
void createBar(const Item& self, const Item& cMode, const Item& oCursor, bool l3D) {
  // The caller must have set the parent, the edges and the button sizes before this, because the
  // window is created at the end from the object's members.
  self[W::nStyle] = std::int64_t(WS_BORDER | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  self[W::aControls] = Item::array();
  self[R::nGroups] = 0;
  self[W::nId] = self.send("GetNewId"_m);
  self[C::lDrag] = false;
  self[C::lCaptured] = false;
  self[W::nClrPane] = l3D ? call("GETSYSCOLOR"_f, COLOR_BTNFACE) : Item(0x808080);
  self[W::lVisible] = true;
  self[R::l3D] = l3D;
  self[R::nMode] = modeNumber(cMode);
  self[W::oCursor] = oCursor;
  self[W::lValidating] = false;
  // The text colour may be a block that takes a flag and answers with the colour, so it is
  // evaluated before SetColor; the local copy leaves the member as it was.
  Item text = self[W::nClrText];
  self.send("SetColor"_m, text.isBlock() ? text.eval(false) : text, self[W::nClrPane]);
  self[W::bClrGrad] = defaultBarGradient();
  self.send("Register"_m, std::int64_t(CS_VREDRAW | CS_HREDRAW));
  self.send("Create"_m);
}

// New(oWnd, nBtnWidth, nBtnHeight, l3D, cMode, oCursor, l2007)
Item TBar_New(Frame& f) {
  const Item& self = f.self();
  const Item& oWnd = f[1];
  long bw = orDefault(f[2], 28).nl(), bh = orDefault(f[3], 28).nl();
  bool l3D = orDefault(f[4], false).log();
  Item cMode = orDefault(f[5], "TOP");
  long mode = modeNumber(cMode);
  self[W::oWnd] = oWnd;
  Item rect = oWnd.send("GetCliRect"_m);
  long bottom = rect[3].nl(), right = rect[4].nl();
  // The -1 and + 1 edges push the border just outside the client area. For a client area 400 wide
  // and 300 high, a right bar with 28 wide buttons and l3D runs from 369 to 401 across and from -1
  // to 301 down.
  self[W::nTop] = mode == 4 ? bottom - bh : -1;
  self[W::nLeft] = mode == 3 ? right - bw - (l3D ? 3 : 0) : -1;
  self[W::nBottom] = mode == 1 ? bh : bottom + 1;
  self[W::nRight] = (mode == 1 || mode == 4) ? right : mode == 2 ? bw + (l3D ? 3 : 0) : right + 1;
  self[R::nBtnWidth] = bw;
  self[R::nBtnHeight] = bh;
  self[R::l2007] = orDefault(f[7], false);
  createBar(self, cMode, f[6], l3D);
  // From here on the parent knows the bar by its side, and sideFree reports that side as taken.
  setSideSlot(self, mode, self);
  return self;
}

// NewAt(nTop, nLeft, nWidth, nHeight, nBtnWidth, nBtnHeight, oWnd, l3D,
//       cMode, oCursor): a bar placed by the caller, in no side slot.
Item TBar_NewAt(Frame& f) {
  const Item& self = f.self();
  Item nTop = orDefault(f[1], 0), nLeft = orDefault(f[2], 0);
  self[W::oWnd] = f[7];
  self[W::nTop] = nTop;
  self[W::nLeft] = nLeft;
  // The edges are inclusive: top 10 with height 28 gives bottom 37.
  self[W::nBottom] = nTop + orDefault(f[4], 28) - Item(1);
  self[W::nRight] = nLeft + orDefault(f[3], 0) - Item(1);
  self[R::nBtnWidth] = orDefault(f[5], 28);
  self[R::nBtnHeight] = orDefault(f[6], 28);
  self[R::l2007] = false;
  createBar(self, orDefault(f[9], "TOP"), f[10], orDefault(f[8], false).log());
  return self;
}

// Gives the left edge for a button about to be added, and changes the bar as it does so: it makes
// room for an insertion and counts a new group on a horizontal bar. NewBar must therefore call it
// once per button, and before Add.
Item TBar_GetBtnLeft(Frame& f) {
  const Item& self = f.self();
  const Item &lGroup = f[1], &nPos = f[2];
  bool d3 = classic3D(self);
  const Item& list = buttons(self);
  long answer = d3 ? 9 : 0;
  if (horizontal(self)) {
    if (list.len()) {
      if (nPos.isNumeric() && inRange(self, nPos)) {
        std::size_t pos = std::size_t(nPos.nl());
        // An inserted button starts at the right edge of the one before it; at position 1 the
        // starting value above stands. The loop then pushes the button now at that position and
        // the later ones to the right.
        if (pos > 1) answer = list[pos - 1][W::nRight].nl();
        for (std::size_t i = pos; i <= list.len(); ++i) {
          long delta = btnWidth(self) + (list[i][B::lGroup].log() ? kGroupGap : 0);
          list[i].send("_nLeft"_m, list[i][W::nLeft] + Item(delta));
          list[i][W::nRight] = list[i][W::nRight] + Item(delta);
        }
      } else {
        // Without a usable position the button goes after the last one.
        answer = list[list.len()][W::nRight].nl();
      }
    }
    if (lGroup.log()) {
      self[R::nGroups] = self[R::nGroups] + Item(1);
      answer += kGroupGap;
    }
    if (d3) answer += 2;
    return answer;
  }
  if (vertical(self)) return d3 ? 2 : 0;
  // A floating bar answers -1 for the start of a row, when it has no buttons or the next would
  // pass its right edge. Otherwise the count gives the place: one button 28 wide leads to 27.
  if (!list.len() || list[list.len()][W::nRight].nl() + btnWidth(self) > self[W::nRight].nl())
    return -1;
  return long(list.len()) * btnWidth(self) - 1;
}

// The partner of GetBtnLeft. It counts a new group only on a vertical bar, while GetBtnLeft does
// so only on a horizontal one, so NewBar can call both and the group is counted once.
Item TBar_GetBtnTop(Frame& f) {
  const Item& self = f.self();
  bool d3 = classic3D(self);
  if (horizontal(self)) return d3 ? 3 : -1;
  if (!vertical(self)) return 0;
  // Counted before the sum so that the new button gets its own gap. In the classic 3D look, with
  // height 28, two buttons present and this one starting the first group, the top is 2 + 2 * 25 +
  // 8 = 60.
  if (f[1].log()) self[R::nGroups] = self[R::nGroups] + Item(1);
  return (d3 ? 2 : 0) + long(buttons(self).len()) * (btnHeight(self) - (d3 ? 3 : 0)) +
         self[R::nGroups].nl() * kGroupGap;
}

// Del(nPos): the button leaves the bar and hides (its window is destroyed
// with the bar's); a group it started passes to the next button, and a
// group that disappears lowers nGroups.
Item TBar_Del(Frame& f) {
  const Item& self = f.self();
  const Item& nPos = f[1];
  if (!inRange(self, nPos)) return Item();
  std::size_t pos = std::size_t(nPos.nl());
  const Item& list = buttons(self);
  Item removed = list[pos];
  bool group = removed[B::lGroup].log();
  // After the erase, pos names the button that followed the removed one, which is where the group
  // mark goes and where the shift starts. The local copy keeps the removed button at hand for
  // hiding.
  list.erase(pos);
  if (hasHandle(removed[W::hWnd])) removed.send("Hide"_m);
  bool passed = false;
  // If the next button starts a group already, or there is none, the mark has nowhere to go and
  // nGroups drops by one. If it passes on, the number of groups is unchanged.
  if (pos <= list.len() && !list[pos][B::lGroup].log()) {
    list[pos][B::lGroup] = group;
    passed = group;
  }
  if (group && !passed) self[R::nGroups] = self[R::nGroups] - Item(1);
  if (horizontal(self))
    shiftFrom(self, pos, -btnWidth(self));
  else if (vertical(self))
    shiftFrom(self, pos, -btnHeight(self));
  self.send("BtnAdjust"_m);
  return self.send("Refresh"_m);
}

// Places all buttons afresh from their order, group marks and popups, without using their present
// positions. Running sums carry the place along: g counts groups, p counts popups already passed,
// c and r advance along a docked bar, and row and col serve a floating one.
Item TBar_BtnAdjust(Frame& f) {
  const Item& self = f.self();
  bool d3 = classic3D(self), l2007 = self[R::l2007].log();
  const Item& list = buttons(self);
  long g = 0, p = 0, c = d3 ? 2 : -1, r = d3 ? 2 : -1;
  long row = 0, col = 0;
  long second = btnWidth(self) - (d3 ? 2 : 0);
  for (std::size_t i = 1; i <= list.len(); ++i) {
    const Item& btn = list[i];
    bool popup = isSet(btn[W::oPopup]);
    // Raised before the button is placed, so a button that starts a group is itself moved by the
    // gap.
    if (btn[B::lGroup].log()) ++g;
    if (horizontal(self)) {
      // Example in the classic 3D look without l2007, 28 wide: the first button stands at 2 + 9 =
      // 11 and the second at 39, or at 47 if it starts a group, or at 52 if the first has a popup.
      btn.send("Move"_m, (d3 ? 4 : 0) - 1, c + g * kGroupGap + (l2007 ? 1 : 9) + p * kArrowZone);
      c += btnWidth(self);
    } else if (vertical(self)) {
      // In the classic 3D look, 28 high buttons start at 10 and follow every 25.
      btn.send("Move"_m, r + g * kGroupGap + kGroupGap, (d3 ? 3 : 0) - 1);
      r += btnHeight(self) - (d3 ? 3 : -1);
    } else {
      btn.send("Move"_m, row, col);
      // Two columns: the row advances only after a button in the second one. With 28 wide buttons
      // in the classic 3D look, the columns are 0 and 26, the second at 39 when the button before
      // it has a popup.
      if (col >= second) row += btnHeight(self) - (d3 ? 5 : -1);
      col = col == 0 ? second + (popup ? kArrowZone : 0) : 0;
    }
    // Raised after placing, since an arrow zone moves only the buttons behind it.
    if (popup) ++p;
    btn.send("Refresh"_m);
  }
  return Item();
}

Item TBar_Float(Frame& f) {
  const Item& self = f.self();
  if (modeOf(self) == 5) return Item();
  bool d3 = classic3D(self);
  const Item& parent = self[W::oWnd];
  // The slot is emptied while nMode still names the side. The menu built below therefore offers
  // that side again, as sideFree finds it free.
  setSideSlot(self, modeOf(self), Item());
  self[R::nMode] = 5;
  // In an MDI frame the tool window belongs to the client window, which is also repainted at the
  // end.
  bool mdi = isKindOf(parent, "TMDIFRAME") && parent[W::oClient].isObject();
  Item tool = TWindow::New({.cTitle = "",
                            .oWnd = mdi ? parent[W::oClient] : parent,
                            .nClrFore = 0,
                            .nClrBack = call("GETSYSCOLOR"_f, COLOR_BTNFACE),
                            .cBorder = "NONE",
                            .lSysMenu = true,
                            .lCaption = true,
                            .lMin = false,
                            .lMax = false,
                            .lPixel = true});
  tool.send("ToolWindow"_m);
  call("MENUBEGIN"_f, false, true, tool);
  call("MENUADDITEM"_f);
  for (int side = 0; side < 4; ++side) {
    int at = side == 1 ? 3 : side == 3 ? 1 : side;  // Top, Bottom, Left, Right
    // The buttons go back first and the tool window ends after that, or they would be destroyed
    // with it.
    Item action = block(with(self, tool, Item(at)), [](Item& bar, Item& wnd, Item& which) {
      dockBack(bar, which.ni());
      wnd.send("End"_m);
    });
    sideItem(self, at, action);
  }
  call("MENUEND"_f);
  moveButtonsInto(self, tool[W::hWnd]);

  const Item& list = buttons(self);
  long popups = 0;
  for (std::size_t i = 1; i <= list.len() && popups < 2; i += 2)
    for (std::size_t j = i; j <= std::min<std::size_t>(i + 1, list.len()); ++j)
      popups += isSet(list[j][W::oPopup]) ? 1 : 0;
  // Two buttons to a row, rounded up: five buttons take three rows. In the classic 3D look with 28
  // by 28 buttons and no popup, that makes a window 54 wide and 3 * 23 + 11 = 80 high plus the
  // caption.
  long rows = long(list.len() + 1) / 2;
  long width = btnWidth(self) * 2 - (d3 ? 2 : -2) + popups * 14;
  long height = call("GETSYSMETRICS"_f, SM_CYCAPTION).nl() + 1 +
                (btnHeight(self) + (d3 ? -5 : 1)) * rows + 10;
  // The tool window opens 30 pixels down and right of the bar's own client corner, in screen
  // coordinates.
  Item corner = call("CLIENTTOSCREEN"_f, self[W::hWnd], Item::array({30, 30}));
  tool.send("Move"_m, corner[1], corner[2], width, height, true);
  // While the bar floats it is hidden, so right clicks reach the tool window, which passes them on
  // with itself as the third argument.
  tool[W::bRClicked] =
      block(with(self, tool), [](Item& bar, Item& wnd, const Item& nRow, const Item& nCol) {
        return bar.send("FloatClick"_m, nRow, nCol, wnd);
      });
  // The parent lays itself out after the slot is empty and the bar hidden, so the bar no longer
  // counts as docked.
  self.send("Hide"_m);
  parent.send("ReSize"_m);
  tool.send("Show"_m);
  self.send("BtnAdjust"_m);
  tool.send("SetFocus"_m);
  if (mdi) parent[W::oClient].send("Refresh"_m);
  return Item();
}

Item TBar_FloatClick(Frame& f) {
  const Item& self = f.self();
  const Item& tool = f[3];
  // An array rather than a plain value, because the blocks and this method must share it: a block
  // sets element 1 and the method reads it after the menu returns.
  Item chosen = Item::array({false});
  call("MENUBEGIN"_f, true);
  for (int side : {0, 1, 2, 3}) {
    Item action = block(with(self, tool, chosen, Item(side)),
                        [](Item& bar, Item& wnd, Item& picked, Item& which) {
                          // The tool window is only hidden here, since the menu was activated on
                          // it and is still at work. It is ended below, once Activate has
                          // returned, and by then the buttons are back in the bar.
                          wnd.send("Hide"_m);
                          picked[1] = true;
                          dockBack(bar, which.ni());
                        });
    sideItem(self, side, action);
  }
  Item menu = call("MENUEND"_f);
  menu.send("Activate"_m, f[1], f[2], tool);
  if (chosen[1].log()) tool.send("End"_m);
  return Item();
}

Item TBar_RButtonDown(Frame& f) {
  const Item& self = f.self();
  // A block set by the program replaces the move menu altogether, and its answer is returned.
  if (self[W::bRClicked].isBlock()) return self[W::bRClicked].eval(f[1], f[2], f[3]);
  call("MENUBEGIN"_f, true);
  for (int side : {0, 1, 2, 3}) {
    // The side where the bar stands now is left out; a side taken by something else is listed but
    // disabled.
    if (modeOf(self) == side + 1) continue;
    Item action =
        block(with(self, Item(side)), [](Item& bar, Item& which) { moveTo(bar, which.ni()); });
    sideItem(self, side, action);
  }
  call("MENUADDITEM"_f);
  call("MENUADDITEM"_f, "&Float", Item(), false, true,
       block(with(self), [](Item& bar) { bar.send("Float"_m); }));
  Item menu = call("MENUEND"_f);
  menu.send("Activate"_m, f[1], f[2], self);
  return Item();
}

// SaveIni(cName, cIniFile): the bar's name and side, then one entry of ten
// comma fields per button.  Line breaks in a field become blanks so that
// each entry stays one line of the file.
Item TBar_SaveIni(Frame& f) {
  const Item& self = f.self();
  const Item& list = buttons(self);
  // A bar without buttons leaves the file as it is, including any layout saved earlier.
  if (!list.len()) return Item();
  std::string name = f[1].isString() ? f[1].str() : "";
  Item ini = TIni::New({.cIniFile = f[2]});
  // A bar named Main at the top is written as "Main,1".
  ini.send("Set"_m, "ButtonBar", "1", Item(name + "," + std::to_string(modeOf(self))));
  Item section(std::string("ButtonBar.") + name);
  // The old section goes first: after a save with five buttons, one with three would otherwise
  // leave Button4 and Button5 behind.
  ini.send("DelSection"_m, section);
  // A value that is not a string gives an empty field, so the fields after it keep their places.
  auto text = [](const Item& v) {
    std::string s = v.isString() ? v.str() : "";
    for (char& ch : s)
      if (ch == '\r' || ch == '\n') ch = ' ';
    return s;
  };
  auto flag = [](const Item& v) { return std::string(v.log() ? "T" : "F"); };
  for (std::size_t i = 1; i <= list.len(); ++i) {
    const Item& b = list[i];
    // The order of the fields is the file's format. The demo's New button gives "TOOLNEW,,,,Start
    // a new document,New(),F,F,New,F".
    std::string fields = text(b[B::cResName1]) + "," + text(b[B::cResName2]) + "," +
                         text(b[B::cBmpFile1]) + "," + text(b[B::cBmpFile2]) + "," +
                         text(b[W::cMsg]) + "," + text(b[B::cAction]) + "," + flag(b[B::lGroup]) +
                         "," + flag(b[B::lAdjust]) + "," + text(b[W::cToolTip]) + "," +
                         flag(b[B::lPressed]);
    ini.send("Set"_m, section, Item("Button" + std::to_string(i)), Item(fields));
  }
  return Item();
}

// The group separators of a bar button: a shadow and a highlight line.
void separator(const Item& hDC, bool across, long at, long extent) {
  // Draws one line with a pen of its own, which is deleted after its use so that repeated painting
  // does not use up GDI handles.
  auto line = [&](int sysColour, long offset) {
    Item pen = call("CREATEPEN"_f, PS_SOLID, 1, call("GETSYSCOLOR"_f, sysColour));
    if (across) {
      call("MOVETO"_f, hDC, at + offset, 2);
      call("LINETO"_f, hDC, at + offset, extent - 3, pen);
    } else {
      call("MOVETO"_f, hDC, 2, at + offset);
      call("LINETO"_f, hDC, extent - 3, at + offset, pen);
    }
    call("DELETEOBJECT"_f, pen);
  };
  // Both lines fall inside the gap of 8 before the button: for a left edge of 47 they stand at 42
  // and 43.
  line(COLOR_BTNSHADOW, -5);
  line(COLOR_BTNHIGHLIGHT, across ? -4 : -4);
}

Item TBar_Paint(Frame& f) {
  const Item& self = f.self();
  // The value from DispBegin must go back to DispEnd, so both ways out of this method call it. The
  // device context is read after it.
  Item disp = self.send("DispBegin"_m);
  const Item& hDC = self[W::hDC];
  long width = self.send("nWidth"_m).nl(), height = self.send("nHeight"_m).nl();
  const Item& list = buttons(self);
  auto refreshButtons = [&] {
    for (std::size_t i = 1; i <= list.len(); ++i) list[i].send("Refresh"_m);
  };
  // The list can hold other controls than bitmap buttons, so the class is checked before lGroup is
  // read.
  auto groupStarts = [&](auto draw) {
    for (std::size_t i = 1; i <= list.len(); ++i)
      if (isKindOf(list[i], TBtnBmpClass()) && list[i][B::lGroup].log()) draw(list[i]);
  };
  if (self[R::l2007].log()) {
    call("GRADIENTFILL"_f, hDC, 0, 0, height, width, self[W::bClrGrad].eval(false));
    groupStarts([&](const Item& b) { separator(hDC, true, b[W::nLeft].nl(), height); });
    evalIfSet(self[W::bPainted], hDC);
    refreshButtons();
    self.send("DispEnd"_m, disp);
    return 0;
  }
  // Fills the whole client area, which EraseBkGnd left untouched.
  call("FILLRECT"_f, hDC, call("GETCLIENTRECT"_f, self[W::hWnd]), self[W::oBrush].send("hBrush"_m));
  if (self[R::l3D].log()) {
    if (self[W::bPainted].isBlock()) self[W::bPainted].eval(self);
    call("BARPAINT"_f, self[W::hWnd], hDC);
    // The first button decides for the whole bar: separators are drawn only if it has the look
    // without borders.
    if (list.len() && list[1][C::l97Look].log())
      groupStarts([&](const Item& b) {
        if (vertical(self))
          separator(hDC, false, b[W::nTop].nl(), width);
        else
          separator(hDC, true, b[W::nLeft].nl(), height);
      });
    evalIfSet(self[W::bPainted], hDC);
  }
  // The buttons are windows of their own and repaint themselves after the bar's background.
  refreshButtons();
  self.send("DispEnd"_m, disp);
  return Item();
}

// NewBar(cResName1, cResName2, cBmpFile1, cBmpFile2, cMsg, bAction, lGroup,
//        oBar, lAdjust, bWhen, cToolTip, lPressed, bDropOver, cAction, nPos,
//        cCaption, oFont, cResName3, cBmpFile3, lBorder, oPopup, cLayout,
//        cResName4, cBmpFile4, lTransparent)
Item TBtnBmp_NewBar(Frame& f) {
  const Item& self = f.self();
  const Item& oBar = f[8];
  bool lBorder = orDefault(f[20], true).log(), lGroup = f[7].log();
  // The l2007 member is read only when the parent's class is exactly TBar. On such a bar with the
  // 2007 look the button gets no window border, whatever lBorder says.
  bool onBar = oBar.isObject() && upperCase(oBar.className()) == "TBAR";
  std::uint32_t style = WS_CHILD | WS_VISIBLE;
  if (onBar && oBar[R::l2007].log())
    self[B::l2007] = true;
  else if (lBorder)
    style |= WS_BORDER;
  self[W::nStyle] = std::int64_t(style);
  self[C::l97Look] = !lBorder;
  self[W::nId] = self.send("GetNewId"_m);
  self[W::oWnd] = oBar;
  self[B::bAction] = f[6];
  self[W::cMsg] = orDefault(f[5], "");
  const Item& oPopup = f[21];
  // Asked before Add, while the list still lacks this button, so that its length and last edge
  // describe the neighbours. These two calls also count the group, so they must not be repeated.
  self[W::nTop] = oBar.send("GetBtnTop"_m, lGroup);
  self[W::nLeft] = oBar.send("GetBtnLeft"_m, lGroup, f[15]);
  bool d3 = classic3D(oBar);
  // For 28 by 28 buttons in the classic 3D look, the bottom is the top plus 22 and the right edge
  // the left plus 26, or plus 39 with a popup.
  self[W::nBottom] = self[W::nTop] + Item(btnHeight(oBar) + 1 - (d3 ? 7 : 0));
  self[W::nRight] =
      self[W::nLeft] + Item(btnWidth(oBar) - (d3 ? 2 : 0) + (isSet(oPopup) ? kArrowZone : 0));
  Item lPressed = orDefault(f[12], false);
  for (int member : {B::lWorking, B::lMOver}) self[member] = false;
  self[C::lDrag] = self[C::lCaptured] = false;
  self[B::lAdjust] = orDefault(f[9], false);
  self[B::lGroup] = lGroup;
  self[W::bWhen] = f[10];
  self[W::cToolTip] = f[11];
  self[W::bDropOver] = f[13];
  self[B::cAction] = f[14];
  self[W::cCaption] = f[16];
  self[W::oFont] = f[17];
  self[B::lBorder] = lBorder;
  self[C::lTransparent] = orDefault(f[25], false);
  self[W::oPopup] = oPopup;
  self[W::nClrText] = oBar[W::nClrText];
  self[W::nClrPane] = call("GETSYSCOLOR"_f, COLOR_BTNFACE);
  self[W::oCursor] = oBar[W::oCursor];
  self[B::cResName1] = f[1];
  self[B::cResName2] = f[2];
  self[B::cBmpFile1] = f[3];
  self[B::cBmpFile2] = f[4];
  self[B::aAlpha] = Item::array({false, false, false, false});
  self[B::lBoxSelect] = true;
  self[B::nLayout] = btnbar::layoutNumber(orDefault(f[22], "TOP"));
  // Clears each bitmap slot together with the member numbered right after it, so this depends on
  // the order in which the button's data members are declared.
  for (int slot : {B::hBitmap1, B::hBitmap2, B::hBitmap3, B::hBitmap4})
    self[slot] = self[slot + 1] = 0;
  self[C::nDlgCode] = Item();
  self[B::lBarBtn] = true;
  self[B::nClrTextDis] = self[W::nClrText];
  self[B::lPressed] = self[B::lBtnDown] = lPressed;
  self.send("Register"_m, std::int64_t(CS_VREDRAW | CS_HREDRAW));
  // Comes before Add, which shows a button only if it has a window already.
  self.send("Create"_m);
  oBar.send("Add"_m, self, f[15]);
  Item text = self[W::nClrText];
  self.send("SetColor"_m, text.isBlock() ? text.eval(false) : text, self[W::nClrPane]);
  self.send("LoadBitmaps"_m, f[1], f[2], f[3], f[4], f[18], f[19], f[23], f[24]);
  self[W::bClrGrad] = Item();
  // A condition that fails at the start disables the button at once; without a condition it stays
  // enabled.
  if (isSet(f[10]) && !self.send("lWhen"_m).log()) self.send("Disable"_m);
  return self;
}

Item TBar::New(const TBarNew& a, const Class& cls) {
  // Turns the named fields into positional arguments; their order must match the numbers that
  // TBar_New reads, such as l2007 as the seventh.
  return cls.instance().send("New"_m, a.oWnd, a.nBtnWidth, a.nBtnHeight, a.l3D, a.cMode, a.oCursor,
                             a.l2007);
}

Item TBtnBmp::New(const TBtnBmpNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nTop, a.nLeft, a.nWidth, a.nHeight, a.cResName1,
                             a.cResName2, a.cBmpFile1, a.cBmpFile2, a.bAction, a.oWnd, a.cMsg,
                             a.bWhen, a.lAdjust, a.lUpdate, a.cCaption, a.oFont, a.cResName3,
                             a.cBmpFile3, a.lBorder, a.cLayout, a.l2007, a.cResName4, a.cBmpFile4,
                             a.lTransparent, a.cToolTip, a.lRound);
}

Item TBtnBmp::NewBar(const TBtnBmpNewBar& a, const Class& cls) {
  // The order must match the f[n] numbers in TBtnBmp_NewBar, where oBar is 8, nPos 15 and oPopup
  // 21. A field added in the middle would shift those after it.
  return cls.instance().send("NewBar"_m, a.cResName1, a.cResName2, a.cBmpFile1, a.cBmpFile2, a.cMsg,
                             a.bAction, a.lGroup, a.oBar, a.lAdjust, a.bWhen, a.cToolTip,
                             a.lPressed, a.bDropOver, a.cAction, a.nPos, a.cCaption, a.oFont,
                             a.cResName3, a.cBmpFile3, a.lBorder, a.oPopup, a.cLayout, a.cResName4,
                             a.cBmpFile4, a.lTransparent);
}

}  // namespace cz
