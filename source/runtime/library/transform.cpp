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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Leading blanks moved to the end (@B).
std::string leftJustified(const std::string& s) {
  std::size_t lead = s.find_first_not_of(' ');
  if (lead == std::string::npos || lead == 0) return s;
  return s.substr(lead) + std::string(lead, ' ');
}

// Texts: each template place takes the next character of the value; a
// literal takes one too unless @R inserts it.  Without @R the result ends
// with the template or the value, whichever ends first; with @R the rest of
// the template becomes blanks and the rest of the value follows the template.
std::string transformText(std::string_view value, const Picture& pic, const std::string& mask) {
  bool toUpper = pic.has('!');
  std::string out;
  std::size_t src = 0;
  if (!mask.empty()) {
    std::size_t i = 0;
    for (; i < mask.size() && src < value.size(); ++i) {
      char c = mask[i];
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
    if (!pic.has('R')) return out;
    out.append(mask.size() - i, ' ');
  }
  for (; src < value.size(); ++src) out += toUpper ? upperChar(value[src]) : value[src];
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

// The digit places of a numeric template before and after its decimal
// point, which is its first '.' (when it has one).
struct NumberPlaces {
  std::size_t point = std::string::npos;
  int places = 0;
  int decimals = 0;
  // The width of the STR text that the places hold.
  int width() const { return places + (decimals ? decimals + 1 : 0); }
};

NumberPlaces numberPlaces(std::string_view mask, bool withPoint) {
  NumberPlaces p;
  if (withPoint) p.point = mask.find('.');
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (isDigitPlace(mask[i])) (i > p.point ? p.decimals : p.places)++;  // npos: no point
  return p;
}

// The STR text of n for the template's places.  A template of decimals only
// shows a fraction without its leading zero; @L and @0 fill the leading
// blanks with zeros, the sign first.
std::string numberText(const Item& n, const NumberPlaces& places, const Picture& pic) {
  int width = places.width();
  std::string text = formatNumber(n, width, places.decimals);
  if (places.places == 0 && places.decimals > 0 && text[0] == '*') {
    std::string fraction = formatNumber(n, width + 1, places.decimals);
    if (fraction[0] == '0') text = fraction.substr(1);
  }
  if ((pic.has('L') || pic.has('0')) && text.find('*') == std::string::npos) {
    std::size_t lead = text.find_first_not_of(' ');
    if (lead != std::string::npos) {
      bool minus = text[lead] == '-';
      std::fill_n(text.begin(), lead + (minus ? 1 : 0), '0');
      if (minus) text[0] = '-';
    }
  }
  return text;
}

// The STR text laid into the template: each digit place takes the next
// character (a '$' or '*' place shows itself instead of a blank), the point
// takes the point, a ',' after a digit place shows the thousands separator
// after a digit, the fill character after a '$' or '*' (asterisks of an
// overflow too) and a blank after anything else, so the sign of "  -123.45"
// under "999,999.99" stays where STR puts it: "  - 123.45".  Other
// characters, and a ',' before any digit place, are literals.
std::string fillTemplate(const std::string& text, std::string_view mask, const NumberPlaces& places,
                         bool european) {
  std::string out;
  std::size_t src = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    char c = mask[i];
    if (isDigitPlace(c)) {
      char d = text[src++];
      out += d == ' ' && (c == '$' || c == '*') ? c : d;
    } else if (i == places.point) {
      if (places.decimals) ++src;
      out += european ? ',' : '.';
    } else if (c == ',' && src > 0) {
      char before = out.back();
      if (isDigit(before))
        out += european ? '.' : ',';
      else
        out += before == '$' || before == '*' ? before : ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// A negative number between parentheses (@( and @)): the '(' takes the
// blank before the first character shown, or that character itself when the
// number fills the template, as Clipper does; @) drops the blanks in front.
std::string parenthesised(std::string out, bool dropBlanks) {
  std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) first = out.size();
  std::size_t open = first > 0 ? first - 1 : 0;
  if (out.empty())
    out = "(";
  else
    out[open] = '(';
  if (dropBlanks) out.erase(0, open);
  return out + ")";
}

// Numbers: the template's digit places hold the number as STR formats it
// with that many places and decimals; overflow shows asterisks.  Without a
// template the number shows as STR shows it; under SET FIXED a whole number
// leaves the places of the decimals blank, so columns still line up.
std::string transformNumber(const Item& n, const Picture& pic, const std::string& mask) {
  double value = n.num();
  bool negative = value < 0;
  bool parens = pic.has('(') || pic.has(')');
  bool signOutside = negative && (parens || pic.has('X'));
  // The points of a date template are its delimiters.
  NumberPlaces places = numberPlaces(mask, !(pic.mask.empty() && pic.has('D')));
  std::string text = numberText(signOutside ? -n : n, places, pic);
  std::string out = fillTemplate(text, mask, places, pic.has('E'));
  if (pic.mask.empty() && settings().fixed && n.isInteger() && places.decimals)
    out.replace(places.point, std::string::npos, std::size_t(places.decimals + 1), ' ');
  if (negative && parens) out = parenthesised(out, pic.has(')'));
  if (pic.has('B')) out = leftJustified(out);
  if (pic.has('C') && value > 0) out += " CR";
  if (pic.has('X') && negative) out += " DB";
  if (pic.has('Z') && value == 0) out.assign(out.size(), ' ');
  return out;
}

}  // namespace

// @E shows the day, the month and the year in that order, between the
// delimiters of SET DATE FORMAT ("dd:mm:yyyy" under "mm:dd:yyyy").
std::string dateFormatOf(const Picture& pic) {
  const std::string& format = settings().dateFormat;
  if (!pic.has('E')) return format;
  std::string delimiter;
  for (char c : format) {
    char l = lowerChar(c);
    if (l != 'd' && l != 'm' && l != 'y') {
      delimiter = c;
      break;
    }
  }
  return "dd" + delimiter + "mm" + delimiter + (century() ? "yyyy" : "yy");
}

bool Picture::has(char function) const {
  return functions.find(upperChar(function)) != std::string::npos;
}

// The function part ends at the first blank or tab, which belongs to neither part.
Picture parsePicture(std::string_view text) {
  Picture pic;
  if (text.empty() || text[0] != '@') {
    pic.mask = text;
    return pic;
  }
  std::size_t i = 1;
  for (; i < text.size() && text[i] != ' ' && text[i] != '\t'; ++i) {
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
    case 'A':
    case 'N':
    case 'X':
    case '9':
    case '#':
    case '!':
    case 'L':
    case 'Y': return true;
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

std::string templateOf(const Item& value, const Picture& pic) {
  bool dateShaped = pic.has('D') || (value.isString() && pic.has('E'));
  if (value.isDate() || (pic.mask.empty() && dateShaped && (value.isString() || value.isNumeric())))
    return dateMask(dateFormatOf(pic));
  if (!pic.mask.empty()) return pic.mask;
  if (value.isNumeric()) {
    NumberLayout l = displayLayout(value);
    return numericMask(l.width, l.decimals);
  }
  return "";
}

std::string transform(const Item& value, const Picture& pic) {
  std::string out;
  if (value.isString())
    out = transformText(value.sv(), pic, templateOf(value, pic));
  else if (value.isNumeric())
    out = transformNumber(value, pic, templateOf(value, pic));
  else if (value.isDate())
    out = formatDate(value.julian(), dateFormatOf(pic));
  else if (value.isLogical())
    out = transformLogical(value.log(), pic);
  if (value.isString() && pic.has('B')) out = leftJustified(out);
  if (pic.has('Z') && !value.isNumeric()) out.assign(out.size(), ' ');  // a number: only a zero
  if (pic.width > 0 && out.size() > std::size_t(pic.width)) out.resize(std::size_t(pic.width));
  return out;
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
