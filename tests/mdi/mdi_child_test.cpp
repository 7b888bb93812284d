// MDI children on real windows: Ctrl+F6 and Ctrl+F4 typed into a child's
// control, Esc and Enter, closing all with one refusing, the menu bar
// switching between the frame's menu and the children's, centring inside
// the client, the font a child shares, the verbs handed down, and handles
// that are 0 or gone.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "error_capture.h"
#include "gui_test.h"
#include "mdi_support.h"

using namespace mditest;
using cz::test::pumpPending;
using cz::test::pumpUntil;

// A control that fills its window when it is the window's client.
CZ_DATA(TCzFillControl, TWindow);
// AdjClient stretches the control over its parent's whole client area, measured at the moment of
// the call. SetControl on a child relies on it, as the test of the verbs checks.
CZ_CLASS(TCzFillControl, TWindow) {
  c.classData("lRegistered", false);
  c.method("AdjClient", [](const Item& self) {
    RECT r{};
    HWND hwnd = probe::hwndOf(self);
    GetClientRect(GetParent(hwnd), &r);
    MoveWindow(hwnd, 0, 0, r.right, r.bottom, TRUE);
  });
}

namespace {

using cz::test::typeChord;

// A control filling part of the child: a plain window of the library.
Item controlIn(const Item& child) {
  // The second argument names the class to build, so TWindow's constructor makes a TCzFillControl.
  // Its rectangle covers only part of the child until AdjClient runs.
  Item control = TWindow::New(
      {.nTop = 5, .nLeft = 5, .nBottom = 60, .nRight = 120, .oWnd = child, .lPixel = true},
      TCzFillControlClass());
  // SW_SHOWNA shows the control without activating anything, so the tests decide for themselves
  // where the focus goes.
  ShowWindow(probe::hwndOf(control), SW_SHOWNA);
  return control;
}

TEST(MdiChild, CtrlF6AndCtrlF4TypedInAControlSwitchAndClose) {
  Item frame = newFrame();
  Item first = newChild(frame, "first"), second = newChild(frame, "second");
  Item control = controlIn(second);
  // Typed keys go to the focused window in the foreground, so the frame must be in front and the
  // control, not the child, must hold the focus.
  bringToFront(frame);
  SetFocus(probe::hwndOf(control));
  ASSERT_EQ(GetFocus(), probe::hwndOf(control));
  ASSERT_EQ(activeChild(frame), probe::hwndOf(second));

  typeChord({VK_CONTROL, VK_F6});
  // The keys arrive through the message queue, so the test pumps until the switch shows instead of
  // checking at once.
  EXPECT_TRUE(pumpUntil([&] { return activeChild(frame) == probe::hwndOf(first); }));

  // Ctrl+F6 left the first child active. The second is activated again and its control focused,
  // and pending messages are pumped so that none of them moves the focus after the check.
  frame[F::oWndClient].send("ChildActivate"_m, second);
  SetFocus(probe::hwndOf(control));
  pumpPending();
  ASSERT_EQ(GetFocus(), probe::hwndOf(control));
  // The handle is taken while the window lives, so that IsWindow can be asked about it after the
  // child has closed.
  HWND closing = probe::hwndOf(second);
  typeChord({VK_CONTROL, VK_F4});
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(closing); }));
  Item children = frame[F::oWndClient][C::aWnd];
  ASSERT_EQ(children.len(), 1u);
  EXPECT_TRUE(children[1].sameAs(first));
  EXPECT_EQ(activeChild(frame), probe::hwndOf(first));
}

TEST(MdiChild, EscapeEndsTheChildAndEnterRestoresFromTheClient) {
  Item frame = newFrame();
  Item child = newChild(frame);
  HWND hChild = probe::hwndOf(child);
  child.send("Minimize"_m);
  pumpPending();
  ASSERT_TRUE(IsIconic(hChild));
  // The key goes to the client window, not to the minimized child. SendMessage returns only once
  // it is handled, so the state can be checked without pumping.
  SendMessageA(clientOf(frame), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(IsIconic(hChild));

  SendMessageA(hChild, WM_CHAR, VK_ESCAPE, 0);
  pumpPending();
  EXPECT_FALSE(IsWindow(hChild));
  // Ending the only child must clear every trace of it: the client's list, the frame's active
  // child and the default window.
  EXPECT_EQ(frame[F::oWndClient][C::aWnd].len(), 0u);
  EXPECT_TRUE(frame[F::oWndActive].isNil());
  EXPECT_TRUE(call("GETWNDDEFAULT"_f).isNil());
}

TEST(MdiChild, CloseAllStopsAtTheChildThatRefuses) {
  Item frame = newFrame();
  Item one = newChild(frame, "one"), two = newChild(frame, "two"), three = newChild(frame, "three");
  Item allowed = Item(false);
  // The block answers false, which makes this child refuse to close.
  two[W::bValid] = block(with(allowed), [](Item& allowed) { return allowed; });
  Item ended = Item::array();
  // Each child adds its title to one shared array when it ends, so the array shows which children
  // closed and in what order.
  for (const Item& child : {one, two, three})
    child[D::bPostEnd] =
        block(with(ended, child[W::cCaption]), [](Item& ended, Item& title) { ended.push(title); });
  HWND hThree = probe::hwndOf(three), hFrame = probe::hwndOf(frame);

  // Children close from the last to the first: three ends, two refuses, and one is never reached.
  // That leaves two children in the list and one title in the array.
  EXPECT_FALSE(frame[F::oWndClient].send("lCloseAll"_m).log());
  Item children = frame[F::oWndClient][C::aWnd];
  ASSERT_EQ(children.len(), 2u);
  EXPECT_TRUE(children[1].sameAs(one));
  EXPECT_TRUE(children[2].sameAs(two));
  EXPECT_FALSE(IsWindow(hThree));
  ASSERT_EQ(ended.len(), 1u);
  EXPECT_EQ(ended[1].str(), "three");

  // The frame does not close while a child refuses.
  EXPECT_FALSE(frame.send("End"_m).log());
  pumpPending();
  EXPECT_TRUE(IsWindow(hFrame));

  allowed.deref() = true;
  // With the block gone nothing refuses, and ending the frame closes the remaining children first.
  two[W::bValid] = Item();
  EXPECT_TRUE(frame.send("End"_m).log());
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(hFrame); }));
  // Three ended in the first attempt and is not counted again; the second attempt adds two and
  // then one, again from the last child backwards.
  EXPECT_EQ(ended.len(), 3u);
  EXPECT_EQ(ended[2].str(), "two");
  EXPECT_EQ(ended[3].str(), "one");
}

TEST(MdiChild, TheFramesMenuComesBackWhenAChildWithAMenuLeaves) {
  Item own = barWith({"&File", "&Window"});
  Item frame = newFrame(own);
  HWND hFrame = probe::hwndOf(frame);
  ASSERT_EQ(GetMenu(hFrame), hmenuOf(own));

  Item docMenu = barWith({"&File", "&Edit", "&Window", "&Help"});
  // The 3 is the position, counted from 1, of the popup that receives the list of windows.
  // GetSubMenu counts from 0, so the same popup is number 2 below.
  Item withMenu = newChild(frame, "with menu", docMenu, 3);
  EXPECT_EQ(GetMenu(hFrame), hmenuOf(docMenu));
  EXPECT_TRUE(menuHolds(GetSubMenu(hmenuOf(docMenu), 2), "&1 with menu"));
  // The frame's oMenu follows the bar, while oMenuStart keeps the frame's own menu so that it can
  // come back.
  EXPECT_TRUE(frame[W::oMenu].sameAs(docMenu));

  Item plain = newChild(frame, "plain");
  EXPECT_EQ(GetMenu(hFrame), hmenuOf(own));  // deactivated: the frame's own
  EXPECT_TRUE(frame[F::oMenuStart].sameAs(own));
  // The list numbers the children in order, so plain is the second here and becomes the first once
  // the other child has closed.
  EXPECT_TRUE(menuHolds(GetSubMenu(hmenuOf(own), 1), "&2 plain"));

  withMenu.send("SetFocus"_m);
  pumpPending();
  EXPECT_EQ(GetMenu(hFrame), hmenuOf(docMenu));

  // Closing the active child that shows its menu: the frame keeps a bar.
  // The bar goes straight from one menu to the other: the client area never
  // changes size on the way.
  HMENU ended = hmenuOf(docMenu);
  {
    // The recorder must be in place before End. Taking the bar away and putting another in would
    // change the height of the client area and send WM_SIZE to the frame.
    cz::test::MessageRecorder frameMessages(hFrame);
    EXPECT_TRUE(withMenu.send("End"_m).log());
    pumpPending();
    EXPECT_EQ(frameMessages.count(WM_SIZE), 0);
  }
  EXPECT_EQ(GetMenu(hFrame), hmenuOf(own));
  // The child's menu is destroyed along with the child, so the frame must have stopped showing it
  // by then.
  EXPECT_FALSE(IsMenu(ended));
  EXPECT_TRUE(menuHolds(GetSubMenu(hmenuOf(own), 1), "&1 plain"));

  // The last child, with its menu on the bar.
  plain.send("End"_m);
  // With no other child to activate, no switch between children can bring the frame's menu back;
  // closing the last child has to do it.
  Item last = newChild(frame, "last", barWith({"&Window", "&More"}), 1);
  ASSERT_EQ(frame[F::oWndClient][C::aWnd].len(), 1u);
  ASSERT_EQ(GetMenu(hFrame), hmenuOf(last[W::oMenu]));
  last.send("End"_m);
  pumpPending();
  EXPECT_EQ(GetMenu(hFrame), hmenuOf(own));
  EXPECT_TRUE(frame[W::oMenu].sameAs(own));

  // A child that keeps its menu leaves it alive.
  Item kept = barWith({"&Window"});
  Item keeper = newChild(frame, "keeper", kept, 1);
  // Set before End, the flag spares only the menu itself; the bar still returns to the frame's
  // own.
  keeper[D::lKeepMenu] = true;
  keeper.send("End"_m);
  pumpPending();
  EXPECT_TRUE(IsMenu(hmenuOf(kept)));
  EXPECT_EQ(GetMenu(hFrame), hmenuOf(own));
}

TEST(MdiChild, AnItemOfTheChildsMenuRunsOnce) {
  Item runs = Item::array();
  auto counting = [&](const char* name) {
    return block(with(runs, Item(name)), [](Item& runs, Item& name) { runs.push(name); });
  };
  // Each MENUBEGIN opens a level that its MENUEND closes, and an inner level becomes the popup of
  // the item added just before it. The outermost MENUEND answers the whole bar.
  call("MENUBEGIN"_f);
  call("MENUADDITEM"_f, "&Document");
  call("MENUBEGIN"_f);
  Item docItem = call("MENUADDITEM"_f, "&Count", none, none, none, counting("doc"));
  call("MENUEND"_f);
  call("MENUADDITEM"_f, "&Window");
  call("MENUBEGIN"_f);
  // The item gives the Window popup some content; as the second popup it takes the list of
  // windows, hence the 2 passed to newChild.
  call("MENUADDITEM"_f, "x");
  call("MENUEND"_f);
  Item docMenu = call("MENUEND"_f);

  Item frame = newFrame();
  HWND hFrame = probe::hwndOf(frame);
  Item child = newChild(frame, "doc", docMenu, 2);
  ASSERT_EQ(GetMenu(hFrame), hmenuOf(docMenu));
  // This is the message a menu choice sends: the item's id in the low word, with the high word and
  // lParam 0. It goes to the frame, which owns the bar, though the item belongs to the child's
  // menu.
  SendMessageA(hFrame, WM_COMMAND, WPARAM(docItem[TMenuItemData::nId].nl()), 0);
  pumpPending();
  // Frame and child could both act on the command; one entry shows that the action ran a single
  // time.
  ASSERT_EQ(runs.len(), 1u);
  EXPECT_EQ(runs[1].str(), "doc");
}

TEST(MdiChild, CenterPlacesInsideTheClient) {
  Item frame = newFrame();
  Item child = newChild(frame);
  HWND hChild = probe::hwndOf(child), hClient = clientOf(frame);
  child.send("Center"_m);
  RECT inner{}, r{};
  GetClientRect(hClient, &inner);
  GetWindowRect(hChild, &r);
  // GetWindowRect answers in screen coordinates; the two corners are mapped into the client so
  // that they compare with its inner size.
  MapWindowPoints(nullptr, hClient, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.right - r.left, 240);
  // One pixel is allowed for rounding: in a client 601 wide, half of the remaining 361 is 180 or
  // 181.
  EXPECT_NEAR(r.left, (inner.right - 240) / 2, 1);
  EXPECT_NEAR(r.top, (inner.bottom - 140) / 2, 1);

  // A plain child window in its parent, and on another child of that parent.
  Item parent = probe::newProbe(30, 30, 329, 529);
  Item inside = TWindow::New(
      {.nTop = 0, .nLeft = 0, .nBottom = 49, .nRight = 99, .oWnd = parent, .lPixel = true});
  inside.send("Center"_m);
  GetClientRect(probe::hwndOf(parent), &inner);
  GetWindowRect(probe::hwndOf(inside), &r);
  MapWindowPoints(nullptr, probe::hwndOf(parent), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_NEAR(r.left, (inner.right - (r.right - r.left)) / 2, 1);
  EXPECT_NEAR(r.top, (inner.bottom - (r.bottom - r.top)) / 2, 1);
}

TEST(MdiChild, AChildHoldsOneReferenceOfTheFramesFont) {
  Item frame = newFrame();
  Item font = frame[W::oFont];
  ASSERT_TRUE(font.isObject());
  // The count is compared with this starting value, not a fixed number, since the frame and others
  // may already hold the font.
  std::int64_t before = font.send("nCount"_m).i64();
  Item child = newChild(frame);
  EXPECT_TRUE(child[W::oFont].sameAs(font));
  // The child shares the font object and adds exactly one reference, which End gives back. One too
  // few given back would keep the font alive for good; one too many could free it under the frame.
  EXPECT_EQ(font.send("nCount"_m).i64(), before + 1);
  child.send("End"_m);
  pumpPending();
  EXPECT_EQ(font.send("nCount"_m).i64(), before);
}

TEST(MdiChild, VerbsGoFromTheFrameToTheActiveChildsControl) {
  Item frame = newFrame();
  Item child = newChild(frame);
  Item control = controlIn(child);
  Item log = Item::array();
  // The member's index is both the slot that is filled and the value logged, so the log tells
  // which verb reached the control.
  for (int member : {W::bCopy, W::bDelete, W::bUnDo, W::bSelectAll})
    control[member] = block(with(log, member), [](Item& log, Item& member) {
      log.push(member);
      return Item("done");
    });
  // SetControl makes the control the child's client, which the verbs below need to find it and
  // which also resizes it.
  child.send("SetControl"_m, control);
  // The request goes from the frame to the active child and on to its control, and the block's
  // answer comes back the same way.
  EXPECT_EQ(frame.send("Copy"_m).str(), "done");
  EXPECT_EQ(frame.send("Delete"_m).str(), "done");
  EXPECT_EQ(frame.send("UnDo"_m).str(), "done");
  EXPECT_EQ(frame.send("SelectAll"_m).str(), "done");
  ASSERT_EQ(log.len(), 4u);
  EXPECT_EQ(log[1].ni(), W::bCopy);
  EXPECT_EQ(log[4].ni(), W::bSelectAll);
  // The control fills the child.
  RECT inner{}, r{};
  GetClientRect(probe::hwndOf(child), &inner);
  GetWindowRect(probe::hwndOf(control), &r);
  // Only sizes are compared, so the screen rectangle needs no mapping.
  EXPECT_EQ(r.right - r.left, inner.right);
  EXPECT_EQ(r.bottom - r.top, inner.bottom);

  // With no active child there is nobody to do them.
  child.send("End"_m);
  pumpPending();
  EXPECT_TRUE(frame.send("Copy"_m).isNil());
  EXPECT_TRUE(frame.send("Paste"_m, "x").isNil());
}

TEST(MdiChild, ZeroAndStaleHandlesAnswerNothing) {
  Item frame = newFrame();
  Item client = frame[F::oWndClient];
  EXPECT_TRUE(client.send("GetActive"_m).isNil());
  client.send("Select"_m, 3);  // no third child
  Item child = newChild(frame);
  EXPECT_TRUE(client.send("GetActive"_m).sameAs(child));
  // An instance made without New has no window and is in no list; its handle is set to 0 by hand.
  Item stranger = TMdiChildClass().instance();  // never made
  stranger[W::hWnd] = 0;
  // Handle 0 must not be taken for the active child: the real child has to stay listed and active.
  client.send("ChildClose"_m, stranger);
  EXPECT_TRUE(stranger.send("End"_m).log());  // nothing to close
  EXPECT_EQ(client[C::aWnd].len(), 1u);
  EXPECT_EQ(activeChild(frame), probe::hwndOf(child));

  // A child closed twice is closed once.
  Item ends = Item::array();
  child[D::bPostEnd] = block(with(ends), [](Item& ends) { ends.push(1); });
  EXPECT_TRUE(child.send("End"_m).log());
  // The second End also answers .T., but bPostEnd must not run again, so the array keeps one
  // entry.
  EXPECT_TRUE(child.send("End"_m).log());
  EXPECT_EQ(ends.len(), 1u);
  EXPECT_EQ(client[C::aWnd].len(), 0u);
  EXPECT_TRUE(client.send("GetActive"_m).isNil());

  // Stale or 0 handles in the natives.
  call("WNDCENTER"_f, 0, 0);
  call("WNDCENTER"_f, child[W::hWnd], 0);
  EXPECT_EQ(call("CMDISTRUCT"_f).str().size(), 36u);
}

TEST(MdiChild, NewWithoutAFrameIsAClearError) {
  // The capture must exist before New so that it receives the error. The owner is an ordinary
  // window, not an MDI frame.
  cz::test::ErrorCapture errors;
  Item child = TMdiChild::New({.oWnd = probe::newProbe()});
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_NE(errors.error(1).send("Description"_m).str().find("MDI frame"), std::string::npos);
  EXPECT_EQ(errors.error(1).send("Operation"_m).str(), "TMDICHILD:NEW");
  EXPECT_TRUE(child.isNil());  // the error block's answer
}

}  // namespace
