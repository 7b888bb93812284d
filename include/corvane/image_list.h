// TImageList: a common-control image list that owns the bitmap objects it
// was filled from and ends them with itself.
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TImageList, HBObject, hImageList, aBitmaps);

struct TImageListNew {
  Item nWidth = {}, nHeight = {};
};

struct TImageList {
  static Item New(const TImageListNew& args = {}, const Class& cls = TImageListClass());
};

}  // namespace cz
