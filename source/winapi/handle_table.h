// HandleTable: 32-bit values (handles, atoms) in one moveable, zero-filled
// block of global memory, 0 marking a free slot; the container of the library
// registry and of the tracked global-memory table.
#pragma once

#include <windows.h>

#include <cstdint>

namespace cz {

class HandleTable {
 public:
  static constexpr std::size_t growth = 16;  // entries at creation and per growth

  bool exists() const { return block_ != nullptr; }
  // The block size / 4, counted in 16 bits; 0 when there is no block.
  std::size_t capacity() const;
  // Creates the block with `growth` entries when there is none.
  bool create();
  // Index of the first entry equal to value, or capacity() when there is none.
  std::size_t search(std::uint32_t value) const;
  // The slot of value: where it already is, else the first free slot, else
  // the first of `growth` new ones.  capacity() when the block cannot grow.
  std::size_t add(std::uint32_t value);
  void remove(std::uint32_t value);
  // Grows the block to at least `entries`, the new ones 0.
  bool growTo(std::size_t entries);
  std::uint32_t at(std::size_t index) const;
  void set(std::size_t index, std::uint32_t value);
  // Applies action to every entry that is not 0, in index order, then frees
  // the block.
  template <class F>
  void releaseAll(F action) {
    for (std::size_t i = 0, n = capacity(); i < n; ++i)
      if (std::uint32_t v = at(i)) action(v);
    GlobalFree(block_);
    block_ = nullptr;
  }

 private:
  HGLOBAL block_ = nullptr;
};

}  // namespace cz
