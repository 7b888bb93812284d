// TStruct: the bytes of a structure as DLL functions expect it, held in a
// text, its members packed one after the other.
#pragma once

#include "corvane/classes.h"

namespace cz {

// aMembers holds one record a member: {cName (upper case), nType (a
// CTypeCode), nLen, nOffset (0-based)}, and a fifth element holding the text
// whose address a pointer member stores.
CZ_DATA(TStruct, HBObject, cBuffer, aMembers);

struct TStruct {
  static Item New(const Class& cls = TStructClass());
};

}  // namespace cz
