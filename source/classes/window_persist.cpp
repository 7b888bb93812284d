// TWindow's form records and files (Save, Load, SaveFile, LoadFile), its
// text script, the source that rebuilds it (cGenPrg), the empty control
// table (GenDbf), its picture as a BMP file, and the property and event
// lists by number.
#include <string>

#include "../portable/object_records.h"
#include "corvane/window.h"
#include "object_helpers.h"
#include "persistence.h"

using namespace cz;
using W = TWindowData;

namespace {

const std::string kCrLf = "\r\n";
const std::string kSeparator = "//" + std::string(76, '-') + "//";

// A coordinate in rows or columns, right-aligned in three characters, or
// whole when it needs more.
std::string column(const Item& n) {
  std::string text = call("STR"_f, n, 3).str();
  if (text.find('*') != std::string::npos) text = call("LTRIM"_f, call("STR"_f, n, 20)).str();
  return text;
}

Item classListEntry(const Item& self, Site list, const Item& n) {
  Item names = self.send(list);
  if (!names.isArray() || !n.isNumeric() || n.i64() < 1 || std::size_t(n.i64()) > names.len())
    return Item();
  return names[std::size_t(n.i64())];
}

Item classListLength(const Item& self, Site list) {
  Item names = self.send(list);
  return Item(std::int64_t(names.isArray() ? names.len() : 0));
}

}  // namespace

namespace cz {

Item TWindow_Save(Frame& f) { return persist::save(f.self()); }

Item TWindow_Load(Frame& f) { return persist::load(f.self(), f[1]); }

Item TWindow_SaveToText(Frame& f) { return persist::saveToText(f.self(), f[1]); }

// SaveFile([cFile]): the record into the form file, by default named after
// the variable name without its first character.  .F. when the record
// cannot be made or the file cannot be written.
Item TWindow_SaveFile(Frame& f) {
  const Item& self = f.self();
  Item file = f[1];
  if (!file.isString() || file.len() == 0) {
    std::string var = self[W::cVarName].isString() && self[W::cVarName].len() > 1
                          ? self[W::cVarName].str().substr(1)
                          : std::string("noname");
    file = var + ".cvm";
  }
  Item record = self.send("Save"_m);
  if (!record.isString() || record.len() < 3) return false;
  return call("MEMOWRIT"_f, file, record);
}

// LoadFile([cFile]): a form file's entries loaded; a stop box when there is
// no such file, and the same refusal as Load for a file that holds no
// object record.
Item TWindow_LoadFile(Frame& f) {
  const Item& self = f.self();
  Item file = orDefault(f[1], "");
  if (!call("FILE"_f, file).log()) {
    call("MSGSTOP"_f, Item("File not found: ") + file);
    return Item();
  }
  std::string data = call("MEMOREAD"_f, file).str();
  std::size_t entriesAt = data.size();
  if (data.size() >= 5 && data[0] == 'O') {
    std::size_t nameLength = std::uint8_t(data[3]) | std::uint8_t(data[4]) << 8;
    entriesAt = std::min(data.size(), 5 + nameLength);
  }
  return self.send("Load"_m, data.substr(entriesAt));
}

// ReadFile(cFile): the compatibility loader, which reads nothing.
Item TWindow_ReadFile(Frame& f) {
  call("ULOADOBJECT"_f, f[1]);
  return Item();
}

Item TWindow_Property(Frame& f) { return classListEntry(f.self(), "aProperties"_m, f[1]); }
Item TWindow_PropCount(Frame& f) { return classListLength(f.self(), "aProperties"_m); }
Item TWindow_Event(Frame& f) { return classListEntry(f.self(), "aEvents"_m, f[1]); }
Item TWindow_EveCount(Frame& f) { return classListLength(f.self(), "aEvents"_m); }

// cGenPrg([cFile]): the program that rebuilds the window, its brush, bar,
// message bar and controls; written to cFile when one is given.
Item TWindow_cGenPrg(Frame& f) {
  const Item& self = f.self();
  self.send("CoorsUpdate"_m);
  const Item &bar = self[W::oBar], &brush = self[W::oBrush], &msgBar = self[W::oMsgBar];
  std::string text = "#include " + persist::literal(Item("Corvane.ch")) + kCrLf + kCrLf +
                     "static oWnd" + kCrLf + kCrLf + kSeparator + kCrLf + kCrLf +
                     "function Main()" + kCrLf + kCrLf;
  if (bar.isObject()) text += "   local oBar" + kCrLf;
  if (brush.isObject()) text += "   local oBrush" + kCrLf + brush.send("cGenPRG"_m).str();
  text += kCrLf + "   DEFINE WINDOW oWnd TITLE " + persist::literal(self.send("cTitle"_m)) + " ;" +
          kCrLf + "      FROM " + column(self[W::nTop] / Item(16)) + ", " +
          column(self[W::nLeft] / Item(8)) + " TO " + column(self[W::nBottom] / Item(16)) + ", " +
          column(self[W::nRight] / Item(8));
  if (self[W::oMenu].isObject()) text += " ;" + kCrLf + "      MENU BuildMenu()";
  if (brush.isObject()) text += " ;" + kCrLf + "      BRUSH oBrush" + kCrLf;
  if (bar.isObject()) text += bar.send("cGenPrg"_m).str();
  if (msgBar.isObject())
    text += kCrLf + kCrLf + "   SET MESSAGE OF oWnd TO " + persist::literal(msgBar.send("cMsgDef"_m));
  const Item& controls = self[W::aControls];
  for (std::size_t i = 1; controls.isArray() && i <= controls.len(); ++i)
    text += controls[i].send("cGenPrg"_m).str();
  text += kCrLf + "   ACTIVATE WINDOW oWnd" + kCrLf + kCrLf + "return nil" + kCrLf + kCrLf +
          kSeparator + kCrLf;
  if (f[1].isString() && f[1].len() > 0) call("MEMOWRIT"_f, f[1], text);
  return Item(text);
}

// GenDbf([cFile]): the empty table of controls; an existing file is
// replaced only when the user says so.
Item TWindow_GenDbf(Frame& f) {
  const Item& self = f.self();
  Item file = f[1];
  if (!file.isString() || file.len() == 0)
    file = call("RTRIM"_f, call("LEFT"_f, self.send("GetText"_m), 8)) + Item(".dbf");
  self.send("CoorsUpdate"_m);
  if (call("FILE"_f, file).log() &&
      !call("MSGYESNO"_f, file + Item(kCrLf + "This file already exists" + kCrLf +
                                       "Do you want to overwrite it ?"))
           .log())
    return Item();
  auto field = [](const char* name, const char* type, int length) {
    return Item::array({name, type, length, 0});
  };
  call("DBCREATE"_f, file,
       Item::array({field("CONTROL", "C", 15), field("CAPTION", "C", 40), field("ID", "N", 4),
                    field("TOP", "N", 4), field("LEFT", "N", 4), field("WIDTH", "N", 4),
                    field("HEIGHT", "N", 4), field("STYLE", "N", 15), field("CLRFORE", "N", 8),
                    field("CLRBACK", "N", 8), field("FNTNAME", "C", 15), field("FNTWIDTH", "N", 4),
                    field("FNTHEIGHT", "N", 4), field("FNTBOLD", "L", 1),
                    field("FNTITALIC", "L", 1)}));
  return Item();
}

// SaveToBmp(cFile): the window's picture, frame included, as a BMP file;
// answers whether the file is there afterwards.
Item TWindow_SaveToBmp(Frame& f) {
  const Item& self = f.self();
  Item hBitmap = call("WNDBITMAP"_f, self[W::hWnd]);
  if (hasHandle(hBitmap)) {
    Item hDib = call("DIBFROMBITMAP"_f, hBitmap);
    if (hasHandle(hDib)) {
      call("DIBWRITE"_f, f[1], hDib);
      call("GLOBALFREE"_f, hDib);
    }
    call("DELETEOBJECT"_f, hBitmap);
  }
  return call("FILE"_f, f[1]);
}

}  // namespace cz
