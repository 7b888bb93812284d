// TFont: a Windows font shared by every holder that asks for the same
// attributes.  Fonts made by CREATEFONT live in FontCache until the last
// holder ends them; stock fonts and fonts adopted from Windows never enter it.
#include "corvane/font.h"

#include <cmath>
#include <string>

#include "object_helpers.h"
#include "persistence.h"
#include "shared_objects.h"

namespace cz {
namespace {

using F = TFontData;

// FontCache: the live fonts made by CREATEFONT, in order of creation.
const Item& fontCache() {
  // The array is made on the first call and lives until the program ends. Callers push to it and
  // erase from it through the returned reference.
  static const Item cache = Item::array();
  return cache;
}

// The attributes that make two fonts the same font.
constexpr int kAttributes[] = {F::nInpHeight, F::nInpWidth,    F::nEscapement,   F::nOrientation,
                               F::nWeight,    F::lItalic,      F::lUnderline,    F::lBold,
                               F::lStrikeOut, F::nCharSet,     F::nOutPrecision, F::nClipPrecision,
                               F::nQuality,   F::nPitchFamily, F::cFaceName};

// Stops at the first attribute that differs. Only what was asked for counts: the handle, the
// holder count and lDestroy take no part.
bool sameFont(const Item& a, const Item& b) {
  for (int i : kAttributes)
    if (!sameAttribute(a[i], b[i])) return false;
  return true;
}

// An index must not be 0, because stockIndex answers 0 for a name that is not in the table.
struct StockFont {
  const char* name;
  int index;
};
constexpr StockFont kStockFonts[] = {
    {"OEM_FIXED_FONT", 10}, {"ANSI_FIXED_FONT", 11},     {"ANSI_VAR_FONT", 12},
    {"SYSTEM_FONT", 13},    {"DEVICE_DEFAULT_FONT", 14}, {"SYSTEM_FIXED_FONT", 16},
};

// The GetStockObject index a face name selects; 0 for a face of its own.
int stockIndex(const Item& face) {
  // The table holds upper-case names, so the face is raised first and "System_Font" finds 13.
  std::string name = upperCase(face.str());
  for (const StockFont& s : kStockFonts)
    if (name == s.name) return s.index;
  return 0;
}

// The font's LogFontArray, in the field order of a LOGFONT.
Item logFontOf(const Item& self) {
  // lBold has no place here, so bold reaches Windows through nWeight alone. Readers of a
  // LogFontArray count from 1: the height is item 1, the weight item 5 and the face name item 14.
  return Item::array({self[F::nInpHeight], self[F::nInpWidth], self[F::nEscapement],
                      self[F::nOrientation], self[F::nWeight], self[F::lItalic],
                      self[F::lUnderline], self[F::lStrikeOut], self[F::nCharSet],
                      self[F::nOutPrecision], self[F::nClipPrecision], self[F::nQuality],
                      self[F::nPitchFamily], self[F::cFaceName]});
}

// A new font from a LogFontArray that the font dialog answered.
Item fontFromChoice(const Item& lf) {
  // Goes through New, so a choice equal to a font already in the cache answers that shared object
  // with one more holder.
  return TFont::New({.cFaceName = lf[14],
                     .nHeight = lf[1],
                     .lFromUser = false,
                     .lBold = lf[5].num() != 400,
                     .nEscapement = lf[3],
                     .nOrientation = lf[4],
                     .nWeight = lf[5],
                     .lItalic = lf[6],
                     .lUnderline = lf[7],
                     .lStrikeOut = lf[8],
                     .nCharSet = lf[9],
                     .nOutPrecision = lf[10],
                     .nClipPrecision = lf[11],
                     .nQuality = lf[12],
                     .nPitchFamily = lf[13]});
}

// Numbers in generated source: decimal, without leading blanks.
std::string numberText(const Item& n) {
  // STR pads on the left, so "       -12" becomes "-12". The min turns npos into the length, which
  // makes an all-blank text empty instead of letting substr throw.
  std::string s = call("STR"_f, n).str();
  return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

const char* logicalText(const Item& l) { return l.log() ? ".t." : ".f."; }

// Callers must keep the returned object, not the one they sent New to: when the cache has an equal
// font, that one is returned and self is left without a handle.
Item TFont_New(Frame& f) {
  const Item& self = f.self();
  Item face = orDefault(f[1], "SYSTEM_FONT");
  Item height = orDefault(f[3], 14);
  bool fromDialog = f[4].log();
  Item weight = orDefault(f[8], 0);
  // The count is set only while nil, so the increment at the end never works on nil and a count
  // already present is kept.
  if (self[F::nCount].isNil()) self[F::nCount] = 0;
  if (self[F::lDestroy].isNil()) self[F::lDestroy] = true;

  // This name stands for Tahoma with a minimum size: -8 becomes -12, while -12, -16 and positive
  // heights stay as given. It is replaced before the attributes are stored, so the cache knows the
  // font as TAHOMA.
  if (upperCase(face.str()) == "SYSTAHOMA") {
    if (height.num() < 0 && height.num() > -12) height = -12;
    face = "TAHOMA";
  }
  Item chosen;
  if (fromDialog) {
    // CHOOSEFONT takes the colour by reference, but New has no use for it. An answer without a
    // face name clears fromDialog, and the font is then built from the arguments.
    Item colour = 0;
    chosen = call("CHOOSEFONT"_f, Item(), ref(colour));
    fromDialog = chosen.isArray() && !empty(chosen[14]);
  }
  // Bold has to go into the weight, since the LogFontArray has no separate flag for it. A dialog
  // choice brings its own weight and ignores this one.
  if (orDefault(f[5], false).log()) weight = call("NOR"_f, weight, 700);

  if (fromDialog) {
    self[F::cFaceName] = chosen[14];
    const int fields[] = {F::nInpHeight,  F::nInpWidth,     F::nEscapement,    F::nOrientation,
                          F::nWeight,     F::lItalic,       F::lUnderline,     F::lStrikeOut,
                          F::nCharSet,    F::nOutPrecision, F::nClipPrecision, F::nQuality,
                          F::nPitchFamily};
    // The order of fields must follow the LogFontArray. The list counts from 0 and the array from
    // 1, so i = 0 takes chosen[1], the height, and i = 12 takes chosen[13], the pitch and family.
    for (std::size_t i = 0; i < std::size(fields); ++i) self[fields[i]] = chosen[i + 1];
    self[F::lBold] = chosen[5].num() != 400;
  } else {
    self[F::cFaceName] = face;
    self[F::nInpWidth] = orDefault(f[2], 0);
    self[F::nInpHeight] = height;
    self[F::lBold] = orDefault(f[5], false);
    self[F::nEscapement] = orDefault(f[6], 0);
    self[F::nOrientation] = orDefault(f[7], 0);
    self[F::nWeight] = weight;
    self[F::lItalic] = orDefault(f[9], false);
    self[F::lUnderline] = orDefault(f[10], false);
    self[F::lStrikeOut] = orDefault(f[11], false);
    self[F::nCharSet] = orDefault(f[12], 0);
    self[F::nOutPrecision] = orDefault(f[13], 0);
    self[F::nClipPrecision] = orDefault(f[14], 0);
    self[F::nQuality] = orDefault(f[15], 0);
    self[F::nPitchFamily] = orDefault(f[17], 0);
  }
  self[F::hFontOld] = 0;
  // With a device the height is taken as points and turned into its pixels: -12 at 96 per inch
  // becomes -16, at 300 it becomes -50. This must come before the cache search, which compares the
  // final height.
  if (f[16].isObject())
    self[F::nInpHeight] = f[16].send("nLogPixelY"_m) / Item(72) * self[F::nInpHeight];

  const Item& cache = fontCache();
  // A hit adds a holder to the cached object, and each holder owes it one End. lNew tells the
  // caller that no font was made.
  for (std::size_t i = 1; i <= cache.len(); ++i) {
    const Item& cached = cache[i];
    if (!sameFont(cached, self)) continue;
    cached[F::nCount] = cached[F::nCount] + 1;
    cached[F::lNew] = false;
    return cached;
  }

  // The handle belongs to Windows, so lDestroy is cleared and End leaves it alone. Height, width
  // and bold are read back from the real font, replacing what was asked for.
  if (int stock = stockIndex(self[F::cFaceName])) {
    self[F::hFont] = call("GETSTOCKOBJECT"_f, stock);
    Item info = call("GETFONTINFO"_f, self[F::hFont]);
    self[F::nInpHeight] = info[1];
    self[F::nInpWidth] = info[2];
    self[F::lBold] = info[3];
    self[F::lDestroy] = false;
  } else {
    // By now every attribute has its final value, which later searches compare against.
    self[F::hFont] = call("CREATEFONT"_f, logFontOf(self));
    self[F::lDestroy] = true;
    cache.push(self);
  }
  self[F::nCount] = self[F::nCount] + 1;
  self[F::lNew] = true;
  return self;
}

// The caller must go on with the returned font. After a choice self has lost this holder's use of
// it; without one self comes back with its count unchanged. A colour argument is written back in
// both cases.
Item TFont_Choose(Frame& f) {
  const Item& self = f.self();
  Item colour = f[1];
  Item chosen = f.pcount() >= 1 ? call("CHOOSEFONT"_f, logFontOf(self), ref(colour))
                                : call("CHOOSEFONT"_f, logFontOf(self));
  if (f.pcount() >= 1) f.store(1, colour);
  if (!chosen.isArray() || empty(chosen[14])) return self;
  self.send("End"_m);
  return fontFromChoice(chosen);
}

// Gives up one holder's use. With two holders the first End takes the count from 2 to 1 and keeps
// the handle; the second reaches 0 and deletes it. An object that never went through New has a nil
// count and is left as it is.
Item TFont_End(Frame& f) {
  const Item& self = f.self();
  if (self[F::nCount].isNil()) return Item();
  self[F::nCount] = self[F::nCount] - 1;
  if (self[F::nCount].num() < 1 && hasHandle(self[F::hFont]) && self[F::lDestroy].log()) {
    // The font leaves the cache only once Windows has deleted it. If that fails, handle and cache
    // entry stay and the failure is logged.
    if (call("DELETEOBJECT"_f, self[F::hFont]).log()) {
      eraseSame(fontCache(), self);
      self[F::hFont] = 0;
      self[F::nCount] = 0;
    } else {
      call("LOGFILE"_f, "resources.txt",
           Item::array({"DeleteObject( ::hFont ) failed from TFont:End()", self[F::hFont],
                        self[F::nCount], self[F::lDestroy]}));
    }
  }
  return Item();
}

// The point size on the screen, rounded to quarter points as Windows lists them.
Item TFont_nSize(Frame& f) {
  Item hDC = call("GETDC"_f, 0);
  double perInch = call("GETDEVICECAPS"_f, hDC, 90).num();
  call("RELEASEDC"_f, 0, hDC);
  double n = -f.self()[F::nInpHeight].num() * 72 / perInch;
  double fraction = n - std::trunc(n);
  // At 96 pixels per inch a height of -11 gives 8.25 points and answers 8, -13 gives 9.75 and
  // answers 10, and -16 gives exactly 12.
  if (fraction == 0.25) return n - 0.25;
  if (fraction != 0) return n + 0.25;
  return n;
}

Item TFont_nWidth(Frame& f) {
  const Item& self = f.self();
  if (!f[1].isNil()) return self[F::nInpWidth] = f[1];
  // A width of 0 leaves the choice to Windows, so an estimate from the height is answered: 20
  // gives 8.8. The stored 0 is not changed.
  if (self[F::nInpWidth].num() == 0) return self.send("nHeight"_m) * Item(0.44);
  return self[F::nInpWidth];
}

// Reads drop the sign, so a stored -16 answers 16. An assignment stores the value with its sign
// and does not touch hFont.
Item TFont_nHeight(Frame& f) {
  const Item& self = f.self();
  if (!f[1].isNil()) return self[F::nInpHeight] = f[1];
  if (self[F::nInpHeight].isNil()) self[F::nInpHeight] = 0;
  const Item& h = self[F::nInpHeight];
  return h.num() < 0 ? -h : h;
}

// Bold, Italic, Underline and StrikeOut: Modify with one flag (default .T.).
template <int Position>
Item modifyFlag(Frame& f) {
  // Position is the flag's place among Modify's parameters, where 1 is the height. The other items
  // stay nil, which Modify takes as "keep the present value".
  Item args[5];
  args[Position - 1] = orDefault(f[1], true);
  return f.self().send("Modify"_m, args[0], args[1], args[2], args[3], args[4]);
}

Item TFont_Escapement(Frame& f) {
  const Item& self = f.self();
  Item angle = orDefault(f[1], self[F::nEscapement]);
  // The remainder keeps the angle within one full turn: 4500 becomes 900.
  return self.send("Modify"_m, Item(), Item(), Item(), Item(), Item(), angle % Item(3600));
}

Item TFont_Rotate(Frame& f) {
  const Item& self = f.self();
  // Adds to the present angle, a quarter turn by default. Negative sums are raised here, so 0 and
  // -900 give 2700; sums past a full turn are reduced by Escapement, so 3000 and 900 give 300.
  Item angle =
      (empty(self[F::nEscapement]) ? Item(0) : self[F::nEscapement]) + orDefault(f[1], 900);
  while (angle.num() < 0) angle = angle + 3600;
  return self.send("Escapement"_m, angle);
}

Item TFont_Modify(Frame& f) {
  const Item& self = f.self();
  // Self is neither changed nor ended, so the caller holds both fonts afterwards. The weight is
  // not handed on, which lets lBold decide it, and no device is named, so a height already scaled
  // is not scaled again.
  return TFont::New({.cFaceName = self[F::cFaceName],
                     .nWidth = 0,
                     .nHeight = orDefault(f[1], self[F::nInpHeight]),
                     .lFromUser = false,
                     .lBold = orDefault(f[2], self[F::lBold]),
                     .nEscapement = orDefault(f[6], self[F::nEscapement]),
                     .nOrientation = self[F::nOrientation],
                     .lItalic = orDefault(f[3], self[F::lItalic]),
                     .lUnderline = orDefault(f[4], self[F::lUnderline]),
                     .lStrikeOut = orDefault(f[5], self[F::lStrikeOut]),
                     .nCharSet = self[F::nCharSet],
                     .nOutPrecision = self[F::nOutPrecision],
                     .nClipPrecision = self[F::nClipPrecision],
                     .nQuality = self[F::nQuality],
                     .nPitchFamily = self[F::nPitchFamily]});
}

Item TFont_cGenPrg(Frame& f) {
  const Item& self = f.self();
  std::string var = orDefault(f[1], "oFont").str();
  std::string face = self[F::cFaceName].str();
  // The DEFINE FONT command is written only if the attributes it has no clause for are all empty;
  // otherwise the full New call is generated.
  bool plain = true;
  for (int i : {F::nOrientation, F::lStrikeOut, F::nCharSet, F::nOutPrecision, F::nClipPrecision,
                F::nQuality})
    plain = plain && empty(self[i]);
  if (plain) {
    // BOLD already says 700, so that weight is left out. A bold font of 900 gets both BOLD and
    // WEIGHT 900.
    Item weight =
        self[F::lBold].log() && self[F::nWeight].num() == 700 ? Item(0) : self[F::nWeight];
    std::string s = "DEFINE FONT " + var + " NAME " + persist::literal(face, '\'') + "  SIZE " +
                    numberText(self[F::nInpWidth]) + "," + numberText(self[F::nInpHeight]);
    if (self[F::lBold].log()) s += " BOLD";
    if (self[F::lItalic].log()) s += " ITALIC";
    if (self[F::lUnderline].log()) s += " UNDERLINE";
    if (self[F::nPitchFamily].num() != 0) s += " PITCHFAMILY " + numberText(self[F::nPitchFamily]);
    if (weight.num() != 0) s += " WEIGHT " + numberText(weight);
    if (self[F::nEscapement].num() != 0) s += " ESCAPEMENT " + numberText(self[F::nEscapement]);
    return s;
  }
  // The arguments follow New's positions. The .f. in fourth place keeps the generated code from
  // opening the font dialog, and the double comma skips the device.
  return var + " := TFont():New( " + persist::literal(face, '\'') + ", " + numberText(self.send("nWidth"_m)) + ", " +
         numberText(self.send("nHeight"_m)) + ", .f., " + logicalText(self[F::lBold]) + ", " +
         numberText(self[F::nEscapement]) + ", " + numberText(self[F::nOrientation]) + ", " +
         numberText(self[F::nWeight]) + ", " + logicalText(self[F::lItalic]) + ", " +
         logicalText(self[F::lUnderline]) + ", " + logicalText(self[F::lStrikeOut]) + ", " +
         numberText(self[F::nCharSet]) + "," + numberText(self[F::nOutPrecision]) + ", " +
         numberText(self[F::nClipPrecision]) + ", " + numberText(self[F::nQuality]) + ",, " +
         numberText(self[F::nPitchFamily]) + " )";
}

}  // namespace

CZ_CLASS(TFont, HBObject) {
  c.classData("aProperties", Item::array({"cFaceName", "lBold", "lItalic", "lUnderline",
                                          "lStrikeOut", "nOrientation", "nWeight", "nCharSet"}));
  c.method("New", TFont_New);
  c.method("Choose", TFont_Choose);
  c.method("End", TFont_End);
  c.method("Release", [](const Item& self) { return self.send("End"_m); });
  // The object has room for one previous font and is shared by its holders, so each Activate needs
  // its DeActivate before the next one.
  c.method("Activate", [](const Item& self, const Item& hDC) {
    return self[F::hFontOld] = call("SELECTOBJECT"_f, hDC, self[F::hFont]);
  });
  c.method("DeActivate", [](const Item& self, const Item& hDC) {
    return call("SELECTOBJECT"_f, hDC, self[F::hFontOld]);
  });
  c.method("nSize", TFont_nSize);
  c.method({"nWidth", "_nWidth"}, TFont_nWidth);
  c.method({"nHeight", "_nHeight"}, TFont_nHeight);
  c.method("Bold", modifyFlag<2>);
  c.method("Italic", modifyFlag<3>);
  c.method("Underline", modifyFlag<4>);
  c.method("StrikeOut", modifyFlag<5>);
  c.method("Escapement", TFont_Escapement);
  c.method("Rotate", TFont_Rotate);
  c.method("Modify", TFont_Modify);
  c.method("cGenPrg", TFont_cGenPrg);
  // Different objects can be equal, such as two made for the same stock font. The object and class
  // tests come first so that attributes are read only from a font.
  c.op("==", [](const Item& self, const Item& other) {
    return other.isObject() && other.className() == self.className() && sameFont(self, other);
  });
  c.method("Load", [](const Item& self, const Item& cImage) { return persist::load(self, cImage); });
  c.method("Save", [](const Item& self) { return persist::save(self); });
  c.method("SaveToText",
           [](const Item& self, const Item& nIndent) { return persist::saveToText(self, nIndent); });
}

// Turns named fields into New's positional arguments, so this order must match f[1] to f[17] in
// TFont_New; the device is 16th, before the pitch and family. The result may be a cached font
// instead of the new instance.
Item TFont::New(const TFontNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.cFaceName, a.nWidth, a.nHeight, a.lFromUser, a.lBold,
                             a.nEscapement, a.nOrientation, a.nWeight, a.lItalic, a.lUnderline,
                             a.lStrikeOut, a.nCharSet, a.nOutPrecision, a.nClipPrecision,
                             a.nQuality, a.oDevice, a.nPitchFamily);
}

}  // namespace cz
