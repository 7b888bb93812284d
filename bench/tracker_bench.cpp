// A solid brush made and deleted through the natives, each reported to the
// resource tracker while 10,000 other entries are live, against the raw
// CreateSolidBrush/DeleteObject pair, side by side in one run.  Goal: under 3x.
#include <windows.h>

#include <cstdio>

#include "best_time.h"
#include "corvane/runtime.h"

using namespace cz;

int main() {
  // Live entries made before the measured brushes, so that each deletion
  // would pass all of them on a search from the start.
  constexpr int kLive = 10000;
  for (int i = 0; i < kLive; ++i) call("CZADDRESOURCE"_f, 0x40000000 + i, "BRUSH");

  auto raw = [] {
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    return std::int64_t(DeleteObject(brush) != 0);
  };
  auto natives = [] {
    Item brush = call("CREATESOLIDBRUSH"_f, int(RGB(10, 20, 30)));
    return std::int64_t(call("DELETEOBJECT"_f, brush).log());
  };

  auto [rawNs, nativeNs] = bestNsPerInTurn(raw, natives, 2000, 1);
  std::printf("a solid brush made and deleted, with %d live tracker entries:\n", kLive);
  reportRatio("CREATESOLIDBRUSH+DELETEOBJECT", nativeNs, "CreateSolidBrush+DeleteObject", rawNs,
              3.0);
  for (int i = 0; i < kLive; ++i) call("CZDELRESOURCE"_f, 0x40000000 + i);
  return 0;
}
