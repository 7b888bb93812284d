// TButton through real windows, clicks and keys in a plain window: its
// geometry, the action run once at a time, bWhen, the cancel button, the
// default look following the focus, the arrow keys and Enter, binding to an
// item and its template item.
#include <gtest/gtest.h>

#include <cstring>

#include "control_support.h"
#include "corvane/messages.h"
#include "gui_test.h"

using namespace ctltest;
using cz::test::pumpUntil;

// A parent that takes controls for later binding, as a dialog does before
// its window exists.
CZ_DATA(TCzItemHost, TWindow);
CZ_CLASS(TCzItemHost, TWindow) {
  c.method("DefControl",
           [](const Item& self, const Item& ctl) { self[TWindowData::aControls].push(ctl); });
}

namespace {

// A block that counts its runs in n.
Item counter(const Var& n) {
  return block(with(n), [](Item& n) { n = n + Item(1); });
}

long buttonStyle(const Item& button) { return GetWindowLongA(hwndOf(button), GWL_STYLE) & 0xF; }

TEST(ButtonNew, PlacesTheButtonByTextRowsAndColumnsAndSizesItByItsCaption) {
  Item parent = newParent();
  Item button = TButton::New({.nRow = 2, .nCol = 3, .oWnd = parent});
  EXPECT_EQ(button[W::nTop].ni(), 36);
  EXPECT_EQ(button[W::nLeft].ni(), 18);
  EXPECT_EQ(button[W::nBottom].ni(), 49);
  EXPECT_EQ(button[W::nRight].ni(), 60);
  EXPECT_EQ(button[W::cCaption].str(), "&Button");
  RECT r = rectInParent(hwndOf(button));
  EXPECT_EQ(r.left, 18);
  EXPECT_EQ(r.top, 36);
  char cls[16] = {};
  GetClassNameA(hwndOf(button), cls, sizeof cls);
  EXPECT_STRCASEEQ(cls, "BUTTON");
  EXPECT_EQ(GetDlgCtrlID(hwndOf(button)), button[W::nId].ni());
  EXPECT_TRUE(parent[W::aControls][1].sameAs(button));

  Item ok = TButton::New(
      {.nRow = 5, .nCol = 7, .cCaption = "OK", .oWnd = parent, .lDefault = true, .lPixel = true});
  EXPECT_EQ(ok[W::nRight].ni() - ok[W::nLeft].ni(), 30) << "the minimum width";
  EXPECT_EQ(ok[W::nTop].ni(), 5);
  EXPECT_EQ(ok[W::nLeft].ni(), 7);
  EXPECT_EQ(buttonStyle(ok), BS_DEFPUSHBUTTON);
  EXPECT_EQ(ok[W::nId].ni(), button[W::nId].ni() + 1);
}

// A real click runs the action; a second click that the action itself pumps
// through is dropped.
TEST(ButtonClick, ARealClickRunsTheActionOnceEvenWhenTheActionPumpsAnother) {
  Item parent = newParent();
  Var runs(0);
  Item button = TButton::New({.nRow = 20,
                              .nCol = 20,
                              .cCaption = "Go",
                              .oWnd = parent,
                              .bAction = block(with(runs),
                                               [](Item& n) {
                                                 n = n + Item(1);
                                                 HWND self = GetFocus();
                                                 SendMessageA(self, UM_CLICK, 0, 0);
                                                 PostMessageA(self, UM_CLICK, 0, 0);
                                                 call("SYSREFRESH"_f);
                                               }),
                              .lPixel = true});
  clickAt(centreOf(hwndOf(button)));
  EXPECT_TRUE(pumpUntil([&] { return (*runs).ni() >= 1; }));
  settle();
  EXPECT_EQ((*runs).ni(), 1);
  EXPECT_FALSE(button[B::lProcessing].log());
  EXPECT_EQ(GetFocus(), hwndOf(button));

  // An action that breaks out leaves the button ready for the next click.
  button[B::bAction] = block([] { call("BREAK"_f, Item()); });
  EXPECT_ANY_THROW(button.send("Click"_m));
  EXPECT_FALSE(button[B::lProcessing].log());
}

// A button that bWhen disables neither acts nor takes the focus, by the
// click message or by a real click once the parent re-evaluated bWhen.
TEST(ButtonClick, AButtonThatItsWhenRefusesNeitherActsNorTakesTheFocus) {
  Item parent = newParent();
  Item field = newField(parent, 10, 10);
  Var runs(0);
  Item button = TButton::New({.nRow = 50,
                              .nCol = 10,
                              .cCaption = "Go",
                              .oWnd = parent,
                              .bAction = counter(runs),
                              .lPixel = true,
                              .bWhen = block([] { return false; })});
  SetFocus(hwndOf(field));
  settle();
  SendMessageA(hwndOf(button), UM_CLICK, 0, 0);
  settle();
  EXPECT_EQ((*runs).ni(), 0);
  EXPECT_EQ(GetFocus(), hwndOf(field));

  parent.send("AEvalWhen"_m);
  EXPECT_FALSE(IsWindowEnabled(hwndOf(button)));
  clickAt(centreOf(hwndOf(button)));
  EXPECT_EQ((*runs).ni(), 0);
  EXPECT_EQ(GetFocus(), hwndOf(field));
}

// A cancel button takes the focus from a refusing field without asking it,
// and its action runs; it also leaves the other controls' bWhen alone.  An
// ordinary button asks the field, which keeps the focus.
TEST(ButtonClick, ACancelButtonSkipsTheValidationAndTheWhenBlocks) {
  Item parent = newParent();
  Var asked(0), whens(0), runs(0);
  Item field = newField(parent, 10, 10, 100, 20, block(with(asked), [](Item& n) {
                          n = n + Item(1);
                          return false;
                        }));
  field[W::bWhen] = block(with(whens), [](Item& n) {
    n = n + Item(1);
    return true;
  });
  Item cancel = TButton::New({.nRow = 50,
                              .nCol = 10,
                              .cCaption = "Cancel",
                              .oWnd = parent,
                              .bAction = counter(runs),
                              .lPixel = true,
                              .lCancel = true});
  Item ok =
      TButton::New({.nRow = 50, .nCol = 100, .cCaption = "OK", .oWnd = parent, .lPixel = true});
  SetFocus(hwndOf(field));
  settle();

  clickAt(centreOf(hwndOf(cancel)));
  EXPECT_TRUE(pumpUntil([&] { return (*runs).ni() == 1; }));
  settle();
  EXPECT_EQ((*asked).ni(), 0) << "no validation";
  EXPECT_EQ(GetFocus(), hwndOf(cancel));
  EXPECT_EQ((*whens).ni(), 1) << "only the cancel shortcut's own re-evaluation";

  SetFocus(hwndOf(field));
  settle();
  *asked = 0;
  clickAt(centreOf(hwndOf(ok)));
  EXPECT_TRUE(pumpUntil([&] { return (*asked).ni() == 1; }));
  EXPECT_TRUE(pumpUntil([&] { return GetFocus() == hwndOf(field); }));
}

// The default look follows the focus; the parent's default button keeps it.
TEST(ButtonFocus, TheDefaultLookFollowsTheFocusExceptOnTheDefaultButton) {
  Item parent = newParent();
  Item plain = TButton::New({.nRow = 10, .nCol = 10, .oWnd = parent, .lPixel = true});
  Item preset =
      TButton::New({.nRow = 40, .nCol = 10, .oWnd = parent, .lDefault = true, .lPixel = true});
  Item field = newField(parent, 80, 10);
  EXPECT_EQ(buttonStyle(plain), BS_PUSHBUTTON);
  SetFocus(hwndOf(plain));
  settle();
  EXPECT_EQ(buttonStyle(plain), BS_DEFPUSHBUTTON);
  SetFocus(hwndOf(field));
  settle();
  EXPECT_EQ(buttonStyle(plain), BS_PUSHBUTTON);
  SetFocus(hwndOf(preset));
  settle();
  SetFocus(hwndOf(field));
  settle();
  EXPECT_EQ(buttonStyle(preset), BS_DEFPUSHBUTTON);
}

// In a plain window the arrows move between controls and Enter clicks the
// focused button once; with bKeyDown the block has those keys.
TEST(ButtonKeys, ArrowsMoveBetweenControlsAndEnterClicksOnce) {
  Item parent = newParent();
  Var runs(0);
  Item before = newField(parent, 10, 10);
  Item button = TButton::New({.nRow = 40,
                              .nCol = 10,
                              .cCaption = "Go",
                              .oWnd = parent,
                              .bAction = counter(runs),
                              .lPixel = true});
  Item after = newField(parent, 70, 10);
  struct Case {
    WORD key;
    const Item* lands;
  };
  const Case cases[] = {
      {VK_DOWN, &after}, {VK_RIGHT, &after}, {VK_UP, &before}, {VK_LEFT, &before}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SetFocus(hwndOf(button));
    settle();
    typeChord({c.key});
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == hwndOf(*c.lands); }));
  }
  EXPECT_EQ((*runs).ni(), 0);

  SetFocus(hwndOf(button));
  settle();
  typeChord({VK_RETURN});
  EXPECT_TRUE(pumpUntil([&] { return (*runs).ni() == 1; }));
  settle();
  EXPECT_EQ((*runs).ni(), 1);

  Item keys = Item::array();
  button[W::bKeyDown] = block(with(keys), [](Item& keys, const Item& nKey) { keys.push(nKey); });
  typeChord({VK_DOWN});
  typeChord({VK_RETURN});
  ASSERT_EQ(keys.len(), 2u);
  EXPECT_EQ(keys[1].ni(), VK_DOWN);
  EXPECT_EQ(keys[2].ni(), VK_RETURN);
  EXPECT_EQ(GetFocus(), hwndOf(button));
  EXPECT_EQ((*runs).ni(), 1);
}

// ReDefine hands the button to its parent; Initiate binds it to the item of
// its id, reads the default style and gives it the caption.
TEST(ButtonBinding, ReDefineAndInitiateBindAnItemAndReadItsStyle) {
  Item host = TWindow::New(
      {.nTop = 40, .nLeft = 40, .nBottom = 200, .nRight = 300, .cTitle = "host", .lPixel = true},
      TCzItemHostClass());
  HWND item = CreateWindowExA(0, "BUTTON", "raw", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 5, 5,
                              80, 24, hwndOf(host), HMENU(1), GetModuleHandleA(nullptr), nullptr);
  Var runs(0);
  Item button =
      TButton::ReDefine({.nId = 1, .bAction = counter(runs), .oWnd = host, .cCaption = "&Save"});
  ASSERT_EQ(host[W::aControls].len(), 1u);
  EXPECT_TRUE(host[W::aControls][1].sameAs(button));
  EXPECT_EQ(button[W::hWnd].ni(), 0);
  button.send("Initiate"_m, host[W::hWnd]);
  EXPECT_EQ(hwndOf(button), item);
  EXPECT_TRUE(button[B::lDefault].log());
  char text[16] = {};
  GetWindowTextA(item, text, sizeof text);
  EXPECT_STREQ(text, "&Save");
  SendMessageA(item, UM_CLICK, 0, 0);
  EXPECT_EQ((*runs).ni(), 1);
}

// The template item of a button: class "BUTTON", at twice its stored
// coordinates in dialog units.
TEST(ButtonTemplate, ItsItemIsAButtonAtTwiceItsCoordinatesInDialogUnits) {
  Item button = TButtonClass().instance();
  button[W::nTop] = 32, button[W::nLeft] = 36, button[W::nBottom] = 48, button[W::nRight] = 90;
  button[W::nId] = 7;
  button[W::cCaption] = "&OK";
  std::string bytes = button.send("cToChar"_m).str();
  ASSERT_EQ(bytes.size(), 44u);
  auto word = [&](std::size_t at) {
    return int(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                           << 8);
  };
  LONG units = GetDialogBaseUnits();
  int baseWidth = LOWORD(units), baseHeight = HIWORD(units);
  EXPECT_EQ(word(8), 8 * 36 / baseWidth);
  EXPECT_EQ(word(10), 16 * 32 / baseHeight);
  EXPECT_EQ(word(12), 8 * 90 / baseWidth - 8 * 36 / baseWidth + 1);
  EXPECT_EQ(word(16), 7);
  std::string cls;
  for (std::size_t at = 18; word(at) != 0; at += 2) cls += char(word(at));
  EXPECT_EQ(cls, "BUTTON");
  std::uint32_t style = 0;
  std::memcpy(&style, bytes.data(), 4);
  EXPECT_EQ(style, std::uint32_t(WS_CHILD | WS_VISIBLE | WS_TABSTOP));
}

}  // namespace
