// Image lists of the common controls.  comctl32 is loaded on the first call
// (tried once) and its entry points looked up then; without them a native
// answers 0 (.F. for ILDESTROY) and does nothing.
#include "native.h"

#include <commctrl.h>

using namespace cz;
using namespace cz::win;

namespace {

struct ImageListApi {
  decltype(&ImageList_Create) create = nullptr;
  decltype(&ImageList_Destroy) destroy = nullptr;
  decltype(&ImageList_Add) add = nullptr;
  decltype(&ImageList_ReplaceIcon) replaceIcon = nullptr;
  decltype(&ImageList_SetBkColor) setBkColor = nullptr;
  decltype(&ImageList_LoadImageA) loadImage = nullptr;
};

template <class F>
void lookUp(HMODULE module, const char* name, F& entry) {
  entry = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const ImageListApi& api() {
  static const ImageListApi entries = [] {
    ImageListApi a;
    if (HMODULE module = LoadLibraryA("comctl32.dll")) {
      lookUp(module, "ImageList_Create", a.create);
      lookUp(module, "ImageList_Destroy", a.destroy);
      lookUp(module, "ImageList_Add", a.add);
      lookUp(module, "ImageList_ReplaceIcon", a.replaceIcon);
      lookUp(module, "ImageList_SetBkColor", a.setBkColor);
      lookUp(module, "ImageList_LoadImageA", a.loadImage);
    }
    return a;
  }();
  return entries;
}

HIMAGELIST imageList(const Item& v) { return handle<HIMAGELIST>(v); }

}  // namespace

// ILCREATE(nWidth, nHeight): 24-bit colour with a mask, growing by 50.
CZ_FUNCTION(ILCREATE) {
  if (!api().create) return 0;
  return handleItem(api().create(f[1].ni(), f[2].ni(), ILC_COLOR24 | ILC_MASK, 0, 50));
}

CZ_FUNCTION(ILDESTROY) {
  return api().destroy && imageList(f[1]) && api().destroy(imageList(f[1])) != 0;
}

// ILADD(hImageList, hBitmap, hMask): the new image's index, -1 on failure.
CZ_FUNCTION(ILADD) {
  if (!api().add) return 0;
  return std::int64_t(api().add(imageList(f[1]), handle<HBITMAP>(f[2]), handle<HBITMAP>(f[3])));
}

// ILADDICON(hImageList, hIcon): appended.
CZ_FUNCTION(ILADDICON) {
  if (!api().replaceIcon) return 0;
  return std::int64_t(api().replaceIcon(imageList(f[1]), -1, handle<HICON>(f[2])));
}

// ILADDMASKED(hImageList, hBitmap, nMaskColor): pixels of that colour become
// transparent.
CZ_FUNCTION(ILADDMASKED) {
  return std::int64_t(
      ImageList_AddMasked(imageList(f[1]), handle<HBITMAP>(f[2]), COLORREF(f[3].nl())));
}

// ILSETBKCOLOR(hImageList, nColor): the previous background colour.
CZ_FUNCTION(ILSETBKCOLOR) {
  if (!api().setBkColor) return 0;
  return std::int64_t(api().setBkColor(imageList(f[1]), COLORREF(f[2].nl())));
}

// ILLOADIMAGE(cFile, nWidth, nGrow, nMaskColor): an image list from a BMP file.
CZ_FUNCTION(ILLOADIMAGE) {
  if (!api().loadImage) return 0;
  return handleItem(api().loadImage(nullptr, f[1].c_str(), f[2].ni(), f[3].ni(),
                                    COLORREF(f[4].nl()), IMAGE_BITMAP,
                                    LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}
