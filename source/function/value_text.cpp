// Values as text and back: the library's display text of any value
// (CVALTOCHAR), pictures (CVALTOSTR), empty values of a type, texts read as
// the value they show, and small helpers over values.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "corvane/dates.h"
#include "corvane/runtime.h"
#include "corvane/str_val.h"
#include "corvane/text.h"

namespace cz {
namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string without(std::string_view text, std::string_view chars) {
  std::string out;
  for (char c : text)
    if (chars.find(c) == std::string_view::npos) out += c;
  return out;
}

std::string cValToChar(const Item& v) {
  switch (v.type()) {
    case Type::String: return v.str();
    case Type::Date: return dtoc(v.julian());
    case Type::Logical: return v.log() ? ".T." : ".F.";
    case Type::Integer:
    case Type::Double: return std::string(allTrimmed(str(v)));
    case Type::Block: return "{|| ... }";
    case Type::Array: return "{ ... }";
    case Type::Object: {
      int index = v.classOf()->dataIndex("cClassName");
      if (index && v[std::size_t(index)].isString()) return v[std::size_t(index)].str();
      return v.className();
    }
    case Type::Pointer:
      return "0x" +
             call("DECTOHEX"_f, std::int64_t(reinterpret_cast<std::uintptr_t>(v.ptr()))).str();
    default: return "";
  }
}

// The time of day of a date under the time format alone (SET(116)).
std::string timePart(const Item& date) {
  return call("HB_TTOC"_f, date, "", settings().timeFormat).str();
}

// A date under a picture such as "dd mmmm yyyy": dd, mmmm (MMMM upper-cased),
// mmm, mm, yyyy, yy, and hh for the time of day.
std::string datePicture(const Item& date, std::string_view picture) {
  YearMonthDay ymd = ymdFromJulian(date.julian());
  std::string text = lowerCase(picture);
  auto zeros = [](int n, int width) { return call("STRZERO"_f, n, width).str(); };
  replaceAll(text, "dd", zeros(ymd.day, 2));
  std::string month = call("CMONTH"_f, date).str();
  if (text.find("mmmm") != std::string::npos) {
    replaceAll(text, "mmmm",
               picture.find("MMMM") != std::string_view::npos ? upperCase(month) : month);
  } else if (text.find("mmm") != std::string::npos) {
    std::string shortMonth = month.substr(0, 3);
    replaceAll(text, "mmm",
               picture.find("MMM") != std::string_view::npos ? upperCase(shortMonth) : shortMonth);
  } else {
    replaceAll(text, "mm", zeros(ymd.month, 2));
  }
  if (text.find("yyyy") != std::string::npos)
    replaceAll(text, "yyyy", formatNumber(Item(ymd.year), 4, 0));
  else
    replaceAll(text, "yy", zeros(ymd.year % 100, 2));
  if (std::size_t hh = text.find("hh"); hh != std::string::npos)
    text = text.substr(0, hh) + timePart(date);
  return text;
}

// DCHARTODATE: CTOD under the current format, then under the day/month order
// swapped, then (for a format that begins with the year) month first.
std::int32_t charToDate(std::string_view text) {
  Settings& s = settings();
  const std::string format = s.dateFormat;
  const bool fourDigitYears = century();
  std::int32_t date = ctod(text);
  if (!date) {
    s.dateFormat = lowerCase(format).rfind("dd", 0) == 0 ? "mm/dd/yy" : "dd/mm/yy";
    date = ctod(text);
  }
  if (!date && lowerCase(format).rfind("yy", 0) == 0) {
    s.dateFormat = fourDigitYears ? "mm/dd/yyyy" : "mm/dd/yy";
    date = ctod(text);
  }
  s.dateFormat = format;
  return date;
}

bool isWordIn(std::string_view text, std::string_view words) {
  return words.find("|" + upperCase(text) + "|") != std::string_view::npos;
}

constexpr std::string_view kTrueWords = "|T|TRUE|YES|VERDADERO|VERO|WAHR|VRAI|VERDADEIRO|";
constexpr std::string_view kFalseWords = "|F|FALSE|NO|FALSO|FALSCH|FAUX|";

// A number written with "," (dropped) and "%" (a hundredth).
Item numberText(std::string_view text) {
  Item n = val(without(text, ",%"));
  if (text.find('%') != std::string_view::npos) n = n * Item::number(0.01, 4, 2);
  return n;
}

bool looksNumeric(std::string_view text) {
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
    return false;
  std::string t = without(text, ",%");
  return call("LTRIM"_f, str(val(t))).str() == t;
}

}  // namespace

CZ_FUNCTION(CVALTOCHAR) { return cValToChar(f[1]); }

// CVALTOSTR(uValue, cPicture, cEuro)
CZ_FUNCTION(CVALTOSTR) {
  const Item& value = f[1];
  if (value.isNil()) return "nil";
  if (call("EMPTY"_f, f[2]).log()) {
    if (value.isNumeric() && f[3].sv() == "E") return call("TRANSFORM"_f, value, "@E");
    return cValToChar(value);
  }
  std::string_view picture = f[2].sv();
  if (value.isDate() && upperCase(picture) == "@T")
    return ymdFromJulian(value.julian()).year == 0 ? timePart(value)
                                                   : call("HB_TTOC"_f, value).str();
  if (value.isDate() && !picture.starts_with("@")) return datePicture(value, picture);
  return call("TRANSFORM"_f, value, f[2]);
}

// UVALBLANK(uValue): the empty value of the same type; a number's zero keeps
// its width and decimals.
CZ_FUNCTION(UVALBLANK) {
  const Item& v = f[1];
  switch (v.type()) {
    case Type::String: return std::string(v.len(), ' ');
    case Type::Integer:
    case Type::Double: {
      NumberLayout l = displayLayout(v);
      return l.decimals ? Item::number(0.0, l.width, l.decimals) : Item::integer(0, l.width);
    }
    case Type::Logical: return false;
    case Type::Date: return Item::date(0);
    default: return Item();
  }
}

CZ_FUNCTION(DCHARTODATE) { return Item::date(charToDate(f[1].sv())); }

// UCHARTOVAL(cText, @xType): the value that a text shows, of the type that
// xType names ("C", "D", "L", "M", "N") or that a sample value has; with any
// other type the text's own type is guessed and stored into xType.
CZ_FUNCTION(UCHARTOVAL) {
  std::string type = f[2].isString() && f[2].len() == 1 ? upperCase(f[2].sv()) : std::string();
  if (type.empty() || std::string_view("CDLMN").find(type[0]) == std::string_view::npos)
    type = f[2].valType();
  if (type == "M") type = "C";
  if (!f[1].isString()) {
    f.store(2, f[1].valType());
    return f[1];
  }
  std::string text(allTrimmed(f[1].sv()));
  auto answer = [&](Item value, const char* t) {
    f.store(2, t);
    return value;
  };
  if (type == "C") return answer(text, "C");
  if (type == "N") return answer(numberText(text), "N");
  if (type == "L") return answer(isWordIn(text, kTrueWords), "L");
  if (type == "D") return answer(Item::date(charToDate(text)), "D");
  if (looksNumeric(text)) return answer(numberText(text), "N");
  if (isWordIn(text, kTrueWords)) return answer(true, "L");
  if (isWordIn(text, kFalseWords)) return answer(false, "L");
  if (std::int32_t date = charToDate(text)) return answer(Item::date(date), "D");
  return answer(text, "C");
}

// IFNIL(...): the last value that is not NIL; a single array is searched
// instead of the arguments.
CZ_FUNCTION(IFNIL) {
  std::vector<Item> values;
  if (f.pcount() == 1 && f[1].isArray())
    for (std::size_t i = 1; i <= f[1].len(); ++i) values.push_back(f[1][i]);
  else
    values.assign(f.params().begin(), f.params().end());
  for (auto it = values.rbegin(); it != values.rend(); ++it)
    if (!it->deref().isNil()) return it->deref();
  return Item();
}

CZ_FUNCTION(TRIMZERO) {
  std::string_view text = f[1].sv();
  return text.substr(0, text.find_last_not_of('0') + 1);
}

// ISBINARYDATA(cText): a control character other than TAB, LF and CR among
// the first 200.
CZ_FUNCTION(ISBINARYDATA) {
  std::string_view text = f[1].sv().substr(0, 200);
  return std::any_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < ' ' && c != '\t' && c != '\n' && c != '\r';
  });
}

// READVAR(): the focused TGet among the windows of the window table.
CZ_FUNCTION(READVAR) {
  Item windows = call("GETALLWIN"_f);
  for (std::size_t i = 1; i <= windows.len(); ++i) {
    const Item& w = windows[i];
    if (w.isObject() && w.send("lFocused"_m).log() && w.send("ClassName"_m).str() == "TGET")
      return w;
  }
  return Item();
}

// WHEELSCROLL(): 1 from the first call on.
CZ_FUNCTION(WHEELSCROLL) { return 1; }

}  // namespace cz
