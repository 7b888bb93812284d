// TButtonBmp: the system button paints its face and caption into a memory
// DC, then the bitmap goes over it where the keyword places it, one pixel
// lower and to the right while pushed, alpha-blended, masked or grey.
#include "corvane/button_bmp.h"

#include "corvane/messages.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using B = TButtonBmpData;

namespace {

// The bitmap of a file of that name, else of the resource module; 0 when
// neither has it.
Item readBitmap(const Item& cBitmap) {
  if (!cBitmap.isString() || empty(cBitmap)) return 0;
  if (call("FILE"_f, cBitmap).log()) return call("READBITMAP"_f, 0, cBitmap);
  return call("LOADBITMAP"_f, call("GETRESOURCES"_f), cBitmap);
}

void deleteBitmap(const Item& self) {
  if (hasHandle(self[B::hBitmap])) call("DELETEOBJECT"_f, self[B::hBitmap]);
  self[B::hBitmap] = 0;
}

// The bitmap and the keyword, before the button itself is made.
void takeBitmap(const Item& self, const Item& cBitmap, const Item& cPosText) {
  self[B::cBitmap] = cBitmap;
  self[B::hBitmap] = readBitmap(cBitmap);
  self[B::cPosText] = call("UPPER"_f, cPosText.isString() ? cPosText : Item(""));
  self.send("HasAlpha"_m);
}

// The bitmap's top left corner on a face of width x height.
struct Place {
  Item x, y;
};

Place placeOf(const Item& self, const Item& bmpWidth, const Item& bmpHeight) {
  std::string pos = self[B::cPosText].isString() ? self[B::cPosText].str() : "";
  Item width = self.send("nWidth"_m), height = self.send("nHeight"_m);
  Item y = pos == "TEXTBOTTOM" ? Item(7)
           : pos == "TEXTTOP"  ? height - Item(6) - bmpHeight
                               : height / Item(2) - bmpHeight / Item(2);
  Item x = pos == "TEXTRIGHT"  ? Item(7)
           : pos == "TEXTLEFT" ? width - Item(6) - bmpWidth
                               : width / Item(2) - bmpWidth / Item(2);
  return {x, y};
}

// The inherited answer, then a repaint; NIL lets the key or click reach the
// system button too.
template <class... A>
Item inheritedThenRefresh(const Item& self, Site msg, A&&... args) {
  sendSuper(TButtonBmpClass(), self, msg, std::forward<A>(args)...);
  self.send("Refresh"_m);
  return Item();
}

}  // namespace

namespace cz {

Item TButtonBmp_New(Frame& f);
Item TButtonBmp_ReDefine(Frame& f);
Item TButtonBmp_Paint(Frame& f);

CZ_CLASS(TButtonBmp, TButton) {
  c.init(B::lHasAlpha, false);

  c.method("New", TButtonBmp_New);
  c.method("ReDefine", TButtonBmp_ReDefine);
  c.method("HandleEvent", [](const Item& self, const Item& nMsg, const Item& nWParam,
                             const Item& nLParam) {
    Item result = sendSuper(TButtonBmpClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
    if (nMsg.nl() == WM_UPDATEUISTATE) self.send("Refresh"_m);
    return result;
  });
  c.method("KeyDown", [](const Item& self, const Item& nKey, const Item& nFlags) {
    return inheritedThenRefresh(self, "KeyDown"_m, nKey, nFlags);
  });
  c.method("LButtonDown",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             return inheritedThenRefresh(self, "LButtonDown"_m, nRow, nCol, nKeyFlags);
           });
  c.method("LDblClick",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
             return inheritedThenRefresh(self, "LDblClick"_m, nRow, nCol, nKeyFlags);
           });
  // LoadBitmap(cBitmap): a bitmap that cannot be read keeps the current one.
  c.method("LoadBitmap", [](const Item& self, const Item& cBitmap) {
    Item hNew = readBitmap(cBitmap);
    if (!hasHandle(hNew)) return;
    deleteBitmap(self);
    self[B::cBitmap] = cBitmap;
    self[B::hBitmap] = hNew;
    self.send("HasAlpha"_m);
  });
  // With skins on, the mouse and the painting are the skin's.
  if (!call("SETSKINS"_f).log()) {
    c.method("MouseMove",
             [](const Item& self, const Item& nRow, const Item& nCol, const Item& nKeyFlags) {
               sendSuper(TButtonBmpClass(), self, "MouseMove"_m, nRow, nCol, nKeyFlags);
               if (self[W::oWnd].isObject()) self[W::oWnd].send("SetMsg"_m, self[W::cMsg]);
               self.send("Refresh"_m);
             });
    c.method("Display", [](const Item& self) { return displayByPaint(self); });
  }
  c.method("Destroy", [](const Item& self) {
    deleteBitmap(self);
    return sendSuper(TButtonBmpClass(), self, "Destroy"_m);
  });
  c.method("EraseBkGnd", [](const Item&, const Item&) { return 1; });
  c.method("Paint", TButtonBmp_Paint);
  c.method("Enable", [](const Item& self) { return inheritedThenRefresh(self, "Enable"_m); });
  c.method("Disable", [](const Item& self) { return inheritedThenRefresh(self, "Disable"_m); });
  c.method("HasAlpha", [](const Item& self) {
    self[B::lHasAlpha] = call("HASALPHA"_f, self[B::hBitmap]).log();
    return self[B::lHasAlpha];
  });
  c.method({"nAlphaLevel", "_nAlphaLevel"}, [](const Item& self, const Item& nLevel) {
    if (isSet(nLevel))
      self[B::hAlphaLevel] = nLevel;
    else if (isSet(self[B::bAlphaLevel]))
      self[B::hAlphaLevel] = self[B::bAlphaLevel].eval(self);
    return self[B::hAlphaLevel];
  });
}

// New(TButton's 17 parameters, cBitmap, cPosText): without a size the button
// fits the bitmap with a margin.
Item TButtonBmp_New(Frame& f) {
  const Item& self = f.self();
  takeBitmap(self, f[18], f[19]);
  Item nWidth = f[6], nHeight = f[7];
  const Item& hBitmap = self[B::hBitmap];
  if (hasHandle(hBitmap)) {
    if (nWidth.isNil()) nWidth = call("NBMPWIDTH"_f, hBitmap) + Item(9);
    if (nHeight.isNil()) nHeight = call("NBMPHEIGHT"_f, hBitmap) + Item(9);
  }
  return sendSuper(TButtonBmpClass(), self, "New"_m, f[1], f[2], orDefault(f[3], ""), f[4], f[5],
                   nWidth, nHeight, f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15], f[16],
                   f[17]);
}

// ReDefine(TButton's 10 parameters, cBitmap, cPosText, cToolTip)
Item TButtonBmp_ReDefine(Frame& f) {
  const Item& self = f.self();
  takeBitmap(self, f[11], f[12]);
  self[W::cToolTip] = f[13];
  return sendSuper(TButtonBmpClass(), self, "ReDefine"_m, f[1], f[2], f[3], f[4], f[5], f[6], f[7],
                   f[8], orDefault(f[9], ""), f[10]);
}

// Paint(): between BeginPaint and EndPaint.
Item TButtonBmp_Paint(Frame& f) {
  const Item& self = f.self();
  Item disp = self.send("DispBegin"_m);
  const Item& hDC = self[W::hDC];
  call("CALLWINDOWPROC"_f, self[W::nOldProc], self[W::hWnd], WM_PAINT, hDC, 0);
  const Item& hBitmap = self[B::hBitmap];
  if (hasHandle(hBitmap)) {
    bool pushed = (self.send("SendMsg"_m, BM_GETSTATE).nl() & BST_PUSHED) != 0;
    Place at = placeOf(self, call("NBMPWIDTH"_f, hBitmap), call("NBMPHEIGHT"_f, hBitmap));
    if (pushed) at = {at.x + Item(1), at.y + Item(1)};
    if (self[W::lActive].log()) {
      if (call("SETALPHA"_f).log() && self[B::lHasAlpha].log())
        call("ABPAINT"_f, hDC, at.x, at.y, hBitmap, self.send("nAlphaLevel"_m));
      else
        call("DRAWMASKED"_f, hDC, hBitmap, at.y, at.x);
    } else {
      call("DRAWGRAY"_f, hDC, hBitmap, at.y, at.x);
    }
  }
  self.send("DispEnd"_m, disp);
  return 1;
}

Item TButtonBmp::New(const TButtonNew& a, const Item& cBitmap, const Item& cPosText,
                     const Class& cls) {
  return cls.instance().send("New"_m, a.nRow, a.nCol, a.cCaption, a.oWnd, a.bAction, a.nWidth,
                             a.nHeight, a.nHelpId, a.oFont, a.lDefault, a.lPixel, a.lDesign, a.cMsg,
                             a.lUpdate, a.bWhen, a.bValid, a.lCancel, cBitmap, cPosText);
}

Item TButtonBmp::ReDefine(const TButtonReDefine& a, const Item& cBitmap, const Item& cPosText,
                          const Item& cToolTip, const Class& cls) {
  return cls.instance().send("ReDefine"_m, a.nId, a.bAction, a.oWnd, a.nHelpId, a.cMsg, a.lUpdate,
                             a.bWhen, a.bValid, a.cCaption, a.lCancel, cBitmap, cPosText, cToolTip);
}

}  // namespace cz
