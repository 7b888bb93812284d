// A 20-item owner-drawn popup painted by the library's menu painters, in the
// classic and the 2007 look, against the same items drawn with plain
// FillRect and DrawText, side by side in one run.  Goal: under 3x.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "best_time.h"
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
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kItems * kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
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
  };
  auto painted = [&](const char* painter) {
    return [&, painter] {
      for (int i = 0; i < kItems; ++i) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = 100 + i;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = items[i].state;
        dis.hDC = dc;
        dis.rcItem = RECT{0, i * kHeight, kWidth, (i + 1) * kHeight};
        callByName(painter, std::vector<Item>{address(&dis), Item(items[i].text), Item(0),
                                              Item(0), Item(0)});
      }
    };
  };

  const int rounds = 200;
  double plainNs = bestNsPer(plain, rounds);
  double classicNs = bestNsPer(painted("MENUDRAWITEM"), rounds);
  double look2007Ns = bestNsPer(painted("MENUDRAW2007"), rounds);
  std::printf("plain FillRect/DrawText: %9.0f ns per popup of %d items\n", plainNs, kItems);
  std::printf("classic look:            %9.0f ns per popup\n", classicNs);
  std::printf("2007 look:               %9.0f ns per popup\n", look2007Ns);
  std::printf("ratio classic: %.2f (goal: under 3)\n", classicNs / plainNs);
  std::printf("ratio 2007:    %.2f (goal: under 3)\n", look2007Ns / plainNs);

  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
  return 0;
}
