// A dialog of 100 buttons opened and closed through TDialog:Activate (the
// template built from the objects, every control bound by id, End) against
// DialogBoxIndirectParam of the same template with a procedure that only
// ends it, measured side by side in one run.
#include <windows.h>

#include <cstdio>
#include <string>

#include "best_time.h"
#include "corvane/control.h"
#include "corvane/dialog.h"
#include "corvane/runtime.h"

using namespace cz;

namespace {

INT_PTR CALLBACK endAtOnce(HWND hDlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) EndDialog(hDlg, 1);
  return 0;
}

}  // namespace

int main() {
  Item dialog = TDialog::New({.nTop = 10,
                              .nLeft = 10,
                              .nBottom = 610,
                              .nRight = 810,
                              .cCaption = "bench",
                              .lPixel = true});
  for (int i = 0; i < 100; ++i)
    TButton::New({.nRow = 5 + (i / 10) * 14,
                  .nCol = 5 + (i % 10) * 38,
                  .cCaption = "&" + std::to_string(i),
                  .oWnd = dialog,
                  .nWidth = 34,
                  .nHeight = 12,
                  .lPixel = true});
  const std::string tmpl = dialog.send("cToChar"_m, 0).str();

  auto throughActivate = [&] {
    TDialog::Activate(dialog, {.bInit = block([](const Item& self) {
                                 self.send("End"_m, 1);
                                 return Item();
                               })});
    return dialog[TWindowData::nResult].i64();
  };
  auto raw = [&] {
    return std::int64_t(DialogBoxIndirectParamA(GetModuleHandleA(nullptr),
                                                reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()),
                                                nullptr, endAtOnce, 0));
  };
  auto [rawNs, activateNs] = bestNsPerInTurn(raw, throughActivate, 1, 1);
  reportRatio("100-control dialog Activate", activateNs, "DialogBoxIndirectParam", rawNs, 3.0);
  return 0;
}
