// TAccTable: the keyboard accelerators of a menu, installed as the process's
// current accelerator table.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TAccTable, HBObject, nHandle, aItems);

// TAccTable::New(): an empty table, not yet active.
struct TAccTable {
  static Item New(const Class& cls = TAccTableClass());
};

}  // namespace cz
