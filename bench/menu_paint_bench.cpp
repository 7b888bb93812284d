// A 20-item owner-drawn popup painted by the library's menu painters, in the
// classic and the 2007 look, against the same items drawn with plain
// FillRect and DrawText, side by side in one run.  Goal: under 3x.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "best_time.h"
#include "canvas.h"
#include "corvane/runtime.h"

using namespace cz;

namespace {

constexpr int kItems = 20, kWidth = 220, kHeight = 20;

struct PopupItem {
  std::string text;
  UINT state;
};

// Prompts with shortcuts, one selected item, two checked and one grayed.
std::vector<PopupItem> popupItems() {
  std::vector<PopupItem> items;
  for (int i = 0; i < kItems; ++i) {
    UINT state = i == 3 ? ODS_SELECTED : i == 7 || i == 8 ? ODS_CHECKED : i == 12 ? ODS_GRAYED : 0;
    items.push_back({"&Item " + std::to_string(i + 1) + "\tCtrl+" + char('A' + i), state});
  }
  return items;
}

Item address(const void* p) {
  return Item(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

}  // namespace

int main() {
  Canvas canvas(kWidth, kItems * kHeight);
  HDC dc = canvas.dc();
  const std::vector<PopupItem> items = popupItems();

  auto plain = [&] {
    for (int i = 0; i < kItems; ++i) {
      RECT r{0, i * kHeight, kWidth, (i + 1) * kHeight};
      HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
      FillRect(dc, &r, brush);
      DeleteObject(brush);
      const std::string& text = items[i].text;
      std::size_t tab = text.find('\t');
      RECT t{r.left + 21, r.top + 2, r.right - 21, r.bottom};
      DrawTextA(dc, text.data(), int(tab), &t, 0);
      DrawTextA(dc, text.data() + tab + 1, -1, &t, DT_RIGHT);
    }
    return std::int64_t(1);
  };
  // The library's painters through cached call sites, as the menu classes
  // call them.
  auto paintedWith = [&](auto paint) {
    return [&, paint] {
      for (int i = 0; i < kItems; ++i) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = 100 + i;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = items[i].state;
        dis.hDC = dc;
        dis.rcItem = RECT{0, i * kHeight, kWidth, (i + 1) * kHeight};
        paint(address(&dis), Item(items[i].text));
      }
      return std::int64_t(1);
    };
  };
  auto classic = paintedWith(
      [](const Item& dis, const Item& text) { call("MENUDRAWITEM"_f, dis, text, 0, 0, 0); });
  auto look2007 = paintedWith(
      [](const Item& dis, const Item& text) { call("MENUDRAW2007"_f, dis, text, 0, 0, 0); });

  const int n = 200;
  auto best = bestRoundsInTurn([&] { return roundNsPer(plain, n, 1); },
                               [&] { return roundNsPer(classic, n, 1); },
                               [&] { return roundNsPer(look2007, n, 1); });
  std::printf("a popup of %d owner-drawn items:\n", kItems);
  reportRatio("classic look", best[1], "plain FillRect/DrawText", best[0], 3.0);
  reportRatio("2007 look", best[2], "plain FillRect/DrawText", best[0], 3.0);

  return 0;
}
