// ALERT, answered by clicking its real buttons: the defaults, the answer per
// button and 0 when closed, the first focus, odd options, and the layout
// against the text measured in the alert's font.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "box_recorder.h"
#include "corvane/runtime.h"
#include "gui_test.h"

using namespace cz;
using cz::test::BoxRecorder;
using cz::test::clickingAnswerer;

namespace {

// What the watcher saw of an alert before answering it.
struct AlertSeen {
  std::string focused;
  RECT window{};
  std::vector<RECT> buttons;  // in screen coordinates, left to right
};

std::string textOf(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

std::function<void(HWND)> note(AlertSeen& seen) {
  return [&seen](HWND dialog) {
    Sleep(200);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    seen.focused = textOf(info.hwndFocus);
    GetWindowRect(dialog, &seen.window);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT r{};
      GetWindowRect(child, &r);
      seen.buttons.push_back(r);
    }
  };
}

Item alert(std::initializer_list<Item> args) {
  std::vector<Item> argv(args);
  return callv("ALERT"_f, argv.data(), int(argv.size()));
}

TEST(Alert, AnswersTheButtonChosenAndZeroWhenClosed) {
  const Item three = Item::array({"&Save", "&Discard", "&Cancel"});
  const struct {
    const char* name;
    std::vector<Item> args;
    const char* click;
    int answer;
    std::vector<std::string> buttons;
    const char* caption;
    const char* focused;
  } cases[] = {
      {"no arguments", {}, "&OK", 1, {"&OK"}, "Attention", "&OK"},
      {"the second of three",
       {"Save changes?", three, "Editor"},
       "&Discard",
       2,
       {"&Save", "&Discard", "&Cancel"},
       "Editor",
       "&Save"},
      {"closed",
       {"Save changes?", three, "Editor", 3},
       "close",
       0,
       {"&Save", "&Discard", "&Cancel"},
       "Editor",
       "&Cancel"},
      {"nDefault past the buttons",
       {"Save changes?", three, "Editor", 5},
       "&Cancel",
       3,
       {"&Save", "&Discard", "&Cancel"},
       "Editor",
       "&Save"},
      {"nDefault below 1",
       {"Save changes?", three, "Editor", 0},
       "&Save",
       1,
       {"&Save", "&Discard", "&Cancel"},
       "Editor",
       "&Save"},
      {"empty options",
       {"Nothing to choose", Item::array()},
       "&OK",
       1,
       {"&OK"},
       "Attention",
       "&OK"},
      {"options that are not texts",
       {"Numbers", Item::array({42, true})},
       "42",
       1,
       {"42", ".T."},
       "Attention",
       "42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BoxRecorder boxes;
    AlertSeen seen;
    auto answerer = clickingAnswerer(c.click, note(seen));
    std::vector<Item> argv(c.args);
    Item answer = callv("ALERT"_f, argv.data(), int(argv.size()));
    EXPECT_EQ(answer.ni(), c.answer);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, c.caption);
    EXPECT_EQ(seen.focused, c.focused);
    std::vector<std::string> buttons;
    for (std::string b : boxes.boxes()[0].pushButtons) buttons.push_back(b.substr(0, b.find('*')));
    EXPECT_EQ(buttons, c.buttons);
  }
}

// The text measured in the alert's font: the system dialog font's face at
// height -14.
int textWidth(const std::string& text) {
  HDC dc = GetDC(nullptr);
  std::string face = call("GETSYSFONT"_f).str();
  HFONT font = CreateFontA(-14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, face.c_str());
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

TEST(Alert, SizedToItsTextTitleAndButtons) {
  // A short text: its width + 10, + 80 for the icon and margins.
  AlertSeen shortText;
  {
    auto answerer = clickingAnswerer("&OK", note(shortText));
    alert({"Short text", Item(), "T"});
  }
  EXPECT_EQ(shortText.window.right - shortText.window.left,
            std::max(textWidth("Short text") + 10 + 80, 100 + 3 * 7 + 10));
  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  EXPECT_NEAR((shortText.window.left + shortText.window.right) / 2, screenWidth / 2, 1);

  // Six options of 100 pixels each need more than the text: the dialog
  // widens to them.
  AlertSeen many;
  {
    auto answerer = clickingAnswerer("&1", note(many));
    alert({"Pick one", Item::array({"&1", "&2", "&3", "&4", "&5", "&6"})});
  }
  EXPECT_EQ(many.window.right - many.window.left, 6 * 100 + 8 * 7 + 10);
  ASSERT_EQ(many.buttons.size(), 6u);
  // Each button 100 wide (the control's right edge inclusive), 7 pixels
  // from the next.
  for (std::size_t i = 0; i < many.buttons.size(); ++i) {
    EXPECT_NEAR(many.buttons[i].right - many.buttons[i].left, 100, 1);
    EXPECT_GT(many.buttons[i].left, many.window.left);
    EXPECT_LT(many.buttons[i].right, many.window.right);
    if (i > 0) EXPECT_EQ(many.buttons[i].left - many.buttons[i - 1].left, 100 + 7);
  }
}

// A number for a message, a message of 100 KB and a very wide title: the
// alert still shows and answers; the text box's limits keep its height, the
// title sets its width.
TEST(Alert, OddMessagesAndTitles) {
  AlertSeen numeric;
  {
    auto answerer = clickingAnswerer("&OK", note(numeric));
    EXPECT_EQ(alert({12345}).ni(), 1);
  }
  AlertSeen huge;
  {
    auto answerer = clickingAnswerer("&OK", note(huge));
    EXPECT_EQ(alert({std::string(100 * 1024, 'w')}).ni(), 1);
  }
  EXPECT_LT(huge.window.bottom - huge.window.top, 400 + 2 * 50 + 60);
  const std::string title(300, 'T');
  AlertSeen wide;
  {
    auto answerer = clickingAnswerer("&OK", note(wide));
    EXPECT_EQ(alert({"Short", Item(), title}).ni(), 1);
  }
  EXPECT_EQ(wide.window.right - wide.window.left, textWidth(title) + 80);
}

}  // namespace
