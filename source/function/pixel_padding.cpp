// Texts padded to a width in pixels, measured with the screen's device
// context and its current font (GETTEXTWIDTH(0, text)).
#include <string>

#include "corvane/runtime.h"

namespace cz {
namespace {

std::int64_t widthOf(const std::string& text) { return call("GETTEXTWIDTH"_f, 0, text).i64(); }

enum class Side { Left, Right };

// Adds cFill on one side until the text is at least nPixels wide.  A fill
// that adds no width leaves the text as it is.
std::string padToPixels(const Frame& f, Side side) {
  std::string text = f[1].str();
  std::string fill = f[3].isString() ? f[3].str() : " ";
  std::int64_t pixels = f[2].i64();
  for (std::int64_t width = widthOf(text); width < pixels;) {
    std::string longer = side == Side::Right ? text + fill : fill + text;
    std::int64_t grown = widthOf(longer);
    if (grown <= width) break;
    text = std::move(longer);
    width = grown;
  }
  return text;
}

}  // namespace

CZ_FUNCTION(XPADR) { return padToPixels(f, Side::Right); }
CZ_FUNCTION(XPADL) { return padToPixels(f, Side::Left); }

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
