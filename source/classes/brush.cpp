// TBrush: a Windows brush shared by every holder that asks for the same
// description (style, colour, bitmap file, bitmap resource), kept in the
// class's cache aBrushes until the last holder ends it.
#include "corvane/brush.h"

#include <string>

#include "object_helpers.h"
#include "persistence.h"
#include "shared_objects.h"

namespace cz {
namespace {

using B = TBrushData;

constexpr int kKey[] = {B::cStyle, B::nRGBColor, B::cBmpFile, B::cBmpRes};

struct StockColour {
  long colour;
  int index;
};
constexpr StockColour kStockColours[] = {
    {16777215, 0}, {0, 4}, {12632256, 1}, {8421504, 2}, {4210752, 3},
};

// The built-in patterns, then the hatch styles, in their numbering order.
const Item& patternNames() {
  static const Item names = Item::array({"BORLAND", "BRICKS", "TILED", "TABS"});
  return names;
}
const Item& hatchNames() {
  static const Item names =
      Item::array({"HORIZONTAL", "VERTICAL", "FDIAGONAL", "BDIAGONAL", "CROSS", "DIAGCROSS"});
  return names;
}

// aBrushes, the class data that caches the live brushes.
const Item& brushCache() {
  static const Item& cache = TBrushClass().classData("aBrushes");
  return cache;
}

bool fileExists(const Item& name) { return name.isString() && call("FILE"_f, name).log(); }

// The brush of a bitmap the brush now owns; NIL when there is no bitmap.
Item patternOf(const Item& self) {
  return hasHandle(self[B::hBitmap]) ? call("CREATEPATTERNBRUSH"_f, self[B::hBitmap]) : Item();
}

Item stockBrush(const Item& self, int index) {
  self[B::lSystem] = true;
  return call("GETSTOCKOBJECT"_f, index);
}

// Makes the Windows brush that the description asks for, by the first rule
// that applies; hBrush stays 0 when there is none.
void build(const Item& self, const Item& hBitmapGiven) {
  const Item& style = self[B::cStyle];
  const Item& colour = self[B::nRGBColor];
  const Item& file = self[B::cBmpFile];
  if (style.isNil() && colour.isNumeric()) {
    for (const StockColour& s : kStockColours)
      if (colour.num() == s.colour) {
        self[B::hBrush] = stockBrush(self, s.index);
        return;
      }
    self[B::hBrush] = call("CREATESOLIDBRUSH"_f, colour);
  } else if (!style.isNil()) {
    if (style.isString() && style.sv() == "NULL") {
      self[B::hBrush] = stockBrush(self, 5);
    } else if (long n = call("ASCAN"_f, patternNames(), style).nl()) {
      self[B::hBitmap] = call("CZBRUSHES"_f, n);
      self[B::hBrush] = patternOf(self);
    } else if (long h = call("ASCAN"_f, hatchNames(), style).nl()) {
      self[B::hBrush] = call("CREATEHATCHBRUSH"_f, h - 1, colour);
    } else if (fileExists(file)) {
      self[B::hBitmap] = call("READBITMAP"_f, 0, file);
      self[B::hBrush] = patternOf(self);
    }
  } else if (hasHandle(hBitmapGiven)) {
    self[B::hBitmap] = hBitmapGiven;
    self[B::hBrush] = call("CREATEPATTERNBRUSH"_f, hBitmapGiven);
  } else if (!empty(file)) {
    if (!fileExists(file)) return;
    std::string name = file.str();
    std::size_t dot = name.find_last_of('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    for (char& c : ext)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (ext == "bmp") {
      self[B::hBitmap] = call("READBITMAP"_f, 0, file);
    } else {
      Item format;
      self[B::hBitmap] = call("FILOADIMG"_f, file, ref(format));
      self[B::nBmpFormat] = format;
    }
    self[B::hBrush] = patternOf(self);
  } else if (!empty(self[B::cBmpRes])) {
    self[B::hBitmap] = call("LOADBITMAP"_f, call("GETRESOURCES"_f), self[B::cBmpRes]);
    self[B::hBrush] = patternOf(self);
  }
}

Item TBrush_New(Frame& f) {
  const Item& self = f.self();
  self[B::hBrush] = 0;
  self[B::hBitmap] = 0;
  self[B::cStyle] = f[1];
  self[B::nRGBColor] = f[2];
  self[B::cBmpFile] = f[3];
  self[B::cBmpRes] = f[4];
  self[B::lSystem] = false;
  bool fromHandle = f[5].isNumeric() && f[5].num() != 0;
  if (fromHandle) self[B::cBmpFile] = std::to_string(f[5].i64());

  const Item& cache = brushCache();
  for (std::size_t i = 1; i <= cache.len(); ++i) {
    const Item cached = cache[i];
    bool sameKey = true;
    for (int k : kKey) sameKey = sameKey && sameAttribute(cached[k], self[k]);
    if (!sameKey) continue;
    // A built-in pattern brush is never shared: the holders of the cached
    // one keep it, and this one gets a brush and bitmap of its own.
    bool builtInPattern =
        hasHandle(cached[B::hBitmap]) && empty(cached[B::cBmpFile]) && empty(cached[B::cBmpRes]);
    if (builtInPattern) break;
    cached[B::nCount] = cached[B::nCount] + 1;
    return cached;
  }

  build(self, fromHandle ? f[5] : Item());
  self[B::nCount] = 1;
  cache.push(self);
  return self;
}

Item TBrush_End(Frame& f) {
  const Item& self = f.self();
  Item count = self[B::nCount].isNil() ? Item(1) : self[B::nCount];
  self[B::nCount] = count - 1;
  if (self[B::nCount].num() >= 1) return Item();
  eraseSame(brushCache(), self);
  const Item& hBrush = self[B::hBrush];
  if (hasHandle(hBrush) && !self[B::lSystem].log() && !call("DELETEOBJECT"_f, hBrush).log())
    call("LOGFILE"_f, "resources.txt",
         Item::array({"DeleteObject( ::hBrush ) failed from TBrush:End()", hBrush}));
  if (hasHandle(self[B::hBitmap])) call("DELETEOBJECT"_f, self[B::hBitmap]);
  self[B::hBrush] = 0;
  self[B::hBitmap] = 0;
  return Item();
}

// Whether the brush was made from a bitmap handle: cBmpFile then holds the
// decimal text of the bitmap that the brush owns.
bool madeFromHandle(const Item& self) {
  const Item& hBitmap = self[B::hBitmap];
  return hasHandle(hBitmap) && self[B::cBmpFile].isString() &&
         self[B::cBmpFile].str() == std::to_string(hBitmap.i64());
}

Item TBrush_cGenPRG(Frame& f) {
  const Item& self = f.self();
  std::string s = "DEFINE BRUSH " + (f[1].isNil() ? std::string("oBrush") : f[1].str());
  if (!empty(self[B::cStyle])) s += " STYLE " + persist::literal(self[B::cStyle], '\'');
  // Black is a colour too (one CCLRTOCODE writes no code for): without it
  // the brush would come back as none.
  if (self[B::nRGBColor].isNumeric()) {
    std::string code = call("CCLRTOCODE"_f, self[B::nRGBColor]).str();
    s += " COLOR " + (code.empty() ? std::string("CLR_BLACK") : code);
  }
  if (!empty(self[B::cBmpFile])) {
    if (!madeFromHandle(self)) s += " FILE " + persist::literal(self[B::cBmpFile], '\'');
  } else if (!empty(self[B::cBmpRes])) {
    s += " RESOURCE " + persist::literal(self[B::cBmpRes], '\'');
  }
  return s;
}

}  // namespace

CZ_CLASS(TBrush, HBObject) {
  c.init(B::nBmpFormat, 0);
  c.classData("aBrushes", Item::array());
  c.classData("aProperties",
              Item::array({"cStyle", "cBmpFile", "cBmpRes", "nRGBColor", "lSystem"}));
  c.method("New", TBrush_New);
  c.method("cGenPRG", TBrush_cGenPRG);
  c.method("End", TBrush_End);
  c.method("Load", [](const Item& self, const Item& cImage) { return persist::load(self, cImage); });
  c.method("Release", [](const Item& self) { return self.send("End"_m); });
  // A new brush that owns this one's bitmap fitted to the size; Self stays.
  c.method("Resized", [](const Item& self, const Item& nWidth, const Item& nHeight,
                         const Item& nMode) {
    return TBrush::New(
        {.hBitmap = call("RESIZEBITMAP"_f, self[B::hBitmap], nWidth, nHeight, nMode)});
  });
  // A brush made from a bitmap handle names no file: its record leaves the
  // handle's number out, as its source does.
  c.method("Save", [](const Item& self) {
    return madeFromHandle(self) ? persist::save(self, {"cBmpFile"}) : persist::save(self);
  });
  c.method("SaveToText",
           [](const Item& self, const Item& nIndent) { return persist::saveToText(self, nIndent); });
}

Item TBrush::New(const TBrushNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.cStyle, a.nRGBColor, a.cBmpFile, a.cBmpRes, a.hBitmap);
}

}  // namespace cz
