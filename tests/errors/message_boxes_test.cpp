// The message-box family, the About box and VALTOCHAR, through real system
// boxes that the tests answer.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "box_recorder.h"
#include "corvane/dates.h"
#include "corvane/runtime.h"
#include "gui_test.h"

using namespace cz;
using cz::test::BoxRecorder;
using cz::test::DialogAnswerer;

// A class without data or methods of its own, whose instance gives VALTOCHAR an object to convert.
CZ_DATA(TBoxProbe, HBObject);
CZ_CLASS(TBoxProbe, HBObject) {}

namespace {

// What one call left behind: its result, the first box recorded and how many were recorded. With
// no box, `box` keeps its empty defaults, so tests check `boxes` before reading it.
struct Shown {
  Item result;
  BoxRecorder::Box box;
  size_t boxes;
};

// Calls fn with args while a box answerer presses `answerId`.
Shown show(const char* fn, const std::vector<Item>& args, int answerId) {
  // Recorder and answerer must exist before the call, because a modal box returns only once it is
  // answered. Both end with this function, so the next call starts with a new record.
  BoxRecorder recorder;
  DialogAnswerer answerer(answerId);
  Shown s{callByName(fn, args), {}, 0};
  s.boxes = recorder.boxes().size();
  if (s.boxes) s.box = recorder.boxes()[0];
  return s;
}

// Names instead of ids make a failed comparison readable; the order of the ids is kept.
std::vector<std::string> names(const std::vector<int>& ids) {
  std::vector<std::string> n;
  for (int id : ids) n.push_back(cz::test::buttonName(id));
  return n;
}

TEST(MessageBoxes, CaptionTextIconButtonsAndAnswer) {
  // The qualifier is needed because the variable being declared already hides the function of the
  // same name in its own initializer.
  const Item block = cz::block([] { return Item(); });
  const Item date = Item::date(julianFromYMD(2024, 3, 5));
  // The comparison depends on order. These lists follow ascending button ids, not the layout on
  // screen: Cancel is 2 and Retry is 4, and in the MESSAGEBOX row Cancel 2 comes before Yes 6 and
  // No 7.
  const std::vector<std::string> ok = {"OK"}, yesNo = {"Yes", "No"},
                                 retryCancel = {"Cancel", "Retry"};
  const auto info = IDI_INFORMATION, warning = IDI_WARNING, error = IDI_ERROR,
             question = IDI_QUESTION;
  struct Case {
    const char* fn;
    // The second argument becomes the caption only when there are exactly two: "one", "two" gives
    // the caption "two", while adding "three" brings back "Information".
    std::vector<Item> args;
    int answerId;
    std::string caption, text;
    std::vector<std::string> buttons;
    LPCSTR icon;
    // The preselected button, independent of the one pressed: MSGYESNO answered with No still
    // expects Yes here, and MSGYESNODEFAULTNO expects No whatever the answer.
    int defaultId;
    // Nil for the plain message boxes, a logical for the questions, and the raw button id for
    // MESSAGEBOX.
    Item result;
  } cases[] = {
      {"MSGINFO", {}, IDOK, "Information", "", ok, info, IDOK, Item()},
      {"MSGINFO", {42}, IDOK, "Information", "42", ok, info, IDOK, Item()},
      {"MSGINFO", {3.5}, IDOK, "Information", "3.500000", ok, info, IDOK, Item()},
      {"MSGINFO", {"one", "two"}, IDOK, "two", "one", ok, info, IDOK, Item()},
      {"MSGINFO", {"one", "two", "three"}, IDOK, "Information", "one", ok, info, IDOK, Item()},
      {"MSGINFO", {1, 2}, IDOK, "2", "1", ok, info, IDOK, Item()},
      {"MSGINFO", {Item()}, IDOK, "Information", "nil", ok, info, IDOK, Item()},
      {"MSGINFO", {date, true}, IDOK, ".T.", "03/05/24", ok, info, IDOK, Item()},
      {"MSGALERT",
       {block},
       IDOK,
       "Alert",
       "ValtoChar not suported type yet",
       ok,
       warning,
       IDOK,
       Item()},
      {"MSGALERTBOX", {"careful"}, IDOK, "Alert", "careful", ok, warning, IDOK, Item()},
      {"MSGSTOP", {"halt"}, IDOK, "Stop", "halt", ok, error, IDOK, Item()},
      {"MSGYESNO", {"sure?"}, IDYES, "Select an option", "sure?", yesNo, question, IDYES, true},
      {"MSGYESNO", {"sure?"}, IDNO, "Select an option", "sure?", yesNo, question, IDYES, false},
      {"MSGYESNODEFAULTNO",
       {"sure?"},
       IDYES,
       "Select an option",
       "sure?",
       yesNo,
       question,
       IDNO,
       true},
      {"MSGYESNODEFAULTNO",
       {"sure?"},
       IDNO,
       "Select an option",
       "sure?",
       yesNo,
       question,
       IDNO,
       false},
      {"MSGRETRYCANCELBOX",
       {"again?"},
       IDRETRY,
       "Select an option",
       "again?",
       retryCancel,
       question,
       IDRETRY,
       true},
      {"MSGRETRYCANCELBOX",
       {"again?"},
       IDCANCEL,
       "Select an option",
       "again?",
       retryCancel,
       question,
       IDRETRY,
       false},
      {"MESSAGEBOX",
       {0, "as given", "Caption", MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3},
       IDCANCEL,
       "Caption",
       "as given",
       {"Cancel", "Yes", "No"},
       warning,
       IDCANCEL,
       IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fn) + " " + c.text + " answered " +
                 cz::test::buttonName(c.answerId));
    Shown s = show(c.fn, c.args, c.answerId);
    // Without a box the remaining comparisons would only read defaults, so this row ends the test.
    ASSERT_EQ(s.boxes, 1u);
    EXPECT_EQ(s.box.caption, c.caption);
    EXPECT_EQ(s.box.text, c.text);
    EXPECT_EQ(names(s.box.buttons), c.buttons);
    // System icons are shared, so loading the same one again gives the same handle and the handles
    // can be compared.
    EXPECT_EQ(s.box.icon, LoadIcon(nullptr, c.icon));
    EXPECT_EQ(s.box.defaultId, c.defaultId);
    EXPECT_TRUE(same(s.result, c.result)) << s.result.valType();
  }
}

TEST(MessageBoxes, TheOwnerIsTheActiveWindow) {
  HWND owner = CreateWindowA("STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(owner);
  SetActiveWindow(owner);
  // Waits until the window is really active, as the first box can only take it as owner then.
  ASSERT_TRUE(cz::test::pumpUntil([&] { return GetActiveWindow() == owner; }));
  Shown owned = show("MSGINFO", {"owned"}, IDOK);
  DestroyWindow(owner);
  // Handles messages left by the destroyed window before the second box looks for an owner.
  cz::test::pumpPending();
  Shown free = show("MSGINFO", {"free"}, IDOK);

  // The window is gone by now; its handle is only compared as a value.
  EXPECT_EQ(owned.box.owner, owner);
  EXPECT_EQ(free.box.owner, nullptr);
}

// Three arguments fall back to "About", just as one does, and a number as the first argument
// appears as text. Caption and text are searched for the expected part, since the box may show
// more around it.
TEST(MessageBoxes, TheAboutBoxTakesItsOtherTextOnlyFromExactlyTwoArguments) {
  struct Case {
    std::vector<Item> args;
    std::string app, other;
  } cases[] = {
      {{"Corvane Demo", "Built here"}, "Corvane Demo", "Built here"},
      {{"Corvane Demo", "Built here", 3}, "Corvane Demo", "About"},
      {{42}, "42", "About"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.app + " / " + c.other);
    Shown s = show("MSGABOUT", c.args, IDOK);
    ASSERT_EQ(s.boxes, 1u);
    EXPECT_NE(s.box.caption.find(c.app), std::string::npos) << s.box.caption;
    EXPECT_NE(s.box.text.find(c.other), std::string::npos) << s.box.text;
    EXPECT_TRUE(s.result.isNil());
  }
}

TEST(ValToChar, EveryTypeOfValue) {
  // Only its address matters, as the value of the pointer item below.
  int somewhere = 0;
  // Numbers with a fraction get six decimals even when the item was made with two, so -2.25
  // becomes "-2.250000". 10000000000 does not fit in 32 bits, and day 0 is the empty date, which
  // keeps its separators. Blocks and pointers share one fallback text, whose spelling must match
  // exactly.
  struct Case {
    Item value;
    std::string text;
  } cases[] = {
      {Item(), "nil"},
      {42, "42"},
      {-7, "-7"},
      {10000000000LL, "10000000000"},
      {3.5, "3.500000"},
      {Item::number(-2.25, 10, 2), "-2.250000"},
      {Item::date(julianFromYMD(2024, 12, 31)), "12/31/24"},
      {Item::date(0), "  /  /  "},
      {true, ".T."},
      {false, ".F."},
      {"text", "text"},
      {Item::array({1, 2}), "Array"},
      {TBoxProbeClass().instance(), "Object"},
      {cz::block([] { return 1; }), "ValtoChar not suported type yet"},
      {Item::pointer(&somewhere), "ValtoChar not suported type yet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(call("VALTOCHAR"_f, c.value).str(), c.text);
  }
}

}  // namespace
