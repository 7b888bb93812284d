// VAL, STR, STRZERO and ROUND over any text and extreme numbers, widths and
// decimals.
#include "support/fuzz_input.h"

using namespace cz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshRun();
  fuzz::Input in(data, size);
  fuzz::numberSettings(in);

  std::string text = in.text(80);
  Item read = fuzz::attempt("VAL", {text});
  fuzz::check(read.isNumeric(), "VAL answered no number", text);
  Item number = in.flag() ? read : in.number();
  // Mostly ordinary widths and decimals, so that the formatting itself is explored.
  auto ordinary = [&in] { return in.flag() ? in.number() : Item(std::int64_t(in.byte() % 40)); };
  Item width = ordinary(), decimals = ordinary();

  Item shown = fuzz::attempt("STR", {number});
  fuzz::check(shown.isString(), "STR answered no text");
  for (const char* fn : {"STR", "STRZERO"}) {
    Item fixed = fuzz::attempt(fn, {number, width, decimals});
    std::int64_t w = width.i64();
    // An explicit width within the limit is exactly the width of the text.
    if (fixed.isString() && width.isInteger() && w >= 1 && w <= 200 && decimals.isInteger() &&
        decimals.i64() >= 0 && decimals.i64() <= 200)
      fuzz::check(fixed.len() == std::size_t(w), fn, "answered another width");
  }
  Item rounded = fuzz::attempt("ROUND", {number, decimals});
  if (rounded.isNumeric() && std::isfinite(number.num()) && std::fabs(number.num()) < 1e300)
    fuzz::check(std::isfinite(rounded.num()), "ROUND of a finite number is not finite");
  return 0;
}
