// TReg32: one open registry key, from New or Create until Close.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TReg32, HBObject, cRegKey, nKey, nHandle, nError, lError);

struct TReg32New {
  Item nKey = {}, cRegKey = {};
};

struct TReg32 {
  static Item New(const TReg32New& args = {}, const Class& cls = TReg32Class());
  static Item Create(const TReg32New& args = {}, const Class& cls = TReg32Class());
};

}  // namespace cz
