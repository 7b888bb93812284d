// Colour numbers: components replaced or shifted, and colours, colour pairs,
// gradient bands and colour blocks written as source code.
#include <windows.h>

#include <algorithm>
#include <string>

#include "corvane/runtime.h"
#include "corvane/str_val.h"

namespace cz {
namespace {

// Works on colour numbers in two ways: NRGBRESET and NRGBADD split one into components, change
// them and put them together again, while CCLRTOCODE turns a value into program text. For the
// text, colourCode picks a writer by the value's type, and the array and block writers call it
// back for their parts, so that bands inside a block come out nested. An empty string stands for a
// value that has no code.
int clampComponent(std::int64_t n) { return int(std::clamp<std::int64_t>(n, 0, 255)); }

Item rgb(int red, int green, int blue) { return std::int64_t(RGB(red, green, blue)); }

struct Components {
  int red, green, blue;
};

// The lowest byte is red and the third one blue: 8388608 is 128 * 65536 and gives {0, 0, 128}.
Components componentsOf(const Item& colour) {
  auto c = COLORREF(std::uint32_t(colour.nl()));
  return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

constexpr const char* kCrLf = "\r\n";

// Searched from the top, so a colour listed twice gets its first name: 12632256 is written
// CLR_HGRAY.
const struct {
  const char* name;
  std::int64_t colour;
} kColourNames[] = {
    {"CLR_BLACK", 0},        {"CLR_BLUE", 8388608},   {"CLR_GREEN", 32768},
    {"CLR_CYAN", 8421376},   {"CLR_RED", 128},        {"CLR_MAGENTA", 8388736},
    {"CLR_BROWN", 32896},    {"CLR_HGRAY", 12632256}, {"CLR_LIGHTGRAY", 12632256},
    {"CLR_GRAY", 8421504},   {"CLR_HBLUE", 16711680}, {"CLR_HGREEN", 65280},
    {"CLR_HCYAN", 16776960}, {"CLR_HRED", 255},       {"CLR_HMAGENTA", 16711935},
    {"CLR_YELLOW", 65535},   {"CLR_WHITE", 16777215},
};

std::string padRight(const std::string& text, int width) {
  return call("PADR"_f, text, width).str();
}

// Three blanks in front of every line.
std::string indented(const std::string& code) {
  std::string out = "   " + code;
  // The step of 5 passes the line break and the three blanks just put after it.
  for (std::size_t at = out.find(kCrLf); at != std::string::npos; at = out.find(kCrLf, at + 5))
    out.insert(at + 2, "   ");
  return out;
}

// Declared early because arrayCode and blockCode call it and it calls them.
std::string colourCode(const Item& x);

std::string numberCode(const Item& n) {
  for (const auto& entry : kColourNames)
    if (n.num() == double(entry.colour)) return entry.name;
  Components c = componentsOf(n);
  auto part = [](int v) { return formatNumber(Item(v), 4, 0); };
  return "RGB(" + part(c.red) + "," + part(c.green) + "," + part(c.blue) + " )";
}

std::string arrayCode(const Item& a) {
  // colourCode has already turned away an empty array, so a first element exists.
  if (a[1].isArray()) {
    std::string code = std::string("{ ;") + kCrLf;
    for (std::size_t i = 1; i <= a.len(); ++i)
      code += "   " + colourCode(a[i]) + (i < a.len() ? ", ;" : "  ;") + kCrLf;
    return code + "}";
  }
  switch (a.len()) {
    case 1: return "{ " + colourCode(a[1]) + " }";
    case 2:
      // PADR lines up the columns of successive bands, and would cut a code longer than its width.
      return "{ " + padRight(colourCode(a[1]) + ",", 23) + padRight(colourCode(a[2]), 22) + " }";
    case 3: {
      std::string fraction = call("TRIMZERO"_f, formatNumber(a[1], 6, 4)).str();
      return "{ " + padRight(fraction + ",", 8) + padRight(colourCode(a[2]) + ",", 23) +
             padRight(colourCode(a[3]), 22) + " }";
    }
    default: return "";
  }
}

// A block that answers colours for .F. and .T. (a mouse-over or an inverted
// state): one code when both agree, else an If() over lInvert.
std::string blockCode(const Item& b) {
  // The block is run here, so the text records the colours it answers now, not how it works them
  // out.
  std::string whenTrue = colourCode(b.eval(true));
  std::string whenFalse = colourCode(b.eval(false));
  if (whenTrue == whenFalse) {
    if (whenTrue.find(kCrLf) == std::string::npos) return "{ || " + whenTrue + " }";
    return std::string("{ || ;") + kCrLf + indented(whenTrue) + " ;" + kCrLf + "}";
  }
  return std::string("{ | lInvert | If( ! lInvert, ;") + kCrLf + indented(whenFalse) + ",;" +
         kCrLf + indented(whenTrue) + " ;" + kCrLf + ") }";
}

std::string colourCode(const Item& x) {
  if (call("EMPTY"_f, x).log()) return "";
  if (x.isNumeric()) return numberCode(x);
  if (x.isArray()) return arrayCode(x);
  if (x.isBlock()) return blockCode(x);
  return "";
}

}  // namespace

// NRGBRESET(nColor, [nRed], [nGreen], [nBlue]): each component given
// replaces nColor's.
CZ_FUNCTION(NRGBRESET) {
  Components c = componentsOf(f[1]);
  auto pick = [&](int n, int own) { return f[n].isNumeric() ? clampComponent(f[n].i64()) : own; };
  return rgb(pick(2, c.red), pick(3, c.green), pick(4, c.blue));
}

// NRGBADD(nColor, [nRed], [nGreen], [nBlue]): each amount is added to
// nColor's component.
CZ_FUNCTION(NRGBADD) {
  Components c = componentsOf(f[1]);
  // Without the limit RGB would keep only the low byte of a sum: 200 + 100 would turn into 44
  // instead of 255.
  auto add = [&](int n, int own) { return clampComponent(own + f[n].i64()); };
  return rgb(add(2, c.red), add(3, c.green), add(4, c.blue));
}

CZ_FUNCTION(CCLRTOCODE) { return colourCode(f[1]); }

}  // namespace cz
