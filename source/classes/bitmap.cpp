// TBitmap: a bitmap shown in a child window, plain, stretched, zoomed,
// transparent or alpha-blended, or held without a window (Define); the class
// list in slot order with construction, loading and painting.  Scrolling and
// the controls riding on the image are in bitmap_scroll.cpp.
#include <algorithm>
#include <map>
#include <string>

#include "bitmap_shared.h"
#include "corvane/brush.h"
#include "corvane/clipboard.h"
#include "corvane/messages.h"
#include "corvane/rect.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using B = TBitmapData;

namespace cz::bitmap_control {

// Both handles go back to 0 after the free, so a later Destroy or holdPair does not hand the freed
// ones over again.
void freePair(const Item& self) {
  call("PALBMPFREE"_f, self[B::hBitmap], self[B::hPalette]);
  self[B::hBitmap] = 0;
  self[B::hPalette] = 0;
}

// A pair loaded before the window exists is registered under window 0. Default registers it again
// once there is a handle.
void registerPair(const Item& self) {
  if (hasHandle(self[B::hBitmap]))
    call("PALBMPNEW"_f, orDefault(self[W::hWnd], 0), self[B::hBitmap], self[B::hPalette]);
}

// A resource name wins over a file name. The file is read by the readFile the caller passes in,
// and only if it exists; otherwise pair stays nil and holdPair refuses it.
bool loadImage(const Item& self, const Item& cResName, const Item& cBmpFile, FileReader readFile) {
  bool fromResource = !empty(cResName);
  Item pair;
  if (fromResource)
    pair = call("PALBMPLOAD"_f, cResName);
  else if (cBmpFile.isString() && call("FILE"_f, cBmpFile).log())
    pair = readFile(self, cBmpFile);
  bool loaded = holdPair(self, pair);
  // The names change only with the image, and setting one clears the other, so after a failed load
  // they still go with the pair that was kept.
  if (loaded) {
    self[B::cResName] = fromResource ? cResName : Item();
    self[B::cBmpFile] = fromResource ? Item() : cBmpFile;
  }
  // Asked after a failed load too, which just works the flag out again for the bitmap still held.
  self.send("HasAlpha"_m);
  return loaded;
}

// Takes over a pair of bitmap and palette, which freePair later frees. The check comes before the
// free, so a load that gave no bitmap leaves the held image untouched and answers false.
bool holdPair(const Item& self, const Item& pair) {
  if (!pair.isArray() || !hasHandle(pair[1])) return false;
  freePair(self);
  self[B::hBitmap] = pair[1];
  self[B::hPalette] = pair[2];
  registerPair(self);
  return true;
}

// A zoom of 0 or below shows nothing.
long zoomOf(const Item& self) { return std::max<long>(0, orDefault(self[B::nZoom], 1).nl()); }

// The width in pixels as zoomed, not as stretched: a bitmap 200 wide at zoom 2 gives 400, and at
// zoom -1 it gives 0.
long imageWidth(const Item& self) {
  return call("NBMPWIDTH"_f, self[B::hBitmap]).nl() * zoomOf(self);
}

long imageHeight(const Item& self) {
  return call("NBMPHEIGHT"_f, self[B::hBitmap]).nl() * zoomOf(self);
}

}  // namespace cz::bitmap_control

namespace {

using namespace cz::bitmap_control;

bool hasWindow(const Item& self) { return hasHandle(self[W::hWnd]); }

// The file that each control window's paint last loaded by itself: one that
// gives nothing is not tried again by every repaint, each of which might
// alert and so paint again.
std::map<std::int64_t, std::string>& paintLoads() {
  // One map for all the controls, keyed by window handle. Default and loadOnPaint fill it and
  // Destroy removes the entry.
  static std::map<std::int64_t, std::string> tried;
  return tried;
}

// A file named but not loaded yet is loaded by the first paint.
void loadOnPaint(const Item& self) {
  const Item& file = self[B::cBmpFile];
  if (!file.isString() || empty(file) || hasHandle(self[B::hBitmap])) return;
  // A window without an entry gets an empty one here, which cannot equal the file name, as that
  // was just checked not to be empty.
  std::string& tried = paintLoads()[self[W::hWnd].i64()];
  if (tried == file.sv()) return;
  // Noted before the load, because a load that succeeds sends Refresh and one that fails may
  // alert; a paint started by either must find the name already here.
  tried = file.str();
  self.send("LoadBMP"_m, file);
}

// A BMP file read with the control's device context.
Item readBmpFile(const Item& self, const Item& cFile) {
  // The device context is needed only for the read and is given back before the pair is returned,
  // whether or not the read gave one.
  Item hDC = self.send("GetDC"_m);
  Item pair = call("PALBMPREAD"_f, hDC, cFile);
  self.send("ReleaseDC"_m);
  return pair;
}

// The window's own size, which nWidth and nHeight do not answer.
long windowWidth(const Item& self) { return sendSuper(TBitmapClass(), self, "nWidth"_m).nl(); }
// Sent to the base class, since this class's own nHeight without a value answers the image's
// height; stretching and nXExtra need the window's.
long windowHeight(const Item& self) { return sendSuper(TBitmapClass(), self, "nHeight"_m).nl(); }

// Define and ReDefine leave lDrag unset, so a nil is turned into false before it is read as a
// logical. Asking therefore may write the field.
bool designing(const Item& self) {
  if (self[C::lDrag].isNil()) self[C::lDrag] = false;
  return self[C::lDrag].log();
}

void setColours(const Item& self) {
  self.send("SetColor"_m, call("GETSYSCOLOR"_f, COLOR_WINDOWTEXT),
            call("GETSYSCOLOR"_f, COLOR_BTNFACE));
}

// What Define and ReDefine share with New: a zoom of 1 and no pair.
void noPair(const Item& self) {
  // The handles are overwritten, not freed, so this belongs before the first load. It must also
  // come before it: holdPair frees whatever the fields contain, and the image sizes use the zoom.
  self[B::nZoom] = 1;
  self[B::hBitmap] = 0;
  self[B::hPalette] = 0;
}

// The colour of the bitmap's top-left pixel.
Item topLeftColour(const Item& hBitmap) {
  Item hDC = call("CREATECOMPATIBLEDC"_f, 0);
  Item old = call("SELECTOBJECT"_f, hDC, hBitmap);
  Item colour = call("GETPIXEL"_f, hDC, 0, 0);
  // The bitmap must leave this device context before the context is deleted: GDI lets a bitmap be
  // selected into only one at a time, and drawImage hands the same bitmap to TRANSBMP next.
  call("SELECTOBJECT"_f, hDC, old);
  call("DELETEDC"_f, hDC);
  return colour;
}

// A member of the parent's brush (its handle or its bitmap), 0 without one.
Item parentBrush(const Item& parent, int member) {
  return parent.isObject() && parent[W::oBrush].isObject() ? parent[W::oBrush][member] : Item(0);
}

// The background under the image: the parent's themed background or brush.
void paintBackground(const Item& self, const Item& hDC) {
  const Item& parent = self[W::oWnd];
  Item rect = call("GETCLIENTRECT"_f, self[W::hWnd]);
  const Item& ownBrush = self[W::oBrush];
  bool ownBrushHasBitmap = ownBrush.isObject() && hasHandle(ownBrush[TBrushData::hBitmap]);
  // A transparent control under themes takes its parent's look, unless its own brush carries a
  // bitmap. A dialog draws its background itself; another parent lends its brush. The brush origin
  // is not moved on this path.
  if (call("ISAPPTHEMED"_f).log() && !ownBrushHasBitmap && self[C::lTransparent].log()) {
    if (isKindOf(parent, "TDIALOG"))
      call("DRAWPBACK"_f, self[W::hWnd], hDC);
    else
      call("FILLRECT"_f, hDC, rect, parentBrush(parent, TBrushData::hBrush));
    return;
  }
  Item brushBitmap = parentBrush(parent, TBrushData::hBitmap);
  // Moves the origin back by the control's position so that the pattern runs on from the parent
  // without a seam. With a brush bitmap 64 wide and the control at left 100 the origin is -36, so
  // the control's first column shows pattern column 36, just as column 100 of the parent does.
  call("SETBRUSHORGEX"_f, hDC, call("NBMPWIDTH"_f, brushBitmap) - self.send("nLeft"_m),
       call("NBMPHEIGHT"_f, brushBitmap) - self.send("nTop"_m));
  call("FILLRECT"_f, hDC, rect, parentBrush(parent, TBrushData::hBrush));
}

// The image at the scroll offsets in one of the three ways: alpha-blended,
// plain, or without its top-left colour.
void drawImage(const Item& self, const Item& hDC, long width, long height) {
  const Item& hBitmap = self[B::hBitmap];
  // nX is the vertical offset and nY the horizontal one, the reverse of the usual x and y. Mind
  // the order in the calls below: PALBMPDRAW takes row before column, ABPAINT and TRANSBMP column
  // before row.
  const Item &row = self[B::nX], &col = self[B::nY];
  // The alpha way is tried first, so a bitmap with an alpha channel is blended even when
  // lTransparent is set.
  if (call("SETALPHA"_f).log() && self[B::lHasAlpha].log()) {
    // Blending works on a copy already brought to the target size. The copy belongs to this paint
    // and is deleted below; the held bitmap stays as it is.
    Item copy = call("RESIZEBMP"_f, hBitmap, width, height);
    call("ABPAINT"_f, hDC, col, row, copy, self.send("nAlphaLevel"_m));
    call("DELETEOBJECT"_f, copy);
  } else if (!self[C::lTransparent].log()) {
    call("PALBMPDRAW"_f, hDC, row, col, hBitmap, self[B::hPalette], width, height, Item(), false,
         self[W::nClrPane]);
  } else {
    Item colour = topLeftColour(hBitmap);
    Item oldBack = call("SETBKCOLOR"_f, hDC, 0xFFFFFF);
    call("TRANSBMP"_f, hBitmap, 0, 0, colour, hDC, col, row, width, height);
    // The old background colour is put back because the same device context goes on to the
    // bPainted block in Paint.
    call("SETBKCOLOR"_f, hDC, oldBack);
  }
}

}  // namespace

namespace cz {

Item TBitmap_New(Frame& f);
Item TBitmap_Define(Frame& f);
Item TBitmap_ReDefine(Frame& f);
Item TBitmap_Paint(Frame& f);
Item TBitmap_LoadFromClipboard(Frame& f);
Item TBitmap_LoadFromString(Frame& f);
Item TBitmap_Inspect(Frame& f);
Item TBitmap_Default(Frame& f);
Item TBitmap_Center(Frame& f);

// Short methods are written out here as lambdas; the longer ones take a Frame and follow below the
// list. Names that start with an underscore are the assigning form of the same method, which tells
// the two apart by whether a value came in.
CZ_CLASS(TBitmap, TControl) {
  c.init(B::nVStep, 1);
  c.init(B::nHStep, 1);
  c.init(B::nZoom, 1);
  c.init(B::lHasAlpha, false);
  c.init(B::hAlphaLevel, 255);
  c.classData("lRegistered");
  c.classData("aProperties",
              Item::array({"cBmpFile", "lStretch", "nTop", "nLeft", "nWidth", "nHeight", "nZoom"}));

  c.method("New", TBitmap_New);
  c.method("Define", TBitmap_Define);
  c.method("ReDefine", TBitmap_ReDefine);
  CZ_METHOD_FN(TBitmap_AdjControls, "AdjControls");
  c.method("Center", TBitmap_Center);
  c.method("CopyToClipboard", [](const Item& self) {
    // Format 2 is also the one LoadFromClipboard opens, so an image copied here can be taken back
    // there.
    TClipBoard::New({.nFormat = 2}).send("SetBitmap"_m, self);
    return Item();
  });
  // Frees the pair; a window's Destroy lets go of the rest, and a holder
  // without one lets go of the brush its colours made.
  c.method("Destroy", [](const Item& self) {
    freePair(self);
    if (hasWindow(self)) {
      // Done while hWnd still holds the handle. Windows may give the same number to a later
      // window, whose first paint would otherwise take a file as already tried.
      paintLoads().erase(self[W::hWnd].i64());
      sendSuper(TBitmapClass(), self, "Destroy"_m);
    } else if (self[W::oBrush].isObject()) {
      self[W::oBrush].send("End"_m);
      // Dropped after its End so that a second Destroy does not end the same brush twice.
      self[W::oBrush] = Item();
    }
    return Item();
  });
  // A block set by the program decides first. With a bitmap held the answer 1 tells Windows the
  // background is done, since Paint lays its own and erasing before it would flicker. Without
  // bitmap or brush the nil answer leaves the matter open.
  c.method("EraseBkGnd", [](const Item& self, const Item& hDC) {
    if (!empty(self[W::bEraseBkGnd])) return self[W::bEraseBkGnd].eval(hDC);
    if (hasHandle(self[B::hBitmap])) return Item(1);
    const Item& brush = self[W::oBrush];
    if (!brush.isObject()) return Item();
    call("FILLRECT"_f, hDC, call("GETCLIENTRECT"_f, self[W::hWnd]), brush[TBrushData::hBrush]);
    return Item(1);
  });
  // The value is stored as given and nothing is repainted: a zoom of -1 is answered as -1, while
  // zoomOf treats it as 0 when the image is measured.
  c.method("Zoom", [](const Item& self, const Item& nZoom) {
    if (isSet(nZoom)) self[B::nZoom] = nZoom;
    return self[B::nZoom];
  });
  // A command of a control on the image goes back to that control, by its
  // whole window handle.
  c.method("Command", [](const Item&, const Item&, const Item& nLParam) {
    // A command from a menu or an accelerator comes with a zero lParam, so there is no control to
    // send the click to.
    if (hasHandle(nLParam)) call("SENDMESSAGE"_f, nLParam, UM_CLICK, 0, 0);
    return 0;
  });
  c.method("Default", TBitmap_Default);
  c.method("GotFocus", [](const Item& self, const Item& hOld) {
    Item answer = sendSuper(TBitmapClass(), self, "GotFocus"_m, hOld);
    self.send("SetFore"_m);
    return answer;
  });
  c.method("Inspect", TBitmap_Inspect);
  CZ_METHOD_FN(TBitmap_KeyDown, "KeyDown");
  c.method("Display", [](const Item& self) { return displayByPaint(self); });
  // A holder made by Define has no window to close, so it goes straight to Destroy, which frees
  // the pair.
  c.method("End", [](const Item& self) {
    return hasWindow(self) ? sendSuper(TBitmapClass(), self, "End"_m) : self.send("Destroy"_m);
  });
  c.method("HandleEvent",
           [](const Item& self, const Item& nMsg, const Item& nWParam, const Item& nLParam) {
             // The default procedure answers the hit test with the codes for the scroll bars,
             // borders and client area, so the window's own scroll bars react to the mouse; the
             // base class's handling is passed by.
             if (nMsg.nl() == WM_NCHITTEST)
               return call("DEFWINDOWPROC"_f, self[W::hWnd], nMsg, nWParam, nLParam);
             return sendSuper(TBitmapClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
           });
  CZ_METHOD_FN(TBitmap_PageUp, "PageUp");
  CZ_METHOD_FN(TBitmap_PageDown, "PageDown");
  CZ_METHOD_FN(TBitmap_PageLeft, "PageLeft");
  CZ_METHOD_FN(TBitmap_PageRight, "PageRight");
  c.method("Paint", TBitmap_Paint);
  c.method("LoadFromClipboard", TBitmap_LoadFromClipboard);
  c.method("LoadFromString", TBitmap_LoadFromString);
  c.method("LoadImage", [](const Item& self, const Item& cResName, const Item& cBmpFile) {
    // An argument left out falls back to the name already held, so a call with neither loads the
    // same image again.
    return loadImage(self, orDefault(cResName, self[B::cResName]),
                     orDefault(cBmpFile, self[B::cBmpFile]), readBmpFile);
  });
  c.method("ReLoad", [](const Item& self, const Item& cResName, const Item& cBmpFile) {
    Item loaded = self.send("LoadImage"_m, cResName, cBmpFile);
    // The scroll ranges are brought into line with the new image before the position returns to
    // the origin and the window repaints. After a failed load the old image also keeps its scroll
    // position.
    if (loaded.log() && hasWindow(self)) {
      self.send("ScrollAdjust"_m);
      scrollToOrigin(self);
      self.send("Refresh"_m);
    }
    return loaded;
  });
  c.method("ReSize",
           [](const Item& self, const Item& nType, const Item& nWidth, const Item& nHeight) {
             self.send("ScrollAdjust"_m);
             return sendSuper(TBitmapClass(), self, "ReSize"_m, nType, nWidth, nHeight);
           });
  // The argument arrives as ReLoad's first, so it is a resource name; LoadBMP is the counterpart
  // for files.
  c.method("SetBMP", [](const Item& self, const Item& x) { return self.send("ReLoad"_m, x); });
  c.method("SetFore", [](const Item& self) {
    return call("SETFOREBMP"_f, self[B::hBitmap], self[B::hPalette]);
  });
  // The answer is the alpha flag, not whether the file was loaded; a caller that needs to know
  // that sends ReLoad.
  c.method("LoadBMP", [](const Item& self, const Item& cFile) {
    self.send("ReLoad"_m, "", call("ALLTRIM"_f, cFile));
    return self.send("HasAlpha"_m);
  });
  CZ_METHOD_FN(TBitmap_ScrollAdjust, "ScrollAdjust");
  // A control of a dialog gets its window here, so Default, which needs the handle, runs now and
  // not in ReDefine.
  c.method("Initiate", [](const Item& self, const Item& hDlg) {
    sendSuper(TBitmapClass(), self, "Initiate"_m, hDlg);
    return self.send("Default"_m);
  });
  // Read outside design mode this is the zoomed image's height, not the window's: an image 300
  // high at zoom 2 in a window 100 high answers 600. Assigning, and reading while designing, go to
  // the window's own height.
  c.method({"nHeight", "_nHeight"}, [](const Item& self, const Item& nValue) {
    if (isSet(nValue) || designing(self))
      return sendSuper(TBitmapClass(), self, "nHeight"_m, nValue);
    return Item(std::int64_t(imageHeight(self)));
  });
  c.method({"nWidth", "_nWidth"}, [](const Item& self, const Item& nValue) {
    if (isSet(nValue) || designing(self))
      return sendSuper(TBitmapClass(), self, "nWidth"_m, nValue);
    return Item(std::int64_t(imageWidth(self)));
  });
  CZ_METHOD_FN(TBitmap_ScrollUp, "ScrollUp");
  CZ_METHOD_FN(TBitmap_ScrollLeft, "ScrollLeft");
  CZ_METHOD_FN(TBitmap_ScrollDown, "ScrollDown");
  CZ_METHOD_FN(TBitmap_ScrollRight, "ScrollRight");
  // How far the image reaches below the window, plus one: 600 rows in a window of 100 give 501. An
  // image smaller than the window gives 0 or less, such as 50 - 100 + 1 = -49.
  c.method("nXExtra", [](const Item& self) {
    return Item(std::int64_t(imageHeight(self) - windowHeight(self) + 1));
  });
  // The same sum across the width, since nY is the horizontal offset.
  c.method("nYExtra", [](const Item& self) {
    return Item(std::int64_t(imageWidth(self) - windowWidth(self) + 1));
  });
  CZ_METHOD_FN(TBitmap_VScroll, "VScroll");
  CZ_METHOD_FN(TBitmap_HScroll, "HScroll");
  // The flag is stored because drawImage reads the field and does not test the bitmap at each
  // paint; it has to be asked again when the bitmap changes.
  c.method("HasAlpha", [](const Item& self) {
    self[B::lHasAlpha] = call("HASALPHA"_f, self[B::hBitmap]);
    return self[B::lHasAlpha];
  });
  // With a bAlphaLevel block each read evaluates it and overwrites the stored level, so a level
  // assigned by hand lasts only until the next read. Paint reads through this method, so the block
  // can change the level from one paint to the next.
  c.method({"nAlphaLevel", "_nAlphaLevel"}, [](const Item& self, const Item& nLevel) {
    if (isSet(nLevel))
      self[B::hAlphaLevel] = nLevel;
    else if (self[B::bAlphaLevel].isBlock())
      self[B::hAlphaLevel] = self[B::bAlphaLevel].eval(self);
    return self[B::hAlphaLevel];
  });
}

// New(nRow, nCol, nWidth, nHeight, cResName, cBmpFile, lNoBorder, oWnd,
//     bLClicked, bRClicked, lScroll, lStretch, oCursor, x14, lUpdate, bWhen,
//     lPixel, bValid, lDesign)
Item TBitmap_New(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[8]) ? f[8] : call("GETWNDDEFAULT"_f);
  bool lPixel = f[17].log(), lScroll = f[11].log(), lDesign = f[19].log();
  noPair(self);
  self[B::lStretch] = orDefault(f[12], false);
  // Loaded before the box is worked out, because a width or height left out is taken from the
  // image.
  self.send("LoadImage"_m, f[5], f[6]);

  Item nWidth = f[3], nHeight = f[4];
  if (!empty(f[5]) || !empty(f[6])) {
    Item parentWidth = oWnd.isObject() ? oWnd.send("nWidth"_m) : Item(0);
    Item parentHeight = oWnd.isObject() ? oWnd.send("nHeight"_m) : Item(0);
    // The image's own size, but no more than the parent's: an image 800 wide in a parent 640 wide
    // gives 640. A size that is still missing afterwards becomes 100.
    if (nWidth.isNil()) nWidth = call("MIN"_f, imageWidth(self), parentWidth);
    if (nHeight.isNil()) nHeight = call("MIN"_f, imageHeight(self), parentHeight);
  }
  nWidth = orDefault(nWidth, 100);
  nHeight = orDefault(nHeight, 100);
  Item nRow = orDefault(f[1], 0), nCol = orDefault(f[2], 0);
  // Without lPixel, row and column count in steps of 14 and 8 pixels: row 2, column 10 is top 28,
  // left 80. Width and height are pixels either way, and the bottom and right edges are inclusive,
  // so a height of 100 from top 28 ends at 127.
  self[W::nTop] = lPixel ? nRow : nRow * Item(14);
  self[W::nLeft] = lPixel ? nCol : nCol * Item(8);
  self[W::nBottom] = self[W::nTop] + nHeight - Item(1);
  self[W::nRight] = self[W::nLeft] + nWidth - Item(1);
  self[B::nX] = 0;
  self[B::nY] = 0;

  // Clipping the children keeps a repaint of the image from drawing over the controls that lie on
  // it.
  std::uint32_t style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_GROUP;
  if (!f[7].log()) style |= WS_BORDER;
  if (lScroll) style |= WS_VSCROLL | WS_HSCROLL;
  self[W::nStyle] = std::int64_t(style);
  self[W::nId] = self.send("GetNewId"_m);
  self[W::oWnd] = oWnd;
  self[C::lDrag] = lDesign;
  self[C::lCaptured] = false;
  self[B::aHotAreas] = Item::array();
  self[B::nVStep] = 1;
  self[B::nHStep] = 1;
  self[C::lTransparent] = false;
  self[B::hAlphaLevel] = 255;
  self[B::lScroll] = lScroll;
  setColours(self);
  // Sets the name even if the load failed, where loadImage leaves the field alone. Default then
  // notes it as tried, so the paint does not try it again.
  if (isSet(f[6])) self[B::cBmpFile] = f[6];
  self[W::bLClicked] = f[9];
  self[W::bRClicked] = f[10];
  self[W::oCursor] = f[13];
  self[C::lUpdate] = orDefault(f[15], false);
  self[W::bWhen] = f[16];
  self[W::bValid] = f[18];
  // These class styles repaint the whole window when its size changes, which a stretched image
  // needs because its scale changes with the window.
  self.send("Register"_m, std::int64_t(CS_VREDRAW | CS_HREDRAW));

  // With a live parent the window is made at once, and Default must follow Create because it works
  // on the handle. Otherwise the parent only notes the control, and Default waits for Initiate.
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {
    self.send("Create"_m);
    self.send("Default"_m);
    self[W::lVisible] = true;
    oWnd.send("AddControl"_m, self);
  } else {
    oWnd.send("DefControl"_m, self);
    self[W::lVisible] = false;
  }
  if (lDesign) self.send("CheckDots"_m);
  return self;
}

// Define(cResName, cBmpFile, oWnd): a holder of a pair without a window.
Item TBitmap_Define(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[3]) ? f[3] : call("GETWNDDEFAULT"_f);
  self[W::oWnd] = oWnd;
  // The 0 marks the holder as windowless: End, Destroy and ReLoad test the handle to choose their
  // way, and registerPair passes it on.
  self[W::hWnd] = 0;
  noPair(self);
  self[B::lScroll] = false;
  self[B::hAlphaLevel] = 255;
  setColours(self);
  Item pair;
  if (!empty(f[1])) {
    pair = call("PALBMPLOAD"_f, f[1]);
  } else if (f[2].isString()) {
    Item file = call("ALLTRIM"_f, f[2]);
    if (call("FILE"_f, file).log()) {
      // The parent's device context is borrowed only if the parent has a window, and given back
      // under the same condition; otherwise the file is read with 0.
      bool live = oWnd.isObject() && hasHandle(oWnd[W::hWnd]);
      Item hDC = live ? oWnd.send("GetDC"_m) : Item(0);
      pair = call("PALBMPREAD"_f, hDC, file);
      if (live) oWnd.send("ReleaseDC"_m);
      self[B::cBmpFile] = file;
    }
  }
  // A nil pair, from a missing name or file, is refused here and the holder is left with the zero
  // handles from noPair.
  holdPair(self, pair);
  self.send("HasAlpha"_m);
  return self;
}

// ReDefine(nId, cResName, cBmpFile, oWnd, bLClicked, bRClicked, lScroll,
//          lStretch, oCursor, x10, lUpdate, bWhen, bValid, lTransparent)
Item TBitmap_ReDefine(Frame& f) {
  const Item& self = f.self();
  Item oWnd = isSet(f[4]) ? f[4] : call("GETWNDDEFAULT"_f);
  self[W::nId] = f[1];
  self[B::nX] = 0;
  self[B::nY] = 0;
  self[W::bLClicked] = f[5];
  self[W::bRClicked] = f[6];
  // Kept as given, nil included: a nil lets Default ask the dialog's window whether it has scroll
  // bars.
  self[B::lScroll] = f[7];
  self[B::lStretch] = orDefault(f[8], false);
  self[W::oCursor] = f[9];
  self[W::oWnd] = oWnd;
  self[B::nVStep] = 1;
  self[B::nHStep] = 1;
  self[C::lUpdate] = orDefault(f[11], false);
  self[W::bWhen] = f[12];
  self[W::bValid] = f[13];
  noPair(self);
  self[C::lTransparent] = orDefault(f[14], false);
  // The image is loaded before the dialog gives the control its window; Default registers the pair
  // with that window later.
  self.send("LoadImage"_m, f[2], f[3].isString() ? call("ALLTRIM"_f, f[3]) : f[3]);
  self.send("Register"_m, std::int64_t(CS_VREDRAW | CS_HREDRAW));
  oWnd.send("DefControl"_m, self);
  setColours(self);
  return self;
}

// Default(): the scroll bars of a window style that has them, and the pair
// registered with the window.  The file named was tried when it was named:
// the paint does not try it again.
Item TBitmap_Default(Frame& f) {
  const Item& self = f.self();
  if (self[B::cBmpFile].isString()) paintLoads()[self[W::hWnd].i64()] = self[B::cBmpFile].str();
  if (self[B::lScroll].isNil()) self[B::lScroll] = call("WNDHASSCROLLS"_f, self[W::hWnd]);
  if (self[B::lScroll].log()) {
    // Both scroll bar objects are stored before ScrollAdjust is sent, and only for a control that
    // scrolls; the others keep these fields as they were.
    self[W::oVScroll] = windowScrollBar(self, true);
    self[W::oHScroll] = windowScrollBar(self, false);
    self.send("ScrollAdjust"_m);
  }
  registerPair(self);
  return Item();
}

// Center(): the image's box centred in the parent's client area.
Item TBitmap_Center(Frame& f) {
  const Item& self = f.self();
  Item client = call("GETCLIENTRECT"_f, self[W::oWnd][W::hWnd]);
  std::int64_t height = imageHeight(self), width = imageWidth(self);
  // In a client area 500 high an image 200 high gets top 150 and bottom 349. One larger than the
  // area starts at 0 and runs past the far edge, as its size is not cut.
  std::int64_t top = std::max<std::int64_t>(0, (client[3].nl() - height) / 2);
  std::int64_t left = std::max<std::int64_t>(0, (client[4].nl() - width) / 2);
  self.send(
      "SetCoors"_m,
      TRect::New(
          {.nTop = top, .nLeft = left, .nBottom = top + height - 1, .nRight = left + width - 1}));
  return Item();
}

// Background, image and the program's bPainted block are drawn in that order between DispBegin and
// DispEnd, so the block draws over the image. It runs without an image as well.
Item TBitmap_Paint(Frame& f) {
  const Item& self = f.self();
  Item disp = self.send("DispBegin"_m);
  Item hDC = self[W::hDC];
  paintBackground(self, hDC);
  loadOnPaint(self);
  if (hasHandle(self[B::hBitmap])) {
    // Stretching fills the window and ignores the zoom. Otherwise the zoomed size is drawn, and a
    // zoom of 0 or below leaves just the background.
    if (self[B::lStretch].log())
      drawImage(self, hDC, windowWidth(self), windowHeight(self));
    else if (self[B::nZoom].num() > 0)
      drawImage(self, hDC, imageWidth(self), imageHeight(self));
  }
  evalIfSet(self[W::bPainted], hDC);
  self.send("DispEnd"_m, disp);
  return Item();
}

// LoadFromClipboard([oWnd]): the clipboard's bitmap in place of the held
// one; .F., keeping it, when the clipboard has none.
Item TBitmap_LoadFromClipboard(Frame& f) {
  const Item& self = f.self();
  Item clipboard = TClipBoard::New({.nFormat = 2, .oWnd = f[1]});
  // The clipboard's bitmap comes without a palette, hence the 0. holdPair refuses a missing bitmap
  // before it frees the old one, and the scrolling is left alone then.
  if (!holdPair(self, Item::array({clipboard.send("GetBitmap"_m), 0}))) return false;
  self.send("ScrollAdjust"_m);
  scrollToOrigin(self);
  return true;
}

// LoadFromString(cBmpImage): the bitmap of a BMP file held in the text; .F.,
// keeping the held one, for a text that holds none.
Item TBitmap_LoadFromString(Frame& f) {
  const Item& self = f.self();
  if (!f[1].isString() || empty(f[1])) return false;
  Item hDC = self.send("GetDC"_m);
  Item hBitmap = call("CREATEMEMBITMAP"_f, hDC, f[1]);
  // Given back before the result is looked at, so a text that holds no bitmap does not keep the
  // device context.
  self.send("ReleaseDC"_m);
  if (!holdPair(self, Item::array({hBitmap, 0}))) return false;
  self.send("HasAlpha"_m);
  return true;
}

// Inspect(cData): for "cBmpFile" the inspector's block, which offers a BMP
// file and loads the one chosen.
Item TBitmap_Inspect(Frame& f) {
  const Item& self = f.self();
  if (!f[1].isString() || f[1].sv() != "cBmpFile") return Item();
  return block(with(self), [](Item& self, const Item& cMask) -> Item {
    // The caller's text becomes the description in front of the pattern: "Pictures" gives
    // "Pictures|*.bmp".
    Item mask = cMask.isString() ? cMask + "|*.bmp" : Item("*.bmp|*.bmp");
    Item file = call("CGETFILE"_f, mask, "Select a BMP file");
    if (!empty(file)) self.send("LoadImage"_m, Item(), file);
    return file;
  });
}

// Turns the named fields into the positions the method reads by number. The empty Item fills the
// unused 14th place; without it lUpdate and all after it would move down by one. The message goes
// to an instance of cls, so a derived class runs its own New.
Item TBitmap::New(const TBitmapNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nRow, a.nCol, a.nWidth, a.nHeight, a.cResName, a.cBmpFile,
                             a.lNoBorder, a.oWnd, a.bLClicked, a.bRClicked, a.lScroll, a.lStretch,
                             a.oCursor, Item(), a.lUpdate, a.bWhen, a.lPixel, a.bValid, a.lDesign);
}

// Here the empty Item holds the 10th place, so that lUpdate arrives as the 11th argument.
Item TBitmap::ReDefine(const TBitmapReDefine& a, const Class& cls) {
  return cls.instance().send("ReDefine"_m, a.nId, a.cResName, a.cBmpFile, a.oWnd, a.bLClicked,
                             a.bRClicked, a.lScroll, a.lStretch, a.oCursor, Item(), a.lUpdate,
                             a.bWhen, a.bValid, a.lTransparent);
}

Item TBitmap::Define(const Item& cResName, const Item& cBmpFile, const Item& oWnd,
                     const Class& cls) {
  return cls.instance().send("Define"_m, cResName, cBmpFile, oWnd);
}

}  // namespace cz
