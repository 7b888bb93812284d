// TCursor: a cursor that belongs to Windows or to the library's built-in set
// (lPredef, never destroyed), or one loaded from the resource module or made
// from a bitmap, which End destroys.
#include "corvane/cursor.h"

#include "object_helpers.h"

namespace cz {
namespace {

using C = TCursorData;

// The system cursors by name, found with ASCAN (a name matches the first
// that begins with it), and their ids.
const Item& systemNames() {
  static const Item names = Item::array({"ARROW", "IBEAM", "WAIT", "CROSS", "UPARROW", "SIZE",
                                         "ICON", "SIZENWSE", "SIZENESW", "SIZEWE", "SIZENS"});
  return names;
}
constexpr int kSystemIds[] = {32512, 32513, 32514, 32515, 32516, 32646,
                              32641, 32642, 32643, 32644, 32645};

// The built-in cursors, matched exactly, and their getters.
struct BuiltIn {
  const char* name;
  const char* getter;
};
constexpr BuiltIn kBuiltIns[] = {
    {"HAND", "GETCURSORHAND"}, {"STOP", "GETCURSORSTOP"}, {"DRAG", "GETCURSORDRAG"}};

void choosePredefined(const Item& self, const Item& cPredef) {
  const Item name = call("UPPER"_f, cPredef);
  if (long n = call("ASCAN"_f, systemNames(), name).nl()) {
    self[C::hCursor] = call("LOADCURSOR"_f, 0, kSystemIds[n - 1]);
    self[C::lPredef] = true;
    return;
  }
  for (const BuiltIn& b : kBuiltIns)
    if (name.sv() == b.name) {
      self[C::hCursor] = callByName(b.getter, {});
      self[C::lPredef] = true;
      return;
    }
  call("MSGALERT"_f, "Wrong predefined cursor type!");
}

// NewBmp(oBitmap or hBitmap, nHotRow, nHotCol, lRange, aBlack, aWhite,
// aExtra, aInvert)
Item TCursor_NewBmp(Frame& f) {
  const Item& self = f.self();
  const Item& source = f[1];
  Item hBitmap = 0, hPalette = 0;
  if (source.isObject() && isKindOf(source, "TBITMAP")) {
    hBitmap = source.send("hBitmap"_m);
    hPalette = source.send("hPalette"_m);
  } else if (source.isObject() && isKindOf(source, "TBTNBMP")) {
    hBitmap = source.send("hBitmap1"_m);
    hPalette = source.send("hPalette1"_m);
  } else if (source.isNumeric()) {
    hBitmap = source;
  }
  if (hasHandle(hBitmap)) {
    self.send("End"_m);
    self[C::hCursor] =
        call("CREATEBMPCURSOR"_f, hBitmap, hPalette, f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
    self[C::lPredef] = false;
  }
  return self;
}

}  // namespace

CZ_CLASS(TCursor, HBObject) {
  c.init(C::lPredef, false);
  // New([cResName], [cPredef])
  c.method("New", [](const Item& self, const Item& cResName, const Item& cPredef) {
    if (!empty(cPredef)) {
      choosePredefined(self, cPredef);
    } else {
      self[C::hCursor] = call("LOADCURSOR"_f, call("GETRESOURCES"_f), cResName);
      self[C::lPredef] = false;
    }
    return self;
  });
  c.method("NewBmp", TCursor_NewBmp);
  c.method("End", [](const Item& self) {
    if (hasHandle(self[C::hCursor]) && !self[C::lPredef].log())
      call("DESTROYCURSOR"_f, self[C::hCursor]);
    self[C::hCursor] = 0;
    return Item();
  });
}

Item TCursor::New(const TCursorNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.cResName, a.cPredef);
}

}  // namespace cz
