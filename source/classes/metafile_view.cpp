// TMetaFile: an enhanced metafile file played into the control's window with
// anisotropic mapping, so that the page keeps the proportions the control had
// when it was first placed; zoomed, the page is drawn wider and taller than
// the window and the origin (0 to 10 each way) moves the view across it.
#include "corvane/metafile_view.h"

#include <windows.h>

#include "corvane/pen.h"
#include "corvane/rect.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using M = TMetaFileData;

namespace {

constexpr int kAnisotropic = 8;

void closeMetafile(const Item& self) {
  if (hasHandle(self[M::hMeta])) call("DELETEENHMETAFILE"_f, self[M::hMeta]);
  self[M::hMeta] = 0;
}

// The window's own size, which this class's nWidth and nHeight do not give.
double windowWidth(const Item& self) { return sendSuper(TMetaFileClass(), self, "nWidth"_m).num(); }
double windowHeight(const Item& self) {
  return sendSuper(TMetaFileClass(), self, "nHeight"_m).num();
}

// The initial zoom state: none, origin at the top left, factors 1 and 2.
void unzoomed(const Item& self) {
  self[M::lZoom] = false;
  self[M::nXorig] = 0;
  self[M::nYorig] = 0;
  self[M::nXZoom] = 1;
  self[M::nYZoom] = 2;
}

// The control's rectangle in its parent's client coordinates, edges
// inclusive.
Item placeInParent(const Item& self) {
  Item r = call("GETCOORS"_f, self[W::hWnd]);  // {top, left, bottom, right}, the far edges outside
  return TRect::New(
      {.nTop = r[1], .nLeft = r[2], .nBottom = r[3] - Item(1), .nRight = r[4] - Item(1)});
}

void scalePage(const Item& self, bool divide) {
  for (auto [size, factor] : {std::pair{M::nWidth, M::nXZoom}, std::pair{M::nHeight, M::nYZoom}})
    self[size] = divide ? self[size] / self[factor] : self[size] * self[factor];
}

Item TMetaFile_New(Frame& f);
Item TMetaFile_Paint(Frame& f);

}  // namespace

namespace cz {

CZ_CLASS(TMetaFile, TControl) {
  c.logical({M::lZoom, M::lShadow});
  c.classData("lRegistered", false);

  c.method("New", TMetaFile_New);
  // Redefine(nId, cFile, oWnd, nClrFore, nClrBack)
  c.method("Redefine", [](const Item& self, const Item& nId, const Item& cFile, const Item& oWnd,
                          const Item& nClrFore, const Item& nClrBack) {
    Item parent = isSet(oWnd) ? oWnd : call("GETWNDDEFAULT"_f);
    self[W::nId] = nId;
    self[W::cCaption] = cFile;
    self[W::oWnd] = parent;
    self[M::nWidth] = 100;
    self[M::nHeight] = 100;
    self[M::hMeta] = 0;
    self[M::lShadow] = true;
    unzoomed(self);
    self[M::oPen] = TPen::New({.nWidth = 5});
    self.send("Register"_m);
    self.send("SetColor"_m, nClrFore, nClrBack);
    parent.send("DefControl"_m, self);
    return self;
  });
  c.method("Display", [](const Item& self) { return displayByPaint(self); });
  c.method("MouseWheel",
           [](const Item& self, const Item& nKeys, const Item& nDelta, const Item& nX,
              const Item& nY) { return evalIfSet(self[M::bMouseWheel], nKeys, nDelta, nX, nY); });
  c.method("Paint", TMetaFile_Paint);
  c.method("SetCoors", [](const Item& self, const Item& oRect) {
    Item rect = isSet(oRect) ? oRect : placeInParent(self);
    if (self[M::nVRatio].isNil()) {
      double width = (rect[TRectData::nRight] - rect[TRectData::nLeft]).num() + 1;
      double height = (rect[TRectData::nBottom] - rect[TRectData::nTop]).num() + 1;
      if (width > 0) self[M::nVRatio] = height / width;
    }
    return sendSuper(TMetaFileClass(), self, "SetCoors"_m, rect);
  });
  c.method("SetFile", [](const Item& self, const Item& cFile) {
    self[W::cCaption] = cFile.isString() && call("FILE"_f, cFile).log() ? cFile : Item("");
    closeMetafile(self);
  });
  c.method("Shadow", [](const Item& self) {
    if (!self[M::lShadow].log() || !self[W::oWnd].isObject()) return;
    const Item& parent = self[W::oWnd];
    Item rect = placeInParent(self);
    long top = rect[TRectData::nTop].nl(), left = rect[TRectData::nLeft].nl();
    long bottom = rect[TRectData::nBottom].nl(), right = rect[TRectData::nRight].nl();
    const Item& pen = self[M::oPen][TPenData::hPen];
    Item hDC = call("GETDC"_f, parent[W::hWnd]);
    call("MOVETO"_f, hDC, left + 5, bottom);
    call("LINETO"_f, hDC, right, bottom, pen);
    call("MOVETO"_f, hDC, right, top + 5);
    call("LINETO"_f, hDC, right, bottom, pen);
    call("RELEASEDC"_f, parent[W::hWnd], hDC);
  });
  c.method("End", [](const Item& self) {
    closeMetafile(self);
    if (self[M::lShadow].log() && self[M::oPen].isObject()) self[M::oPen].send("End"_m);
    return sendSuper(TMetaFileClass(), self, "End"_m);
  });
  // A control destroyed with its parent, without End, lets the file go too.
  c.method("Destroy", [](const Item& self) {
    closeMetafile(self);
    return sendSuper(TMetaFileClass(), self, "Destroy"_m);
  });
  c.method("ZoomIn", [](const Item& self) {
    if (self[M::lZoom].log()) return;
    scalePage(self, true);
    self[M::lZoom] = true;
    self.send("Refresh"_m);
  });
  c.method("ZoomOut", [](const Item& self) {
    if (!self[M::lZoom].log()) return;
    scalePage(self, false);
    unzoomed(self);
    self.send("Refresh"_m);
  });
  c.method("SetZoomFactor", [](const Item& self, const Item& nXZoom, const Item& nYZoom) {
    bool zoomed = self[M::lZoom].log();
    if (zoomed) scalePage(self, false);
    self[M::nXZoom] = nXZoom;
    self[M::nYZoom] = nYZoom;
    if (!zoomed) return;
    scalePage(self, true);
    self.send("Refresh"_m);
  });
  c.method("SetOrg", [](const Item& self, const Item& nX, const Item& nY) {
    if (isSet(nX)) self[M::nXorig] = nX;
    if (isSet(nY)) self[M::nYorig] = nY;
  });
}

}  // namespace cz

namespace {

// New(nTop, nLeft, nWidth, nHeight, cFile, oWnd, nClrFore, nClrBack,
//     nPageWidth, nPageHeight): pixels.
Item TMetaFile_New(Frame& f) {
  const Item& self = f.self();
  Item nTop = orDefault(f[1], 0), nLeft = orDefault(f[2], 0);
  Item nWidth = orDefault(f[3], 100), nHeight = orDefault(f[4], 100);
  Item oWnd = isSet(f[6]) ? f[6] : call("GETWNDDEFAULT"_f);
  self[W::nTop] = nTop;
  self[W::nLeft] = nLeft;
  self[W::nBottom] = nTop + nHeight - Item(1);
  self[W::nRight] = nLeft + nWidth - Item(1);
  self[W::cCaption] = orDefault(f[5], "");
  self[W::oWnd] = oWnd;
  self[W::nStyle] = std::int64_t(WS_CHILD | WS_BORDER | WS_VISIBLE);
  self[M::nWidth] = f[9];
  self[M::nHeight] = f[10];
  self[M::lShadow] = true;
  self[M::hMeta] = 0;
  unzoomed(self);
  self.send("Register"_m);
  self.send("SetColor"_m, f[7], f[8]);
  if (self[M::lShadow].log()) self[M::oPen] = TPen::New({.nWidth = 5});
  if (oWnd.isObject() && hasHandle(oWnd[W::hWnd])) {  // a window that exists, shown or not
    self.send("Create"_m);
    self.send("Default"_m);
    self[W::lVisible] = true;
    oWnd.send("AddControl"_m, self);
  } else {
    oWnd.send("DefControl"_m, self);
    self[W::lVisible] = false;
  }
  return self;
}

Item TMetaFile_Paint(Frame& f) {
  const Item& self = f.self();
  if (!hasHandle(self[M::hMeta])) {
    const Item& file = self[W::cCaption];
    if (file.isString() && call("FILE"_f, file).log())
      self[M::hMeta] = call("GETENHMETAFILE"_f, file);
    else if (!empty(file)) {
      // Told once: the view paints an empty page until another file is set.
      self[W::cCaption] = "";
      call("MSGALERT"_f,
           "Could not find the Metafile,\r\nplease check your TEMP environment variable");
    }
  }
  if (!hasHandle(self[M::hMeta])) return Item();
  self.send("Shadow"_m);
  const Item& hDC = self[W::hDC];
  call("SETMAPMODE"_f, hDC, kAnisotropic);
  call("SETWINDOWEXT"_f, hDC, 100, 100);
  if (self[M::nVRatio].isNil()) self.send("SetCoors"_m);
  double w = windowWidth(self), h = windowHeight(self);
  double xZoom = self[M::nXZoom].num(), yZoom = self[M::nYZoom].num();
  double ratio = self[M::nVRatio].isNil() ? 1.0 : self[M::nVRatio].num();
  if (w <= 0 || h <= 0) return Item();
  call("SETVIEWPORTEXT"_f, hDC, std::int64_t(100 * xZoom),
       std::int64_t(100 * (yZoom / 2) * ratio * w / h));
  double xStep = w * (xZoom - 1) / 9.8, yStep = (w * xZoom * ratio - h) / 10.3;
  call("SETVIEWORG"_f, hDC, std::int64_t(-self[M::nXorig].num() * xStep),
       std::int64_t(-self[M::nYorig].num() * yStep));
  call("PLAYENHMETAFILE"_f, hDC, self[M::hMeta], self[W::hWnd]);
  return Item();
}

}  // namespace
