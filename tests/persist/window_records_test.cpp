// TWindow's object record on real windows: an unchanged window, the
// comparison window leaving nothing behind, a round trip with menu, font,
// events and a form member, form files, and crafted records refused with the
// window unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "corvane/font.h"
#include "corvane/mdi.h"
#include "corvane/menu.h"
#include "error_capture.h"
#include "gui_test.h"
#include "persist_support.h"
#include "probe_window.h"

using cz::test::DialogAnswerer;
using cz::test::ErrorCapture;
using probe::hwndOf;
using namespace persist_test;
using W = TWindowData;

namespace {

// The LPARAM carries the address of the caller's counter. Returning TRUE keeps the enumeration
// going; FALSE would stop it after the first window.
BOOL CALLBACK countWindow(HWND, LPARAM p) {
  ++*reinterpret_cast<int*>(p);
  return TRUE;
}

// Counts the thread's top-level windows, hidden ones included. Child windows are not enumerated,
// so a document inside an MDI client does not show up in this number.
int windowsOfThisThread() {
  int n = 0;
  EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&n));
  return n;
}

// Counts the entries of the window table that hold an object. Comparing this number before and
// after a save shows whether a temporary window kept its slot, even if its Windows handle is gone.
int liveSlots() {
  Item table = call("GETALLWIN"_f);
  int n = 0;
  for (std::size_t i = 1; i <= table.len(); ++i) n += table[i].isObject();
  return n;
}

TEST(WindowRecords, AnUnchangedWindowSavesNoEntriesAndLeavesNothingBehind) {
  Item other = TWindow::New({.cTitle = "default parent"});
  Item wnd = TWindow::New();
  call("SETWNDDEFAULT"_f, other);
  SetActiveWindow(hwndOf(other));
  // Both counts are taken after the set-up, with `other` as the default parent and the active
  // window. Making a comparison window could disturb all of these, so each is checked again after
  // the save.
  int windows = windowsOfThisThread(), slots = liveSlots();

  Item record = wnd.send("Save"_m);
  // The length after the letter covers what follows it: two bytes of name length, seven of class
  // name and two for the count of entries, 11 in all. The count is zero because no member differs
  // from a new window's.
  EXPECT_EQ(record.str(), "O" + n2(2 + 7 + 2) + n2(7) + "TWINDOW" + n2(0));
  EXPECT_EQ(windowsOfThisThread(), windows);
  EXPECT_EQ(liveSlots(), slots);
  EXPECT_TRUE(call("GETWNDDEFAULT"_f).sameAs(other));
  EXPECT_EQ(GetActiveWindow(), hwndOf(other));
  EXPECT_FALSE(IsWindowVisible(hwndOf(wnd)));

  // SaveToText compares the same way.
  EXPECT_EQ(wnd.send("SaveToText"_m).str(),
            "OBJECT noname AS TWINDOW\r\n\r\n   ::cVarName = \"noname\"\r\n\r\nENDOBJECT");
  EXPECT_EQ(windowsOfThisThread(), windows);
  EXPECT_TRUE(call("GETWNDDEFAULT"_f).sameAs(other));
  DestroyWindow(hwndOf(wnd));
  DestroyWindow(hwndOf(other));
}

// Saving a document window or a frame compares with one made for a moment:
// no document is left, the active one stays active, the last frame stays.
TEST(WindowRecords, MdiWindowsSaveWithoutAnotherDocumentOrFrameLeft) {
  Item frame = TMdiFrame::New({.cTitle = "frame"});
  Item first = TMdiChild::New({.cTitle = "first"});
  Item second = TMdiChild::New({.cTitle = "second"});
  // A reference into the frame's member, used for the document list and for the handle that the
  // active document is asked from.
  const Item& client = frame[TMdiFrameData::oWndClient];
  auto activeDocument = [&] {
    return HWND(SendMessageA(hwndOf(client), WM_MDIGETACTIVE, 0, 0));
  };
  // The older document is made active on purpose. If a save made another document and merely fell
  // back to the newest one, `second` would end up active and the check in the loop would fail.
  SendMessageA(hwndOf(client), WM_MDIACTIVATE, WPARAM(hwndOf(first)), 0);
  ASSERT_EQ(activeDocument(), hwndOf(first));
  const int windows = windowsOfThisThread();
  for (const Item& saved : {first, frame}) {
    SCOPED_TRACE(saved.className());
    Item record = saved.send("Save"_m);
    EXPECT_TRUE(record.isString());
    // The document list has to be checked separately, since windowsOfThisThread() does not see MDI
    // documents.
    EXPECT_EQ(client[TMdiClientData::aWnd].len(), 2u);
    EXPECT_EQ(windowsOfThisThread(), windows);
    EXPECT_EQ(activeDocument(), hwndOf(first));
    EXPECT_TRUE(call("GETWNDFRAME"_f).sameAs(frame));
  }
  frame.send("End"_m);
  cz::test::pumpPending();
  DestroyWindow(hwndOf(frame));
}

// A form window with a changed title, colour, Cargo, font, menu and event.
Item changedForm() {
  // Everything set here differs from a new window of the same class, so it has to appear in the
  // record. expectLikeChangedForm() checks the same values, and the two functions must be changed
  // together.
  Item form = TWindow::New({.cTitle = "Form \"one\"", .nClrFore = 0x123456}, TMyFormClass());
  form[W::cVarName] = "oForm";
  // One element each of number, text, logical and date, so that each of these types passes through
  // the record.
  form[W::Cargo] = Item::array({1, "two", true, call("STOD"_f, "19991231")});
  form[W::OnClick] = "MyClick";
  Item font = TFont::New({.cFaceName = "Arial", .nHeight = -20, .lBold = true});
  form.send("SetFont"_m, font);
  // The form must keep its font after this End: the record saved later still has to carry it to
  // the copies.
  font.send("End"_m);
  Item menu = TMenu::New();
  menu.send("Add"_m, TMenuItem::New({.cPrompt = "&Open", .lChecked = true}));
  menu.send("Add"_m, TMenuItem::New({.cPrompt = "&Close", .lActive = false}));
  form.send("SetMenu"_m, menu);
  return form;
}

void expectLikeChangedForm(const Item& wnd) {
  EXPECT_EQ(wnd.send("cTitle"_m).str(), "Form \"one\"");
  // The colour passed as nClrFore at creation is kept in nClrText.
  EXPECT_EQ(wnd[W::nClrText].num(), 0x123456);
  EXPECT_EQ(wnd[W::cVarName].str(), "oForm");
  EXPECT_EQ(describe(wnd[W::Cargo]),
            describe(Item::array({1, "two", true, call("STOD"_f, "19991231")})));

  // The menu is the window's menu in Windows, with its states.
  Item menu = wnd[W::oMenu];
  ASSERT_TRUE(menu.isObject());
  HMENU hMenu = GetMenu(hwndOf(wnd));
  // Comparing the handles shows that the loaded menu object and the menu attached in Windows are
  // one and the same, not just two menus with equal items.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(hMenu), menu.send("hMenu"_m).i64());
  // A fatal check, because the lines below ask for items 0 and 1 by position.
  ASSERT_EQ(GetMenuItemCount(hMenu), 2);
  char text[32] = {};
  GetMenuStringA(hMenu, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Open");
  // GetMenuState returns a set of flags, so the wanted one is masked out instead of comparing the
  // whole value.
  EXPECT_TRUE(GetMenuState(hMenu, 0, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(hMenu, 1, MF_BYPOSITION) & MF_GRAYED);

  // The window holds a real font of that face and weight.
  HFONT hFont = reinterpret_cast<HFONT>(
      static_cast<std::intptr_t>(wnd[W::oFont].send("hFont"_m).i64()));
  LOGFONTA lf{};
  ASSERT_TRUE(GetObjectA(hFont, sizeof lf, &lf));
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  // 700 is the weight Windows uses for bold, here the result of lBold.
  EXPECT_EQ(lf.lfWeight, 700);

  // The event calls the form's method from a real mouse message.
  lastClick() = Item();
  // The result was cleared first because this function runs more than once in a test, and an
  // earlier click would otherwise pass. MAKELPARAM takes x before y, so 7 is the column and 5 the
  // row, while the method gets the row first. SendMessage returns only after the handler has run.
  SendMessageA(hwndOf(wnd), WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(7, 5));
  ASSERT_TRUE(lastClick().isArray());
  EXPECT_EQ(lastClick()[1].num(), 5);
  EXPECT_EQ(lastClick()[2].num(), 7);
}

TEST(WindowRecords, AFormRoundTripsWithItsMenuFontAndEvent) {
  Item form = changedForm();
  Item record = form.send("Save"_m);
  ASSERT_TRUE(record.isString());
  // An event is stored as a text value holding just the method's name.
  EXPECT_NE(record.str().find(n2(7) + "OnClick" + value('C', "MyClick")), std::string::npos);

  // A form file is named after the variable without its first letter.
  EXPECT_TRUE(form.send("SaveFile"_m).log());
  ASSERT_TRUE(call("FILE"_f, "Form.cvm").log());
  // Once the form is gone its menu items' ids are free for the copy's.
  DestroyWindow(hwndOf(form));

  Item copy = TWindow::New({}, TMyFormClass());
  // Load takes only the part from the count of entries on, so the letter, length and class name
  // are cut off first. The target already has to be of the form's class, which has the method that
  // OnClick names.
  EXPECT_TRUE(copy.send("Load"_m, entriesOf(record.str())).isNil());
  expectLikeChangedForm(copy);
  // The loaded event is written back by its method's name: the same record.
  EXPECT_EQ(copy.send("Save"_m).str(), record.str());

  Item fromFile = TWindow::New({}, TMyFormClass());
  // Loaded while `copy` is still alive, so that both menus exist at once for the comparison of ids
  // below.
  fromFile.send("LoadFile"_m, "Form.cvm");
  expectLikeChangedForm(fromFile);
  std::remove("Form.cvm");
  // Items loaded while the copy's live take ids of their own.
  EXPECT_NE(fromFile[W::oMenu].send("aItems"_m)[1].send("nId"_m).num(),
            copy[W::oMenu].send("aItems"_m)[1].send("nId"_m).num());
  for (const Item& w : {copy, fromFile}) DestroyWindow(hwndOf(w));
}

TEST(WindowRecords, ALoadedControlBecomesAMemberTheFormDeclares) {
  Item form = TWindow::New({}, TMyFormClass());
  Item child = TWindow::New({.oWnd = form});
  call("SETWNDDEFAULT"_f, form);
  // One entry is enough: loading the variable name also stores the window in the form's member of
  // that name.
  child.send("Load"_m, entries({{"cVarName", value('C', "oChild")}}));
  EXPECT_TRUE(form[TMyFormData::oChild].sameAs(child));
  EXPECT_EQ(child[W::cVarName].str(), "oChild");
  DestroyWindow(hwndOf(form));
}

TEST(WindowRecords, CraftedRecordsAreRefusedAndTheWindowStaysUnchanged) {
  std::string deep = value('N', "1");
  // Each round wraps the record in a one-element array; the length is the content plus two bytes
  // for the count. The first value has 4 bytes, so the first array gets length 6. Forty levels are
  // more than the 32 a reader accepts.
  for (int i = 0; i < 40; ++i) deep = "A" + n2(deep.size() + 2) + n2(1) + deep;
  std::string title = value('C', "changed");
  struct Case {
    const char* name;
    std::string entriesPart;
    const char* says;
  };
  // Each case starts with a good title entry. A loader that stored entries while still reading
  // would change the title before it met the bad one, and the check for "before" would catch that.
  // A count of two over one entry is reported as cut short, a count of nine already at offset 0.
  const Case cases[] = {
      {"a member that is not stored", entries({{"cTitle", title}, {"hWnd", value('N', "0")}}),
       "\"hWnd\""},
      {"a record cut short after a good entry", entries({{"cTitle", title}}), "cut short"},
      {"an event naming no method", entries({{"cTitle", title}, {"OnClick", value('C', "Quit()")}}),
       "\"OnClick\""},
      {"a font where the menu goes",
       entries({{"cTitle", title},
                {"oMenu", "O" + n2(2 + 5 + 2) + n2(5) + "TFONT" + n2(0)}}),
       "needs a TMENU"},
      {"a function where the font goes",
       entries({{"cTitle", title}, {"oFont", "O" + n2(2 + 6 + 2) + n2(6) + "FERASE" + n2(0)}}),
       "\"FERASE\""},
      {"nesting too deep", entries({{"cTitle", title}, {"Cargo", deep}}), "nesting deeper"},
      {"a count above the entries", n2(9) + entries({{"cTitle", title}}).substr(2),
       "above the entries at offset 0"},
      {"a form member the form's class does not declare",
       entries({{"cTitle", title}, {"cVarName", value('C', "oWnd")}}), "\"oWnd\""},
      {"a variable name that is no name",
       entries({{"cTitle", title}, {"cVarName", value('C', "o Child")}}), "no variable name"},
  };
  // One form serves all cases, so a member set by mistake in one case would still be seen in the
  // next.
  Item form = TWindow::New({}, TMyFormClass());
  for (const Case& c : cases) {
    Item wnd = TWindow::New({.cTitle = "before", .oWnd = form});
    call("SETWNDDEFAULT"_f, form);
    std::string part = c.entriesPart;
    // The case's name selects this step: renaming the case without its words "cut short" would
    // load a good record and raise no error.
    if (std::string(c.name).find("cut short") != std::string::npos)
      part = n2(2) + part.substr(2);  // says two entries, holds one
    // Made anew for each case, so the count of errors starts from zero.
    ErrorCapture errors;
    wnd.send("Load"_m, part);
    ASSERT_EQ(errors.count(), 1u) << c.name;
    std::string description = errors.error()[ErrorData::Description].str();
    EXPECT_NE(description.find(c.says), std::string::npos) << c.name << ": " << description;
    EXPECT_EQ(wnd.send("cTitle"_m).str(), "before") << c.name;
    EXPECT_TRUE(wnd[W::cVarName].isNil()) << c.name;
    EXPECT_TRUE(wnd[W::oMenu].isNil()) << c.name;
    // The form is checked as well, because loading a variable name writes to the parent and not
    // only to the window.
    EXPECT_TRUE(form[TMyFormData::oChild].isNil()) << c.name;
  }
  DestroyWindow(hwndOf(form));
}

TEST(WindowRecords, AWindowHoldingItselfIsOneErrorAndLeavesNoWindowBehind) {
  Item wnd = TWindow::New({.cTitle = "loop"});
  // The window is now reachable from its own Cargo, so a save that follows members would never end
  // by itself; the depth limit is what stops it.
  wnd[W::Cargo] = Item::array({wnd});
  int windows = windowsOfThisThread();
  for (const char* method : {"Save", "SaveToText"}) {
    ErrorCapture errors;
    EXPECT_TRUE(sendByName(wnd, method, {}).isNil()) << method;
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_NE(errors.error()[ErrorData::Description].str().find("nesting deeper"),
              std::string::npos);
    // The comparison windows have to go away on the failing path too, including those of the inner
    // levels.
    EXPECT_EQ(windowsOfThisThread(), windows);
  }
  // Breaks the ring, so that the window no longer holds itself when it is destroyed.
  wnd[W::Cargo] = Item();
  DestroyWindow(hwndOf(wnd));
}

TEST(WindowRecords, AMissingFormFileGetsAStopBox) {
  Item wnd = TWindow::New({.cTitle = "before"});
  // Has to exist before LoadFile is called: the message box is modal, and the call does not return
  // until someone answers it.
  DialogAnswerer answerer(IDOK);
  EXPECT_TRUE(wnd.send("LoadFile"_m, "none.cvm").isNil());
  ASSERT_EQ(answerer.count(), 1);
  EXPECT_EQ(answerer.answers()[0].caption, "Stop");
  EXPECT_NE(answerer.answers()[0].text.find("File not found: none.cvm"), std::string::npos);
  EXPECT_EQ(wnd.send("cTitle"_m).str(), "before");
  DestroyWindow(hwndOf(wnd));
}

}  // namespace
