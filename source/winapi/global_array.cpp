// GlobalArray: records in one moveable global-memory block (global_array.h).
#include "global_array.h"

#include <cstdint>
#include <cstring>

namespace cz::win {
namespace {

// Keeps an array in one global-memory block: these four fields, then the records back to back.
// Operations on the contents lock the block through Locked, which also checks the header, and
// release it on return. Later changes of count go through GlobalArrayResize, which may move the
// block, so callers end their own lock before it and lock anew afterwards.
struct Header {
  std::uint16_t capacity, step, count, size;
};

// The block locked for the length of one operation.
class Locked {
 public:
  // A block that does not hold an array (too small for its header's
  // capacity, records of no size, more records than room) is not taken.
  // A block just allocated has no header yet: `fresh` takes it unchecked.
  explicit Locked(HGLOBAL h, bool fresh = false)
      : h_(h), p_(h ? static_cast<std::uint8_t*>(GlobalLock(h)) : nullptr) {
    if (!p_ || fresh) return;
    const Header& head = header();
    const std::size_t size = GlobalSize(h);
    // The length test comes first, so a block shorter than the header is refused before its fields
    // are read. A zero step would divide by zero in GlobalArrayResize.
    if (size < sizeof(Header) || head.size == 0 || head.step == 0 ||
        size < sizeof(Header) + head.capacity ||
        std::size_t(head.count) * head.size > head.capacity)
      unlock();
  }
  ~Locked() { unlock(); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  explicit operator bool() const { return p_ != nullptr; }
  Header& header() const { return *reinterpret_cast<Header*>(p_); }
  // Needs a held lock and a position the caller has checked. With 10-byte records, position 3
  // starts at byte 8 + 2 x 10 = 28.
  std::uint8_t* record(unsigned position) const {
    return p_ + sizeof(Header) + (position - 1) * header().size;
  }
  // Clearing the pointer keeps the destructor from undoing the lock a second time after an early
  // unlock.
  void unlock() {
    if (p_) GlobalUnlock(h_);
    p_ = nullptr;
  }

 private:
  HGLOBAL h_;
  std::uint8_t* p_;
};

}  // namespace

HGLOBAL GlobalArrayNew(unsigned size, unsigned count) {
  if (size == 0) size = 2;
  // Size 10 gives step 12 and 120 bytes, size 40 gives step 12 and 480 bytes, size 200 gets the
  // minimum step 2 and 400 bytes.
  unsigned step = size <= 32 ? 128 / size : size > 128 ? 0 : 512 / size;
  if (step < 2) step = 2;
  unsigned capacity = size * step;
  if (capacity < size * count) capacity = size * count;
  if (capacity > 0xFFFF) return nullptr;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, capacity + sizeof(Header));
  Locked block(h, true);
  if (!block) {
    if (h) GlobalFree(h);
    return nullptr;
  }
  block.header() = {std::uint16_t(capacity), std::uint16_t(step), std::uint16_t(count),
                    std::uint16_t(size)};
  return h;
}

HGLOBAL GlobalArrayResize(HGLOBAL h, unsigned count) {
  Locked block(h);
  if (!block) return nullptr;
  Header old = block.header();
  // The spare room is count % step records: size 10, step 12 and count 13 ask for 10 x (13 + 1) =
  // 140 bytes.
  unsigned capacity = old.size * (count + count % old.step);
  if (capacity > 0xFFFF) return nullptr;
  if (capacity == old.capacity) {
    block.header().count = std::uint16_t(count);
    return h;
  }
  // Reallocation may move the records, so the pointer is given up first and only the copy in `old`
  // is used.
  block.unlock();
  if (!GlobalReAlloc(h, capacity + sizeof(Header), GMEM_MOVEABLE | GMEM_ZEROINIT)) return nullptr;
  Locked grown(h, true);  // its header still holds the old capacity
  if (!grown) return nullptr;
  // The old block may have been rounded up, and GMEM_ZEROINIT need not clear that slack, so the
  // bytes past the old capacity are cleared here.
  if (capacity > old.capacity)
    std::memset(grown.record(1) + old.capacity, 0, capacity - old.capacity);
  grown.header().capacity = std::uint16_t(capacity);
  grown.header().count = std::uint16_t(count);
  return h;
}

void GlobalArraySet(HGLOBAL h, unsigned position, const void* record) {
  Locked block(h);
  if (block && position >= 1 && position <= block.header().count)
    std::memcpy(block.record(position), record, block.header().size);
}

void GlobalArrayGet(HGLOBAL h, unsigned position, void* record) {
  Locked block(h);
  if (block && position >= 1 && position <= block.header().count)
    std::memcpy(record, block.record(position), block.header().size);
}

unsigned GlobalArrayGrow(HGLOBAL h, unsigned n) {
  unsigned count = 0;
  {
    Locked block(h);
    if (!block) return 0;
    count = block.header().count + n;
  }
  return GlobalArrayResize(h, count) ? count : 0;
}

unsigned GlobalArrayAdd(HGLOBAL h, const void* record) {
  unsigned position = GlobalArrayGrow(h, 1);
  if (position) GlobalArraySet(h, position, record);
  return position;
}

unsigned GlobalArrayInsert(HGLOBAL h, unsigned position, const void* record) {
  const unsigned count = GlobalArrayCount(h);
  if (position == 0 || position > count + 1 || !GlobalArrayResize(h, count + 1)) return 0;
  Locked block(h);
  if (!block) return 0;
  const unsigned size = block.header().size;
  // The resize has already made room for record count + 1. With 5 records and position 2, records
  // 2 to 5 move to 3 to 6; the ranges overlap, hence memmove. Appending moves nothing.
  std::memmove(block.record(position + 1), block.record(position), (count + 1 - position) * size);
  std::memcpy(block.record(position), record, size);
  return count + 1;
}

unsigned GlobalArrayDelete(HGLOBAL h, unsigned position) {
  const unsigned count = GlobalArrayCount(h);
  if (position == 0 || position > count) return 0;
  {
    Locked block(h);
    if (!block) return 0;
    std::memmove(block.record(position), block.record(position + 1),
                 (count - position) * block.header().size);
  }
  return GlobalArrayResize(h, count - 1) ? count - 1 : 0;
}

// For an invalid handle GlobalFlags answers GMEM_INVALID_HANDLE, whose lock-count bits are zero,
// so the loop ends at once.
void GlobalArrayFree(HGLOBAL h) {
  if (!h) return;
  while (GlobalFlags(h) & GMEM_LOCKCOUNT) GlobalUnlock(h);
  GlobalFree(h);
}

// The pointer is to the header; the records start 8 bytes further on.
void* GlobalArrayLock(HGLOBAL h) { return h ? GlobalLock(h) : nullptr; }

void GlobalArrayUnlock(HGLOBAL h) {
  if (h) GlobalUnlock(h);
}

unsigned GlobalArraySetCount(HGLOBAL h, unsigned count) {
  return GlobalArrayResize(h, count) ? count : 0;
}

unsigned GlobalArrayCount(HGLOBAL h) {
  Locked block(h);
  return block ? block.header().count : 0;
}

unsigned GlobalArrayForEach(HGLOBAL h, GlobalArrayVisit visit, void* context, unsigned first,
                            unsigned limit) {
  // The lock lasts through all the visits, keeping each record pointer valid. With first 3 and
  // limit 2, positions 3 and 4 are visited.
  Locked block(h);
  if (!block) return 0;
  unsigned count = block.header().count;
  if (first == 0) first = 1;
  for (unsigned i = first, seen = 0; i <= count && (limit == 0 || seen < limit); ++i, ++seen)
    if (visit(block.record(i), context)) return i;
  return 0;
}

}  // namespace cz::win
