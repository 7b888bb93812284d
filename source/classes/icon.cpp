// TIcon: one icon drawn at the top left corner of a small window of the
// class "TICON", taken from an icon file or from an icon resource of the
// resource module (the resource wins when both are named).  Made without a
// parent window object it is a holder of the icon alone.
#include "corvane/icon.h"

#include "corvane/messages.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;
using C = TControlData;
using I = TIconData;

namespace {

Item iconFromFile(const Item& cFile) { return call("EXTRACTICON"_f, cFile, 0); }
Item iconFromResource(const Item& cName) {
  return call("LOADICON"_f, call("GETRESOURCES"_f), cName);
}

void destroyIcon(const Item& self) {
  if (hasHandle(self[I::hIcon])) call("DESTROYICON"_f, self[I::hIcon]);
  self[I::hIcon] = 0;
}

// A new icon replaces the current one, which is destroyed; an icon that
// could not be loaded keeps the current one.
bool replaceIcon(const Item& self, const Item& hNew) {
  if (!hasHandle(hNew)) return false;
  destroyIcon(self);
  self[I::hIcon] = hNew;
  return true;
}

// The file's icon, then the resource's over it.
void loadIcons(const Item& self) {
  if (!empty(self[I::cIcoFile])) replaceIcon(self, iconFromFile(self[I::cIcoFile]));
  if (!empty(self[I::cResName])) replaceIcon(self, iconFromResource(self[I::cResName]));
  if (self[I::hIcon].isNil()) self[I::hIcon] = 0;
}

void registerClass(const Item& self) { self.send("Register"_m, CS_VREDRAW | CS_HREDRAW); }

}  // namespace

namespace cz {

Item TIcon_New(Frame& f);

CZ_CLASS(TIcon, TControl) {
  c.classData("lRegistered", false);

  c.method("New", TIcon_New);
  // ReDefine(nId, cResName, cIcoFile, bLClicked, lUpdate, oWnd, bWhen)
  c.method("ReDefine", [](const Item& self, Frame& f) {
    Item oWnd = isSet(f[6]) ? f[6] : call("GETWNDDEFAULT"_f);
    self[W::nId] = f[1];
    self[I::cResName] = f[2];
    self[I::cIcoFile] = f[3];
    self[W::bLClicked] = f[4];
    self[C::lUpdate] = orDefault(f[5], false);
    self[W::oWnd] = oWnd;
    self[W::bWhen] = f[7];
    self[I::hIcon] = 0;
    registerClass(self);
    oWnd.send("DefControl"_m, self);
    return self;
  });
  c.method("Display", [](const Item& self) { return displayByPaint(self); });
  c.method("Paint",
           [](const Item& self) { return call("DRAWICON"_f, self[W::hDC], 0, 0, self[I::hIcon]); });
  c.method("Destroy", [](const Item& self) {
    destroyIcon(self);
    return sendSuper(TIconClass(), self, "Destroy"_m);
  });
  c.method("HandleEvent",
           [](const Item& self, const Item& nMsg, const Item& nWParam, const Item& nLParam) {
             if (nMsg.nl() == WM_NCHITTEST)
               return call("DEFWINDOWPROC"_f, self[W::hWnd], nMsg, nWParam, nLParam);
             return sendSuper(TIconClass(), self, "HandleEvent"_m, nMsg, nWParam, nLParam);
           });
  c.method("SetName", [](const Item& self, const Item& cResName) {
    if (empty(cResName)) return;
    if (!replaceIcon(self, iconFromResource(cResName))) return;
    self[I::cResName] = cResName;
    self.send("Refresh"_m, true);
  });
  c.method("SetFile", [](const Item& self, const Item& cIcoFile) {
    if (!cIcoFile.isString() || empty(cIcoFile) || !call("FILE"_f, cIcoFile).log()) return;
    if (!replaceIcon(self, iconFromFile(cIcoFile))) return;
    self[I::cIcoFile] = cIcoFile;
    self.send("Refresh"_m, true);
  });
  c.method("Initiate", [](const Item& self, const Item& hDlg) {
    sendSuper(TIconClass(), self, "Initiate"_m, hDlg);
    loadIcons(self);
  });
  c.method("End", [](const Item& self) {
    if (!hasHandle(self[W::hWnd])) {
      self.send("Destroy"_m);
      return Item();
    }
    return sendSuper(TIconClass(), self, "End"_m);
  });
}

// New(nRow, nCol, cResName, cIcoFile, lBorder, bLClicked, oWnd, lUpdate,
//     bWhen, nClrFore, nClrBack)
Item TIcon_New(Frame& f) {
  const Item& self = f.self();
  const Item& oWnd = f[7];
  self[W::nTop] = orDefault(f[1], 0) * Item(14);
  self[W::nLeft] = orDefault(f[2], 0) * Item(8);
  self[W::nBottom] = self[W::nTop] + Item(32);
  self[W::nRight] = self[W::nLeft] + Item(32);
  self[W::oWnd] = oWnd;
  std::uint32_t style = WS_CHILD | WS_VISIBLE;
  if (f[5].log()) style |= WS_BORDER;
  self[W::nStyle] = std::int64_t(style);
  self[W::nId] = self.send("GetNewId"_m);
  self[I::cResName] = orDefault(f[3], "");
  self[I::cIcoFile] = orDefault(f[4], "");
  self[W::bLClicked] = f[6];
  self[C::lUpdate] = orDefault(f[8], false);
  self[W::bWhen] = f[9];
  self[C::lDrag] = false;
  self[C::lCaptured] = false;
  self[I::hIcon] = 0;
  registerClass(self);

  Item colours = oWnd.isObject() ? oWnd : call("GETWNDDEFAULT"_f);
  if (colours.isObject()) {
    self[W::nClrText] = colours[W::nClrText];
    self[W::nClrPane] = colours[W::nClrPane];
  }
  if (oWnd.isObject()) {
    if (hasHandle(oWnd[W::hWnd]))
      self.send("Create"_m);
    else
      oWnd.send("DefControl"_m, self);
  } else {
    self[W::hWnd] = 0;
  }
  self.send("SetColor"_m, orDefault(f[10], self[W::nClrText]), orDefault(f[11], self[W::nClrPane]));
  loadIcons(self);
  return self;
}

Item TIcon::New(const TIconNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nRow, a.nCol, a.cResName, a.cIcoFile, a.lBorder,
                             a.bLClicked, a.oWnd, a.lUpdate, a.bWhen, a.nClrFore, a.nClrBack);
}

Item TIcon::ReDefine(const TIconReDefine& a, const Class& cls) {
  return cls.instance().send("ReDefine"_m, a.nId, a.cResName, a.cIcoFile, a.bLClicked, a.lUpdate,
                             a.oWnd, a.bWhen);
}

}  // namespace cz
