// The external image library: "freeimage.dll" loaded on first use and kept
// until the program ends, its entry points as declared DLL functions on the
// kept module, and the loading and saving of image files through them.
// Every answer of the library is checked: an unknown or undecodable file
// gives no bitmap instead of a null image handed on.
#include "corvane/dll_call.h"
#include "corvane/startup.h"
#include "corvane/text.h"
#include "gdi.h"
#include "native.h"

namespace cz::win {
namespace {

// NIL before the first load, 0 after a failed one, else the module handle.
Item& keptModule() {
  static Item module;
  return module;
}

bool loaded(const Item& module) { return module.isNumeric() && module.num() > 32; }

// The module the declarations below call into; 0 (no module, so the
// declaration's alert) before LOADFREEIMAGE has run.
Item keptFreeImage() { return keptModule().isNil() ? Item(0) : keptModule(); }

// An answer of the library that is a pointer: set and not 0.
bool isPointer(const Item& v) { return v.isNumeric() && v.num() != 0; }

// The device-dependent bitmap of a library image (its header, colours and
// rows), tracked like every bitmap made for xBase code; 0 when the image
// gives none of them.
Item bitmapOfImage(const Item& image) {
  Item header = call("FIGETINFOHEADER"_f, image);
  Item info = call("FIGETINFO"_f, image);
  Item bits = call("FIGETBITS"_f, image);
  if (!isPointer(header) || !isPointer(info) || !isPointer(bits)) return 0;
  Item desktop = call("GETDESKTOPWINDOW"_f);
  Item hDC = call("GETDC"_f, desktop);
  Item bitmap = call("CREATEDIBITMAP"_f, hDC, header, CBM_INIT, bits, info, DIB_RGB_COLORS);
  call("RELEASEDC"_f, desktop, hDC);
  trackResource(handle<HGDIOBJ>(bitmap), "BMP");
  return bitmap;
}

}  // namespace

CZ_DLL_FUNCTION(FIGETFILETYPE, {.module = keptFreeImage,
                                .entry = "_FreeImage_GetFileType@8",
                                .result = CT_LONG,
                                .args = {CT_LPSTR, CT_LONG}});
CZ_DLL_FUNCTION(FILOAD, {.module = keptFreeImage,
                         .entry = "_FreeImage_Load@12",
                         .result = CT_LONG,
                         .args = {CT_LONG, CT_LPSTR, CT_LONG}});
CZ_DLL_FUNCTION(FIGETINFOHEADER, {.module = keptFreeImage,
                                  .entry = "_FreeImage_GetInfoHeader@4",
                                  .result = CT_LONG,
                                  .args = {CT_LONG}});
CZ_DLL_FUNCTION(FIGETINFO, {.module = keptFreeImage,
                            .entry = "_FreeImage_GetInfo@4",
                            .result = CT_LONG,
                            .args = {CT_LONG}});
CZ_DLL_FUNCTION(FIGETBITS, {.module = keptFreeImage,
                            .entry = "_FreeImage_GetBits@4",
                            .result = CT_LONG,
                            .args = {CT_LONG}});
CZ_DLL_FUNCTION(FIUNLOAD, {.module = keptFreeImage,
                           .entry = "_FreeImage_Unload@4",
                           .result = CT_VOID,
                           .args = {CT_LONG}});
CZ_DLL_FUNCTION(FICNV24, {.module = keptFreeImage,
                          .entry = "_FreeImage_ConvertTo24Bits@4",
                          .result = CT_LONG,
                          .args = {CT_LONG}});
CZ_DLL_FUNCTION(FICONVTO32, {.module = keptFreeImage,
                             .entry = "_FreeImage_ConvertTo32Bits@4",
                             .result = CT_LONG,
                             .args = {CT_LONG}});
CZ_DLL_FUNCTION(FISAVE, {.module = keptFreeImage,
                         .entry = "_FreeImage_Save@16",
                         .result = CT_BOOL,
                         .args = {CT_LONG, CT_LONG, CT_LPSTR, CT_LONG}});
CZ_DLL_FUNCTION(FIGETWIDTH, {.module = keptFreeImage,
                             .entry = "_FreeImage_GetWidth@4",
                             .result = CT_LONG,
                             .args = {CT_LONG}});
CZ_DLL_FUNCTION(FISETTRANSPARENT, {.module = keptFreeImage,
                                   .entry = "_FreeImage_SetTransparent@8",
                                   .result = CT_VOID,
                                   .args = {CT_LONG, CT_BOOL}});
CZ_DLL_FUNCTION(FIISTRANSPARENT, {.module = keptFreeImage,
                                  .entry = "_FreeImage_IsTransparent@4",
                                  .result = CT_BOOL,
                                  .args = {CT_LONG}});
CZ_DLL_FUNCTION(FI_LOADFROMMEMORY, {.module = keptFreeImage,
                                    .entry = "_FreeImage_LoadFromMemory@12",
                                    .result = CT_LONG,
                                    .args = {CT_LONG, CT_LONG, CT_LONG}});
CZ_DLL_FUNCTION(FI_CLOSEMEMORY, {.module = keptFreeImage,
                                 .entry = "_FreeImage_CloseMemory@4",
                                 .result = CT_LONG,
                                 .args = {CT_LONG}});
CZ_DLL_FUNCTION(FI_GETFILETYPEFROMMEMORY, {.module = keptFreeImage,
                                           .entry = "_FreeImage_GetFileTypeFromMemory@8",
                                           .result = CT_LONG,
                                           .args = {CT_LONG, CT_LONG}});
CZ_DLL_FUNCTION(FI_SAVETOMEMORY, {.dll = "freeImage.dll",
                                  .entry = "_FreeImage_SaveToMemory@12",
                                  .result = CT_LONG,
                                  .args = {CT_LONG, CT_LONG, CT_LPSTR, CT_LONG}});
CZ_DLL_FUNCTION(GETDC32,
                {.dll = "user32.dll", .entry = "GetDC", .result = CT_LONG, .args = {CT_LONG}});
CZ_DLL_FUNCTION(RELEASEDC32, {.dll = "user32.dll",
                              .entry = "ReleaseDC",
                              .result = CT_LONG,
                              .args = {CT_LONG, CT_LONG}});
CZ_DLL_FUNCTION(WOWHANDLE16, {.dll = "wow32.dll",
                              .entry = "WOWHandle16",
                              .result = CT_LONG,
                              .args = {CT_LONG, CT_LONG}});

// FI_OPENMEMORY(cData, nLength): a stream over a copy of the text's bytes;
// 0 for a length past the text's end, which the library would read beyond.
CZ_FUNCTION(FI_OPENMEMORY) {
  static const DllFunction declaration{.module = keptFreeImage,
                                       .entry = "_FreeImage_OpenMemory@8",
                                       .result = CT_LONG,
                                       .args = {CT_LPSTR, CT_LONG}};
  std::size_t available = f[1].isString() ? f[1].sv().size() : 0;
  if (f[2].num() < 0 || f[2].num() > double(available)) return 0;
  return callDllFunction(declaration, f.params());
}

// LOADFREEIMAGE(): the kept module, loading it when none is kept; a failed
// load alerts, keeps 0 and is tried again on the next call.
CZ_NATIVE_ENTERS_WINDOWS(LOADFREEIMAGE) {
  Item& module = keptModule();
  if (!loaded(module)) {
    module = call("LOADLIBRARY"_f, "freeimage.dll");
    if (!loaded(module)) {
      module = 0;
      call("MSGALERT"_f, "Cannot load FreeImage.dll");
    }
  }
  return module;
}

CZ_FUNCTION(UNLOADFREEIMAGE) {
  Item& module = keptModule();
  if (loaded(module)) {
    call("FREELIBRARY"_f, module);
    module = Item();
  }
  return Item();
}

CZ_EXIT_PROCEDURE(EXITIMAGE$) { return call("UNLOADFREEIMAGE"_f); }

// FILOADIMG(cFile, [@nFormat]): a bitmap of the image file; a BMP file is
// read by the library itself without loading the image library.  NIL when
// the image library cannot be loaded, 0 when the file gives no image.
CZ_NATIVE_ENTERS_WINDOWS(FILOADIMG) {
  const Item& file = f[1];
  if (!file.isString()) return 0;
  if (upperCase(call("CFILEEXT"_f, file).sv()).starts_with("BMP"))
    return call("READBITMAP"_f, 0, file);
  if (!loaded(call("LOADFREEIMAGE"_f))) return Item();
  Item format = call("FIGETFILETYPE"_f, file, 0);
  f.store(2, format);
  if (!format.isNumeric() || format.num() < 0) return 0;
  Item image = call("FILOAD"_f, format, file, 0);
  if (!isPointer(image)) return 0;
  Item bitmap = bitmapOfImage(image);
  call("FIUNLOAD"_f, image);
  return bitmap;
}

// FILOADFROMMEMORY(cData, [@nFormat]): a bitmap of the image file held in
// the text; 0 when the image library is missing or the text holds no image.
CZ_NATIVE_ENTERS_WINDOWS(FILOADFROMMEMORY) {
  const Item& data = f[1];
  if (!loaded(call("LOADFREEIMAGE"_f))) return 0;
  if (!data.isString()) return 0;
  Item stream = call("FI_OPENMEMORY"_f, data, Item(std::int64_t(data.sv().size())));
  if (!isPointer(stream)) return 0;
  Item format = call("FI_GETFILETYPEFROMMEMORY"_f, stream, 0);
  f.store(2, format);
  Item bitmap = 0;
  if (format.isNumeric() && format.num() >= 0) {
    Item image = call("FI_LOADFROMMEMORY"_f, format, stream, 0);
    if (isPointer(image)) {
      bitmap = bitmapOfImage(image);
      call("FIUNLOAD"_f, image);
    }
  }
  call("FI_CLOSEMEMORY"_f, stream);
  return bitmap;
}

// FITYPEFROMMEMORY(cData): the format code of the image file held in the
// text (-1 when unknown, or when the image library is missing).
CZ_NATIVE_ENTERS_WINDOWS(FITYPEFROMMEMORY) {
  const Item& data = f[1];
  if (!loaded(call("LOADFREEIMAGE"_f))) return -1;
  std::int64_t length = data.isString() ? std::int64_t(data.sv().size()) : 0;
  Item stream = call("FI_OPENMEMORY"_f, data, length);
  if (!isPointer(stream)) return -1;
  Item format = call("FI_GETFILETYPEFROMMEMORY"_f, stream, 0);
  call("FI_CLOSEMEMORY"_f, stream);
  return format.isNumeric() ? format : Item(-1);
}

// FISAVEIMG(cSource, cTarget, nFormat, [nFlags]): the source image file
// written to the target in that format at 24 bits; .F. when the image
// library is missing, the source gives no image or the writing fails.
CZ_NATIVE_ENTERS_WINDOWS(FISAVEIMG) {
  if (!loaded(call("LOADFREEIMAGE"_f))) return false;
  const Item& source = f[1];
  Item type = call("FIGETFILETYPE"_f, source, 0);
  if (!type.isNumeric() || type.num() < 0) return false;
  Item image = call("FILOAD"_f, type, source, 0);
  if (!isPointer(image)) return false;
  Item converted = call("FICNV24"_f, image);
  bool saved = false;
  if (isPointer(converted)) {
    saved = call("FISAVE"_f, f[3], converted, f[2], f[4].isNil() ? Item(0) : f[4]).log();
    call("FIUNLOAD"_f, converted);
  }
  call("FIUNLOAD"_f, image);
  return saved;
}

}  // namespace cz::win
