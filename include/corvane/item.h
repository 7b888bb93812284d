// The xBase value (item) and the containers it refers to.
//
// Strings behave as values; arrays, objects, code blocks and cells are shared
// by reference and counted.  Containers also take part in the cycle collector
// (gc.h), so graphs that refer to themselves are freed by HB_GCALL.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "corvane/symbol.h"

namespace cz {

class Class;
class Frame;

enum class Type : std::uint8_t {
  Nil,
  Logical,
  Integer,
  Double,
  String,
  Date,
  Array,
  Object,
  Block,
  Pointer,
  Cell,  // a shared variable (see Var); reads through to its value
  Ref,   // a by-reference argument pointing at the caller's variable
};

// Base of every counted container.  `visit` names each item held, `clear`
// drops them all (the collector uses it to break cycles).
class GcObject {
 public:
  GcObject();
  GcObject(const GcObject&) = delete;
  GcObject& operator=(const GcObject&) = delete;
  virtual ~GcObject();

  struct Visitor {
    virtual void operator()(const Item& item) = 0;
  };
  virtual void visit(Visitor& v) const = 0;
  virtual void clear() = 0;

  [[gnu::always_inline]] void retain() { ++refs_; }
  [[gnu::always_inline]] void release() {
    if (--refs_ == 0) delete this;
  }
  std::uint32_t refs() const { return refs_; }

 private:
  friend class Collector;
  std::uint32_t refs_ = 0;
  std::int32_t gcRefs_ = 0;
  bool gcMarked_ = false;
  GcObject* gcPrev_ = nullptr;
  GcObject* gcNext_ = nullptr;
};

struct StringData;

// Array elements and object instance variables.  An object is an array
// with a class, as in the classic run time: `obj[n]` reads DATA number n.
struct ArrayData final : GcObject {
  std::vector<Item> items;
  Class* cls = nullptr;
  void visit(Visitor& v) const override;
  void clear() override;
};

class Item;
using BlockFn = Item (*)(struct BlockData&, Frame&);

// A code block: its function and the items it captured (frame.h makes them).
struct BlockData final : GcObject {
  std::vector<Item> captures;
  BlockFn fn = nullptr;
  const Symbol* definerSymbol = nullptr;
  const Class* definerClass = nullptr;
  void visit(Visitor& v) const override;
  void clear() override;
};

struct CellData;

class Item {
 public:
  [[gnu::always_inline]] constexpr Item() noexcept : v_{.i = 0} {}
  Item(bool b) noexcept : type_(Type::Logical) { v_.l = b; }
  template <std::integral T>
  requires(!std::same_as<T, bool>) [[gnu::always_inline]] Item(T n) noexcept
      : type_(Type::Integer) {
    v_.i = static_cast<std::int64_t>(n);
  }
  template <class E>
  requires std::is_enum_v<E> Item(E e)
  noexcept : Item(static_cast<std::underlying_type_t<E>>(e)) {}
  Item(double d) noexcept;  // decimals from SET DECIMALS, as a computed value
  Item(const char* s);
  Item(std::string_view s);
  Item(const std::string& s) : Item(std::string_view(s)) {}

  Item(const Item& o) noexcept;
  Item(Item&& o) noexcept;
  Item& operator=(const Item& o) noexcept;
  Item& operator=(Item&& o) noexcept;
  ~Item();

  // Factories for the kinds that no C++ type stands for.
  static Item number(double d, int width, int decimals);
  static Item integer(std::int64_t n, int width);
  static Item date(std::int32_t julian);  // 0 is the empty date
  static Item pointer(void* p);
  static Item array(std::size_t n = 0);
  static Item array(std::initializer_list<Item> items);
  static Item fromArray(ArrayData* a);  // takes a reference
  static Item fromBlock(BlockData* b);  // takes a reference
  static Item ref(Item& target);        // by-reference argument

  Type type() const;  // of the value (cells and references read through)
  [[gnu::always_inline]] bool isNil() const { return type() == Type::Nil; }
  [[gnu::always_inline]] bool isLogical() const { return type() == Type::Logical; }
  [[gnu::always_inline]] bool isNumeric() const {
    Type t = type();
    return t == Type::Integer || t == Type::Double;
  }
  [[gnu::always_inline]] bool isInteger() const { return type() == Type::Integer; }
  [[gnu::always_inline]] bool isDouble() const { return type() == Type::Double; }
  [[gnu::always_inline]] bool isString() const { return type() == Type::String; }
  [[gnu::always_inline]] bool isDate() const { return type() == Type::Date; }
  [[gnu::always_inline]] bool isArray() const { return type() == Type::Array; }
  [[gnu::always_inline]] bool isObject() const { return type() == Type::Object; }
  [[gnu::always_inline]] bool isBlock() const { return type() == Type::Block; }
  [[gnu::always_inline]] bool isPointer() const { return type() == Type::Pointer; }
  [[gnu::always_inline]] bool isByRef() const { return type_ == Type::Ref; }

  // Readers in the manner of the extend API: a value of another type reads as
  // .F., 0, the empty string, the empty date or a null pointer.
  bool log() const;
  double num() const;
  std::int64_t i64() const;  // doubles are truncated
  std::int32_t nl() const;   // 32 bits, wrapped as a C cast wraps
  int ni() const { return nl(); }
  std::string_view sv() const;
  std::string str() const { return std::string(sv()); }
  const char* c_str() const;  // never null; "" for a non-string
  std::int32_t julian() const;
  void* ptr() const;
  int width() const;     // display width of a number (STR without a length)
  int decimals() const;  // decimals of a number

  // Arrays and objects: 1-based elements; LEN for strings, arrays, objects.
  // The elements belong to the shared array, not to this handle, so a const
  // handle writes them too.
  std::size_t len() const;
  Item& operator[](std::size_t n) const;
  void push(Item v) const;           // AADD
  void resize(std::size_t n) const;  // ASIZE
  void erase(std::size_t n) const;   // removes element n, closing the gap
  ArrayData* arrayData() const;      // null unless an array or object
  bool sameAs(const Item& o) const;  // the same array, object or block

  // Objects and blocks.
  Class* classOf() const;         // null unless an object
  std::string className() const;  // the class name, "ARRAY", "BLOCK", ...
  template <class... A>
  Item send(Site msg, A&&... args) const;
  template <class... A>
  Item eval(A&&... args) const;
  BlockData* blockData() const;

  // The value behind a cell or a by-reference argument.
  const Item& deref() const;
  Item& deref();

  const char* valType() const;  // "U", "L", "N", "C", "D", "A", "O", "B", "P"

  // The counted container this item itself holds (a cell is not read
  // through, a by-reference argument holds none).
  GcObject* container() const;

 private:
  friend struct Var;
  friend class Block;
  friend Item operator+(const Item& a, const Item& b);
  friend Item operator-(const Item& a, const Item& b);
  friend Item operator*(const Item& a, const Item& b);
  // Strings, arrays, objects, blocks and cells hold a counted container.
  [[gnu::always_inline]] static constexpr bool counted(Type t) {
    constexpr unsigned mask = 1u << unsigned(Type::String) | 1u << unsigned(Type::Array) |
                              1u << unsigned(Type::Object) | 1u << unsigned(Type::Block) |
                              1u << unsigned(Type::Cell);
    return (1u << unsigned(t)) & mask;
  }
  [[gnu::always_inline]] static constexpr bool indirect(Type t) {
    return t == Type::Cell || t == Type::Ref;
  }
  void copyFrom(const Item& o) noexcept;
  void retain() const noexcept;  // of the counted container
  void release() noexcept;
  void retainString() const noexcept;
  void releaseString() noexcept;
  const Item& derefChain() const;
  Item& accessError(std::size_t n) const;  // raises the error of a bad element access
  std::int64_t doubleToI64() const;        // of a double, 0 for other values
  std::int32_t doubleToNl() const;
  std::size_t stringLength() const;  // 0 unless a string

  Type type_ = Type::Nil;
  std::uint8_t width_ = 0;  // 0: the default width of the value
  std::uint8_t decimals_ = 0;
  std::uint8_t unused_[5] = {};  // zero, so that a header is written in one store
  union {
    std::int64_t i;
    bool l;
    double d;
    std::int32_t date;
    void* p;
    StringData* s;
    GcObject* gc;
    Item* ref;
  } v_;
};

static_assert(sizeof(Item) <= 16, "items stay small");

// The accessors that every call, send and operation runs through, inline;
// forced, as the 32-bit -O2 build otherwise calls some of them out of line.

[[gnu::always_inline]] inline Item::Item(const Item& o) noexcept { copyFrom(o); }

[[gnu::always_inline]] inline Item::Item(Item&& o) noexcept
    : type_(o.type_), width_(o.width_), decimals_(o.decimals_), v_(o.v_) {
  o.type_ = Type::Nil;
  o.v_.i = 0;
}

[[gnu::always_inline]] inline Item& Item::operator=(const Item& o) noexcept {
  if (this != &o) {
    Item old(std::move(*this));
    copyFrom(o);
  }
  return *this;
}

[[gnu::always_inline]] inline Item& Item::operator=(Item&& o) noexcept {
  if (this != &o) {
    Item old(std::move(*this));
    type_ = o.type_;
    width_ = o.width_;
    decimals_ = o.decimals_;
    v_ = o.v_;
    o.type_ = Type::Nil;
    o.v_.i = 0;
  }
  return *this;
}

[[gnu::always_inline]] inline Item::~Item() {
  if (counted(type_)) release();
}

[[gnu::always_inline]] inline void Item::copyFrom(const Item& o) noexcept {
  type_ = o.type_;
  width_ = o.width_;
  decimals_ = o.decimals_;
  v_ = o.v_;
  if (counted(type_)) retain();
}

[[gnu::always_inline]] inline void Item::retain() const noexcept {
  if (type_ == Type::String)
    retainString();
  else
    v_.gc->retain();
}

[[gnu::always_inline]] inline void Item::release() noexcept {
  if (type_ == Type::String)
    releaseString();
  else
    v_.gc->release();
}

[[gnu::always_inline]] inline const Item& Item::deref() const {
  return indirect(type_) ? derefChain() : *this;
}

[[gnu::always_inline]] inline Item& Item::deref() {
  return indirect(type_) ? const_cast<Item&>(derefChain()) : *this;
}

[[gnu::always_inline]] inline Type Item::type() const { return deref().type_; }

[[gnu::always_inline]] inline bool Item::log() const {
  const Item& i = deref();
  return i.type_ == Type::Logical && i.v_.l;
}

[[gnu::always_inline]] inline double Item::num() const {
  const Item& i = deref();
  if (i.type_ == Type::Integer) return double(i.v_.i);
  if (i.type_ == Type::Double) return i.v_.d;
  return 0.0;
}

[[gnu::always_inline]] inline std::int64_t Item::i64() const {
  const Item& i = deref();
  return i.type_ == Type::Integer ? i.v_.i : i.doubleToI64();
}

[[gnu::always_inline]] inline std::int32_t Item::nl() const {
  const Item& i = deref();
  return i.type_ == Type::Integer ? std::int32_t(std::uint32_t(std::uint64_t(i.v_.i)))
                                  : i.doubleToNl();
}

[[gnu::always_inline]] inline ArrayData* Item::arrayData() const {
  const Item& i = deref();
  return i.type_ == Type::Array || i.type_ == Type::Object ? static_cast<ArrayData*>(i.v_.gc)
                                                           : nullptr;
}

[[gnu::always_inline]] inline std::size_t Item::len() const {
  if (ArrayData* a = arrayData()) return a->items.size();
  return stringLength();
}

[[gnu::always_inline]] inline Item& Item::operator[](std::size_t n) const {
  ArrayData* a = arrayData();
  if (a && n - 1 < a->items.size()) return a->items[n - 1];
  return accessError(n);
}

[[gnu::always_inline]] inline Class* Item::classOf() const {
  const Item& i = deref();
  return i.type_ == Type::Object ? static_cast<ArrayData*>(i.v_.gc)->cls : nullptr;
}

[[gnu::always_inline]] inline BlockData* Item::blockData() const {
  const Item& i = deref();
  return i.type_ == Type::Block ? static_cast<BlockData*>(i.v_.gc) : nullptr;
}

// A variable that code blocks share: every block that captures the same Var
// reads and writes one value, as blocks share a detached local.
struct CellData final : GcObject {
  Item value;
  void visit(Visitor& v) const override { v(value); }
  void clear() override { value = Item(); }
};

struct Var {
  Var(Item initial = Item());
  Item& operator*() const;
  Item* operator->() const { return &**this; }
  operator const Item&() const { return cell; }  // to capture or store it
  Item cell;                                     // an item of type Cell
};

// Arithmetic, comparison and concatenation with the run time's rules; a type
// mismatch or a division by zero raises the run-time error, whose substitute
// value becomes the result.  An object operand is sent its operator message.
// Integers held directly (not in a cell or by reference) whose result stays
// in range take the inline path.
namespace detail {
// The operators' other cases.
Item add(const Item& a, const Item& b);
Item subtract(const Item& a, const Item& b);
Item multiply(const Item& a, const Item& b);
}  // namespace detail

inline Item operator+(const Item& a, const Item& b) {
  std::int64_t r;
  if (a.type_ == Type::Integer && b.type_ == Type::Integer &&
      !__builtin_add_overflow(a.v_.i, b.v_.i, &r))
    return r;
  return detail::add(a, b);
}
inline Item operator-(const Item& a, const Item& b) {
  std::int64_t r;
  if (a.type_ == Type::Integer && b.type_ == Type::Integer &&
      !__builtin_sub_overflow(a.v_.i, b.v_.i, &r))
    return r;
  return detail::subtract(a, b);
}
inline Item operator*(const Item& a, const Item& b) {
  std::int64_t r;
  if (a.type_ == Type::Integer && b.type_ == Type::Integer &&
      !__builtin_mul_overflow(a.v_.i, b.v_.i, &r))
    return r;
  return detail::multiply(a, b);
}
Item operator/(const Item& a, const Item& b);
Item operator%(const Item& a, const Item& b);
Item operator-(const Item& a);
Item operator!(const Item& a);
Item isEqual(const Item& a, const Item& b);    // xBase `=` (non-exact strings)
Item isExactly(const Item& a, const Item& b);  // xBase `==`
Item notEqual(const Item& a, const Item& b);   // xBase `!=` / `<>`
Item operator<(const Item& a, const Item& b);
Item operator<=(const Item& a, const Item& b);
Item operator>(const Item& a, const Item& b);
Item operator>=(const Item& a, const Item& b);
Item contains(const Item& needle, const Item& hay);  // xBase `$`

// Orders strings as `=` (exact false) or `==` (exact true) do: -1, 0 or 1.
int compareStrings(std::string_view a, std::string_view b, bool exact);

// True when `a == b` holds in xBase terms, for C++ conditions.
inline bool same(const Item& a, const Item& b) { return isExactly(a, b).log(); }

// A deep copy of an array (ACLONE); other values are answered as they are.
Item clone(const Item& v);

}  // namespace cz
