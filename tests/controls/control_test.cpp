// TControl through real windows: ids, binding to a parent's item, the
// message map, colours, ending a control, docking, and the focus and
// validation protocol driven by real keys in a plain window.
#include <gtest/gtest.h>

#include "control_support.h"
#include "corvane/brush.h"
#include "corvane/mdi.h"
#include "corvane/messages.h"
#include "error_capture.h"
#include "gui_test.h"

using namespace ctltest;
using cz::test::ErrorCapture;
using cz::test::pumpUntil;

// A control whose message methods record what reaches them.
CZ_DATA(TCzRecordingControl, TControl, aLog);
// Every listed method shares one body, which logs an array of the method's name and then its
// arguments. The log is a plain array in aLog that a test replaces to start afresh.
CZ_CLASS(TCzRecordingControl, TControl) {
  c.init(TCzRecordingControlData::aLog, Item::array());
  for (const char* name : {"Click", "Change", "KeyUp", "CZLostFocus", "SysChar", "SysKeyDown",
                           "SysCommand", "CtlColor", "Display"})
    c.method(name, [](const Item& self, Frame& f) {
      // The symbol's name is in upper case, so the tests compare with "CLICK" and not "Click".
      Item entry = Item::array({Item(f.symbol()->name)});
      for (const Item& p : f.params()) entry.push(p.deref());
      self[TCzRecordingControlData::aLog].push(entry);
      // 5 is an answer that a test can recognise when it comes back from SendMessage; Display
      // answers NIL so that the window class still paints.
      return Item(f.symbol()->name == "DISPLAY" ? Item() : Item(5));
    });
}

namespace {

const Item none;

// A parent procedure that names a default push button, as a dialog's does.
struct DefIdAnswer {
  // Stands in front of the parent's own procedure and hands on everything but DM_GETDEFID. A
  // window procedure has no object to keep state in, so defId and previous are static and serve
  // one subclassed window at a time; both must be set before messages arrive.
  static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The button's id goes in the low word and the DC_HASDEFID flag in the high word.
    if (m == DM_GETDEFID) return MAKELRESULT(defId, DC_HASDEFID);
    return CallWindowProcA(previous, h, m, w, l);
  }
  static inline WNDPROC previous;
  static inline WORD defId;
};

// Takes the same steps as TCzField's New, but over a STATIC and without a tab stop: position,
// parent, style and id are stored first, then the window is created, then the parent is told of
// the control.
Item boundRecorder(const Item& parent) {
  Item ctl = TCzRecordingControlClass().instance();
  ctl[W::nTop] = 10, ctl[W::nLeft] = 10, ctl[W::nBottom] = 30, ctl[W::nRight] = 110;
  ctl[W::oWnd] = parent;
  ctl[W::nStyle] = std::int64_t(WS_CHILD | WS_VISIBLE);
  ctl[W::nId] = ctl.send("GetNewId"_m);
  ctl.send("Create"_m, "STATIC");
  parent.send("AddControl"_m, ctl);
  return ctl;
}

TEST(ControlIds, RunFrom101To30000ThenBackTo100AndAreSharedByEveryControlClass) {
  Item& counter = TControlClass().classData("nInitID");
  // The counter belongs to the class and outlives the test, so its value is put back at the end.
  Item kept = counter;
  // From NIL the numbering starts at 101, and the calls on three classes continue one sequence.
  counter = Item();
  EXPECT_EQ(TControlClass().instance().send("GetNewId"_m).ni(), 101);
  EXPECT_EQ(TButtonClass().instance().send("GetNewId"_m).ni(), 102);
  EXPECT_EQ(TCzFieldClass().instance().send("GetNewId"_m).ni(), 103);
  // 29999 gives 30000, the last id; the next call wraps to 100, one below the first id of a fresh
  // start, and goes on with 101.
  counter = 29999;
  EXPECT_EQ(TButtonClass().instance().send("GetNewId"_m).ni(), 30000);
  EXPECT_EQ(TControlClass().instance().send("GetNewId"_m).ni(), 100);
  EXPECT_EQ(TControlClass().instance().send("GetNewId"_m).ni(), 101);
  counter = kept;
}

// Initiate binds a control to its parent's child of the same id; a missing
// id raises error 1 and leaves the control unbound.
TEST(ControlBinding, InitiateTakesTheItemOfItsIdOrRaisesErrorOne) {
  Item parent = newParent();
  // A bare Windows button with no object behind it, as a dialog resource would supply; for a child
  // window the menu argument is its id, here 104.
  HWND item = CreateWindowExA(0, "BUTTON", "raw", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20,
                              hwndOf(parent), HMENU(104), GetModuleHandleA(nullptr), nullptr);
  Item ctl = TControlClass().instance();
  ctl[W::nId] = 104;
  ctl[W::oWnd] = parent;
  ctl[W::lActive] = false;
  ctl[C::lTransparent] = true;
  // Initiate looks among the children of the given window for nId, so id, parent and flags have to
  // be in place before it is sent.
  ctl.send("Initiate"_m, parent[W::hWnd]);
  EXPECT_EQ(hwndOf(ctl), item);
  EXPECT_FALSE(IsWindowEnabled(item)) << "lActive .F. disables the item";
  EXPECT_TRUE(call("OWNDFROMHWND"_f, ctl[W::hWnd]).sameAs(ctl)) << "linked in the window table";
  EXPECT_TRUE(ctl[W::oBrush].sameAs(parent[W::oBrush])) << "a transparent control takes the "
                                                           "parent's brush";
  EXPECT_FALSE(ctl[C::lDrag].log());
  EXPECT_FALSE(ctl[W::lCancel].log());

  ErrorCapture errors(false);
  Item missing = TControlClass().instance();
  // The parent has no child with id 105, which is what makes this Initiate fail.
  missing[W::nId] = 105;
  missing[W::oWnd] = parent;
  missing.send("Initiate"_m, parent[W::hWnd]);
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error().send("subCode"_m).ni(), 1);
  // The spaces before the number are part of the expected text.
  EXPECT_EQ(errors.error().send("operation"_m).str(), "No:    105");
  EXPECT_EQ(missing[W::hWnd].ni(), 0);
}

TEST(ControlMessages, TheControlsOwnMessagesReachTheirMethods) {
  Item parent = newParent();
  Item ctl = boundRecorder(parent);
  HWND h = hwndOf(ctl);
  // args lists what the method should receive, in its own order, which need not be that of wParam
  // and lParam.
  struct Case {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    const char* method;
    std::vector<long> args;
  };
  // Click and Change get no arguments and CZLostFocus only wParam. SysCommand gets lParam split in
  // two, where an unsigned low word would show 65533 instead of -3. CtlColor gets lParam before
  // wParam: 0x55 and 0x66 arrive as 0x66, 0x55.
  const Case cases[] = {
      {UM_CLICK, 0, 0, "CLICK", {}},
      {UM_CHANGE, 0, 0, "CHANGE", {}},
      {WM_KEYUP, 'A', 0x1E0001, "KEYUP", {'A', 0x1E0001}},
      {UM_LOSTFOCUS, 0x1234, 0, "CZLOSTFOCUS", {0x1234}},
      {WM_SYSCHAR, 'o', 0x20180001, "SYSCHAR", {'o', 0x20180001}},
      {WM_SYSKEYDOWN, 'O', 0x20180001, "SYSKEYDOWN", {'O', 0x20180001}},
      // Both halves of lParam signed.
      {WM_SYSCOMMAND, SC_KEYMENU, MAKELPARAM(-3, -7), "SYSCOMMAND", {SC_KEYMENU, -3, -7}},
      {25, 0x55, 0x66, "CTLCOLOR", {0x66, 0x55}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // A fresh log for each case, so that the length of 1 below proves one message made exactly one
    // call.
    ctl[TCzRecordingControlData::aLog] = Item::array();
    LRESULT answer = SendMessageA(h, c.msg, c.wParam, c.lParam);
    const Item& log = ctl[TCzRecordingControlData::aLog];
    ASSERT_EQ(log.len(), 1u);
    EXPECT_EQ(log[1][1].str(), c.method);
    ASSERT_EQ(log[1].len(), c.args.size() + 1);
    // Items count from 1 and the name comes first, so argument i of the table stands at i + 2.
    for (std::size_t i = 0; i < c.args.size(); ++i) EXPECT_EQ(log[1][i + 2].nl(), c.args[i]);
    EXPECT_EQ(answer, 5) << "the method's answer goes back to Windows";
  }
  // WM_PAINT goes to Display; its NIL leaves the painting to the class.
  ctl[TCzRecordingControlData::aLog] = Item::array();
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);
  // Windows may ask for more than one paint, so only the first entry is checked and not the count.
  ASSERT_GE(ctl[TCzRecordingControlData::aLog].len(), 1u);
  EXPECT_EQ(ctl[TCzRecordingControlData::aLog][1][1].str(), "DISPLAY");
  EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE)) << "the class painted and validated";
}

// The parent reflects an edit's colour message to the control, whose Colors
// answers its brush: the edit paints on the control's pane colour.
TEST(ControlColours, AnEditPaintsWithTheControlsColours) {
  Item parent = newParent();
  Item field = newField(parent, 10, 10, 120, 24);
  field.send("SetColor"_m, int(RGB(0, 0, 255)), int(RGB(255, 0, 0)));
  // With no text in the edit, the pixel at the centre can only show the background.
  SetWindowTextA(hwndOf(field), "");
  InvalidateRect(hwndOf(field), nullptr, TRUE);
  // UpdateWindow paints before it returns, so the capture below sees the new colours.
  UpdateWindow(hwndOf(field));
  cz::test::Pixels px = cz::test::captureClient(hwndOf(field));
  // Captured pixels are 0xRRGGBB, so red reads 0xFF0000 although RGB(255, 0, 0) is 0x0000FF as a
  // COLORREF.
  EXPECT_EQ(px.at(px.width / 2, px.height / 2), 0xFF0000u);

  // Without colours of its own it takes the DC's and makes its brush.
  Item plain = TControlClass().instance();
  // The colours are set on a borrowed DC by hand, standing for what Windows hands over with a
  // colour message.
  HDC dc = GetDC(hwndOf(parent));
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkColor(dc, RGB(0, 200, 0));
  Item brush = plain.send("Colors"_m, std::int64_t(reinterpret_cast<std::uintptr_t>(dc)));
  ReleaseDC(hwndOf(parent), dc);
  EXPECT_EQ(plain[W::nClrText].nl(), long(RGB(1, 2, 3)));
  EXPECT_EQ(plain[W::nClrPane].nl(), long(RGB(0, 200, 0)));
  ASSERT_TRUE(plain[W::oBrush].isObject());
  EXPECT_EQ(brush.nl(), plain[W::oBrush][TBrushData::hBrush].nl());
  // This control has no window and is never ended here, so the brush it made is ended by hand.
  plain[W::oBrush].send("End"_m);
}

// A transparent control paints its text on the parent's background; the
// background erase fills with the control's brush unless it is transparent
// or bEraseBkGnd answers for it.
TEST(ControlColours, TransparencyAndTheBackgroundErase) {
  Item parent = newParent();
  Item field = newField(parent, 10, 10, 120, 24);
  field.send("SetColor"_m, 0, int(RGB(0, 0, 255)));
  // The canvas starts in a near-black that none of the colours below matches, so a pixel still
  // reading 0x090909 shows that nothing was filled.
  cz::test::DibCanvas canvas(120, 24, RGB(9, 9, 9));
  Item hDC = std::int64_t(reinterpret_cast<std::uintptr_t>(canvas.dc()));

  field[C::lTransparent] = true;
  field.send("Colors"_m, hDC);
  EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
  EXPECT_TRUE(field.send("EraseBkGnd"_m, hDC).isNil());
  EXPECT_EQ(canvas.at(60, 12), 0x090909u) << "a transparent control erases nothing";

  field[C::lTransparent] = false;
  // The transparent call above left the canvas in TRANSPARENT mode; this reset lets the check
  // below show that an opaque control does not switch it back to TRANSPARENT.
  SetBkMode(canvas.dc(), OPAQUE);
  field.send("Colors"_m, hDC);
  EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
  EXPECT_EQ(GetBkColor(canvas.dc()), RGB(0, 0, 255));
  // 1 tells Windows that the background is erased, where the transparent control answered NIL.
  EXPECT_EQ(field.send("EraseBkGnd"_m, hDC).ni(), 1);
  EXPECT_EQ(canvas.at(60, 12), 0x0000FFu);

  Item seen = Item::array();
  field[W::bEraseBkGnd] = block(with(seen), [](Item& seen, const Item& dc) {
    seen.push(dc);
    // 7 differs from the usual 1, so getting it back shows that the block's own answer is passed
    // on.
    return 7;
  });
  EXPECT_EQ(field.send("EraseBkGnd"_m, hDC).ni(), 7);
  ASSERT_EQ(seen.len(), 1u);
  EXPECT_EQ(seen[1].nl(), hDC.nl());
}

// The position reads the live window once there is one, the stored value
// before; writing moves the window and stores the value.
TEST(ControlGeometry, PositionIsLiveOnceBoundAndStoredBefore) {
  Item parent = newParent();
  Item unbound = TControlClass().instance();
  unbound[W::nTop] = 33, unbound[W::nLeft] = 44, unbound[W::hWnd] = 0;
  // Sending nTop runs the method that may ask the window, while indexing with W::nTop reads the
  // stored field; the test compares the two throughout.
  EXPECT_EQ(unbound.send("nTop"_m).ni(), 33);
  EXPECT_EQ(unbound.send("nLeft"_m).ni(), 44);
  unbound.send("_nTop"_m, 5);
  EXPECT_EQ(unbound[W::nTop].ni(), 5);

  Item field = newField(parent, 10, 20, 100, 20);
  // Moves the window behind the object's back. MoveWindow takes x before y, so nTop must become 60
  // and nLeft 70.
  MoveWindow(hwndOf(field), 70, 60, 100, 20, TRUE);
  EXPECT_EQ(field.send("nTop"_m).ni(), 60);
  EXPECT_EQ(field.send("nLeft"_m).ni(), 70);
  EXPECT_EQ(field[W::nTop].ni(), 10) << "reading keeps the stored value";
  field.send("_nTop"_m, 25);
  field.send("_nLeft"_m, 35);
  // The position is relative to the parent's client area, so the real window is measured in the
  // same coordinates.
  RECT r = rectInParent(hwndOf(field));
  EXPECT_EQ(r.top, 25);
  EXPECT_EQ(r.left, 35);
  EXPECT_EQ(field[W::nTop].ni(), 25);
  EXPECT_EQ(field[W::nLeft].ni(), 35);
  // The size is checked as right minus left and bottom minus top, so 150 and 30 are full extents
  // and not inclusive edges.
  field.send("_nWidth"_m, 150);
  field.send("_nHeight"_m, 30);
  r = rectInParent(hwndOf(field));
  EXPECT_EQ(r.right - r.left, 150);
  EXPECT_EQ(r.bottom - r.top, 30);
}

// End removes exactly this control, and only when it really ends.
TEST(ControlEnd, RemovesOnlyThisControlAndOnlyWhenValidAllows) {
  Item parent = newParent();
  Item first = newField(parent, 10, 10), second = newField(parent, 40, 10);
  // Two unbound controls share hWnd 0: ending the second keeps the first.
  Item unboundA = TControlClass().instance(), unboundB = TControlClass().instance();
  // Neither control has a window, so their handles cannot tell them apart and End has to go by the
  // object itself.
  for (const Item& u : {unboundA, unboundB}) {
    u[W::hWnd] = 0;
    u[W::oWnd] = parent;
    parent.send("AddControl"_m, u);
  }
  unboundB.send("End"_m);
  Item controls = parent[W::aControls];
  // Left are first, second and unboundA, in the order they were added.
  ASSERT_EQ(controls.len(), 3u);
  EXPECT_TRUE(controls[3].sameAs(unboundA));

  second[W::bValid] = block([] { return false; });
  // The parent is made to remember second as its focused control, without real focus, so that both
  // outcomes of End can be seen in these two fields.
  parent[W::oCtlFocus] = second;
  parent[W::hCtlFocus] = second[W::hWnd];
  EXPECT_FALSE(second.send("End"_m).log());
  // Gives a destruction that was wrongly posted the time to happen before the window is checked.
  settle();
  EXPECT_TRUE(IsWindow(hwndOf(second)));
  EXPECT_EQ(parent[W::aControls].len(), 3u) << "a refused End keeps the control";
  EXPECT_TRUE(parent[W::oCtlFocus].sameAs(second));

  second[W::bValid] = Item();
  EXPECT_TRUE(second.send("End"_m).log());
  // The window may still exist when End returns, so its end is awaited while pumping.
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(hwndOf(second)); }));
  controls = parent[W::aControls];
  ASSERT_EQ(controls.len(), 2u);
  EXPECT_TRUE(controls[1].sameAs(first));
  EXPECT_TRUE(parent[W::oCtlFocus].isNil());
  EXPECT_EQ(parent[W::hCtlFocus].ni(), 0) << "the parent no longer gives it the focus back";
}

// nAlign: the dock slot changes, and the parent lays the control out.
TEST(ControlDocking, AlignMovesTheControlBetweenTheParentsDockSlots) {
  Item parent = newParent();
  Item field = newField(parent, 50, 50, 60, 30);
  EXPECT_EQ(TControlClass().instance().send("nAlign"_m).ni(), 0) << "no parent object";
  // A control that sits in none of the parent's dock slots answers 1; without a parent object the
  // answer is 0.
  EXPECT_EQ(field.send("nAlign"_m).ni(), 1);
  RECT client{};
  GetClientRect(hwndOf(parent), &client);

  // The numbers used here pick the slot: 2 is oTop, 3 is oLeft, 6 is oClient and 1 takes the
  // control out of them. Each step also checks that the slot left behind is NIL, as a control in
  // two slots would be laid out twice.
  field.send("_nAlign"_m, 3);
  EXPECT_TRUE(parent[W::oLeft].sameAs(field));
  EXPECT_EQ(field.send("nAlign"_m).ni(), 3);
  RECT r = rectInParent(hwndOf(field));
  EXPECT_EQ(r.left, 0);
  // client.bottom is the client height, since its top is 0; up to 4 pixels may be missing for
  // borders.
  EXPECT_GE(r.bottom - r.top, client.bottom - 4) << "a left bar runs down the client area";

  field.send("_nAlign"_m, 2);
  EXPECT_TRUE(parent[W::oLeft].isNil());
  EXPECT_TRUE(parent[W::oTop].sameAs(field));
  EXPECT_EQ(field.send("nAlign"_m).ni(), 2);
  r = rectInParent(hwndOf(field));
  // The bar may start slightly above the client area, so the check allows negative values.
  EXPECT_LE(r.top, 0);
  EXPECT_GE(r.right - r.left, client.right) << "a top bar spans the client area";

  field.send("_nAlign"_m, 6);
  EXPECT_TRUE(parent[W::oTop].isNil());
  EXPECT_TRUE(parent[W::oClient].sameAs(field));
  field.send("_nAlign"_m, 1);
  EXPECT_TRUE(parent[W::oClient].isNil());
  EXPECT_EQ(field.send("nAlign"_m).ni(), 1);
}

// Tab in a plain window moves on; leaving a field posts its validation,
// which gives the focus back when bValid refuses.
TEST(ControlValidation, TabOutOfARefusingFieldComesBackAndAnAcceptingOneMovesOn) {
  Item parent = newParent();
  Item log = Item::array();
  // The block holds this same variable, so changing it later changes bValid's answer without
  // building a new field.
  Var verdict(false);
  Item first = newField(parent, 10, 10, 100, 20,
                        block(with(log, verdict), [](Item& log, Item& v, const Item& ctl) {
                          log.push(ctl);
                          return v;
                        }));
  Item second = newField(parent, 40, 10);
  SetFocus(hwndOf(first));
  settle();
  ASSERT_EQ(GetFocus(), hwndOf(first));
  // Taking the focus is recorded in the parent, which the validation protocol relies on later.
  EXPECT_TRUE(parent[W::oCtlFocus].sameAs(first));
  EXPECT_TRUE(parent[W::nResult].sameAs(first));

  typeChord({VK_TAB});
  // The validation is posted and not run inside the focus change, so it needs messages pumped
  // before the log grows.
  EXPECT_TRUE(pumpUntil([&] { return log.len() == 1; }));
  EXPECT_TRUE(log[1].sameAs(first)) << "bValid gets the control";
  EXPECT_TRUE(pumpUntil([&] { return GetFocus() == hwndOf(first); }));
  // The flag must be off again after a refusal too, or the second Tab below would be treated as
  // part of a running validation.
  EXPECT_FALSE(parent[W::lValidating].log());

  *verdict = true;
  typeChord({VK_TAB});
  // Exactly one more entry: the focus coming back to first did not validate it again.
  EXPECT_TRUE(pumpUntil([&] { return log.len() == 2; }));
  // Reaching second is not enough; the wait shows that nothing pulls the focus back afterwards.
  settle();
  EXPECT_EQ(GetFocus(), hwndOf(second));
  EXPECT_TRUE(parent[W::hCtlFocus].num() == double(std::uintptr_t(hwndOf(second))));
  EXPECT_FALSE(parent[W::lValidating].log());
}

// After a good validation the control named by oJump takes the focus, once.
TEST(ControlValidation, OJumpTakesTheFocusAfterASuccessfulValidation) {
  Item parent = newParent();
  Item first = newField(parent, 10, 10, 100, 20, block([] { return true; }));
  // Tab alone would lead to second, the next field, so focus on third can only come from oJump.
  Item second = newField(parent, 40, 10), third = newField(parent, 70, 10);
  first[C::oJump] = third;
  SetFocus(hwndOf(first));
  settle();
  typeChord({VK_TAB});
  EXPECT_TRUE(pumpUntil([&] { return GetFocus() == hwndOf(third); }));
  EXPECT_TRUE(first[C::oJump].isNil());
}

// Esc in a control goes to the parent's KeyChar; Enter presses the parent's
// default push button.
TEST(ControlKeys, EscGoesToTheParentAndEnterPressesTheDefaultButton) {
  Item parent = newParent();
  Item chars = Item::array();
  // bKeyChar belongs to the parent, so an entry in chars shows that the key typed in the field was
  // passed up.
  parent[W::bKeyChar] = block(with(chars), [](Item& chars, const Item& nKey) { chars.push(nKey); });
  Item field = newField(parent, 10, 10);
  SetFocus(hwndOf(field));
  settle();
  typeChord({VK_ESCAPE});
  ASSERT_EQ(chars.len(), 1u);
  EXPECT_EQ(chars[1].ni(), VK_ESCAPE);

  // A parent that answers DM_GETDEFID with a button of BS_DEFPUSHBUTTON.
  Var clicks(0);
  Item ok = TButton::New({.nRow = 40,
                          .nCol = 10,
                          .cCaption = "OK",
                          .oWnd = parent,
                          .bAction = block(with(clicks), [](Item& n) { n = n + Item(1); }),
                          .lDefault = true,
                          .lPixel = true});
  // The id is stored before the procedure is installed, so the first DM_GETDEFID already gets the
  // right answer.
  DefIdAnswer::defId = WORD(ok[W::nId].ni());
  DefIdAnswer::previous =
      WNDPROC(SetWindowLongPtrA(hwndOf(parent), GWLP_WNDPROC, LONG_PTR(&DefIdAnswer::proc)));
  // The focus is in the field and not on the button, so a click can only come from Enter being
  // passed to the default button.
  SetFocus(hwndOf(field));
  settle();
  typeChord({VK_RETURN});
  EXPECT_TRUE(pumpUntil([&] { return (*clicks).ni() == 1; }));
  // The parent gets its own procedure back, so no later message depends on the static members.
  SetWindowLongPtrA(hwndOf(parent), GWLP_WNDPROC, LONG_PTR(DefIdAnswer::previous));
}

// Alt+letter in an MDI child focuses and clicks the control whose text has
// that mnemonic.
TEST(ControlKeys, AltAndAMnemonicInAnMdiChildClicksThatControl) {
  Item frame = TMdiFrame::New(
      {.nTop = 20, .nLeft = 20, .nBottom = 419, .nRight = 619, .cTitle = "frame", .lPixel = true});
  ShowWindow(hwndOf(frame), SW_SHOW);
  SetForegroundWindow(hwndOf(frame));
  // The frame must be in front before keys are typed, as Alt combinations go to the foreground
  // window.
  pumpUntil([&] { return GetForegroundWindow() == hwndOf(frame); }, 2000);
  Item child = TMdiChild::New({.nTop = 10,
                               .nLeft = 10,
                               .nBottom = 249,
                               .nRight = 349,
                               .cTitle = "child",
                               .oWnd = frame,
                               .lPixel = true});
  settle();
  Item field = newField(child, 10, 10);
  Var runs(0);
  Item go = TButton::New({.nRow = 50,
                          .nCol = 10,
                          .cCaption = "&Go",
                          .oWnd = child,
                          .bAction = block(with(runs), [](Item& n) { n = n + Item(1); }),
                          .lPixel = true});
  SetFocus(hwndOf(field));
  settle();
  ASSERT_EQ(GetFocus(), hwndOf(field));
  // X is the mnemonic of no control in the child, so neither the click count nor the focus may
  // change.
  typeChord({VK_MENU, 'X'});
  EXPECT_EQ((*runs).ni(), 0);
  EXPECT_EQ(GetFocus(), hwndOf(field));
  // "&Go" makes G the mnemonic. The button must get the click and also the focus.
  typeChord({VK_MENU, 'G'});
  EXPECT_TRUE(pumpUntil([&] { return (*runs).ni() == 1; }));
  EXPECT_EQ(GetFocus(), hwndOf(go));
}

// WM_GETDLGCODE: the navigation keys are noted in the parent unless it is
// validating; the answer is nDlgCode, NIL leaving it to the window class.
TEST(ControlKeys, TheDialogCodeNotesNavigationKeysAndAnswersNDlgCode) {
  Item parent = newParent();
  Item field = newField(parent, 10, 10);
  HWND h = hwndOf(field);
  // Asks the procedure the control replaced directly, which gives the window class's own answer to
  // compare with.
  LRESULT classAnswer =
      CallWindowProcA(WNDPROC(std::uintptr_t(field[W::nOldProc].nl())), h, WM_GETDLGCODE, 0, 0);
  struct Case {
    WPARAM key;
    bool validating;
    long lastKey;
  };
  // Return, Tab, Down and Up are noted; a letter and Left are not, so nLastKey stays 0. The last
  // row repeats Tab while validating, where it must not be noted either.
  const Case cases[] = {{VK_RETURN, false, VK_RETURN},
                        {VK_TAB, false, VK_TAB},
                        {VK_DOWN, false, VK_DOWN},
                        {VK_UP, false, VK_UP},
                        {'A', false, 0},
                        {VK_LEFT, false, 0},
                        {VK_TAB, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Cleared for each case, otherwise the key of the row before could pass for this one's.
    parent[W::nLastKey] = 0;
    parent[W::lValidating] = c.validating;
    // Windows sends the key in wParam; nDlgCode is still NIL here, so the class's answer must come
    // through unchanged.
    EXPECT_EQ(SendMessageA(h, WM_GETDLGCODE, c.key, 0), classAnswer);
    EXPECT_EQ(parent[W::nLastKey].nl(), c.lastKey);
  }
  // The last row left the parent validating.
  parent[W::lValidating] = false;
  field[C::nDlgCode] = DLGC_WANTALLKEYS;
  EXPECT_EQ(SendMessageA(h, WM_GETDLGCODE, VK_TAB, 0), DLGC_WANTALLKEYS);
}

}  // namespace
