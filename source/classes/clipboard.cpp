// TClipBoard: puts text, bitmaps and enhanced metafiles on the clipboard and
// takes them off it, opening and closing the clipboard around each call.
#include "corvane/clipboard.h"

#include "corvane/window.h"
#include "object_helpers.h"

namespace cz {
namespace {

using C = TClipBoardData;

enum : int { kText = 1, kBitmap = 2, kEnhMetaFile = 14 };

bool isFormat(const Item& nFormat, int format) {
  return nFormat.isNumeric() && nFormat.num() == format;
}

Item openClipboard(const Item& self) {
  const Item& wnd = self[C::oWnd];
  return call("OPENCLIPBOARD"_f, wnd.isObject() ? wnd[TWindowData::hWnd] : Item(0));
}

// The clipboard emptied and given the data; .T. only when the data went in
// and the clipboard closed again.
Item setClipboard(const Item& self, int format, const Item& data) {
  if (!self.send("Open"_m).log()) return false;
  call("EMPTYCLIPBOARD"_f);
  bool set = call("SETCLIPBOARDDATA"_f, format, data).log();
  bool closed = self.send("Close"_m).log();
  return set && closed;
}

// What the clipboard holds in the format; none when it cannot be opened.
Item getClipboard(const Item& self, int format, Item none) {
  if (!self.send("Open"_m).log()) return none;
  Item data = call("GETCLPDATA"_f, format);
  self.send("Close"_m);
  return data;
}

Item TClipBoard_IsEmpty(Frame& f) {
  const Item& self = f.self();
  const Item& nFormat = self[C::nFormat];
  if (!self.send("Open"_m).log()) return true;
  bool isEmpty = true;
  if (isFormat(nFormat, kText)) {
    isEmpty = empty(call("GETCLPDATA"_f, kText));
  } else if (isFormat(nFormat, kBitmap)) {
    // The answer is a copy of the clipboard's bitmap: only asked, not kept.
    Item copy = call("GETCLPDATA"_f, kBitmap);
    isEmpty = !hasHandle(copy);
    if (!isEmpty) call("DELETEOBJECT"_f, copy);
  } else if (isFormat(nFormat, kEnhMetaFile)) {
    isEmpty = !hasHandle(call("GETCLPDATA"_f, kEnhMetaFile));
  }
  self.send("Close"_m);
  return isEmpty;
}

}  // namespace

CZ_CLASS(TClipBoard, HBObject) {
  // New([nFormat], [oWnd])
  c.method("New", [](const Item& self, const Item& nFormat, const Item& oWnd) {
    self[C::nFormat] = orDefault(nFormat, kText);
    if (isSet(oWnd)) {
      self[C::oWnd] = oWnd;
    } else {
      Item main = call("WNDMAIN"_f);
      self[C::oWnd] = isSet(main) ? main : call("GETWNDDEFAULT"_f);
    }
    return self;
  });
  c.method("Clear", [](const Item& self) {
    self.send("Open"_m);
    self.send("Empty"_m);
    return self.send("Close"_m);
  });
  c.method("Open", [](const Item& self) { return openClipboard(self); });
  c.method("Empty", [](const Item&) { return call("EMPTYCLIPBOARD"_f); });
  c.method("Close", [](const Item&) { return call("CLOSECLIPBOARD"_f); });
  c.method("IsEmpty", TClipBoard_IsEmpty);
  c.method("SetData", [](const Item& self, const Item& xData) {
    return call("SETCLIPBOARDDATA"_f, self[C::nFormat], xData);
  });
  c.method("GetData", [](const Item& self) { return call("GETCLPDATA"_f, self[C::nFormat]); });
  c.method("SetText",
           [](const Item& self, const Item& cText) { return setClipboard(self, kText, cText); });
  c.method("GetBitmap", [](const Item& self) { return getClipboard(self, kBitmap, 0); });
  c.method("SetBitmap", [](const Item& self, const Item& oBitmap) {
    return setClipboard(self, kBitmap, oBitmap.send("hBitmap"_m));
  });
  c.method("SetMetaFile", [](const Item& self, const Item& oMetaFile) {
    return setClipboard(self, kEnhMetaFile, oMetaFile.send("hMeta"_m));
  });
  c.method("GetMetaFile", [](const Item& self) { return getClipboard(self, kEnhMetaFile, 0); });
  c.method("GetText", [](const Item& self) { return getClipboard(self, kText, ""); });
  c.method("End", [](const Item& self) { return self.send("Close"_m); });
}

Item TClipBoard::New(const TClipBoardNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nFormat, a.oWnd);
}

}  // namespace cz
