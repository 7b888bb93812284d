// GRADIENT over 800 x 600, called by name as xBase code calls it, against
// the same brush-per-line loop written in C++, side by side in one run.
// Goal: at most 1.2x.
#include <windows.h>

#include <cstdio>

#include "best_time.h"
#include "canvas.h"
#include "corvane/runtime.h"

using namespace cz;

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr COLORREF kFrom = RGB(10, 40, 200), kTo = RGB(240, 200, 30);

// One line per 8.8 fixed-point colour step, each with a brush of its own.
void gradientLoop(HDC dc) {
  const int n = kHeight - 1;
  const int from[3] = {GetRValue(kFrom), GetGValue(kFrom), GetBValue(kFrom)};
  const int to[3] = {GetRValue(kTo), GetGValue(kTo), GetBValue(kTo)};
  int step[3], acc[3];
  for (int c = 0; c < 3; ++c) step[c] = (to[c] - from[c]) * 256 / n, acc[c] = from[c] * 256;
  for (int k = 0; k < n; ++k) {
    RECT band{0, k, kWidth, k + 2};
    HBRUSH brush = CreateSolidBrush(RGB(acc[0] / 256, acc[1] / 256, acc[2] / 256));
    FillRect(dc, &band, brush);
    DeleteObject(brush);
    for (int c = 0; c < 3; ++c) acc[c] += step[c];
  }
}

}  // namespace

int main() {
  Canvas canvas(kWidth, kHeight);
  HDC dc = canvas.dc();

  const Item hDC = canvas.item();
  const Item rect = Item::array({0, 0, kHeight - 1, kWidth});
  auto library = [&] {
    call("GRADIENT"_f, hDC, rect, std::int64_t(kFrom), std::int64_t(kTo), true);
    return std::int64_t(1);
  };
  auto plain = [&] {
    gradientLoop(dc);
    return std::int64_t(1);
  };

  auto [lib, raw] = bestNsPerInTurn(library, plain, 20, 1);
  std::printf("a vertical gradient of %d x %d:\n", kWidth, kHeight);
  reportRatio("GRADIENT by name", lib, "brush-per-line loop in C++", raw, 1.2);

  return 0;
}
