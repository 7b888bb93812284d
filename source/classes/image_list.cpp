// TImageList: the bitmaps given to Add and AddMasked belong to the list
// from then on; End ends them.
#include "corvane/image_list.h"

#include "object_helpers.h"

using namespace cz;
using L = TImageListData;

namespace {

Item bitmapHandle(const Item& oBitmap) {
  return oBitmap.isObject() ? oBitmap.send("hBitmap"_m) : Item(0);
}

// AddIcon(cIcon | oIcon): an existing file's icon, else the resource of that
// name; an icon object as it is.
Item TImageList_AddIcon(Frame& f) {
  const Item& self = f.self();
  Item icon = f[1];
  if (icon.isString()) {
    const bool file = call("FILE"_f, icon).log();
    icon =
        call("TICON"_f).send("New"_m, Item(), Item(), file ? Item() : icon, file ? icon : Item());
  }
  return call("ILADDICON"_f, self[L::hImageList], icon.send("hIcon"_m));
}

// ReadBitmap(cFile, [nWidth], [nGrow], [nMaskColor]): a new list from a BMP
// file of images side by side; 0 when the file is missing.
Item TImageList_ReadBitmap(Frame& f) {
  const Item& self = f.self();
  call("ILDESTROY"_f, self[L::hImageList]);
  const bool exists = f[1].isString() && call("FILE"_f, f[1]).log();
  self[L::hImageList] =
      exists ? call("ILLOADIMAGE"_f, f[1], orDefault(f[2], 16), f[3], orDefault(f[4], 16711935))
             : Item(0);
  return Item();
}

}  // namespace

namespace cz {

CZ_CLASS(TImageList, HBObject) {
  c.method("New", [](const Item& self, const Item& nWidth, const Item& nHeight) {
    self[L::hImageList] = call("ILCREATE"_f, orDefault(nWidth, 16), orDefault(nHeight, 16));
    self[L::aBitmaps] = Item::array();
    return self;
  });
  c.method("Add", [](const Item& self, const Item& oBitmap, const Item& oMask) {
    self[L::aBitmaps].push(oBitmap);
    self[L::aBitmaps].push(oMask);
    return call("ILADD"_f, self[L::hImageList], bitmapHandle(oBitmap), bitmapHandle(oMask));
  });
  c.method("AddIcon", TImageList_AddIcon);
  c.method("AddMasked", [](const Item& self, const Item& oBitmap, const Item& nMaskColor) {
    self[L::aBitmaps].push(oBitmap);
    return call("ILADDMASKED"_f, self[L::hImageList], bitmapHandle(oBitmap), nMaskColor);
  });
  c.method("End", [](const Item& self) {
    call("ILDESTROY"_f, self[L::hImageList]);
    self[L::hImageList] = 0;
    Item bitmaps = self[L::aBitmaps];
    self[L::aBitmaps] = Item::array();
    for (std::size_t i = 1; i <= bitmaps.len(); ++i)
      if (isSet(bitmaps[i])) bitmaps[i].send("End"_m);
  });
  c.method("SetBkColor", [](const Item& self, const Item& nColor) {
    return call("ILSETBKCOLOR"_f, self[L::hImageList], nColor);
  });
  c.method("ReadBitmap", TImageList_ReadBitmap);
}

Item TImageList::New(const TImageListNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nWidth, a.nHeight);
}

}  // namespace cz
