// TIni: the entries of an INI file, or of WIN.INI when no file is named.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TIni, HBObject, cIniFile, lAutoSet);

struct TIniNew {
  Item cIniFile = {};
};

struct TIni {
  static Item New(const TIniNew& args = {}, const Class& cls = TIniClass());
};

}  // namespace cz
