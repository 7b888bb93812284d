// Texts padded to a width in pixels, measured with the screen's device
// context and its current font (GETTEXTWIDTH(0, text)).
#include <string>

#include "corvane/runtime.h"
#include "corvane/sizes.h"

namespace cz {
namespace {

std::int64_t widthOf(const std::string& text) { return call("GETTEXTWIDTH"_f, 0, text).i64(); }

enum class Side { Left, Right };

// Adds cFill on one side until the text is at least nPixels wide, as many
// fills at a time as the missing pixels take by the last fill's width.  A
// fill that adds no width leaves the text as it is.
std::string padToPixels(const Frame& f, Side side, std::int64_t pixels) {
  std::string text = f[1].str();
  std::string fill = f[3].isString() ? f[3].str() : " ";
  for (std::int64_t width = widthOf(text); width < pixels;) {
    std::string one = side == Side::Right ? text + fill : fill + text;
    std::int64_t step = widthOf(one) - width;
    if (step <= 0) break;
    std::size_t times = std::size_t(std::max<std::int64_t>((pixels - width) / step, 1));
    if (!withinSizeLimit(std::uint64_t(times) * fill.size() + text.size())) break;
    std::string fills;
    for (std::size_t i = 0; i < times; ++i) fills += fill;
    text = side == Side::Right ? text + fills : fills + text;
    width = widthOf(text);
  }
  return text;
}

// The width in pixels is a size: beyond the limit it raises the string
// overflow error.
Item padded(const Frame& f, Side side) {
  std::size_t pixels;
  if (!readSize(f[2], pixels)) {
    ErrorInfo e;
    e.genCode = EG_STROVERFLOW;
    e.operation = f.symbol()->name;
    e.args = Item::array({f[1], f[2], f[3]});
    return raiseSubstitute(std::move(e));
  }
  return padToPixels(f, side, std::int64_t(pixels));
}

}  // namespace

CZ_FUNCTION(XPADR) { return padded(f, Side::Right); }
CZ_FUNCTION(XPADL) { return padded(f, Side::Left); }

// XPADC(cText, nPixels, [cFill]): the trimmed text centred in as many fill
// characters as the missing pixels take.
CZ_FUNCTION(XPADC) {
  std::string text = f[1].str();
  std::string trimmed = call("ALLTRIM"_f, text).str();
  std::string fill = f[3].isString() ? f[3].str() : " ";
  std::int64_t pixels = f[2].i64();
  std::int64_t width = widthOf(text);
  std::int64_t fillWidth = widthOf(fill);
  if (pixels <= width || fillWidth <= 0) return trimmed;
  std::int64_t length = std::int64_t(text.size()) + (pixels - width) / fillWidth;
  return call("PADC"_f, trimmed, length, fill);
}

// GETFREESYSTEMRESOURCES(): always 90 (per cent).
CZ_FUNCTION(GETFREESYSTEMRESOURCES) { return 90; }

}  // namespace cz
