// Pictures and TRANSFORM.
#include "corvane/picture.h"

#include <cctype>
#include <cmath>

#include "corvane/dates.h"
#include "corvane/settings.h"
#include "corvane/str_val.h"
#include "corvane/text.h"
#include "arguments.h"

namespace cz {
namespace {


// Texts: each template place takes the next character of the value; a
// literal takes one too unless @R inserts it.  The result ends with the
// template or the value, whichever ends first; with @R the rest of the
// template becomes blanks.
std::string transformText(std::string_view value, const Picture& pic) {
  bool toUpper = pic.has('!');
  std::string out;
  if (pic.mask.empty()) {
    out = toUpper ? upperCase(value) : std::string(value);
  } else {
    std::size_t src = 0, i = 0;
    for (; i < pic.mask.size() && src < value.size(); ++i) {
      char c = pic.mask[i];
      if (c == '!') {
        out += upperChar(value[src++]);
      } else if (c == 'Y' || c == 'y') {
        char v = upperChar(value[src++]);
        out += v == 'T' || v == 'Y' ? 'Y' : 'N';
      } else if (isTextPlace(c)) {
        out += toUpper ? upperChar(value[src]) : value[src];
        ++src;
      } else {
        out += c;
        if (!pic.has('R')) ++src;
      }
    }
    if (pic.has('R')) out.append(pic.mask.size() - i, ' ');
  }
  if (pic.width > 0 && out.size() > std::size_t(pic.width)) out.resize(std::size_t(pic.width));
  return out;
}

// Logicals: the first L or # place shows T or F, the first Y place Y or N;
// without @R only the template's first character is used.  When no place
// took the value, T or F follows.
std::string transformLogical(bool value, const Picture& pic) {
  if (pic.mask.empty()) return value ? "T" : "F";
  std::string out;
  bool shown = false;
  for (char c : pic.mask) {
    char u = upperChar(c);
    if (u == 'Y' || u == 'L' || u == '#') {
      out += shown ? ' ' : u == 'Y' ? (value ? 'Y' : 'N') : (value ? 'T' : 'F');
      shown = true;
    } else {
      out += c;
    }
    if (!pic.has('R')) break;
  }
  if (!shown && pic.has('R')) out += value ? 'T' : 'F';
  return out;
}

std::string transformDate(std::int32_t julian, const Picture& pic) {
  return formatDate(julian, dateFormatOf(pic));
}

// Numbers: the digit places and the decimal point of the template hold the
// number formatted as STR would with that many places; a comma shows only
// after a digit; overflow fills the digit places with asterisks.
std::string transformNumber(const Item& n, const Picture& pic) {
  double value = n.num();
  bool negative = value < 0;
  bool signOutside = negative && (pic.has('(') || pic.has('X'));
  Item shown = signOutside ? -n : n;

  std::string mask = pic.mask;
  if (mask.empty()) {
    NumberLayout l = displayLayout(n);
    mask = numericMask(l.width, l.decimals);
  }
  std::size_t point = mask.find('.');
  int places = 0, decimals = 0;
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (isDigitPlace(mask[i])) (point != std::string::npos && i > point ? decimals : places)++;
  int width = places + (decimals ? decimals + 1 : 0);
  std::string digits = formatNumber(shown, width, decimals);
  if (places == 0 && decimals > 0 && digits[0] == '*') {
    // A template of decimals only shows a fraction without its leading zero.
    std::string fraction = formatNumber(shown, width + 1, decimals);
    if (fraction[0] == '0') digits = fraction.substr(1);
  }
  bool overflow = digits.find('*') != std::string::npos;

  bool european = pic.has('E');
  std::string out;
  std::size_t src = 0;
  bool digitSeen = false;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    char c = mask[i];
    if (isDigitPlace(c)) {
      char d = digits[src++];
      if (d == ' ' && (c == '$' || c == '*')) d = c;
      if (d >= '0' && d <= '9') digitSeen = true;
      out += d;
    } else if (c == '.' && i == point) {
      if (decimals) ++src;
      out += european ? ',' : '.';
    } else if (c == ',') {
      if (overflow)
        out += '*';
      else if (digitSeen)
        out += european ? '.' : ',';
      else
        out += i > 0 && (mask[i - 1] == '$' || mask[i - 1] == '*') ? mask[i - 1] : ' ';
    } else {
      out += c;
    }
  }

  if (signOutside && pic.has('(')) out = "(" + out + ")";
  if (pic.has('B')) {
    std::size_t lead = out.find_first_not_of(' ');
    if (lead != std::string::npos && lead > 0) out = out.substr(lead) + std::string(lead, ' ');
  }
  if (pic.has('C') && value > 0) out += " CR";
  if (pic.has('X') && negative) out += " DB";
  if (pic.has('Z') && value == 0) out.assign(out.size(), ' ');
  return out;
}

}  // namespace

std::string dateFormatOf(const Picture& pic) {
  if (pic.has('E')) return century() ? "dd/mm/yyyy" : "dd/mm/yy";
  return settings().dateFormat;
}

bool Picture::has(char function) const {
  return functions.find(upperChar(function)) != std::string::npos;
}

Picture parsePicture(std::string_view text) {
  Picture pic;
  if (text.empty() || text[0] != '@') {
    pic.mask = text;
    return pic;
  }
  std::size_t i = 1;
  for (; i < text.size() && text[i] != ' '; ++i) {
    char c = upperChar(text[i]);
    pic.functions += c;
    if (c == 'S') {
      int width = 0;
      while (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
             width < 100000)
        width = width * 10 + (text[++i] - '0');
      pic.width = width;
    }
  }
  if (i < text.size()) pic.mask = text.substr(i + 1);
  return pic;
}

bool isTextPlace(char c) {
  switch (upperChar(c)) {
    case 'A': case 'N': case 'X': case '9': case '#': case '!': case 'L': case 'Y': return true;
    default: return false;
  }
}

bool isDigitPlace(char c) { return c == '9' || c == '#' || c == '$' || c == '*'; }

std::string numericMask(int width, int decimals) {
  if (width < 1) width = 1;
  if (decimals <= 0 || decimals + 1 >= width) {
    if (decimals <= 0) return std::string(std::size_t(width), '9');
    return "." + std::string(std::size_t(decimals), '9');
  }
  return std::string(std::size_t(width - decimals - 1), '9') + "." +
         std::string(std::size_t(decimals), '9');
}

std::string transform(const Item& value, const Picture& pic) {
  if (value.isString()) return transformText(value.sv(), pic);
  if (value.isNumeric()) return transformNumber(value, pic);
  if (value.isDate()) return transformDate(value.julian(), pic);
  if (value.isLogical()) return transformLogical(value.log(), pic);
  return "";
}

std::string transform(const Item& value, std::string_view picture) {
  return transform(value, parsePicture(picture));
}

// TRANSFORM(xValue, cPicture): a text, number, date or logical under a
// picture (NIL is the empty picture).
CZ_FUNCTION(TRANSFORM) {
  const Item& v = f[1];
  bool known = v.isString() || v.isNumeric() || v.isDate() || v.isLogical();
  if (!known || !(f[2].isString() || f[2].isNil())) return argumentError(f, 1122);
  return transform(v, f[2].sv());
}

}  // namespace cz
