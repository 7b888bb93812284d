// String functions of the run-time library.  Texts are 8-bit and may hold
// zero bytes; case conversion and the character tests know ASCII letters.
#include <algorithm>
#include <string>
#include <vector>

#include "corvane/dates.h"
#include "corvane/sizes.h"
#include "corvane/str_val.h"
#include "corvane/text.h"
#include "arguments.h"

namespace cz {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
bool isLowerAscii(char c) { return c >= 'a' && c <= 'z'; }
bool isDigitAscii(char c) { return c >= '0' && c <= '9'; }

}  // namespace

char upperChar(char c) { return isLowerAscii(c) ? char(c - 'a' + 'A') : c; }
char lowerChar(char c) { return isUpperAscii(c) ? char(c - 'A' + 'a') : c; }

std::string upperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upperChar(c);
  return out;
}

std::string lowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerChar(c);
  return out;
}

std::string_view rightTrimmed(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string_view leftTrimmed(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  return s.substr(i);
}

namespace {

// A length or count argument as a size, never below 0.
std::size_t nonNegative(const Item& n) {
  std::int64_t v = n.i64();
  return v > 0 ? std::size_t(v) : 0;
}

// The text that PADR, PADL and PADC pad: a text as it is, a number as STR
// shows it without leading blanks, a date as DTOC; false for other values.
bool padText(const Item& v, std::string& text) {
  if (v.isString()) {
    text = v.str();
  } else if (v.isNumeric()) {
    text = std::string(leftTrimmed(str(v)));
  } else if (v.isDate()) {
    text = dtoc(v.julian());
  } else {
    return false;
  }
  return true;
}

enum class Pad { Right, Left, Centre };

Item pad(const Frame& f, Pad side, int subCode) {
  std::string text;
  std::size_t width;
  if (!readSize(f[2], width)) return argumentError(f, subCode, EG_STROVERFLOW);
  if (!padText(f[1], text) || !f[2].isNumeric() || width == 0) return "";
  char fill = f[3].isString() && f[3].len() > 0 ? f[3].sv()[0] : ' ';
  if (text.size() >= width) return text.substr(0, width);
  std::size_t missing = width - text.size();
  std::size_t left = side == Pad::Left ? missing : side == Pad::Centre ? missing / 2 : 0;
  return std::string(left, fill) + text + std::string(missing - left, fill);
}

// Lines of a memo text as MEMOLINE and MLCOUNT see them: CR LF (or LF)
// ends a line, a tab moves to the next tab stop, and with word wrap a line
// that would grow past `width` breaks after its last blank (or at the
// width when it has none).
std::vector<std::string> memoLines(std::string_view text, std::size_t width, std::size_t tab,
                                   bool wrap) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      lines.push_back(std::move(line));
      line.clear();
      i += c == '\r' ? 2 : 1;
      continue;
    }
    std::size_t add = c == '\t' ? tab - line.size() % tab : 1;
    if (line.size() + add > width) {
      std::size_t blank = line.find_last_of(' ');
      if (c == ' ' && wrap) {
        ++i;  // the blank that does not fit ends the line
        lines.push_back(std::move(line));
        line.clear();
      } else if (wrap && blank != std::string::npos) {
        std::string rest = line.substr(blank + 1);
        line.resize(blank + 1);
        lines.push_back(std::move(line));
        line = std::move(rest);
      } else {
        lines.push_back(std::move(line));
        line.clear();
      }
      continue;
    }
    line.append(add, c == '\t' ? ' ' : c);
    ++i;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// MEMOLINE and MLCOUNT read the width (79), tab size (4) and wrap (.T.)
// from the given argument positions.
std::vector<std::string> memoLinesOf(const Frame& f, int widthArg, int tabArg, int wrapArg,
                                     std::size_t& width) {
  std::int64_t w = f[widthArg].isNumeric() ? f[widthArg].i64() : 79;
  width = w < 1 ? 79 : std::size_t(std::min<std::int64_t>(w, 65535));
  std::int64_t t = f[tabArg].isNumeric() ? f[tabArg].i64() : 4;
  std::size_t tab = t < 1 ? 4 : std::size_t(std::min<std::int64_t>(t, 65535));
  if (tab >= width) tab = width > 1 ? width - 1 : 1;
  bool wrap = f[wrapArg].isLogical() ? f[wrapArg].log() : true;
  return memoLines(f[1].sv(), width, tab, wrap);
}

// Little-endian bytes of the low `bytes` bytes of n (I2BIN, L2BIN).
std::string binary(std::int64_t n, int bytes) {
  std::string out(std::size_t(bytes), '\0');
  for (int i = 0; i < bytes; ++i) out[std::size_t(i)] = char((std::uint64_t(n) >> (8 * i)) & 0xFF);
  return out;
}

// A signed number from the first `bytes` bytes of a text (missing bytes are 0).
std::int64_t fromBinary(std::string_view s, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes && std::size_t(i) < s.size(); ++i)
    v |= std::uint32_t(static_cast<unsigned char>(s[std::size_t(i)])) << (8 * i);
  return bytes == 2 ? std::int64_t(std::int16_t(v)) : std::int64_t(std::int32_t(v));
}

bool firstIs(const Item& v, bool (*test)(char)) {
  return v.isString() && v.len() > 0 && test(v.sv()[0]);
}

}  // namespace

CZ_FUNCTION(ALLTRIM) {
  if (!f[1].isString()) return argumentError(f, 2022);
  return allTrimmed(f[1].sv());
}

CZ_FUNCTION(LTRIM) {
  if (!f[1].isString()) return argumentError(f, 1101);
  return leftTrimmed(f[1].sv());
}

CZ_FUNCTION(RTRIM) {
  if (!f[1].isString()) return argumentError(f, 1100);
  return rightTrimmed(f[1].sv());
}

CZ_FUNCTION(TRIM) {
  if (!f[1].isString()) return argumentError(f, 1100);
  return rightTrimmed(f[1].sv());
}

CZ_FUNCTION(UPPER) {
  if (!f[1].isString()) return argumentError(f, 1102);
  return upperCase(f[1].sv());
}

CZ_FUNCTION(LOWER) {
  if (!f[1].isString()) return argumentError(f, 1103);
  return lowerCase(f[1].sv());
}

// SUBSTR(cText, nStart, [nCount]): a negative start counts from the end,
// 0 is the first character; a start past the end or a count below 1 gives
// the empty text.
CZ_FUNCTION(SUBSTR) {
  if (!f[1].isString() || !f[2].isNumeric() || (f.pcount() >= 3 && !f[3].isNumeric()))
    return argumentError(f, 1110);
  std::string_view s = f[1].sv();
  std::int64_t size = std::int64_t(s.size());
  std::int64_t pos = f[2].i64();
  if (pos < 0)
    pos = std::max<std::int64_t>(pos + size, 0);
  else if (pos > 0)
    --pos;
  if (pos >= size) return "";
  std::int64_t count = f.pcount() >= 3 ? std::min(f[3].i64(), size - pos) : size - pos;
  if (count <= 0) return "";
  return s.substr(std::size_t(pos), std::size_t(count));
}

CZ_FUNCTION(LEFT) {
  if (!f[1].isString() || !f[2].isNumeric()) return argumentError(f, 1124);
  return f[1].sv().substr(0, nonNegative(f[2]));
}

CZ_FUNCTION(RIGHT) {
  if (!f[1].isString() || !f[2].isNumeric()) return "";
  std::string_view s = f[1].sv();
  std::size_t n = std::min(nonNegative(f[2]), s.size());
  return s.substr(s.size() - n);
}

// AT(cSearch, cText): the position of the first occurrence, 0 when none
// (and for an empty cSearch).
CZ_FUNCTION(AT) {
  if (!f[1].isString() || !f[2].isString()) return argumentError(f, 1108);
  if (f[1].len() == 0) return 0;
  std::size_t at = f[2].sv().find(f[1].sv());
  return at == std::string_view::npos ? 0 : std::int64_t(at + 1);
}

CZ_FUNCTION(RAT) {
  if (!f[1].isString() || !f[2].isString() || f[1].len() == 0) return 0;
  std::size_t at = f[2].sv().rfind(f[1].sv());
  return at == std::string_view::npos ? 0 : std::int64_t(at + 1);
}

// STRTRAN(cText, cSearch, [cReplace], [nStart], [nCount]): replaces the
// occurrences from the nStart-th on, nCount of them (all by default).
CZ_FUNCTION(STRTRAN) {
  if (!f[1].isString() || !f[2].isString()) return argumentError(f, 1126);
  std::string_view s = f[1].sv(), search = f[2].sv(), with = f[3].sv();
  std::int64_t start = f[4].isNumeric() ? f[4].i64() : 1;
  bool all = !f[5].isNumeric();
  std::int64_t count = all ? 0 : f[5].i64();
  if (search.empty() || start < 1 || (!all && count <= 0)) return f[1];
  std::string out;
  std::size_t from = 0;
  std::int64_t seen = 0, done = 0;
  for (std::size_t at; (at = s.find(search, from)) != std::string_view::npos;) {
    if (!all && done >= count) break;
    out += s.substr(from, at - from);
    if (++seen >= start) {
      out += with;
      ++done;
    } else {
      out += search;
    }
    from = at + search.size();
  }
  out += s.substr(from);
  return out;
}

// STUFF(cText, nStart, nDelete, cInsert): a start of 0 inserts in front, a
// start below 0 or past the end appends; a delete count below 0 or past
// the end deletes to the end.
CZ_FUNCTION(STUFF) {
  if (!f[1].isString()) return "";
  std::string_view s = f[1].sv();
  std::int64_t size = std::int64_t(s.size());
  std::int64_t pos = f[2].i64();
  if (pos != 0) pos = (pos < 1 || pos > size) ? size : pos - 1;
  std::int64_t del = f[3].i64();
  if (del != 0 && (del < 1 || del > size - pos)) del = size - pos;
  return std::string(s.substr(0, std::size_t(pos))) + f[4].str() +
         std::string(s.substr(std::size_t(pos + del)));
}

CZ_FUNCTION(REPLICATE) {
  if (!f[1].isString() || !f[2].isNumeric()) return argumentError(f, 1106);
  std::size_t times;
  std::string_view s = f[1].sv();
  if (!readSize(f[2], times) || (!s.empty() && !withinSizeLimit(std::uint64_t(times) * s.size())))
    return argumentError(f, 1234, EG_STROVERFLOW);
  if (times == 0 || s.empty()) return "";
  std::string out;
  out.reserve(times * s.size());
  for (std::size_t i = 0; i < times; ++i) out += s;
  return out;
}

CZ_FUNCTION(SPACE) {
  if (!f[1].isNumeric()) return argumentError(f, 1105);
  std::size_t n;
  if (!readSize(f[1], n)) return argumentError(f, 1233, EG_STROVERFLOW);
  return std::string(n, ' ');
}

CZ_FUNCTION(PADR) { return pad(f, Pad::Right, 1125); }
CZ_FUNCTION(PADL) { return pad(f, Pad::Left, 1125); }
CZ_FUNCTION(PADC) { return pad(f, Pad::Centre, 1125); }

CZ_FUNCTION(CHR) {
  if (!f[1].isNumeric()) return argumentError(f, 1104);
  return std::string(1, char(std::uint8_t(f[1].i64() & 0xFF)));
}

CZ_FUNCTION(ASC) {
  if (!f[1].isString()) return argumentError(f, 1107);
  return f[1].len() ? int(static_cast<unsigned char>(f[1].sv()[0])) : 0;
}

CZ_FUNCTION(ISDIGIT) { return firstIs(f[1], isDigitAscii); }
CZ_FUNCTION(ISALPHA) {
  return firstIs(f[1], [](char c) { return isUpperAscii(c) || isLowerAscii(c); });
}
CZ_FUNCTION(ISUPPER) { return firstIs(f[1], isUpperAscii); }
CZ_FUNCTION(ISLOWER) { return firstIs(f[1], isLowerAscii); }

// EMPTY: NIL, blank texts, 0, the empty date, .F., empty arrays and null
// pointers are empty.
CZ_FUNCTION(EMPTY) {
  const Item& v = f[1];
  switch (v.type()) {
    case Type::Nil: return true;
    case Type::Logical: return !v.log();
    case Type::Integer:
    case Type::Double: return v.num() == 0.0;
    case Type::String: return std::all_of(v.sv().begin(), v.sv().end(), isBlank);
    case Type::Date: return v.julian() == 0;
    case Type::Array:
    case Type::Object: return v.len() == 0;
    case Type::Pointer: return v.ptr() == nullptr;
    default: return false;
  }
}

// MEMOLINE(cText, [nWidth], [nLine], [nTabSize], [lWrap]): line nLine padded
// to nWidth; the empty text past the last line.
CZ_FUNCTION(MEMOLINE) {
  std::size_t width;
  std::vector<std::string> lines = memoLinesOf(f, 2, 4, 5, width);
  std::int64_t n = f[3].isNumeric() ? f[3].i64() : 1;
  if (n < 1 || std::uint64_t(n) > lines.size()) return "";
  std::string line = lines[std::size_t(n - 1)];
  line.resize(width, ' ');
  return line;
}

// MLCOUNT(cText, [nWidth], [nTabSize], [lWrap]).
CZ_FUNCTION(MLCOUNT) {
  std::size_t width;
  return std::int64_t(memoLinesOf(f, 2, 3, 4, width).size());
}

CZ_FUNCTION(I2BIN) { return binary(f[1].i64(), 2); }
CZ_FUNCTION(L2BIN) { return binary(f[1].i64(), 4); }
CZ_FUNCTION(BIN2I) { return fromBinary(f[1].sv(), 2); }
CZ_FUNCTION(BIN2L) { return fromBinary(f[1].sv(), 4); }

}  // namespace cz
