// Accelerator tables, the natives of TAccTable (the process's current table
// lives with the message loop).
#include <vector>

#include "message_loop.h"
#include "native.h"

using namespace cz;
using namespace cz::win;

// SETACCTABLE([aRows]): with rows {nKey, nFlags, nId}, a new table made
// current (answers its handle, 0 when it could not be made); with no
// argument, the current table destroyed.
CZ_FUNCTION(SETACCTABLE) {
  if (f.pcount() == 0) {
    if (HACCEL current = swapAccelTable(nullptr)) DestroyAcceleratorTable(current);
    return Item();
  }
  const Item& rows = f[1];
  if (!rows.isArray()) return Item();
  std::vector<ACCEL> entries(rows.len());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Item& row = rows[i + 1];
    entries[i].fVirt = static_cast<BYTE>(row[2].nl() | FVIRTKEY);
    entries[i].key = static_cast<WORD>(row[1].nl());
    entries[i].cmd = static_cast<WORD>(row[3].nl());
  }
  HACCEL table =
      entries.empty() ? nullptr : CreateAcceleratorTableA(entries.data(), int(entries.size()));
  swapAccelTable(table);
  return handleItem(table);
}

// DESTROYACCELERATORTABLE(hAccel): destroys that table, taking it out of the
// current slot when it is there.
CZ_FUNCTION(DESTROYACCELERATORTABLE) {
  HACCEL table = handle<HACCEL>(f[1]);
  if (!table) return false;
  if (currentAccelTable() == table) swapAccelTable(nullptr);
  return DestroyAcceleratorTable(table) != 0;
}
