// HandleTable over Win32 global memory; each operation locks the block for
// its duration.
#include "handle_table.h"

#include <cstring>

namespace cz {
namespace {

// Stores values in a global-memory block reached through block_, reusing emptied slots before
// growing. Searches answer capacity() for "not found", and the other methods test their index
// against it. Locks last for one access only, so none of the table's own is held when growTo
// reallocates.
constexpr UINT tableFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

class Locked {
 public:
  explicit Locked(HGLOBAL block)
      : block_(block), entries_(static_cast<std::uint32_t*>(GlobalLock(block))) {}
  ~Locked() {
    if (entries_) GlobalUnlock(block_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  std::uint32_t* entries() const { return entries_; }

 private:
  HGLOBAL block_;
  std::uint32_t* entries_;
};

}  // namespace

std::size_t HandleTable::capacity() const {
  return block_ ? std::uint16_t(GlobalSize(block_) / 4) : 0;
}

bool HandleTable::create() {
  if (!block_) block_ = GlobalAlloc(tableFlags, growth * 4);
  return block_ != nullptr;
}

std::size_t HandleTable::search(std::uint32_t value) const {
  std::size_t n = capacity();
  if (!block_) return n;
  Locked lock(block_);
  if (!lock.entries()) return n;
  for (std::size_t i = 0; i < n; ++i)
    if (lock.entries()[i] == value) return i;
  return n;
}

std::size_t HandleTable::add(std::uint32_t value) {
  if (!create()) return 0;
  std::size_t n = capacity();
  std::size_t slot = search(value);
  if (slot < n) return slot;
  // Zero marks a free slot, so the same search finds one. In a full table of 16 entries it answers
  // 16, which is the first new index once growTo succeeds.
  slot = search(0);
  if (slot == n && !growTo(n + growth)) return n;
  set(slot, value);
  return slot;
}

void HandleTable::remove(std::uint32_t value) {
  std::size_t slot = search(value);
  if (slot < capacity()) set(slot, 0);
}

bool HandleTable::growTo(std::size_t entries) {
  std::size_t old = capacity();
  if (!block_ || entries <= old) return block_ != nullptr;
  // On failure the old block and its entries remain, so block_ is replaced only after the test.
  HGLOBAL grown = GlobalReAlloc(block_, entries * 4, tableFlags);
  if (!grown) return false;
  block_ = grown;
  Locked lock(block_);
  // The capacity is read again because the allocator may round the block up beyond the entries
  // asked for.
  if (lock.entries()) std::memset(lock.entries() + old, 0, (capacity() - old) * 4);
  return true;
}

std::uint32_t HandleTable::at(std::size_t index) const {
  // Without a block the capacity is 0, so this test also keeps a null handle from being locked.
  if (index >= capacity()) return 0;
  Locked lock(block_);
  return lock.entries() ? lock.entries()[index] : 0;
}

void HandleTable::set(std::size_t index, std::uint32_t value) {
  if (index >= capacity()) return;
  Locked lock(block_);
  if (lock.entries()) lock.entries()[index] = value;
}

}  // namespace cz
