/*
 * Builds, reads, changes and copies the run time's tagged values. Each factory sets a type tag and
 * then the matching payload; strings point to counted StringData, while arrays, objects, blocks
 * and cells point to a counted GcObject that the collector also tracks. Most readers go through
 * deref() first, so a Ref or Cell answers for the value behind it, and a value of the wrong type
 * gives an empty result instead of an error. Changes to an array reach its shared storage, so
 * other items that hold the same array see them.
 */
#include "corvane/item.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "corvane/classes.h"
#include "corvane/errors.h"
#include "corvane/frame.h"
#include "corvane/settings.h"

namespace cz {

// Immutable, counted string storage; always NUL-terminated after `len` bytes.
struct StringData {
  std::uint32_t refs;
  // Kept apart from the terminator because the text may itself contain NUL bytes.
  std::size_t len;
  // First byte of a longer run: make() allocates the rest behind it, so "abc" takes the offset of
  // `text` plus 3 + 1 bytes.
  char text[1];

  static StringData* make(std::string_view s) {
    void* mem = std::malloc(offsetof(StringData, text) + s.size() + 1);
    if (!mem) throw std::bad_alloc();
    auto* d = static_cast<StringData*>(mem);
    d->refs = 1;
    d->len = s.size();
    // An empty view may carry a null pointer, which memcpy must not be given.
    if (!s.empty()) std::memcpy(d->text, s.data(), s.size());
    d->text[s.size()] = '\0';
    return d;
  }
  // The last release frees the storage, so the caller may not touch it afterwards.
  void release() {
    if (--refs == 0) std::free(this);
  }
};

namespace {

// Containers of the collector (strings are counted, but hold no items).
bool isCounted(Type t) {
  return t == Type::Array || t == Type::Object || t == Type::Block || t == Type::Cell;
}

// The target of an element access that failed after its error was raised.
Item& scratchItem() {
  static Item scratch;
  // The one scratch item serves every failed access, so it is reset here; otherwise a value
  // written through an earlier failure would show up in the next one.
  scratch = Item();
  return scratch;
}

}  // namespace

// Reports only the direct elements; the collector's own stack takes care of the depth.
void ArrayData::visit(Visitor& v) const {
  for (const Item& i : items) v(i);
}

// Dropping the elements is what breaks a cycle. The collector retains the array first, since an
// element may hold the last reference back to it.
void ArrayData::clear() { items.clear(); }

void BlockData::visit(Visitor& v) const {
  for (const Item& i : captures) v(i);
}

void BlockData::clear() { captures.clear(); }

Item::Item(double d) noexcept : type_(Type::Double) {
  v_.d = d;
  // A plain double takes its decimals from the current setting; Item::number() overwrites them.
  decimals_ = std::uint8_t(settings().decimals);
}

Item::Item(const char* s) : Item(std::string_view(s ? s : "")) {}

Item::Item(std::string_view s) : type_(Type::String) { v_.s = StringData::make(s); }

void Item::retainString() const noexcept { ++v_.s->refs; }

void Item::releaseString() noexcept { v_.s->release(); }

Item Item::number(double d, int width, int decimals) {
  Item i(d);
  // Both values must fit a byte, so 300 becomes 255 and -1 becomes 0. A stored width of 0 tells
  // width() to work out a default.
  i.width_ = std::uint8_t(width < 0 ? 0 : width > 255 ? 255 : width);
  i.decimals_ = std::uint8_t(decimals < 0 ? 0 : decimals > 255 ? 255 : decimals);
  return i;
}

Item Item::integer(std::int64_t n, int width) {
  Item i(n);
  i.width_ = std::uint8_t(width < 0 ? 0 : width > 255 ? 255 : width);
  return i;
}

Item Item::date(std::int32_t julian) {
  Item i;
  i.type_ = Type::Date;
  i.v_.date = julian;
  return i;
}

Item Item::pointer(void* p) {
  Item i;
  i.type_ = Type::Pointer;
  i.v_.p = p;
  return i;
}

Item Item::array(std::size_t n) {
  auto* a = new ArrayData;
  a->items.resize(n);
  return fromArray(a);
}

Item Item::array(std::initializer_list<Item> items) {
  auto* a = new ArrayData;
  a->items.assign(items.begin(), items.end());
  return fromArray(a);
}

Item Item::fromArray(ArrayData* a) {
  Item i;
  // The tag is fixed here, so `cls` must be set before the item is made for it to count as an
  // object.
  i.type_ = a->cls ? Type::Object : Type::Array;
  i.v_.gc = a;
  a->retain();
  return i;
}

Item Item::fromBlock(BlockData* b) {
  Item i;
  i.type_ = Type::Block;
  i.v_.gc = b;
  b->retain();
  return i;
}

// Stores the bare address and counts nothing, so the target must outlive the reference.
Item Item::ref(Item& target) {
  Item i;
  i.type_ = Type::Ref;
  i.v_.ref = &target;
  return i;
}

// Follows references and cells in any mixture: a Ref to a Cell that holds 5 gives the 5. The chain
// must end in a plain value, or the loop does not end.
const Item& Item::derefChain() const {
  const Item* i = this;
  for (;;) {
    if (i->type_ == Type::Ref)
      i = i->v_.ref;
    else if (i->type_ == Type::Cell)
      i = &static_cast<CellData*>(i->v_.gc)->value;
    else
      return *i;
  }
}

std::int64_t Item::doubleToI64() const {
  if (type_ != Type::Double) return 0;
  double d = v_.d;
  // Only NaN differs from itself; it reads as 0.
  if (!(d == d)) return 0;
  // The limits lie just inside the 64-bit range (about 9.22e18), so the cast below never sees a
  // value it cannot represent.
  if (d >= 9.2e18) return INT64_MAX;
  if (d <= -9.2e18) return INT64_MIN;
  return std::int64_t(d);
}

std::int32_t Item::doubleToNl() const {
  // Values beyond 32 bits wrap as the Windows API expects of handles and
  // unsigned numbers (0xFFFFFFFF reads as -1).
  std::int64_t n = doubleToI64();
  if (type_ == Type::Double && v_.d >= 2147483648.0 && v_.d < 4294967296.0)
    n = std::int64_t(std::uint32_t(v_.d));
  // Keeps the low 32 bits: 4294967296.0 gives 0.
  return std::int32_t(std::uint32_t(std::uint64_t(n)));
}

// The view borrows the string's storage and is good only while some item still holds that string.
std::string_view Item::sv() const {
  const Item& i = deref();
  if (i.type_ != Type::String) return {};
  return {i.v_.s->text, i.v_.s->len};
}

const char* Item::c_str() const {
  const Item& i = deref();
  return i.type_ == Type::String ? i.v_.s->text : "";
}

std::int32_t Item::julian() const {
  const Item& i = deref();
  return i.type_ == Type::Date ? i.v_.date : 0;
}

void* Item::ptr() const {
  const Item& i = deref();
  return i.type_ == Type::Pointer ? i.v_.p : nullptr;
}

int Item::width() const {
  const Item& i = deref();
  if (i.width_) return i.width_;
  // Ten characters hold -999999999 with its sign, or 9999999999; anything beyond needs 20.
  if (i.type_ == Type::Integer) return (i.v_.i >= -999999999LL && i.v_.i <= 9999999999LL) ? 10 : 20;
  if (i.type_ == Type::Double) {
    // A computed number shows 10 (or 20) integer places and then its decimals.
    int places = (i.v_.d > -1000000000.0 && i.v_.d < 10000000000.0) ? 10 : 20;
    // With 2 decimals, 3.14 is 10 + 1 + 2 = 13 wide, the 1 being the decimal point.
    return i.decimals_ ? places + 1 + i.decimals_ : places;
  }
  return 0;
}

int Item::decimals() const {
  const Item& i = deref();
  return i.type_ == Type::Double ? i.decimals_ : 0;
}

// Identity, not equal contents: two arrays with the same elements differ, and strings never match
// here.
bool Item::sameAs(const Item& o) const {
  const Item& a = deref();
  const Item& b = o.deref();
  return a.type_ == b.type_ && isCounted(a.type_) && a.v_.gc == b.v_.gc;
}

// Looks at the item's own tag without deref(). The collector must see the cell itself, and must
// get null for a Ref, which holds no count to subtract.
GcObject* Item::container() const { return isCounted(type_) ? v_.gc : nullptr; }

std::size_t Item::stringLength() const {
  const Item& i = deref();
  return i.type_ == Type::String ? i.v_.s->len : 0;
}

Item& Item::accessError(std::size_t n) const {
  ErrorInfo e;
  // An array was indexed outside its bounds; otherwise the value cannot be indexed at all.
  if (arrayData()) {
    e.genCode = EG_BOUND;
    e.subCode = 1132;
  } else {
    e.genCode = EG_ARG;
    e.subCode = 1068;
  }
  e.operation = "array access";
  e.args = Item::array({*this, Item(std::int64_t(n))});
  evalErrorBlock(makeError(e));
  // The caller still needs an Item& to read or assign, so it gets one that belongs to no array.
  return scratchItem();
}

// Const because the item itself stays the same; only the shared array grows. On anything but an
// array the call does nothing.
void Item::push(Item v) const {
  if (ArrayData* a = arrayData()) a->items.push_back(std::move(v));
}

void Item::resize(std::size_t n) const {
  if (ArrayData* a = arrayData()) a->items.resize(n);
}

void Item::erase(std::size_t n) const {
  ArrayData* a = arrayData();
  // Positions count from 1: erasing 2 from {a, b, c} leaves {a, c}. Positions outside the array
  // are ignored.
  if (a && n >= 1 && n <= a->items.size()) a->items.erase(a->items.begin() + std::ptrdiff_t(n - 1));
}

std::string Item::className() const {
  if (Class* c = classOf()) return c->name();
  switch (type()) {
    case Type::Nil: return "NIL";
    case Type::Logical: return "LOGICAL";
    case Type::Integer:
    case Type::Double: return "NUMERIC";
    case Type::String: return "CHARACTER";
    case Type::Date: return "DATE";
    case Type::Array: return "ARRAY";
    case Type::Block: return "BLOCK";
    case Type::Pointer: return "POINTER";
    default: return "NIL";
  }
}

const char* Item::valType() const {
  switch (type()) {
    case Type::Logical: return "L";
    case Type::Integer:
    case Type::Double: return "N";
    case Type::String: return "C";
    case Type::Date: return "D";
    case Type::Array: return "A";
    case Type::Object: return "O";
    case Type::Block: return "B";
    case Type::Pointer: return "P";
    default: return "U";
  }
}

Var::Var(Item initial) {
  auto* c = new CellData;
  c->value = std::move(initial);
  // The value lives on the heap in a counted cell, so it lasts as long as any item still holds
  // that cell.
  cell.type_ = Type::Cell;
  cell.v_.gc = c;
  c->retain();
}

Item& Var::operator*() const { return static_cast<CellData*>(cell.v_.gc)->value; }

namespace {

Item cloneWith(const Item& v, std::unordered_map<ArrayData*, ArrayData*>& done) {
  const Item& src = v.deref();
  // Anything that is not an array is handed back as it is, so a block in the copy is the same
  // block as in the source.
  if (!src.isArray()) return src;
  ArrayData* from = src.arrayData();
  if (auto it = done.find(from); it != done.end()) return Item::fromArray(it->second);
  auto* to = new ArrayData;
  Item result = Item::fromArray(to);
  // Recorded before the elements are copied, so an array that contains itself finds its own copy
  // here instead of recursing without end. An array met twice is likewise copied once.
  done.emplace(from, to);
  to->items.reserve(from->items.size());
  for (const Item& e : from->items) to->items.push_back(cloneWith(e, done));
  return result;
}

}  // namespace

Item clone(const Item& v) {
  std::unordered_map<ArrayData*, ArrayData*> done;
  return cloneWith(v, done);
}

}  // namespace cz
