// GlobalArray: a growable array of fixed-size records in one moveable
// global-memory block, after an 8-byte header of four unsigned 16-bit fields
// {capacity in bytes, growth step in records, count, record size}.  The
// block handle stays the same as the block grows; positions are 1-based;
// the record area is limited to 65535 bytes.
#pragma once

#include <windows.h>

namespace cz::win {

// A new array of `count` zero records of `size` bytes (0 means 2); 0 when
// the block cannot be allocated.
HGLOBAL GlobalArrayNew(unsigned size, unsigned count);
// Sets the count, growing or shrinking the block; h, or 0 on failure.
HGLOBAL GlobalArrayResize(HGLOBAL h, unsigned count);
// Copies one record in or out; nothing for position 0 or past the count.
void GlobalArraySet(HGLOBAL h, unsigned position, const void* record);
void GlobalArrayGet(HGLOBAL h, unsigned position, void* record);
// Grows by n records; the new count, 0 on failure.
unsigned GlobalArrayGrow(HGLOBAL h, unsigned n);
// Appends a record; its position, 0 on failure.
unsigned GlobalArrayAdd(HGLOBAL h, const void* record);
// Inserts a record at `position` (1 to count + 1), moving the records from
// there up one place; the new count, 0 (nothing changed) otherwise.
unsigned GlobalArrayInsert(HGLOBAL h, unsigned position, const void* record);
// Removes the record at `position`, moving the later ones down; the new
// count, 0 for handle 0, position 0 or past the count.
unsigned GlobalArrayDelete(HGLOBAL h, unsigned position);
// Releases every outstanding lock, then frees the block.
void GlobalArrayFree(HGLOBAL h);
// Locks or unlocks the block; nothing for 0.
void* GlobalArrayLock(HGLOBAL h);
void GlobalArrayUnlock(HGLOBAL h);
// Resizes to `count` records: count, 0 on failure.
unsigned GlobalArraySetCount(HGLOBAL h, unsigned count);
// The number of records; 0 for 0 or a block that holds no array.
unsigned GlobalArrayCount(HGLOBAL h);
// Calls visit with each record from `first` (0 means 1), at most `limit`
// records (0: to the end); the position of the first record for which it
// answers true, 0 when none.
using GlobalArrayVisit = bool (*)(void* record, void* context);
unsigned GlobalArrayForEach(HGLOBAL h, GlobalArrayVisit visit, void* context, unsigned first = 0,
                            unsigned limit = 0);

}  // namespace cz::win
