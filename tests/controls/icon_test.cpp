// TIcon through real windows: its place and size, the icon painted from a
// file and from a resource, the holder without a window, and icons that
// cannot be read keeping the one shown; a new icon always frees the old.
#include <gtest/gtest.h>

#include "control_images.h"
#include "control_support.h"
#include "corvane/icon.h"
#include <fstream>

#include "gui_test.h"
#include "item_binding.h"
#include "test_files.h"

using namespace ctltest;
using cz::test::captureClient;
using cz::test::rgbOf;
using cz::test::Scratch;
using I = TIconData;

namespace {

HICON iconOf(const Item& icon) {
  return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(icon[I::hIcon].i64()));
}

// A destroyed icon answers no information.
bool iconAlive(HICON h) {
  ICONINFO info{};
  if (!GetIconInfo(h, &info)) return false;
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return true;
}

TEST(IconControl, ShowsTheFileIconAtItsPlaceWithTheParentThroughItsFrame) {
  Scratch dir("icon_paint");
  writeIcon(dir.path("red.ico"), RGB(255, 0, 0));
  Item parent = newParent();
  Item icon = TIcon::New(
      {.nRow = 1.4285714285714286, .nCol = 2.25, .cIcoFile = dir.path("red.ico"), .oWnd = parent});
  EXPECT_EQ(icon[W::nTop].ni(), 20);
  EXPECT_EQ(icon[W::nLeft].ni(), 18);
  HWND hwnd = hwndOf(icon);
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  EXPECT_STREQ(cls, "TICON");
  RECT r = rectInParent(hwnd);
  EXPECT_EQ(r.left, 18);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 33) << "nRight is nLeft + 32, both edges inside";
  EXPECT_EQ(r.bottom - r.top, 33);
  ASSERT_NE(iconOf(icon), nullptr);

  InvalidateRect(hwnd, nullptr, TRUE);
  settle();
  auto shot = captureClient(hwndOf(parent));
  EXPECT_EQ(shot.at(18 + 16, 20 + 16), 0xFF0000u) << "the icon's colour";
  std::uint32_t pane = rgbOf(COLORREF(parent[W::nClrPane].nl()));
  EXPECT_EQ(shot.at(18 + 1, 20 + 1), pane) << "the transparent frame shows the pane";
  EXPECT_NE(shot.at(18 + 4, 20 + 4), pane);
}

TEST(IconControl, AHolderWithoutParentKeepsTheIconUntilItsEnd) {
  Scratch dir("icon_holder");
  writeIcon(dir.path("blue.ico"), RGB(0, 0, 255));
  Item holder = TIcon::New({.cIcoFile = dir.path("blue.ico")});
  EXPECT_EQ(holder[W::hWnd].ni(), 0);
  EXPECT_TRUE(holder[W::oWnd].isNil());
  HICON h = iconOf(holder);
  ASSERT_TRUE(iconAlive(h));
  holder.send("End"_m);
  EXPECT_FALSE(iconAlive(h));
  EXPECT_EQ(holder[I::hIcon].ni(), 0);

  // A window given an icon file name keeps it in a holder.
  Item wnd = TWindow::New({.cTitle = "with icon", .oIcon = Item(dir.path("blue.ico"))});
  ASSERT_TRUE(isKindOf(wnd[W::oIcon], "TICON"));
  EXPECT_TRUE(iconAlive(iconOf(wnd[W::oIcon])));
}

// The resource wins over the file; the file's icon is not kept alive.
TEST(IconControl, TheResourceReplacesTheFileIconWhichIsFreed) {
  Scratch dir("icon_both");
  writeIcon(dir.path("red.ico"), RGB(255, 0, 0));
  Item file = TIcon::New({.cIcoFile = dir.path("red.ico")});
  Item both = TIcon::New({.cResName = "CZICON", .cIcoFile = dir.path("red.ico")});
  ASSERT_NE(iconOf(both), nullptr);
  EXPECT_NE(iconOf(both), iconOf(file));
  HICON resource = LoadIconA(GetModuleHandleA(nullptr), "CZICON");
  EXPECT_EQ(iconOf(both), resource);
  file.send("End"_m);
}

// Binding to an item reloads the icons: the handle New loaded is freed.
TEST(IconControl, BindingToAnItemFreesTheIconNewLoaded) {
  Scratch dir("icon_bind");
  writeIcon(dir.path("red.ico"), RGB(255, 0, 0));
  Item host = newLaterHost();
  Item icon = TIcon::New({.cIcoFile = dir.path("red.ico"), .oWnd = host});
  EXPECT_TRUE(host[W::aControls][1].sameAs(icon));
  EXPECT_EQ(icon[W::nClrPane].nl(), long(RGB(200, 210, 220))) << "the parent's colours";
  HICON fromNew = iconOf(icon);
  ASSERT_TRUE(iconAlive(fromNew));

  Item parent = newParent();
  HWND item = bindToItem(icon, parent, "TICON", 0);
  EXPECT_EQ(hwndOf(icon), item);
  EXPECT_TRUE(iconAlive(iconOf(icon)));
  EXPECT_NE(iconOf(icon), fromNew);
  EXPECT_FALSE(iconAlive(fromNew)) << "the first handle is freed, not lost";
}

// Names that give no icon change nothing: the icon shown stays.
TEST(IconControl, NamesThatGiveNoIconKeepTheIconShown) {
  Scratch dir("icon_bad");
  writeIcon(dir.path("red.ico"), RGB(255, 0, 0));
  std::string good = cz::test::readFile(dir.path("red.ico"));
  std::ofstream(dir.path("empty.ico"), std::ios::binary) << "";
  std::ofstream(dir.path("cut.ico"), std::ios::binary) << good.substr(0, 30);
  std::ofstream(dir.path("text.ico"), std::ios::binary) << "not an icon at all";
  Item parent = newParent();
  Item icon = TIcon::New({.cIcoFile = dir.path("red.ico"), .oWnd = parent});
  HICON shown = iconOf(icon);
  ASSERT_NE(shown, nullptr);
  for (const char* file : {"missing.ico", "empty.ico", "cut.ico", "text.ico"}) {
    icon.send("SetFile"_m, dir.path(file));
    EXPECT_EQ(iconOf(icon), shown) << file;
    EXPECT_TRUE(iconAlive(shown)) << file;
  }
  for (Item name : {Item(""), Item("NOSUCHICON"), Item()}) {
    icon.send("SetName"_m, name);
    EXPECT_EQ(iconOf(icon), shown);
  }
  EXPECT_EQ(icon[I::cIcoFile].str(), dir.path("red.ico").c_str());

  icon.send("SetName"_m, "CZICON");
  EXPECT_EQ(iconOf(icon), LoadIconA(GetModuleHandleA(nullptr), "CZICON"));
  EXPECT_FALSE(iconAlive(shown));
}

}  // namespace
