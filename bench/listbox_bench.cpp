// 10,000 texts put into a list box through TListBox:SetItems (the array kept
// in step with the control, the selection stored) against LB_RESETCONTENT
// and LB_ADDSTRING of the same texts to a raw list box, side by side in one
// run; both answer the count they hold.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "best_time.h"
#include "corvane/listbox.h"
#include "corvane/runtime.h"
#include "corvane/window.h"

using namespace cz;

int main() {
  constexpr int kTexts = 10000;
  std::vector<std::string> texts;
  Item items = Item::array();
  for (int i = 0; i < kTexts; ++i) {
    texts.push_back("item " + std::to_string(i * 7919 % kTexts));
    items.push(texts.back());
  }
  Item wnd = TWindow::New(
      {.nTop = 0, .nLeft = 0, .nBottom = 300, .nRight = 300, .cTitle = "bench", .lPixel = true});
  Var selected(1);
  Item list = TListBox::New({.nRow = 0,
                             .nCol = 0,
                             .bSetGet = block(with(selected),
                                              [](Item& n, const Item& v) {
                                                if (!v.isNil()) n = v;
                                                return n;
                                              }),
                             .nWidth = 200,
                             .nHeight = 200,
                             .oWnd = wnd,
                             .lPixel = true});
  HWND raw =
      CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 0, 0, 200,
                      200, reinterpret_cast<HWND>(std::uintptr_t(wnd[TWindowData::hWnd].i64())),
                      nullptr, GetModuleHandleA(nullptr), nullptr);
  auto throughSetItems = [&] {
    Item copy = Item::array();
    for (std::size_t i = 1; i <= items.len(); ++i) copy.push(items[i]);
    list.send("SetItems"_m, copy);
    return list.send("Len"_m).i64();
  };
  auto rawAdds = [&] {
    SendMessageA(raw, LB_RESETCONTENT, 0, 0);
    for (const std::string& t : texts)
      SendMessageA(raw, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    SendMessageA(raw, LB_SETCURSEL, 0, 0);
    return std::int64_t(SendMessageA(raw, LB_GETCOUNT, 0, 0));
  };
  auto [rawNs, setItemsNs] = bestNsPerInTurn(rawAdds, throughSetItems, 1, kTexts);
  reportRatio("SetItems of 10,000 texts", setItemsNs, "LB_ADDSTRING to a raw list box", rawNs, 2.0);
  DestroyWindow(raw);
  wnd.send("End"_m);
  return 0;
}
