// Object records and text scripts of the persistable classes (windows,
// fonts, brushes, menus, menu items), and the module functions ASAVE, AREAD,
// OREAD and ATOTEXT.  Every record read is parsed and checked whole before
// any member is set; what is written either fits its two-byte lengths or is
// refused with an error.
#include "persistence.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../portable/object_records.h"
#include "corvane/brush.h"
#include "corvane/dates.h"
#include "corvane/font.h"
#include "corvane/mdi.h"
#include "corvane/messages.h"
#include "corvane/menu.h"
#include "corvane/settings.h"
#include "corvane/window.h"
#include "menu_shared.h"
#include "object_helpers.h"

namespace cz::persist {
namespace {

using records::Entry;
using records::Value;
using W = TWindowData;
const std::string kCrLf = "\r\n";

// A refused record or value: raised as a library error by the entry point.
struct Refused {
  std::string description;
};

Item raiseRefusal(const char* operation, const std::string& description) {
  return libraryError(EG_CORRUPTION, operation, description);
}

// How deep the values being written lie in each other, across the Save and
// SaveToText of objects held in objects: a value that holds itself ends at
// the depth that a reader would refuse.
int& writeDepth() {
  static int depth = 0;
  return depth;
}

struct Deeper {
  Deeper() {
    if (++writeDepth() > records::kMaxDepth) {
      --writeDepth();
      throw Refused{"nesting deeper than " + std::to_string(records::kMaxDepth) + " levels"};
    }
  }
  ~Deeper() { --writeDepth(); }
  Deeper(const Deeper&) = delete;
  Deeper& operator=(const Deeper&) = delete;
};

// Runs a reading or writing step; a refusal becomes the library error, once,
// where the outermost value is written.
template <class Body>
Item guarded(const char* operation, Body body) {
  try {
    return body();
  } catch (const Refused& r) {
    if (writeDepth() > 0) throw;
    return raiseRefusal(operation, r.description);
  }
}

Item member(const Item& obj, std::string_view name) { return sendByName(obj, name, {}); }

void setMember(const Item& obj, const std::string& name, const Item& value) {
  Item args[] = {value};
  sendByName(obj, "_" + name, args);
}

// The class's list `name` (aProperties, aEvents); empty when it has none.
Item classList(const Class& cls, const char* name) {
  const Method* m = cls.find(intern(name));
  if (m && m->kind == MethodKind::ClassDataGet && m->classVar && m->classVar->value.isArray())
    return m->classVar->value;
  return Item::array();
}

// The persistable classes of the library; an object record may name these
// and classes derived from them only.
const Class* const* persistableClasses() {
  static const Class* const classes[] = {&TWindowClass(), &TFontClass(),     &TBrushClass(),
                                         &TMenuClass(),   &TMenuItemClass(), nullptr};
  return classes;
}

const Class* persistableClass(std::string_view name) {
  persistableClasses();  // the library's own classes exist from here on
  const Class* cls = findClass(name);
  if (!cls) return nullptr;
  for (const Class* const* p = persistableClasses(); *p; ++p)
    if (cls->derivesFrom(**p)) return cls;
  return nullptr;
}

bool isWindow(const Item& obj) { return isKindOf(obj, TWindowClass()); }

void applyEntries(const Item& self, const std::vector<Entry>& entries);

// ---------------------------------------------------------------------------
// Values as text and as records.

// A date's text carries its century, so that it reads back under any SET
// CENTURY.
std::string valueText(const Item& v) {
  if (v.isDate()) {
    bool was = setCentury(true);
    std::string text = dtoc(v.julian());
    setCentury(was);
    return text;
  }
  return call("CVALTOCHAR"_f, v).str();
}

bool sameValue(const Item& a, const Item& b) {
  if (std::string_view(a.valType()) != b.valType()) return false;
  switch (a.type()) {
    case Type::Nil: return true;
    case Type::Logical: return a.log() == b.log();
    case Type::Integer:
    case Type::Double: return a.num() == b.num();
    case Type::String: return a.sv() == b.sv();
    case Type::Date: return a.julian() == b.julian();
    case Type::Array:
      if (a.len() != b.len()) return false;
      for (std::size_t i = 1; i <= a.len(); ++i)
        if (!sameValue(a[i], b[i])) return false;
      return true;
    default: return a.sameAs(b);
  }
}

std::string fits(std::optional<std::string> record, const std::string& what) {
  if (!record) throw Refused{what + " does not fit in a record (more than 65535 bytes)"};
  return std::move(*record);
}

std::string arrayRecordOf(const Item& array);

std::string valueRecord(const Item& v, const std::string& what) {
  if (v.isArray()) return arrayRecordOf(v);
  if (v.isObject()) {
    Deeper deeper;
    if (!persistableClass(v.className()))
      throw Refused{what + " holds an object of class " + v.className() + ", which is not stored"};
    Item record = v.send("Save"_m);
    if (!record.isString() || record.len() < 3) throw Refused{what + " could not be stored"};
    return record.str();
  }
  return fits(records::simpleRecord(v.valType()[0], valueText(v)), what);
}

std::string arrayRecordOf(const Item& array) {
  Deeper deeper;
  std::vector<std::string> elements;
  for (std::size_t i = 1; i <= array.len(); ++i)
    elements.push_back(valueRecord(array[i], "element " + std::to_string(i)));
  return fits(records::arrayRecord(elements), "an array of " + std::to_string(array.len()));
}

// ---------------------------------------------------------------------------
// Events: a window's and a menu item's event members hold the name of the
// method they call, or the block that Load made for that name.

const BlockFn& windowEventFn();
const BlockFn& itemEventFn();

// A window's event: a block of four parameters sending the method to the
// window, or to its parent object when it has one when the block runs.
Item windowEventBlock(const Item& wnd, const std::string& method) {
  return block(with(wnd, method), [](Item& wnd, Item& method, const Item& a, const Item& b,
                                     const Item& c, const Item& d) {
    Item target = wnd[W::oWnd].isObject() ? wnd[W::oWnd] : wnd;
    Item args[] = {a, b, c, d};
    return sendByName(target, method.sv(), args);
  });
}

// A menu item's event: sends the method to its first argument with the second.
Item itemEventBlock(const std::string& method) {
  return block(with(method), [](Item& method, const Item& receiver, const Item& arg) {
    Item args[] = {arg};
    return sendByName(receiver, method.sv(), args);
  });
}

const BlockFn& windowEventFn() {
  static const BlockFn fn = windowEventBlock(Item(), "x").blockData()->fn;
  return fn;
}
const BlockFn& itemEventFn() {
  static const BlockFn fn = itemEventBlock("x").blockData()->fn;
  return fn;
}

// The method an event member names; "" when it names none.
std::string eventMethod(const Item& value) {
  if (value.isString()) return value.str();
  if (BlockData* b = value.blockData()) {
    if (b->fn == windowEventFn()) return b->captures[1].deref().str();
    if (b->fn == itemEventFn()) return b->captures[0].deref().str();
  }
  return "";
}

// ---------------------------------------------------------------------------
// The comparison object: a new object of the same class, made and ended so
// that nothing of it is left to see.  A window made for the purpose is
// hidden, destroyed at once (a document window closed by its frame's client),
// and the default parent, the last frame, the frame's active document, the
// active window and the focus it took are given back.

class ComparisonObject {
 public:
  explicit ComparisonObject(const Class& cls) {
    defaultParent_ = call("GETWNDDEFAULT"_f);
    frame_ = TMdiFrame::Last();
    activeDocument_ = activeDocument();
    activeWindow_ = call("GETACTIVEWINDOW"_f);
    focus_ = call("GETFOCUS"_f);
    object_ = cls.instance().send("New"_m);
    if (isWindow(object_) && hasHandle(object_[W::hWnd])) call("SHOWWINDOW"_f, object_[W::hWnd], 0);
    call("SETWNDDEFAULT"_f, defaultParent_);
  }
  ~ComparisonObject() {
    try {
      if (isKindOf(object_, TMdiChildClass())) {
        object_.send("End"_m);
      } else if (isWindow(object_) && hasHandle(object_[W::hWnd])) {
        call("DESTROYWINDOW"_f, object_[W::hWnd]);
      }
      if (isWindow(object_)) {
        call("SETWNDDEFAULT"_f, defaultParent_);
        TMdiFrame::Last() = frame_;
        if (call("ISWINDOW"_f, activeDocument_).log() &&
            !sameHandleNilAsNull(activeDocument(), activeDocument_))
          call("SENDMESSAGE"_f, clientHandle(), WM_MDIACTIVATE, activeDocument_, 0);
        if (!sameHandleNilAsNull(call("GETACTIVEWINDOW"_f), activeWindow_) &&
            call("ISWINDOW"_f, activeWindow_).log())
          call("SETACTIVEWINDOW"_f, activeWindow_);
        if (!sameHandleNilAsNull(call("GETFOCUS"_f), focus_) && call("ISWINDOW"_f, focus_).log())
          call("SETFOCUS"_f, focus_);
      } else if (object_.isObject()) {
        object_.send("End"_m);
      }
    } catch (...) {
    }
  }
  const Item& operator*() const { return object_; }

 private:
  // The document windows' client of the last frame, and its active child.
  Item clientHandle() const {
    if (!frame_.isObject()) return Item(0);
    const Item& client = frame_[TMdiFrameData::oWndClient];
    return client.isObject() ? client[W::hWnd] : Item(0);
  }
  Item activeDocument() const {
    Item client = clientHandle();
    return hasHandle(client) ? call("SENDMESSAGE"_f, client, WM_MDIGETACTIVE, 0, 0) : Item(0);
  }

  Item object_, defaultParent_, frame_, activeDocument_, activeWindow_, focus_;
};

// The properties of self that differ from the comparison object, in the
// order of aProperties, each with its value.
std::vector<std::pair<std::string, Item>> changedProperties(const Item& self, const Item& fresh) {
  std::vector<std::pair<std::string, Item>> changed;
  const Item names = classList(*self.classOf(), "aProperties");
  for (std::size_t i = 1; i <= names.len(); ++i) {
    std::string name = names[i].str();
    Item mine = member(self, name);
    if (!sameValue(mine, member(fresh, name))) changed.emplace_back(name, mine);
  }
  return changed;
}

// The set events of self: each row of aEvents whose member names a method.
std::vector<std::pair<Item, std::string>> setEvents(const Item& self) {
  std::vector<std::pair<Item, std::string>> set;
  const Item rows = classList(*self.classOf(), "aEvents");
  for (std::size_t i = 1; i <= rows.len(); ++i) {
    const Item& row = rows[i];
    std::string method = eventMethod(member(self, row[1].sv()));
    if (!method.empty()) set.emplace_back(row, method);
  }
  return set;
}

// ---------------------------------------------------------------------------
// Reading: check the whole tree, then build.

enum class Kind { Window, Font, Brush, Menu, MenuItem };

Kind kindOf(const Class& cls) {
  if (cls.derivesFrom(TWindowClass())) return Kind::Window;
  if (cls.derivesFrom(TFontClass())) return Kind::Font;
  if (cls.derivesFrom(TBrushClass())) return Kind::Brush;
  if (cls.derivesFrom(TMenuItemClass())) return Kind::MenuItem;
  return Kind::Menu;
}

// A font's record may spell nStyle as "n_Style".
std::string memberName(Kind kind, const std::string& name) {
  return kind == Kind::Font && name == "n_Style" ? "nStyle" : name;
}

bool listed(const Item& list, const std::string& name, bool rows) {
  for (std::size_t i = 1; i <= list.len(); ++i)
    if ((rows ? list[i][1] : list[i]).sv() == name) return true;
  return false;
}

bool isEventName(const Class& cls, const std::string& name) {
  return listed(classList(cls, "aEvents"), name, true);
}

void checkEntries(const Class& cls, const std::vector<Entry>& entries);

// The class an object value must be of when it goes into a window member.
const Class* requiredClass(Kind kind, const std::string& name) {
  if (kind != Kind::Window) return nullptr;
  if (name == "oMenu") return &TMenuClass();
  if (name == "oFont") return &TFontClass();
  return nullptr;
}

void checkValue(const Value& v, const std::string& where) {
  if (v.type == 'O') {
    const Class* cls = persistableClass(v.className);
    if (!cls) throw Refused{where + ": class \"" + v.className + "\" is not a stored class"};
    checkEntries(*cls, v.entries);
  } else if (v.type == 'A') {
    for (std::size_t i = 0; i < v.elements.size(); ++i)
      checkValue(v.elements[i], where + "[" + std::to_string(i + 1) + "]");
  }
}

void checkEntries(const Class& cls, const std::vector<Entry>& entries) {
  Kind kind = kindOf(cls);
  const Item properties = classList(cls, "aProperties");
  for (const Entry& e : entries) {
    std::string name = memberName(kind, e.name);
    std::string where =
        "member \"" + e.name + "\" of " + cls.name() + " at offset " + std::to_string(e.offset);
    if (isEventName(cls, name)) {
      if (e.value.type != 'C' || !records::isIdentifier(e.value.text))
        throw Refused{where + ": an event names no method"};
      continue;
    }
    if (!listed(properties, name, false)) throw Refused{where + ": not a stored property"};
    checkValue(e.value, where);
    const Class* required = requiredClass(kind, name);
    if (required && e.value.type == 'O' &&
        !persistableClass(e.value.className)->derivesFrom(*required))
      throw Refused{where + ": needs a " + required->name()};
    if (name == "cVarName" && e.value.type == 'C' && !records::isIdentifier(e.value.text))
      throw Refused{where + ": \"" + e.value.text + "\" is no variable name"};
  }
}

// A window's cVarName makes it a member of the default window, its form:
// only a member that the form's own class declares.
void checkFormMember(const Item& self, const std::vector<Entry>& entries) {
  Item form = call("GETWNDDEFAULT"_f);
  if (!form.isObject() || form.sameAs(self)) return;
  for (const Entry& e : entries) {
    if (e.name != "cVarName" || e.value.type != 'C') continue;
    const Class* cls = form.classOf();
    int index = cls->dataIndex(e.value.text);
    int inherited = cls->parent() ? int(cls->parent()->dataCount()) : 0;
    if (index == 0 || index <= inherited || cls == &TWindowClass())
      throw Refused{"member \"cVarName\" at offset " + std::to_string(e.offset) + ": \"" +
                    e.value.text + "\" is not a member that " + cls->name() + " declares"};
  }
}

Item buildValue(const Value& v);

// The value of the entry `name` of an object's record; a property left out
// has the value of a new object, `fresh`.
Item entryValue(const Value& object, std::string_view name, const Item& fresh) {
  for (const Entry& e : object.entries)
    if (e.name == name) return buildValue(e.value);
  return member(fresh, name);
}

// Fonts and brushes are shared: one read from a record is asked for by its
// attributes, so that it holds a real handle and no other holder's object
// is changed.  Any other object is made new and loaded.
Item buildObject(const Value& v) {
  const Class& cls = *persistableClass(v.className);
  Kind kind = kindOf(cls);
  if (kind == Kind::Font || kind == Kind::Brush) {
    Item made;
    {
      ComparisonObject fresh(cls);
      auto get = [&](std::string_view name) { return entryValue(v, name, *fresh); };
      made = kind == Kind::Font ? TFont::New({.cFaceName = get("cFaceName"),
                                              .lBold = get("lBold"),
                                              .nOrientation = get("nOrientation"),
                                              .nWeight = get("nWeight"),
                                              .lItalic = get("lItalic"),
                                              .lUnderline = get("lUnderline"),
                                              .lStrikeOut = get("lStrikeOut"),
                                              .nCharSet = get("nCharSet")},
                                             cls)
                                : TBrush::New({.cStyle = get("cStyle"),
                                               .nRGBColor = get("nRGBColor"),
                                               .cBmpFile = get("cBmpFile"),
                                               .cBmpRes = get("cBmpRes")},
                                              cls);
    }
    return made;
  }
  Item obj = cls.instance().send("New"_m);
  applyEntries(obj, v.entries);  // checked with the record that holds it
  return obj;
}

Item buildArray(const Value& v) {
  Item array = Item::array(v.elements.size());
  for (std::size_t i = 0; i < v.elements.size(); ++i) array[i + 1] = buildValue(v.elements[i]);
  return array;
}

Item buildValue(const Value& v) {
  switch (v.type) {
    case 'A': return buildArray(v);
    case 'O': return buildObject(v);
    case 'C': return Item(v.text);
    case 'D': return Item::date(ctod(v.text));
    case 'L': return Item(v.text == ".T.");
    case 'N': return call("VAL"_f, v.text);
    default: return Item();
  }
}

void applyEntries(const Item& self, const std::vector<Entry>& entries) {
  Kind kind = kindOf(*self.classOf());
  for (const Entry& e : entries) {
    std::string name = memberName(kind, e.name);
    const Value& v = e.value;
    if (v.type != 'A' && v.type != 'O' && v.type != 'C' && v.type != 'D' && v.type != 'L' &&
        v.type != 'N')
      continue;
    if (v.type == 'C' && isEventName(*self.classOf(), name)) {
      if (kind == Kind::Window)
        setMember(self, name, windowEventBlock(self, v.text));
      else if (kind == Kind::MenuItem)
        setMember(self, name, itemEventBlock(v.text));
      else
        setMember(self, name, Item(v.text));
      continue;
    }
    if (kind == Kind::MenuItem && name == "nId" && v.type == 'N') {
      menus::adoptId(self, call("VAL"_f, v.text).i64());
      continue;
    }
    Item value = buildValue(v);
    if (kind == Kind::Window && name == "oMenu" && value.isObject()) {
      self.send("SetMenu"_m, value);
      continue;
    }
    if (kind == Kind::Window && name == "oFont" && value.isObject()) {
      self.send("SetFont"_m, value);  // which holds the font itself
      value.send("End"_m);
      continue;
    }
    setMember(self, name, value);
    if (kind == Kind::Window && name == "cVarName" && value.isString()) {
      Item form = call("GETWNDDEFAULT"_f);
      if (form.isObject() && !form.sameAs(self)) setMember(form, value.str(), self);
    }
  }
  if (kind == Kind::Window) {
    std::string cls = self.className();
    if (cls == "TLISTBOX" || cls == "TCOMBOBOX" || cls == "TTREEVIEW")
      self.send("SetItems"_m, member(self, "aItems"));
  }
}

// ---------------------------------------------------------------------------
// The text script.

std::string spaces(std::int64_t n) { return std::string(std::size_t(n > 0 ? n : 0), ' '); }

std::string numberText(const Item& n) { return call("LTRIM"_f, call("STR"_f, n)).str(); }

// "TWindow": the first two letters upper case, the rest lower case.
std::string nestedClassName(const std::string& upper) {
  std::string s = upper;
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = char(i < 2 ? std::toupper(static_cast<unsigned char>(s[i]))
                      : std::tolower(static_cast<unsigned char>(s[i])));
  return s;
}

std::string topClassName(const Item& self) {
  if (isKindOf(self, "TFORM")) return member(self, "cClassName").str();
  return self.className();
}

std::string arrayLines(const Item& array, const std::string& name, std::int64_t indent);

std::string propertyLines(const std::string& name, const Item& value, std::int64_t indent) {
  std::string pad = spaces(indent) + "   ::" + name + " = ";
  if (value.isString()) return pad + literal(value) + kCrLf;
  if (value.isArray()) {
    Deeper deeper;
    std::string text = spaces(indent + 3) + "::" + name + " = Array( " +
                       std::to_string(value.len()) + " )" + kCrLf + kCrLf +
                       arrayLines(value, name, indent + 3);
    if (!text.ends_with("ENDOBJECT" + kCrLf + kCrLf)) text += kCrLf;
    return text;
  }
  if (value.isObject()) {
    Deeper deeper;
    return kCrLf + value.send("SaveToText"_m, indent + 3).str();
  }
  return pad + valueText(value) + kCrLf;
}

std::string arrayLines(const Item& array, const std::string& name, std::int64_t indent) {
  std::string text;
  for (std::size_t i = 1; i <= array.len(); ++i) {
    const Item& e = array[i];
    std::string indexed = name + "[ " + std::to_string(i) + " ]";
    std::string prefix = spaces(indent) + "::" + indexed + " = ";
    switch (e.type()) {
      case Type::String: text += prefix + literal(e) + kCrLf; break;
      case Type::Logical: text += prefix + (e.log() ? ".T." : ".F.") + kCrLf; break;
      case Type::Integer:
      case Type::Double: text += prefix + numberText(e) + kCrLf; break;
      case Type::Array: {
        Deeper deeper;
        text += arrayLines(e, indexed, indent + 3) + kCrLf;
        break;
      }
      case Type::Object: {
        Deeper deeper;
        text += e.send("SaveToText"_m, indent, indexed).str() + kCrLf + kCrLf;
        break;
      }
      case Type::Nil: text += prefix + "nil" + kCrLf; break;
      default: break;
    }
  }
  return text;
}

// One event line: the block that calls the method with the event's
// parameters, on the owner ("::oWnd:") or on Self.
std::string eventLine(const Item& row, const std::string& method, std::int64_t indent,
                      bool withSelf, bool onOwner) {
  std::string params;
  if (withSelf) params = " Self";
  for (std::size_t i = 2; i <= row.len(); ++i)
    params += std::string(params.empty() ? " " : ", ") + row[i].str();
  return spaces(indent) + "   ::" + row[1].str() + " = { |" + params + " | " +
         (onOwner ? "::oWnd:" : " ::") + method + "(" + params + " ) }" + kCrLf;
}

// The second blank-separated word of a text.
std::string secondWord(const std::string& text) { return call("STRTOKEN"_f, text, 2).str(); }

}  // namespace

std::string literal(const Item& text, char preferred) {
  return records::xbaseLiteral(text.sv(), preferred);
}

Item save(const Item& self, std::initializer_list<std::string_view> leftOut) {
  return guarded("Save", [&] {
    bool withEvents = isWindow(self);
    std::vector<std::pair<std::string, std::string>> entries;
    {
      ComparisonObject fresh(*self.classOf());
      for (auto& [name, value] : changedProperties(self, *fresh))
        if (std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end())
          entries.emplace_back(name, valueRecord(value, "property " + name));
    }
    if (withEvents)
      for (auto& [row, method] : setEvents(self))
        entries.emplace_back(row[1].str(), fits(records::simpleRecord('C', method), "an event"));
    return Item(fits(records::objectRecord(self.className(), entries),
                     "the record of " + self.className()));
  });
}

Item load(const Item& self, const Item& cData) {
  return guarded("Load", [&]() -> Item {
    records::Read<std::vector<Entry>> read = records::readEntries(cData.sv());
    if (!read) throw Refused{read.error.message()};
    checkEntries(*self.classOf(), *read.value);
    if (isWindow(self)) checkFormMember(self, *read.value);
    applyEntries(self, *read.value);
    return Item();
  });
}

namespace {

Item scriptOf(const Item& self, const Item& nIndent, const Item& cName) {
  std::int64_t indent = nIndent.isNumeric() ? nIndent.i64() : 0;
  Kind kind = kindOf(*self.classOf());
  std::string name;
  if (kind == Kind::Font) {
    name = "oFont";
  } else if (kind == Kind::Brush) {
    name = "oBrush";
  } else {
    if (member(self, "cVarName").isNil()) {
      std::string fallback = kind == Kind::Window ? "noname"
                             : kind == Kind::Menu ? "oMenu"
                                                  : "oMItem" + secondWord(cName.str());
      setMember(self, "cVarName", Item(fallback));
    }
    // ATOTEXT names an item by its place; on its own it goes by its variable.
    name = kind == Kind::MenuItem && cName.isString() && cName.len() > 0
               ? cName.str()
               : member(self, "cVarName").str();
  }
  std::string text = spaces(indent) + "OBJECT " + (indent > 0 ? "::" : "") + name + " AS " +
                     (indent > 0 ? nestedClassName(self.className()) : topClassName(self)) + kCrLf +
                     kCrLf;
  {
    ComparisonObject fresh(*self.classOf());
    for (auto& [property, value] : changedProperties(self, *fresh))
      text += propertyLines(property, value, indent);
  }
  if (kind == Kind::Window || kind == Kind::Menu || kind == Kind::MenuItem) {
    Item owner = kind == Kind::Window ? self[W::oWnd]
                 : kind == Kind::Menu ? member(self, "oWnd")
                                      : member(self, "oMenu");
    bool onOwner = kind == Kind::MenuItem ? owner.isObject() && member(owner, "oWnd").isObject()
                                          : owner.isObject();
    for (auto& [row, method] : setEvents(self))
      text += eventLine(row, method, indent, kind != Kind::Window, onOwner);
  }
  text += kCrLf + spaces(indent) + "ENDOBJECT";
  if (indent > 0 && kind != Kind::Window && kind != Kind::MenuItem) text += kCrLf;
  return Item(text);
}

}  // namespace

Item saveToText(const Item& self, const Item& nIndent, const Item& cName) {
  return guarded("SaveToText", [&] { return scriptOf(self, nIndent, cName); });
}

}  // namespace cz::persist

using namespace cz;

// ASAVE(aArray): the array record of aArray.
CZ_FUNCTION(ASAVE) {
  if (!f[1].isArray()) return "";
  return persist::guarded("ASAVE", [&] { return Item(persist::arrayRecordOf(f[1])); });
}

namespace {

// The array of a record, read by `read`, checked and built.
template <class ReadFn>
Item readArray(const char* operation, const Item& cRecord, ReadFn read) {
  return persist::guarded(operation, [&]() -> Item {
    records::Read<records::Value> r = read(cRecord.sv());
    if (!r) throw persist::Refused{r.error.message()};
    persist::checkValue(*r.value, "the array");
    return persist::buildArray(*r.value);
  });
}

}  // namespace

// AREAD(cRecord): the array of an array record, from its "A".
CZ_FUNCTION(AREAD) { return readArray("AREAD", f[1], records::readArrayRecord); }

// OREAD(cData): the object of an object record given from its class-name
// length on.
CZ_FUNCTION(OREAD) {
  return persist::guarded("OREAD", [&]() -> Item {
    records::Read<records::Value> r = records::readObjectBody(f[1].sv());
    if (!r) throw persist::Refused{r.error.message()};
    persist::checkValue(*r.value, "the object");
    return persist::buildObject(*r.value);
  });
}

// ATOTEXT(aArray, cName, nIndent): the script lines of the array's elements.
CZ_FUNCTION(ATOTEXT) {
  if (!f[1].isArray()) return "";
  return persist::guarded("ATOTEXT", [&] {
    return Item(persist::arrayLines(f[1], f[2].str(), f[3].isNumeric() ? f[3].i64() : 0));
  });
}
