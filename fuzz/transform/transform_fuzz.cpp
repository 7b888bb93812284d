// TRANSFORM and the picture parser: any picture over texts, numbers, dates
// and logicals, under the SET switches that change what it shows.
#include "corvane/picture.h"
#include "support/fuzz_input.h"

using namespace cz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshRun();
  fuzz::Input in(data, size);
  fuzz::numberSettings(in);
  static const char* const formats[] = {"mm/dd/yy", "dd.mm.yyyy", "yyyy-mm-dd", "ddmmyy"};
  settings().dateFormat = formats[in.pick(4)];

  std::string picture = in.text(80);
  Picture parsed = parsePicture(picture);
  fuzz::check(parsed.width >= 0, "negative @S width", picture);

  Item value;
  switch (in.pick(4)) {
    case 0: value = in.text(80); break;
    case 1: value = in.number(); break;
    case 2: value = Item::date(std::int32_t(std::uint32_t(in.bits(4)))); break;
    default: value = in.flag(); break;
  }
  Item shown = fuzz::attempt("TRANSFORM", {value, picture});
  fuzz::check(shown.isString(), "TRANSFORM answered no text", picture);
  if (parsed.width > 0 && value.isString())
    fuzz::check(shown.len() <= std::size_t(parsed.width), "@S width exceeded", picture);
  return 0;
}
