// TDialog with resource and in-memory dialogs of plain system controls:
// coordinates, activation and its refusals, the result, the keys the
// dialog manager turns into commands, modeless dialogs, fonts, resizing
// and the library errors.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "corvane/control.h"
#include "corvane/dialog.h"
#include "corvane/errors.h"
#include "corvane/font.h"
#include "control_support.h"
#include "dialog_support.h"
#include "error_capture.h"
#include "gui_test.h"

using namespace dlgtest;
using ctltest::typeChord;
using cz::test::ErrorCapture;
using cz::test::pumpUntil;

namespace {

// What the blocks of a test note down (blocks capture no C++ state).
Item noted;
// Counts the calls of a block. Tests that use it set it back to 0 first, since it outlives each of
// them.
int asked = 0;
// The rectangles a bInit block measured, in the order it visited the windows; cleared before each
// measurement.
std::vector<RECT> boxes;
// Failures found in a block or a driver step are kept as text here and reported once Activate has
// returned.
std::vector<std::string> faults;
Item fontHandle;
HWND ownerSeen = nullptr;

// The resource may be a name or a number, so it is an Item and not a string.
Item customer(Item resource = "CUSTOMER") {
  return TDialog::New({.cResName = resource, .hResources = call("GETINSTANCE"_f)});
}

// Ten rows span 181 - 30 = 151 pixels and forty columns 339 - 23 = 316, so a row is about 15.1 and
// a column about 7.9 pixels, cut to whole pixels.
TEST(DialogObject, CoordinatesFromRowsAndColumnsOrPixels) {
  struct Case {
    const char* what;
    TDialogNew args;
    int top, left, bottom, right;
  } cases[] = {
      {"text rows and columns",
       {.nTop = 2, .nLeft = 3, .nBottom = 12, .nRight = 43},
       30,
       23,
       181,
       339},
      {"a width and height are pixels", {.nWidth = 450, .nHeight = 300}, 0, 0, 300, 450},
      {"pixels",
       {.nTop = 5, .nLeft = 6, .nBottom = 70, .nRight = 80, .lPixel = true},
       5,
       6,
       70,
       80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Item dlg = TDialog::New(c.args);
    EXPECT_EQ(dlg[W::nTop].nl(), c.top);
    EXPECT_EQ(dlg[W::nLeft].nl(), c.left);
    EXPECT_EQ(dlg[W::nBottom].nl(), c.bottom);
    EXPECT_EQ(dlg[W::nRight].nl(), c.right);
    EXPECT_EQ(dlg[W::nResult].nl(), 0);
    // aControls is an empty array from the start, not NIL, so its length can be asked before any
    // control is defined.
    EXPECT_EQ(dlg[W::aControls].len(), 0u);
  }
}

TEST(DialogObject, ResourceDialogRunsModalWithItsResult) {
  Item dlg = customer();
  // Set after New and before Activate, it replaces the caption of the resource; the block below
  // finds it in place already.
  dlg[W::cCaption] = "Customer 7";
  noted = Item::array();
  TDialog::Activate(dlg, {.bInit = block([](const Item& self) {
                            noted.push(self[W::hWnd]);
                            noted.push(call("GETWINDOWTEXT"_f, self[W::hWnd]));
                            noted.push(call("LWRUNNING"_f));
                            // Ending the dialog from bInit keeps the test from waiting for input:
                            // Activate returns without a key or a click.
                            self.send("End"_m, 65535);
                            return Item();
                          })});
  // Item arrays count from 1: noted[1] is the handle, noted[2] the title and noted[3] the loop
  // flag.
  ASSERT_EQ(noted.len(), 3u);
  EXPECT_NE(noted[1].nl(), 0);
  EXPECT_EQ(noted[2].str(), "Customer 7");
  EXPECT_TRUE(noted[3].log());
  // 65535 is a result like any other.
  EXPECT_EQ(dlg[W::nResult].nl(), 65535);
  EXPECT_FALSE(call("LWRUNNING"_f).log());
  EXPECT_FALSE(dlg[W::lVisible].log());
}

// The error names the dialog by its resource or, without one, by its title. A numeric resource is
// padded to ten places, so 4711 stands behind one blank and six more.
TEST(DialogObject, DialogsThatCannotBeMadeRaiseErrorThree) {
  struct Case {
    const char* what;
    Item dialog;
    bool modal;
    std::string text;
  } cases[] = {
      {"a missing resource", customer("NOSUCH"), true, "Resource: NOSUCH"},
      {"a missing resource, modeless", customer("NOSUCH"), false, "Resource: NOSUCH"},
      {"a missing resource by number", customer(4711), true, "Resource:       4711"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so that the count starts from 0 again.
    ErrorCapture errors;
    TDialog::Activate(c.dialog, {.lModal = c.modal});
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(errors.error()[ErrorData::SubCode].nl(), 3);
    EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "\r\n" + std::string(22, ' ') + c.text);
    EXPECT_FALSE(call("LWRUNNING"_f).log());
    // 65535 is -1 in sixteen bits, the mark of a modal dialog that could not run. A dialog may
    // also end with 65535 by itself, so nResult alone doesn't prove a failure; the raised error
    // does.
    if (c.modal) {
      EXPECT_EQ(c.dialog[W::nResult].nl(), 65535);
    }
  }
  ErrorCapture errors;
  // Without a resource name the text falls back to the caption.
  call("CREATEDLGERROR"_f, TDialog::New({.cCaption = "Go To"}));
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[ErrorData::Operation].str(),
            "\r\n" + std::string(22, ' ') + "Title: Go To");
}

TEST(DialogObject, WhenRefusesAndValidHoldsTheDialog) {
  // bWhen is asked before any window exists: on .F. bInit never runs, hWnd stays 0 and nResult is
  // 2, the same as after Esc.
  Item refused = customer();
  asked = 0;
  TDialog::Activate(refused, {.bInit = block([] {
                                ++asked;
                                return Item();
                              }),
                              .bWhen = block([] { return false; })});
  EXPECT_EQ(asked, 0) << "the dialog was initiated";
  EXPECT_EQ(refused[W::nResult].nl(), 2);
  EXPECT_EQ(refused[W::hWnd].nl(), 0);

  Item dlg = customer();
  asked = 0;
  // The block refuses its first call and agrees to the second. End with 5 meets the refusal and
  // answers .F.; the posted IDCANCEL then passes, so the result is 2 and the refused 5 leaves no
  // trace.
  TDialog::Activate(dlg, {.bValid = block([] { return ++asked > 1; }),
                          .bInit = block([](const Item& self) {
                            noted = self.send("End"_m, 5);
                            // The dialog stays: a later End goes through.
                            PostMessageA(hwndOf(self[W::hWnd]), WM_COMMAND, IDCANCEL, 0);
                            return Item();
                          })});
  EXPECT_FALSE(noted.log());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(dlg[W::nResult].nl(), 2);
}

// Keys typed into the dialog manager's own handling, with controls that no
// object is bound to: Enter, Esc, Alt+mnemonic.
TEST(DialogObject, KeysBecomeCommands) {
  struct Case {
    const char* what;
    const char* resource;
    const char* caption;
    // The steps get the dialog's window, the id of the thread that runs the dialog, whose focus
    // they watch, and the list for their failures.
    std::function<void(HWND, DWORD, std::vector<std::string>&)> steps;
    std::int64_t result;
  } cases[] = {
      {"Esc ends with 2", "CUSTOMER", "Customer",
       [](HWND, DWORD, std::vector<std::string>&) { typeChord({VK_ESCAPE}); }, 2},
      {"Enter on the default button ends with 1", "CUSTOMER", "Customer",
       [](HWND, DWORD, std::vector<std::string>&) { typeChord({VK_RETURN}); }, 1},
      {"Enter without a default button moves to the next control", "PLAIN", "Plain",
       [](HWND dlg, DWORD gui, std::vector<std::string>& faults) {
         // Enter acts on whichever control has the focus, so the key must wait until the first
         // edit has it; typed sooner, it would prove nothing about the move.
         if (!waitFor([&] { return focusIn(gui) == GetDlgItem(dlg, 101); }))
           faults.push_back("the first edit never had the focus");
         typeChord({VK_RETURN});
         if (!waitFor([&] { return focusIn(gui) == GetDlgItem(dlg, 102); }))
           faults.push_back("Enter did not move to the second edit");
         // Without this check a dialog closed by Enter would go unnoticed until the Esc that
         // follows.
         if (!IsWindow(dlg)) faults.push_back("Enter ended the dialog");
         typeChord({VK_ESCAPE});
       },
       2},
      {"Alt+mnemonic reaches the labelled edit", "CUSTOMER", "Customer",
       [](HWND dlg, DWORD gui, std::vector<std::string>& faults) {
         // A label cannot take the focus, so its mnemonic passes it on to the control after it:
         // Alt+C ends in edit 102, Alt+N in edit 101.
         typeChord({VK_MENU, 'C'});
         if (!waitFor([&] { return focusIn(gui) == GetDlgItem(dlg, 102); }))
           faults.push_back("Alt+C did not reach the City edit");
         typeChord({VK_MENU, 'N'});
         if (!waitFor([&] { return focusIn(gui) == GetDlgItem(dlg, 101); }))
           faults.push_back("Alt+N did not reach the Name edit");
         // This mnemonic belongs to a button, so it does not just move the focus: its command ends
         // the dialog with 1.
         typeChord({VK_MENU, 'O'});
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Item dlg = customer(c.resource);
    faults.clear();
    {
      // Taken here, on the thread that runs Activate, and handed to the steps by value.
      DWORD gui = GetCurrentThreadId();
      // The inner block ends the life of the driver before faults is read below. The lambda refers
      // to c, which stays alive for the whole turn of the loop.
      Driver driver(c.caption, [&c, gui](HWND h) { c.steps(h, gui, faults); });
      TDialog::Activate(dlg);
    }
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    EXPECT_EQ(dlg[W::nResult].nl(), c.result);
  }
}

TEST(DialogObject, EscSwitchAndCentreSwitch) {
  // The call answers with the setting it found, not the one it makes: .T. is the state before, and
  // the read that follows sees the new .F.
  EXPECT_TRUE(call("SETDIALOGESC"_f, false).log());
  EXPECT_FALSE(call("SETDIALOGESC"_f).log());
  // Two arguments, or one that is no logical, only read it.
  EXPECT_FALSE(call("SETDIALOGESC"_f, true, true).log());
  EXPECT_FALSE(call("SETDIALOGESC"_f, 1).log());

  // Esc handed to KeyDown ends a dialog owned by a dialog only while on.
  Item owner = customer();
  Item dlg = customer("PLAIN");
  // The owner is never activated; it is enough that oWnd holds a dialog object.
  dlg[W::oWnd] = owner;
  noted = Item::array();
  TDialog::Activate(dlg, {.bInit = block([](const Item& self) {
                            // With the switch off, the key leaves nResult at NIL, its state while
                            // a dialog runs unanswered. The same call with the switch on ends the
                            // dialog with 2.
                            self.send("KeyDown"_m, VK_ESCAPE, 0);
                            noted.push(self[W::nResult]);
                            call("SETDIALOGESC"_f, true);
                            self.send("KeyDown"_m, VK_ESCAPE, 0);
                            noted.push(self[W::nResult]);
                            return Item();
                          })});
  ASSERT_EQ(noted.len(), 2u);
  EXPECT_TRUE(noted[1].isNil());
  EXPECT_EQ(noted[2].nl(), 2);
  // The switch belongs to the whole program, so it has to be on again for the tests that follow.
  EXPECT_TRUE(call("SETDIALOGESC"_f).log());

  // This switch too answers with its former state, first .F. and then .T.; the second call puts it
  // back to .F.
  EXPECT_FALSE(call("SETCENTERONPARENT"_f, true).log());
  EXPECT_TRUE(call("SETCENTERONPARENT"_f, false).log());
}

TEST(DialogObject, ResizeWidensResourceDialogsAndTheirChildren) {
  // Runs the same resource with or without lResize16 and returns the rectangle of the dialog, in
  // screen coordinates, followed by those of its children relative to the client area.
  auto childBoxes = [](bool resize) {
    boxes.clear();
    Item dlg = customer();
    TDialog::Activate(dlg, {.bInit = block([](const Item& self) {
                              HWND h = hwndOf(self[W::hWnd]);
                              RECT r;
                              GetWindowRect(h, &r);
                              boxes.push_back(r);
                              // GetWindow walks the direct children in their stacking order. Both
                              // runs build the same resource, so index i means the same control in
                              // each.
                              for (HWND c = GetWindow(h, GW_CHILD); c;
                                   c = GetWindow(c, GW_HWNDNEXT)) {
                                GetWindowRect(c, &r);
                                // A RECT is mapped as two points, hence the 2. Without this the
                                // position of the dialog on the screen would go into the
                                // comparison.
                                MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
                                boxes.push_back(r);
                              }
                              self.send("End"_m);
                              return Item();
                            }),
                            .lResize16 = resize});
    // Returned as a copy, because the next run clears the global list.
    return boxes;
  };
  std::vector<RECT> plain = childBoxes(false), wide = childBoxes(true);
  // The dialog itself and its six children.
  ASSERT_EQ(plain.size(), 7u);
  ASSERT_EQ(wide.size(), plain.size());
  auto width = [](const RECT& r) { return double(r.right - r.left); };
  // A width of 60 becomes 60 * 1.16668, or 70 pixels. The tolerance absorbs the rounding to whole
  // pixels.
  EXPECT_NEAR(width(wide[0]), width(plain[0]) * 1.16668, 2.0) << "the dialog";
  // Left edges and widths grow by the same factor, so the controls keep their proportions across
  // the dialog; tops and heights must not change at all.
  for (std::size_t i = 1; i < plain.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(width(wide[i]), width(plain[i]) * 1.16668, 1.5);
    EXPECT_NEAR(wide[i].left, plain[i].left * 1.16668, 1.5);
    EXPECT_EQ(wide[i].top, plain[i].top);
    EXPECT_EQ(wide[i].bottom - wide[i].top, plain[i].bottom - plain[i].top);
  }
}

TEST(DialogObject, SetFontReachesEveryChild) {
  Item font = TFont::New({.cFaceName = "Courier New", .nHeight = -20});
  fontHandle = font.send("hFont"_m);
  // WM_GETFONT gives 0 for a control with the system font, so a zero handle here would let
  // children pass that never got the font.
  ASSERT_NE(fontHandle.nl(), 0);
  faults.clear();
  Item dlg =
      TDialog::New({.cResName = "CUSTOMER", .hResources = call("GETINSTANCE"_f), .oFont = font});
  TDialog::Activate(dlg, {.bInit = block([](const Item& self) {
                            HWND h = hwndOf(self[W::hWnd]);
                            int children = 0;
                            for (HWND c = GetWindow(h, GW_CHILD); c;
                                 c = GetWindow(c, GW_HWNDNEXT)) {
                              ++children;
                              if (SendMessageA(c, WM_GETFONT, 0, 0) != LRESULT(fontHandle.nl()))
                                faults.push_back("child " + std::to_string(children));
                            }
                            // Guards the loop above: with no children found it would report no
                            // fault.
                            if (children != 6)
                              faults.push_back("children: " + std::to_string(children));
                            self.send("End"_m);
                            return Item();
                          })});
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// A dialog that counts the HandleEvent calls of one message.
int countedCalls = 0;
// A number from the range left to window classes, so that the count rises only for messages this
// test sends.
constexpr UINT kCounted = WM_USER + 77;

}  // namespace

CZ_DATA(TCountingDialog, TDialog);

// Counts and then hands every message on to TDialog unchanged, so the dialog behaves as it would
// without the counter.
CZ_CLASS(TCountingDialog, TDialog) {
  c.classData("lRegistered", false);
  c.method("HandleEvent", [](const Item& self, const Item& nMsg, const Item& nWParam,
                             const Item& nLParam) {
    if (nMsg.nl() == kCounted) ++countedCalls;
    // sendSuper starts the search above TCountingDialog; a plain send to self would find this
    // method again and never end.
    return sendSuper(TCountingDialogClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
  });
}

namespace {

// A modeless Activate returns while the dialog is still open. The test follows one dialog from
// creation to close, once from a resource and once built in memory.
TEST(DialogObject, ModelessDialogsLinkOnceAndCloseWithTheirValue) {
  for (bool inMemory : {false, true}) {
    SCOPED_TRACE(inMemory ? "in memory" : "resource");
    countedCalls = 0;
    Item dlg = inMemory ? TDialog::New({.nTop = 30,
                                        .nLeft = 40,
                                        .nBottom = 130,
                                        .nRight = 240,
                                        .cCaption = "Tool",
                                        .lPixel = true},
                                       TCountingDialogClass())
                        : TDialog::New({.cResName = "PLAIN", .hResources = call("GETINSTANCE"_f)},
                                       TCountingDialogClass());
    noted = Item();
    TDialog::Activate(dlg, {.lModal = false, .bInit = block([](const Item& self) {
                                               noted = self[W::hWnd];
                                               // Linked now, yet still inside the creation.
                                               call("SENDMESSAGE"_f, self[W::hWnd], kCounted);
                                               return Item();
                                             })});
    HWND h = hwndOf(dlg[W::hWnd]);
    ASSERT_TRUE(IsWindow(h));
    // The handle that bInit saw must be the one the object keeps afterwards.
    EXPECT_EQ(noted.nl(), dlg[W::hWnd].nl());
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_FALSE(call("LWRUNNING"_f).log());
    EXPECT_TRUE(call("OWNDFROMHWND"_f, dlg[W::hWnd]).sameAs(dlg));
    EXPECT_EQ(countedCalls, 1) << "a message during the creation reached HandleEvent once";
    // One more message after the creation raises the count by exactly one, so the object isn't
    // linked a second time when Activate finishes.
    SendMessageA(h, kCounted, 0, 0);
    EXPECT_EQ(countedCalls, 2);

    asked = 0;
    // Set only now, so the block plays no part in the creation; it refuses once and then agrees.
    dlg[W::bValid] = block([] { return ++asked > 1; });
    // .T. from End does not mean that the dialog is closed: bValid can still hold it, which shows
    // only after the pending messages have run.
    EXPECT_TRUE(dlg.send("End"_m, 17).log());
    cz::test::pumpPending();
    EXPECT_TRUE(IsWindow(h)) << "bValid held the dialog";
    dlg.send("End"_m, 17);
    EXPECT_TRUE(pumpUntil([&] { return !IsWindow(h); }, 2000));
    // The value given to End has to survive until the window is destroyed, and hWnd is then 0 so
    // that the object no longer points to a dead window.
    EXPECT_EQ(dlg[W::nResult].nl(), 17);
    EXPECT_EQ(dlg[W::hWnd].nl(), 0);
  }
}

TEST(DialogObject, AnIdMissingFromTheResourceRaisesErrorOne) {
  Item dlg = customer();
  // ReDefine raises nothing by itself, though the resource has no control 105. The capture starts
  // after it, so the one error counted comes from Activate, where the object is to be bound to its
  // control.
  TButton::ReDefine({.nId = 105, .oWnd = dlg});
  ErrorCapture errors;
  TDialog::Activate(dlg, {.bInit = block([](const Item& self) {
                            self.send("End"_m);
                            return Item();
                          })});
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[ErrorData::SubCode].nl(), 1);
  EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "No:    105");
}

TEST(DialogObject, InMemoryControlsLandAtTwiceTheirCoordinates) {
  Item units = call("GETDLGBASEUNITS"_f);
  // The base units come packed in one number: the width in the low 16 bits, the height above them.
  const int baseWidth = int(units.nl() & 0xFFFF), baseHeight = int(units.nl() >> 16);
  Item dlg = TDialog::New({.nTop = 50,
                           .nLeft = 50,
                           .nBottom = 350,
                           .nRight = 450,
                           .cCaption = "Twice",
                           .lPixel = true});
  TButton::New({.nRow = 30,
                .nCol = 40,
                .cCaption = "&Go",
                .oWnd = dlg,
                .nWidth = 60,
                .nHeight = 20,
                .lPixel = true});
  boxes.clear();
  TDialog::Activate(dlg, {.bInit = block([](const Item& self) {
                            HWND h = hwndOf(self[W::hWnd]);
                            RECT r;
                            // The button is the only control, so the first child is the one to
                            // measure.
                            GetWindowRect(GetWindow(h, GW_CHILD), &r);
                            MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
                            boxes.push_back(r);
                            GetClientRect(h, &r);
                            boxes.push_back(r);
                            self.send("End"_m);
                            return Item();
                          })});
  ASSERT_EQ(boxes.size(), 2u);
  // A dialog unit is base / 4 wide and base / 8 high: the rounding costs
  // at most one unit.
  const double ux = baseWidth / 4.0 + 1, uy = baseHeight / 8.0 + 1;
  // Column 40 lands at 80 and row 30 at 60. With base units of 8 by 16 a dialog unit is 2 pixels
  // each way, and the tolerance becomes 3.
  EXPECT_NEAR(boxes[0].left, 2 * 40, ux);
  EXPECT_NEAR(boxes[0].top, 2 * 30, uy);
  // A size is doubled after one is added: 60 gives 2 * 61 = 122 and 20 gives 2 * 21 = 42. Both
  // edges are rounded, hence twice the tolerance.
  EXPECT_NEAR(boxes[0].right - boxes[0].left, 2 * 61, 2 * ux);
  EXPECT_NEAR(boxes[0].bottom - boxes[0].top, 2 * 21, 2 * uy);
}

TEST(DialogObject, DuplicatedIdRaisesErrorTwo) {
  Item dlg = TDialog::New();
  // Bare window objects without a window are enough, as DefControl is called directly and the
  // dialog is never activated.
  Item first = TWindowClass().instance(), second = TWindowClass().instance();
  first[W::nId] = 105, second[W::nId] = 105;
  ErrorCapture errors;
  dlg.send("DefControl"_m, first);
  dlg.send("DefControl"_m, second);
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_EQ(errors.error()[ErrorData::SubCode].nl(), 2);
  EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "No:    105");
  // The duplicate is reported and left out; the control defined first keeps its place and the id.
  ASSERT_EQ(dlg[W::aControls].len(), 1u);
  EXPECT_TRUE(dlg[W::aControls][1].sameAs(first));
  EXPECT_EQ(first[W::hWnd].nl(), 0);
}

TEST(DialogObject, ABreakFromAHandlerLeavesActivateRestored) {
  Item dlg = customer();
  Item recovered;
  // The break leaves bInit, passes through Activate and reaches the second function with its
  // value.
  sequence(
      [&] {
        TDialog::Activate(dlg, {.bInit = block([] {
                                  breakWith("stop");
                                  return Item();
                                })});
      },
      [&](Item& v) { recovered = v; });
  EXPECT_EQ(recovered.str(), "stop");
  EXPECT_FALSE(call("LWRUNNING"_f).log());

  // The nesting count is back to 0: without a loop a dialog without owner
  // object takes the application window, not the active one, as its owner.
  HWND active = CreateWindowA("STATIC", "active", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                              nullptr, nullptr, nullptr);
  // Makes the wrong owner available: a nesting count left above 0 would make the next dialog
  // choose this window.
  SetActiveWindow(active);
  // Starts as the wrong answer, so the test also fails if bInit never runs.
  ownerSeen = active;
  Item next = customer("PLAIN");
  TDialog::Activate(next, {.bInit = block([](const Item& self) {
                             ownerSeen = GetWindow(hwndOf(self[W::hWnd]), GW_OWNER);
                             self.send("End"_m, 3);
                             return Item();
                           })});
  // Destroyed before the checks, so that a failing one leaves no stray window behind.
  DestroyWindow(active);
  EXPECT_EQ(next[W::nResult].nl(), 3);
  EXPECT_EQ(ownerSeen, hwndOf(call("GETWNDAPP"_f)));
}

}  // namespace
