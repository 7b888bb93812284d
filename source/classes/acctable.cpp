// TAccTable: rows of {nKey, nFlags, nId}.  Each object destroys only the
// table it installed itself, and takes it out of the current slot only when
// it is still the current one.
#include "corvane/acctable.h"

#include "corvane/runtime.h"

using namespace cz;
using A = TAccTableData;

namespace {

// The position of the row with that key and flags, 0 when none.
std::size_t findRow(const Item& rows, const Item& nKey, const Item& nFlags) {
  for (std::size_t i = 1, n = rows.len(); i <= n; ++i)
    if (rows[i][1].num() == nKey.num() && rows[i][2].num() == nFlags.num()) return i;
  return 0;
}

void releaseOwnTable(const Item& self) {
  if (self[A::nHandle].isNil()) return;
  call("DESTROYACCELERATORTABLE"_f, self[A::nHandle]);
  self[A::nHandle] = Item();
}

}  // namespace

namespace cz {

CZ_CLASS(TAccTable, HBObject) {
  c.method("New", [](const Item& self) {
    self[A::aItems] = Item::array();
    return self;
  });
  c.method("Activate", [](const Item& self) {
    releaseOwnTable(self);
    self[A::nHandle] = call("SETACCTABLE"_f, self[A::aItems]);
    return Item();
  });
  c.method("Add", [](const Item& self, const Item& nKey, const Item& nFlags, const Item& nId) {
    const Item& rows = self[A::aItems];
    Item row = Item::array({nKey, nFlags, nId});
    if (std::size_t i = findRow(rows, nKey, nFlags))
      rows[i] = row;
    else
      rows.push(row);
    return Item();
  });
  c.method("DeActivate", [](const Item& self) {
    releaseOwnTable(self);
    return Item();
  });
  c.method("Del", [](const Item& self, const Item& nKey, const Item& nFlags) {
    const Item& rows = self[A::aItems];
    rows.erase(findRow(rows, nKey, nFlags));
    return Item();
  });
  c.method("End", [](const Item& self) {
    releaseOwnTable(self);
    return Item();
  });
}

Item TAccTable::New(const Class& cls) { return cls.instance().send("New"_m); }

}  // namespace cz
