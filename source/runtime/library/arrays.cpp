// Array functions of the run-time library.  Blocks given to ASCAN, AEVAL
// and ASORT may change the array they work on: every step reads the
// array's length again, and ASORT sorts a copy that it writes back.
#include <algorithm>
#include <vector>

#include "corvane/classes.h"
#include "corvane/sizes.h"
#include "arguments.h"

namespace cz {
namespace {

// The 0-based range [begin, end) that nStart and nCount name in an array of
// `len` elements: nStart 1 and all the rest by default; a start outside the
// array names nothing, a count below 0 or past the end reaches the end.
struct Range {
  std::size_t begin = 0, end = 0;
};

Range rangeOf(const Frame& f, int startArg, int countArg, std::size_t len) {
  std::int64_t start = f[startArg].isNumeric() && f[startArg].i64() != 0 ? f[startArg].i64() : 1;
  if (start < 1 || std::uint64_t(start) > len) return {};
  std::size_t begin = std::size_t(start - 1);
  std::size_t rest = len - begin;
  std::size_t count = rest;
  if (f[countArg].isNumeric() && f[countArg].i64() >= 0)
    count = std::min<std::size_t>(std::size_t(f[countArg].i64()), rest);
  return {begin, begin + count};
}

// Element i (0-based) when the array still has it.
bool elementAt(const Item& a, std::size_t i, Item& out) {
  if (i >= a.len()) return false;
  out = a[i + 1];
  return true;
}

// ASCAN's comparison: `=` for values of one kind, false across kinds.
bool scanMatches(const Item& element, const Item& wanted) {
  const Item& e = element.deref();
  const Item& w = wanted.deref();
  if (e.isNumeric() && w.isNumeric()) return e.num() == w.num();
  if (e.type() != w.type()) return false;
  switch (e.type()) {
    case Type::Nil: return true;
    case Type::Logical: return e.log() == w.log();
    case Type::String: return compareStrings(e.sv(), w.sv(), false) == 0;
    case Type::Date: return e.julian() == w.julian();
    case Type::Pointer: return e.ptr() == w.ptr();
    default: return e.sameAs(w);
  }
}

// ASORT's order without a block: by kind (NIL, logicals, numbers, dates,
// texts, then the rest), then by value.
int kindRank(const Item& v) {
  switch (v.type()) {
    case Type::Nil: return 0;
    case Type::Logical: return 1;
    case Type::Integer:
    case Type::Double: return 2;
    case Type::Date: return 3;
    case Type::String: return 4;
    default: return 5;
  }
}

bool naturalLess(const Item& a, const Item& b) {
  int ra = kindRank(a), rb = kindRank(b);
  if (ra != rb) return ra < rb;
  switch (ra) {
    case 1: return !a.log() && b.log();
    case 2: return a.num() < b.num();
    case 3: return a.julian() < b.julian();
    case 4: return compareStrings(a.sv(), b.sv(), false) < 0;
    default: return false;
  }
}

// A merge sort that stays within its range whatever the order answers, so
// that an inconsistent block cannot upset it.
template <class Less>
void mergeSort(std::vector<Item>& v, Less less) {
  std::vector<Item> buffer(v.size());
  for (std::size_t width = 1; width < v.size(); width *= 2) {
    for (std::size_t lo = 0; lo < v.size(); lo += 2 * width) {
      std::size_t mid = std::min(lo + width, v.size()), hi = std::min(lo + 2 * width, v.size());
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) buffer[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
      while (i < mid) buffer[k++] = v[i++];
      while (j < hi) buffer[k++] = v[j++];
    }
    v.swap(buffer);
  }
}

}  // namespace

// ARRAY(nDim1, [nDim2, ...]): nested arrays of NIL.  All the dimensions
// together stay within the size limit, where each nested array counts as
// much as the elements its own memory would hold.
CZ_FUNCTION(ARRAY) {
  constexpr std::uint64_t kArrayCost = 8;
  if (f.pcount() == 0) return Item();
  std::vector<std::size_t> dims;
  std::uint64_t arrays = 1, total = 0;  // the arrays of this dimension
  for (int n = 1; n <= f.pcount(); ++n) {
    std::size_t dim;
    if (!f[n].isNumeric() || f[n].i64() < 0 || !readSize(f[n], dim))
      return argumentError(f, 1131, EG_BOUND);
    std::uint64_t elements = arrays * dim;
    total += (n > 1 ? arrays * kArrayCost : 0) + elements;
    if (!withinSizeLimit(total)) return argumentError(f, 1131, EG_BOUND);
    arrays = elements;  // each becomes an array of the next dimension
    dims.push_back(dim);
  }
  struct Builder {
    static Item make(const std::vector<std::size_t>& dims, std::size_t level) {
      Item a = Item::array(dims[level]);
      if (level + 1 < dims.size())
        for (std::size_t i = 1; i <= dims[level]; ++i) a[i] = make(dims, level + 1);
      return a;
    }
  };
  return Builder::make(dims, 0);
}

CZ_FUNCTION(AADD) {
  if (!f[1].isArray()) return argumentError(f, 1123);
  f[1].push(f[2]);
  return f[2];
}

CZ_FUNCTION(ASIZE) {
  if (!f[1].isArray() || !f[2].isNumeric()) return argumentError(f, 2023);
  std::size_t n;
  if (!readSize(f[2], n)) return argumentError(f, 2023, EG_BOUND);
  f[1].resize(n);
  return f[1];
}

// ADEL(aArray, nPos): removes element nPos; the last becomes NIL.
CZ_FUNCTION(ADEL) {
  if (!f[1].isArray()) return Item();
  ArrayData* a = f[1].arrayData();
  std::int64_t pos = f[2].i64();
  if (pos >= 1 && std::uint64_t(pos) <= a->items.size()) {
    a->items.erase(a->items.begin() + (pos - 1));
    a->items.emplace_back();
  }
  return f[1];
}

// AINS(aArray, nPos): a NIL at nPos; the last element falls off.
CZ_FUNCTION(AINS) {
  if (!f[1].isArray()) return Item();
  ArrayData* a = f[1].arrayData();
  std::int64_t pos = f[2].i64();
  if (pos >= 1 && std::uint64_t(pos) <= a->items.size()) {
    a->items.pop_back();
    a->items.insert(a->items.begin() + (pos - 1), Item());
  }
  return f[1];
}

// ASCAN(aArray, xValue | bTest, [nStart], [nCount]): the position of the
// first match, 0 when none.
CZ_FUNCTION(ASCAN) {
  if (!f[1].isArray()) return 0;
  Item a = f[1], wanted = f[2];
  Range r = rangeOf(f, 3, 4, a.len());
  Item element;
  for (std::size_t i = r.begin; i < r.end && elementAt(a, i, element); ++i) {
    bool hit = wanted.isBlock() ? wanted.eval(element, std::int64_t(i + 1)).log()
                                : scanMatches(element, wanted);
    if (hit) return std::int64_t(i + 1);
  }
  return 0;
}

// AEVAL(aArray, bBlock, [nStart], [nCount]) evaluates bBlock with each
// element and its position; answers the array.
CZ_FUNCTION(AEVAL) {
  if (!f[1].isArray() || !f[2].isBlock()) return argumentError(f, 2017);
  Item a = f[1], b = f[2];
  Range r = rangeOf(f, 3, 4, a.len());
  Item element;
  for (std::size_t i = r.begin; i < r.end && elementAt(a, i, element); ++i)
    b.eval(element, std::int64_t(i + 1));
  return a;
}

CZ_FUNCTION(ACLONE) { return f[1].isArray() ? clone(f[1]) : Item(); }

// ACOPY(aSource, aTarget, [nStart], [nCount], [nTargetPos]): answers aTarget.
CZ_FUNCTION(ACOPY) {
  if (!f[1].isArray() || !f[2].isArray()) return Item();
  Item src = f[1], dst = f[2];
  Range r = rangeOf(f, 3, 4, src.len());
  std::int64_t to = f[5].isNumeric() && f[5].i64() > 0 ? f[5].i64() : 1;
  for (std::size_t i = r.begin; i < r.end && i < src.len(); ++i, ++to) {
    if (std::uint64_t(to) > dst.len()) break;
    dst[std::size_t(to)] = src[i + 1];
  }
  return dst;
}

CZ_FUNCTION(ATAIL) {
  if (!f[1].isArray() || f[1].len() == 0) return Item();
  return f[1][f[1].len()];
}

// AFILL(aArray, xValue, [nStart], [nCount]): answers the array.
CZ_FUNCTION(AFILL) {
  if (!f[1].isArray()) return Item();
  Item a = f[1];
  Range r = rangeOf(f, 3, 4, a.len());
  for (std::size_t i = r.begin; i < r.end; ++i) a[i + 1] = f[2];
  return a;
}

// ASORT(aArray, [nStart], [nCount], [bOrder]): sorts in place, ascending or
// as bOrder(x, y) answers .T. when x goes before y; answers the array.
CZ_FUNCTION(ASORT) {
  if (!f[1].isArray()) return Item();
  Item a = f[1];
  Range r = rangeOf(f, 2, 3, a.len());
  std::vector<Item> part;
  for (std::size_t i = r.begin; i < r.end; ++i) part.push_back(a[i + 1]);
  if (f[4].isBlock()) {
    Item order = f[4];
    mergeSort(part, [&order](const Item& x, const Item& y) { return order.eval(x, y).log(); });
  } else {
    mergeSort(part, naturalLess);
  }
  for (std::size_t i = 0; i < part.size() && r.begin + i < a.len(); ++i)
    a[r.begin + i + 1] = part[i];
  return a;
}

}  // namespace cz
