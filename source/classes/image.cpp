// TImage: the bitmap control whose files are read by the external image
// library (BMP files still by the library itself) and whose bitmap can be
// saved in the library's formats.  A file that gives no image loads
// nothing: the control keeps what it showed and answers .F.
#include <vector>

#include "bitmap_shared.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using B = TBitmapData;
using I = TImageData;

namespace {

using namespace cz::bitmap_control;

// An image file's bitmap, without a palette.
Item readImageFile(const Item&, const Item& cFile) {
  return Item::array({orDefault(call("FILOADIMG"_f, cFile), 0), 0});
}

Item trimmed(const Item& name) { return name.isString() ? call("ALLTRIM"_f, name) : name; }

}  // namespace

namespace cz {

Item TImage_Define(Frame& f);
Item TImage_LoadFromMemory(Frame& f);
Item TImage_SaveImage(Frame& f);

CZ_CLASS(TImage, TBitmap) {
  c.init(I::nProgress, 1);
  c.classData("lRegistered");

  c.method("New", [](const Item& self, Frame& f) {
    self[I::nProgress] = 1;
    std::vector<Item> args(f.params().begin(), f.params().end());
    return sendAs(TBitmapClass(), self, "New"_m, args.data(), int(args.size()));
  });
  c.method("Define", TImage_Define);
  c.method("LoadImage", [](const Item& self, const Item& cResName, const Item& cBmpFile) {
    return loadImage(self, orDefault(cResName, self[B::cResName]),
                     trimmed(orDefault(cBmpFile, self[B::cBmpFile])), readImageFile);
  });
  c.method("SaveImage", TImage_SaveImage);
  c.method("Progress", [](const Item& self, const Item& lOn) {
    if (lOn.isLogical()) self[I::nProgress] = lOn.log() ? 1 : 0;
    return Item();
  });
  c.method("LoadFromMemory", TImage_LoadFromMemory);
}

// Define(cResName, cFile, oWnd): a holder without a window.
Item TImage_Define(Frame& f) {
  const Item& self = f.self();
  self[W::oWnd] = isSet(f[3]) ? f[3] : call("GETWNDDEFAULT"_f);
  self[B::nZoom] = 1;
  self[W::hWnd] = 0;
  self[B::hBitmap] = 0;
  self[B::hPalette] = 0;
  self[B::hAlphaLevel] = 255;
  Item pair;
  if (!empty(f[1])) {
    pair = call("PALBMPLOAD"_f, f[1]);
  } else {
    Item file = trimmed(f[2]);
    if (file.isString() && call("FILE"_f, file).log()) {
      self[B::cBmpFile] = file;
      pair = readImageFile(self, file);
    }
  }
  holdPair(self, pair);
  self.send("HasAlpha"_m);
  return self;
}

// LoadFromMemory(cData): the bitmap of the image file held in the text; the
// format code goes into nFormat.  A text that holds no image keeps the
// bitmap shown.
Item TImage_LoadFromMemory(Frame& f) {
  const Item& self = f.self();
  Item format;
  Item hBitmap = call("FILOADFROMMEMORY"_f, f[1], ref(format));
  self[I::nFormat] = format;
  if (holdPair(self, Item::array({hBitmap, 0}))) self.send("HasAlpha"_m);
  return Item();
}

// SaveImage(cFile, nFormat, [nFlags]): the bitmap written through a
// temporary BMP file, which is erased again; FISAVEIMG's answer.
Item TImage_SaveImage(Frame& f) {
  const Item& self = f.self();
  if (!hasHandle(self[B::hBitmap])) return false;
  Item hDib = call("DIBFROMBITMAP"_f, self[B::hBitmap], self[B::hPalette]);
  if (!hasHandle(hDib)) return false;
  Item temporary = call("CTEMPFILE"_f, "", ".bmp");
  bool written = call("DIBWRITE"_f, temporary, hDib).log();
  call("GLOBALFREE"_f, hDib);
  Item saved = written ? call("FISAVEIMG"_f, temporary, f[1], f[2], f[3]) : Item(false);
  call("FERASE"_f, temporary);
  return saved.log();
}

}  // namespace cz
