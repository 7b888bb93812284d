// The demo's customer form driven from outside by real keys and clicks:
// every field typed into, a refused amount keeping the focus, the spinner,
// the country found as it is typed, a city from the sorted list, notes on
// two lines; OK shows the values in the main window, Cancel leaves them.
// The demo ends with the test however the test ends (DemoApp).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "control_support.h"
#include "demo_app.h"
#include "gui_test.h"

using ctltest::centreOf;
using ctltest::clickAt;
using cz::test::chooseFromView;
using cz::test::pumpUntil;
using cz::test::shownDialog;
using cz::test::typeChord;
using cz::test::typeText;

namespace {

enum : int { kCode = 401, kSince, kAmount, kPassword, kCountry, kCity, kNotes };

// The focus of the thread that runs window: another process's.
HWND focusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

bool focusReaches(HWND form, int id) {
  return pumpUntil([&] { return focusOf(form) == GetDlgItem(form, id); }, 3000);
}

// WM_GETTEXT sent, so that another process's control answers with its text.
std::string textOf(HWND h) {
  char text[512] = "";
  SendMessageA(h, WM_GETTEXT, sizeof text, LPARAM(text));
  return text;
}

// The main window's say that shows the last customer.
HWND customerSay(HWND demo) {
  HWND found = nullptr;
  for (HWND child = GetWindow(demo, GW_CHILD); child && !found;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char cls[32] = "";
    GetClassNameA(child, cls, sizeof cls);
    RECT r{};
    GetWindowRect(child, &r);
    POINT at{r.left, r.top};
    ScreenToClient(demo, &at);
    if (lstrcmpiA(cls, "Static") == 0 && at.y == 172 && at.x == 20) found = child;
  }
  return found;
}

void typeAndSettle(const std::string& text) {
  typeText(text);
  pumpUntil([] { return false; }, 150);
}

TEST(DemoCustomer, TheFormTypedByKeysShowsItsValuesInTheMainWindow) {
  cz::test::DemoApp app = cz::test::startDemo(DEMO_APP);
  HWND demo = app.window;
  ASSERT_TRUE(demo);
  HWND say = customerSay(demo);
  ASSERT_TRUE(say) << "the say of the last customer";
  EXPECT_EQ(textOf(say), "");

  chooseFromView(demo, 'U');
  HWND form = shownDialog("Customer");
  ASSERT_TRUE(form) << "no customer form";
  ASSERT_TRUE(focusReaches(form, kCode));
  EXPECT_EQ(SendDlgItemMessageA(form, kCountry, CB_GETCURSEL, 0, 0), 0) << "the first country";

  typeAndSettle("ab12");
  EXPECT_EQ(textOf(GetDlgItem(form, kCode)), "AB12  ");
  typeChord({VK_TAB});
  ASSERT_TRUE(focusReaches(form, kSince));
  // mm/dd/yy, typed out into the amount; back, the caret on the day, and
  // the spinner's upper arrow steps it by one.
  typeAndSettle("122426");
  ASSERT_TRUE(focusReaches(form, kAmount)) << "the date typed out";
  typeChord({VK_SHIFT, VK_TAB});
  ASSERT_TRUE(focusReaches(form, kSince));
  typeChord({VK_HOME});
  typeChord({VK_RIGHT});
  typeChord({VK_RIGHT});
  typeChord({VK_RIGHT});
  HWND since = GetDlgItem(form, kSince);
  RECT outer{};
  GetWindowRect(since, &outer);
  int arrow = GetSystemMetrics(SM_CXVSCROLL);
  clickAt(POINT{outer.right - 2 - arrow / 2, outer.top + 4});
  pumpUntil([&] { return textOf(since) == "12/25/26"; }, 2000);
  EXPECT_EQ(textOf(since), "12/25/26");
  typeChord({VK_TAB});
  ASSERT_TRUE(focusReaches(form, kAmount));

  typeAndSettle("-5");
  typeChord({VK_TAB});
  pumpUntil([] { return false; }, 300);
  EXPECT_EQ(focusOf(form), GetDlgItem(form, kAmount)) << "a negative amount keeps the focus";
  typeChord({VK_HOME});
  typeChord({VK_SHIFT, VK_END});
  typeAndSettle("1234.5");
  typeChord({VK_TAB});
  ASSERT_TRUE(focusReaches(form, kPassword));

  typeAndSettle("s3Cret");
  EXPECT_EQ(textOf(GetDlgItem(form, kPassword)).find_first_of("s3Cret"), std::string::npos)
      << "the window shows no letter of the password";
  typeChord({VK_TAB});
  ASSERT_TRUE(focusReaches(form, kCountry));

  // The search is case by case: "N" finds Netherlands, "No" Norway.
  HWND country = GetDlgItem(form, kCountry);
  typeAndSettle("N");
  EXPECT_EQ(SendMessageA(country, CB_GETCURSEL, 0, 0), 7) << "Netherlands";
  typeAndSettle("o");
  EXPECT_EQ(SendMessageA(country, CB_GETCURSEL, 0, 0), 8) << "Norway";
  typeChord({VK_TAB});
  ASSERT_TRUE(focusReaches(form, kCity));

  HWND city = GetDlgItem(form, kCity);
  wchar_t first[32] = L"";
  SendMessageW(city, LB_GETTEXT, 0, LPARAM(first));
  EXPECT_STREQ(first, L"Berlin") << "the cities sorted";
  typeAndSettle("P");
  EXPECT_EQ(SendMessageA(city, LB_GETCURSEL, 0, 0), 6) << "Paris";
  typeChord({VK_TAB});
  ASSERT_TRUE(focusReaches(form, kNotes));

  typeAndSettle("Call Mon\nVIP");
  EXPECT_EQ(textOf(GetDlgItem(form, kNotes)), "Call Mon\r\nVIP");
  clickAt(centreOf(GetDlgItem(form, IDOK)));
  ASSERT_TRUE(pumpUntil([&] { return !IsWindow(form); }, 3000)) << "OK ended the form";

  const std::string shown =
      "Customer AB12 since 12/25/26: 1,234.50, Norway, Paris, 6-character password; "
      "Call Mon / VIP";
  pumpUntil([&] { return textOf(say) == shown; }, 2000);
  EXPECT_EQ(textOf(say), shown);

  // Cancel ends the form while the amount refuses, and leaves what the
  // window shows.
  chooseFromView(demo, 'U');
  form = shownDialog("Customer");
  ASSERT_TRUE(form);
  ASSERT_TRUE(focusReaches(form, kCode));
  typeAndSettle("zz");
  clickAt(centreOf(GetDlgItem(form, kAmount)));
  ASSERT_TRUE(focusReaches(form, kAmount));
  typeChord({VK_HOME});
  typeAndSettle("-5");
  clickAt(centreOf(GetDlgItem(form, IDCANCEL)));
  ASSERT_TRUE(pumpUntil([&] { return !IsWindow(form); }, 3000)) << "Cancel ended the form";
  EXPECT_EQ(textOf(say), shown);
}

}  // namespace
