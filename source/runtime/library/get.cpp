// The Get class: the edit buffer of one variable, the cursor within it, the
// picture's rules for what each place accepts, and the conversions between
// the buffer and the value.
#include "corvane/get.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "corvane/dates.h"
#include "corvane/picture.h"
#include "corvane/runtime.h"
#include "corvane/settings.h"
#include "corvane/str_val.h"
#include "corvane/text.h"

namespace cz {
namespace {

using G = GetData;

// The unselected and the enhanced colour of the default colour setting.
constexpr std::string_view kDefaultColors = "N/W,N/W";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool oneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

bool hasDigitPlace(std::string_view mask) {
  return std::any_of(mask.begin(), mask.end(), isDigitPlace);
}

bool isLogicalPlace(char c) { return oneOf(upperChar(c), "LY#"); }

bool hasLogicalPlace(std::string_view mask) {
  return std::any_of(mask.begin(), mask.end(), isLogicalPlace);
}

// A value laid out for editing: its type letter, the buffer, and the
// template, whose characters stand over the buffer's position for position.
struct Layout {
  char type = 'U';
  std::string buffer;
  std::string mask;
};

// The picture a Get builds its buffer with, which is TRANSFORM's text but
// for what would move the value off the template's places or lose it: @B is
// left out, @) puts its parenthesis where @( does, @Z blanks only a number,
// a number is edited in its own layout rather than a date's (@D), and @S
// narrows the view of the buffer, not the buffer.
Picture editPicture(Picture pic, char type) {
  pic.width = 0;
  std::erase_if(pic.functions,
                [type](char f) { return f == 'B' || (type == 'N' ? f == 'D' : f == 'Z'); });
  if (type == 'N') std::replace(pic.functions.begin(), pic.functions.end(), ')', '(');
  return pic;
}

std::string numberBuffer(const Item& value, const Picture& pic) {
  return transform(value, editPicture(pic, 'N'));
}

char typeLetter(const Item& value) {
  if (value.isString()) return 'C';
  if (value.isNumeric()) return 'N';
  if (value.isDate()) return 'D';
  if (value.isLogical()) return 'L';
  return 'U';
}

Layout layOut(const Item& value, const Picture& picture) {
  Layout l;
  l.type = typeLetter(value);
  if (l.type == 'U') return l;
  Picture shown = editPicture(picture, l.type);
  l.mask = templateOf(value, shown);
  if (l.type == 'N' && !hasDigitPlace(l.mask)) {
    NumberLayout n = displayLayout(value);
    l.mask = numericMask(n.width, n.decimals);
  }
  if (l.type == 'L' && !hasLogicalPlace(l.mask)) l.mask = "L";
  shown.mask = l.mask;
  l.buffer = transform(value, shown);
  if (l.type == 'C' && l.buffer.size() < l.mask.size()) l.buffer.resize(l.mask.size(), ' ');
  return l;
}

// What the editing methods share: the Get object, read and written through
// its DATA.  Positions are 1-based as the Get's `Pos`; 0 means none.
class Editor {
 public:
  explicit Editor(const Item& self) : self_(self) {}

  // Editing needs the focus and a buffer (a value of type C, N, D or L).
  bool active() const { return self_[G::hasFocus].log() && self_[G::cBuffer].isString(); }
  char type() const {
    std::string_view t = self_[G::cType].sv();
    return t.empty() ? 'U' : t[0];
  }
  std::string buffer() const { return self_[G::cBuffer].str(); }
  void setBuffer(const std::string& b) const { self_[G::cBuffer] = Item(b); }
  int length() const { return int(self_[G::cBuffer].len()); }
  Picture picture() const {
    Picture p;
    p.functions = self_[G::cPicFunc].str();
    p.mask = self_[G::cPicMask].str();
    return p;
  }
  int pos() const { return self_[G::nPos].ni(); }
  void setPos(int p) const { self_[G::nPos] = p; }
  void flag(int index, bool on) const { self_[index] = on; }
  bool flagged(int index) const { return self_[index].log(); }

  // Builds the buffer from a value under the Get's picture.
  void load(const Item& value) const {
    Picture pic = parsePicture(self_[G::picture].sv());
    Layout l = layOut(value, pic);
    self_[G::cType] = std::string(1, l.type);
    self_[G::cPicFunc] = pic.functions;
    self_[G::cPicMask] = l.mask;
    self_[G::cBuffer] = l.type == 'U' ? Item() : Item(l.buffer);
    self_[G::nDispLen] = pic.width > 0 ? pic.width : int(l.buffer.size());
    std::size_t point = l.type == 'N' ? l.mask.find('.') : std::string::npos;
    self_[G::decPos] = point == std::string::npos ? 0 : int(point + 1);
  }

  // Whether position p takes input: a template place for the type; a text
  // without a template takes input everywhere.
  bool takesInput(int p) const {
    if (p < 1 || p > length()) return false;
    std::string_view mask = self_[G::cPicMask].sv();
    if (std::size_t(p) > mask.size()) return type() == 'C';
    char m = mask[std::size_t(p - 1)];
    switch (type()) {
      case 'C': return isTextPlace(m);
      case 'N': return isDigitPlace(m);
      case 'D': return m == '9';
      case 'L': return isLogicalPlace(m);
      default: return false;
    }
  }
  int placeFrom(int p) const {  // the first place at or after p
    for (int q = std::max(p, 1); q <= length(); ++q)
      if (takesInput(q)) return q;
    return 0;
  }
  int placeBefore(int p) const {  // the last place before p
    for (int q = std::min(p - 1, length()); q >= 1; --q)
      if (takesInput(q)) return q;
    return 0;
  }
  int first() const { return placeFrom(1); }
  int last() const { return placeBefore(length() + 1); }
  // The last position of the run of places that starts at p.
  int runEnd(int p) const {
    while (takesInput(p + 1)) ++p;
    return p;
  }

  // Moves the cursor; a move that finds no place leaves it and types out.
  void moveTo(int p) const {
    self_[G::typeOut] = p == 0;
    if (p) setPos(p);
  }
  // Puts the cursor on the place at or after p; past the end, or with no
  // place after p, on the last place, typing out.
  void placeCursor(int p) const {
    int q = p > length() ? 0 : placeFrom(p);
    self_[G::typeOut] = q == 0;
    setPos(q ? q : last());
  }

  // The character c typed at place p, as the template and the functions let
  // it in; nothing when they refuse it.
  std::optional<char> accept(char c, int p) const {
    Picture pic = picture();
    char m = std::size_t(p) <= pic.mask.size() ? upperChar(pic.mask[std::size_t(p - 1)]) : 'X';
    char u = upperChar(c);
    switch (type()) {
      case 'N':
        if (isDigit(c) || c == '-' || (c == '+' && m != '$' && m != '*') || (c == ' ' && m == '#'))
          return c;
        return std::nullopt;
      case 'D': return isDigit(c) ? std::optional<char>(c) : std::nullopt;
      case 'L': return oneOf(u, m == 'Y' ? "YN" : "YNTF") ? std::optional<char>(u) : std::nullopt;
      case 'C': break;
      default: return std::nullopt;
    }
    if (pic.has('A') && !isLetter(c)) return std::nullopt;
    bool ok = true;
    switch (m) {
      case 'A': ok = isLetter(c); break;
      case 'N': ok = isLetter(c) || isDigit(c); break;
      case '9': ok = isDigit(c); break;
      case '#': ok = isDigit(c) || oneOf(c, " +-."); break;
      case 'L':
        ok = oneOf(u, "TFYN");
        c = u;
        break;
      case 'Y':
        ok = oneOf(u, "YN");
        c = u;
        break;
      case '!': c = u; break;
      default: break;
    }
    if (!ok) return std::nullopt;
    return pic.has('!') ? u : c;
  }

  // Every place blank; a number keeps its point and separators.
  void blankAll() const {
    std::string b = buffer();
    if (type() == 'N') {
      Picture pic = picture();
      bool european = pic.has('E');
      std::size_t point = pic.mask.find('.');
      b.assign(b.size(), ' ');
      for (std::size_t i = 0; i < pic.mask.size() && i < b.size(); ++i) {
        char m = pic.mask[i];
        if (isDigitPlace(m)) continue;
        if (i == point)
          b[i] = european ? ',' : '.';
        else if (m == ',')
          b[i] = european ? '.' : ',';
        else
          b[i] = m;
      }
    } else {
      for (int p = 1; p <= length(); ++p)
        if (takesInput(p)) b[std::size_t(p - 1)] = ' ';
    }
    setBuffer(b);
    flag(G::minus, false);
  }

  // Takes out the character at place p; the rest of its run moves left.
  void deleteAt(int p) const {
    std::string b = buffer();
    int end = runEnd(p);
    char gone = b[std::size_t(p - 1)];
    b.erase(std::size_t(p - 1), 1);
    b.insert(std::size_t(end - 1), 1, ' ');
    setBuffer(b);
    if (type() == 'N' && gone == '-') flag(G::minus, false);
    edited();
  }

  // The state after any change of the buffer by editing.
  void edited() const {
    flag(G::changed, true);
    flag(G::lEdit, true);
    flag(G::clear, false);
  }

  // The buffer as a value of the Get's type.
  Item value() const {
    switch (type()) {
      case 'C': return textValue();
      case 'N': return numberValue();
      case 'D': return Item::date(dateValue());
      case 'L': {
        int p = first();
        return p != 0 && oneOf(upperChar(buffer()[std::size_t(p - 1)]), "TY");
      }
      default: return Item();
    }
  }

  std::int32_t dateValue() const {
    return parseDate(buffer(), dateFormatOf(picture()), settings().epoch);
  }

  bool hasDigit() const {
    std::string b = buffer();
    return std::any_of(b.begin(), b.end(), isDigit);
  }

  // The buffer of a number reformatted from its value (a zero shows as one
  // even under @Z), with the cursor on the first decimal place, or on the
  // last place of a whole number.
  void toDecimals() const {
    Item v = numberValue();
    bool negative = numberIsNegative();
    Picture pic = picture();
    std::erase(pic.functions, 'Z');
    std::string b = numberBuffer(v, pic);
    // A minus typed before any digit stays when the number is still zero.
    if (negative && v.num() == 0) {
      std::size_t digit = b.find_first_of("0123456789");
      if (digit != std::string::npos && digit > 0 && b[digit - 1] == ' ' &&
          digit - 1 < pic.mask.size() && isDigitPlace(pic.mask[digit - 1]))
        b[digit - 1] = '-';
    }
    setBuffer(b);
    int decPos = self_[G::decPos].ni();
    int p = decPos ? placeFrom(decPos + 1) : 0;
    setPos(p ? p : last());
    edited();
  }

 private:
  Item textValue() const {
    std::string b = buffer();
    Picture pic = picture();
    if (!pic.has('R')) return b;
    std::string out;
    for (std::size_t i = 0; i < b.size(); ++i)
      if (i >= pic.mask.size() || isTextPlace(pic.mask[i])) out += b[i];
    return out;
  }

  bool numberIsNegative() const {
    std::string b = buffer();
    std::string mask = self_[G::cPicMask].str();
    for (std::size_t i = 0; i < b.size() && i < mask.size(); ++i)
      if (isDigitPlace(mask[i]) && b[i] == '-') return true;
    Picture pic = picture();
    if ((pic.has('(') || pic.has(')')) && b.find('(') != std::string::npos) return true;
    std::size_t end = b.find_last_not_of(' ');
    return pic.has('X') && end != std::string::npos && end >= 1 && b.compare(end - 1, 2, "DB") == 0;
  }

  // The digits under the template's places; a blank decimal place is 0.  An
  // unedited buffer keeps the value it shows, also where it could not show
  // all of it (asterisks, or a parenthesis over the first digit).
  Item numberValue() const {
    const Item& original = self_[G::original];
    if (!flagged(G::changed) && original.isNumeric() &&
        buffer() == numberBuffer(original, picture()))
      return original;
    std::string b = buffer();
    std::string mask = self_[G::cPicMask].str();
    std::size_t point = mask.find('.');
    std::string whole, fraction;
    for (std::size_t i = 0; i < b.size() && i < mask.size(); ++i) {
      if (!isDigitPlace(mask[i])) continue;
      bool decimal = point != std::string::npos && i > point;
      if (isDigit(b[i]))
        (decimal ? fraction : whole) += b[i];
      else if (decimal)
        fraction += '0';
    }
    std::string text = whole.empty() ? "0" : whole;
    if (!fraction.empty()) text += "." + fraction;
    if (numberIsNegative() && text.find_first_not_of("0.") != std::string::npos)
      text.insert(0, 1, '-');
    std::size_t places = std::size_t(std::count_if(mask.begin(), mask.end(), isDigitPlace));
    std::size_t width = places + (fraction.empty() ? 0 : 1);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return val(text);
  }

  const Item& self_;
};

// The value of the variable the Get edits: the block's value, or an element
// of it when `subscript` lists the indices of one.
Item varGet(const Item& self) {
  const Item& b = self[G::block];
  if (!b.isBlock()) return Item();
  Item v = b.eval();
  const Item& subs = self[G::subscript];
  if (subs.isArray())
    for (std::size_t i = 1; i <= subs.len(); ++i) v = Item(v[std::size_t(subs[i].i64())]);
  return v;
}

Item varPut(const Item& self, const Item& value) {
  const Item& b = self[G::block];
  if (!b.isBlock()) return value;
  const Item& subs = self[G::subscript];
  if (!subs.isArray() || subs.len() == 0) {
    b.eval(value);
    return value;
  }
  Item holder = b.eval();
  for (std::size_t i = 1; i < subs.len(); ++i) holder = Item(holder[std::size_t(subs[i].i64())]);
  holder[std::size_t(subs[subs.len()].i64())] = value;
  return value;
}

// The state SetFocus and Reset start editing with.
void startEditing(const Editor& e, const Item& value) {
  e.load(value);
  e.flag(G::rejected, false);
  e.flag(G::minus, false);
  e.flag(G::lEdit, false);
  e.flag(G::clear, e.type() == 'N' || e.picture().has('K'));
  // Without a place to edit the cursor stands nowhere, not where the last
  // buffer had it.
  int first = e.first();
  e.moveTo(first);
  if (first == 0) e.setPos(0);
}

// Shows the Get after a change; answers Self whatever Display answers.
Item redisplay(const Item& self) {
  self.send("Display"_m);
  return self;
}

// Insert and Overstrike: one character typed at the cursor.
Item typeChar(const Item& self, const Item& key, bool insert) {
  Editor e(self);
  if (!e.active() || !key.isString() || key.len() == 0) return self;
  e.flag(G::typeOut, false);
  int first = e.first();
  if (e.type() == 'N' && !e.flagged(G::lEdit) && e.flagged(G::clear)) e.setPos(first);
  int p = e.placeFrom(e.pos());
  std::optional<char> c = p ? e.accept(key.sv()[0], p) : std::nullopt;
  e.flag(G::rejected, !c);
  if (c) {
    if (e.flagged(G::clear) && p == first) e.blankAll();
    std::string b = e.buffer();
    if (insert) {
      b.erase(std::size_t(e.runEnd(p) - 1), 1);
      b.insert(std::size_t(p - 1), 1, *c);
    } else {
      b[std::size_t(p - 1)] = *c;
    }
    e.setBuffer(b);
    e.edited();
    if (e.type() == 'N' && *c == '-') e.flag(G::minus, true);
    int next = e.placeFrom(p + 1);
    e.setPos(next ? next : p);
    e.flag(G::typeOut, next == 0);
  }
  return redisplay(self);
}

// The cursor movements end an @K or numeric Get's clear state.
template <class Move>
Item cursorKey(const Item& self, Move move) {
  Editor e(self);
  if (!e.active()) return self;
  e.flag(G::clear, false);
  move(e);
  return redisplay(self);
}

int wordLeft(const Editor& e) {
  std::string b = e.buffer();
  int p = std::min(e.pos(), e.length() + 1) - 1;  // nPos may have been set from outside
  while (p >= 1 && b[std::size_t(p - 1)] == ' ') --p;
  while (p >= 1 && b[std::size_t(p - 1)] != ' ') --p;
  int q = e.placeFrom(p + 1);
  return q && q < e.pos() ? q : e.placeBefore(e.pos());
}

int wordRight(const Editor& e) {
  std::string b = e.buffer();
  int n = e.length();
  int p = e.pos();
  while (p <= n && b[std::size_t(p - 1)] != ' ') ++p;
  while (p <= n && b[std::size_t(p - 1)] == ' ') ++p;
  int q = e.placeFrom(p);
  return q ? q : e.last();
}

}  // namespace

CZ_CLASS(Get, HBObject) {
  c.numeric({G::row, G::col, G::decPos, G::nPos, G::nDispLen});
  c.init(G::colorSpec, kDefaultColors);
  c.logical({G::hasFocus, G::changed, G::clear, G::rejected, G::typeOut, G::minus, G::lEdit});
  c.init(G::nDispPos, 1);

  // New(nRow, nCol, bBlock, cVarName, cPicture, cColorSpec)
  c.method("New", [](const Item& self, Frame& f) {
    self[G::row] = f[1].isNumeric() ? f[1] : Item(0);
    self[G::col] = f[2].isNumeric() ? f[2] : Item(0);
    self[G::block] = f[3];
    self[G::name] = f[4];
    self[G::picture] = f[5];
    self[G::colorSpec] = f[6].isString() ? f[6] : Item(kDefaultColors);
    return self;
  });

  c.method("Assign", [](const Item& self) {
    Editor e(self);
    if (!e.active()) return self;
    Item v = self.send("UnTransform"_m);
    // A buffer shorter than the text keeps the text's tail.
    const Item& original = self[G::original];
    if (e.type() == 'C' && original.isString() && original.len() > v.len())
      v = v + Item(original.sv().substr(v.len()));
    self.send("VarPut"_m, v);
    return self;
  });

  // An edited date buffer that holds no valid date.
  c.method("BadDate", [](const Item& self) {
    Editor e(self);
    return e.active() && e.type() == 'D' && e.dateValue() == 0 && e.hasDigit();
  });

  c.method("ColorDisp", [](const Item& self, const Item& colors) {
    if (colors.isString()) self[G::colorSpec] = colors;
    return redisplay(self);
  });

  // There is no text screen: showing the Get keeps the cursor inside the
  // part of the buffer that an @S get shows.
  c.method("Display", [](const Item& self) {
    Editor e(self);
    int from = 1;
    if (e.active()) {
      int len = e.length();
      int shown = std::clamp(self[G::nDispLen].ni(), 1, std::max(len, 1));
      int p = e.pos();
      from = std::max(self[G::nDispPos].ni(), 1);
      if (p && p < from) from = p;
      if (p >= from + shown) from = p - shown + 1;
      from = std::clamp(from, 1, std::max(len - shown + 1, 1));
    }
    self[G::nDispPos] = from;
    return self;
  });

  // The buffer stays readable after the focus goes, but no longer edits.
  c.method("KillFocus", [](const Item& self) {
    bool had = self[G::hasFocus].log();
    self[G::hasFocus] = false;
    self[G::nPos] = 0;
    self[G::clear] = false;
    self[G::typeOut] = false;
    self[G::lEdit] = false;
    return had ? redisplay(self) : self;
  });

  c.method("Reset", [](const Item& self) {
    Editor e(self);
    if (!e.active()) return self;
    startEditing(e, self.send("VarGet"_m));
    return redisplay(self);
  });

  c.method("SetFocus", [](const Item& self) {
    if (self[G::hasFocus].log()) return self;
    Item value = self.send("VarGet"_m);
    self[G::hasFocus] = true;
    self[G::original] = value;
    self[G::changed] = false;
    self[G::nDispPos] = 1;
    startEditing(Editor(self), value);
    return redisplay(self);
  });

  c.method("Undo", [](const Item& self) {
    Editor e(self);
    if (!e.active()) return self;
    if (!self[G::original].isNil()) self.send("VarPut"_m, self[G::original]);
    self.send("Reset"_m);
    self[G::changed] = false;
    return self;
  });

  c.method("UnTransform", [](const Item& self) {
    Editor e(self);
    return e.active() ? e.value() : Item();
  });

  c.method("UpdateBuffer", [](const Item& self) {
    Editor e(self);
    if (!e.active()) return self;
    int p = e.pos();
    e.load(self.send("VarGet"_m));
    if (e.active() && !e.takesInput(p)) e.placeCursor(std::max(p, 1));
    return redisplay(self);
  });

  c.method("VarGet", [](const Item& self) { return varGet(self); });
  c.method("VarPut", [](const Item& self, const Item& value) { return varPut(self, value); });

  // Cursor movements.
  c.method("End", [](const Item& self) {
    return cursorKey(self, [](const Editor& e) {
      std::string b = e.buffer();
      std::size_t used = b.find_last_not_of(' ');
      int p = std::min(used == std::string::npos ? 1 : int(used) + 2, e.last());
      int at = e.placeFrom(p);
      e.moveTo(at ? at : e.placeBefore(p));
    });
  });
  c.method("Home", [](const Item& self) {
    return cursorKey(self, [](const Editor& e) { e.moveTo(e.first()); });
  });
  c.method("Left", [](const Item& self) {
    return cursorKey(self, [](const Editor& e) { e.moveTo(e.placeBefore(e.pos())); });
  });
  c.method("Right", [](const Item& self) {
    return cursorKey(self, [](const Editor& e) { e.moveTo(e.placeFrom(e.pos() + 1)); });
  });
  c.method("WordLeft", [](const Item& self) {
    return cursorKey(self,
                     [](const Editor& e) { e.moveTo(e.pos() <= e.first() ? 0 : wordLeft(e)); });
  });
  c.method("WordRight", [](const Item& self) {
    return cursorKey(self,
                     [](const Editor& e) { e.moveTo(e.pos() >= e.last() ? 0 : wordRight(e)); });
  });
  c.method("ToDecPos", [](const Item& self) {
    Editor e(self);
    if (!e.active() || e.type() != 'N') return self;
    if (e.flagged(G::clear)) self.send("DelEnd"_m);
    e.toDecimals();
    return redisplay(self);
  });

  // Editing.
  c.method("BackSpace", [](const Item& self) {
    Editor e(self);
    if (!e.active()) return self;
    int p = e.placeBefore(e.pos());
    e.moveTo(p);
    if (p) e.deleteAt(p);
    return redisplay(self);
  });
  c.method("Delete", [](const Item& self) {
    Editor e(self);
    if (!e.active()) return self;
    e.flag(G::typeOut, false);
    if (int p = e.placeFrom(e.pos())) e.deleteAt(p);
    return redisplay(self);
  });
  c.method("DelEnd", [](const Item& self) {
    Editor e(self);
    if (!e.active()) return self;
    std::string b = e.buffer();
    for (int p = std::max(e.pos(), 1); p <= e.length(); ++p)
      if (e.takesInput(p)) b[std::size_t(p - 1)] = ' ';
    e.setBuffer(b);
    if (e.type() == 'N' && b.find('-') == std::string::npos) e.flag(G::minus, false);
    e.edited();
    return redisplay(self);
  });
  c.method("Insert", [](const Item& self, const Item& key) { return typeChar(self, key, true); });
  c.method("Overstrike",
           [](const Item& self, const Item& key) { return typeChar(self, key, false); });

  // Guarded state: the buffer takes a text only while the Get has the focus;
  // the cursor only ever stands on a place.
  c.method({"Buffer", "_Buffer"}, [](const Item& self, Frame& f) -> Item {
    if (f.pcount() == 0) return self[G::cBuffer];
    Editor e(self);
    if (e.active() && f[1].isString()) {
      e.setBuffer(f[1].str());
      if (e.pos() > e.length() || !e.takesInput(e.pos())) e.placeCursor(std::max(e.pos(), 1));
      redisplay(self);  // the part shown stays inside the new buffer
    }
    return f[1];
  });
  c.method({"Pos", "_Pos"}, [](const Item& self, Frame& f) -> Item {
    if (f.pcount() == 0) return self[G::nPos];
    Editor e(self);
    if (e.active() && f[1].isNumeric() && f[1].num() >= 1)
      e.placeCursor(f[1].num() > e.length() ? e.length() + 1 : int(f[1].num()));
    return f[1];
  });
  // The value's type letter: as edited while focused, else the variable's.
  c.method("Type", [](const Item& self) -> Item {
    if (self[G::hasFocus].log()) return self[G::cType];
    return self.send("VarGet"_m).valType();
  });
}

}  // namespace cz
