// TIni: INI file entries read by the kind of their default, written as text.
#include "corvane/ini.h"

#include "corvane/sizes.h"
#include "corvane/text.h"
#include "object_helpers.h"

using namespace cz;
using I = TIniData;

namespace {

bool winIni(const Item& self) { return self[I::cIniFile].sv().empty(); }

// Whether a value read for an entry is exactly its default.
bool isTheDefault(const Item& value, const Item& uDefault) {
  const bool comparable =
      value.type() == uDefault.type() || (value.isNumeric() && uDefault.isNumeric());
  return isSet(uDefault) && comparable && isExactly(value, uDefault).log();
}

// Get(cSection, cEntry, uDefault, [uVar]): the kind of uDefault (or of uVar
// when uDefault is NIL) decides how the entry is read.  A default that was
// used is written back while lAutoSet is .T.
Item TIni_Get(Frame& f) {
  const Item& self = f.self();
  const Item &cSection = f[1], &cEntry = f[2], &uDefault = f[3];
  const Item& kind = isSet(uDefault) ? uDefault : f[4];
  const Item& file = self[I::cIniFile];
  Item value;
  if (kind.isNumeric()) {
    value = winIni(self) ? call("GETPROFINT"_f, cSection, cEntry, uDefault)
                         : call("GETPVPROFINT"_f, cSection, cEntry, uDefault, file);
  } else {
    Item fallback = call("CVALTOCHAR"_f, uDefault);
    value = winIni(self) ? call("GETPROFSTRING"_f, cSection, cEntry, fallback)
                         : call("GETPVPROFSTRING"_f, cSection, cEntry, fallback, file);
    if (kind.isDate()) value = call("CTOD"_f, value);
    if (kind.isLogical()) value = upperCase(value.sv()) == ".T.";
  }
  if (self[I::lAutoSet].log() && isTheDefault(value, uDefault))
    self.send("Set"_m, cSection, cEntry, uDefault);
  return value;
}

// Sections(): the section names in file order, read whole however many.
Item TIni_Sections(Frame& f) {
  // No file name reads WIN.INI's sections.
  Item file = winIni(f.self()) ? Item() : f.self()[I::cIniFile];
  Item names = Item::array();
  for (std::size_t size = 4096;; size *= 2) {
    Item buffer = std::string(size, ' ');
    std::int64_t copied = call("GETPVPRFSE"_f, ref(buffer), std::int64_t(size - 1), file).i64();
    // Windows answers size - 2 when the names did not fit.
    if (copied >= std::int64_t(size) - 3 && size * 2 <= kMaxSize) continue;
    std::string_view list = buffer.sv().substr(0, std::size_t(std::max<std::int64_t>(copied, 0)));
    for (std::size_t end; (end = list.find('\0')) != std::string_view::npos && end > 0;
         list.remove_prefix(end + 1))
      names.push(std::string(list.substr(0, end)));
    return names;
  }
}

}  // namespace

namespace cz {

CZ_CLASS(TIni, HBObject) {
  // New([cIniFile]): a name without a dot gets ".ini"; none means WIN.INI.
  c.method("New", [](const Item& self, const Item& cIniFile) {
    std::string name = cIniFile.isString() ? cIniFile.str() : "";
    if (!name.empty() && name.find('.') == std::string::npos) name += ".ini";
    self[I::cIniFile] = name;
    self[I::lAutoSet] = true;
    return self;
  });
  c.method("Get", TIni_Get);
  c.method("Set",
           [](const Item& self, const Item& cSection, const Item& cEntry, const Item& uValue) {
             Item text = call("CVALTOCHAR"_f, uValue);
             if (winIni(self))
               call("WRITEPROFSTRING"_f, cSection, cEntry, text);
             else
               call("WRITEPPROSTRING"_f, cSection, cEntry, text, self[I::cIniFile]);
           });
  c.method("Sections", TIni_Sections);
  c.method("DelSection", [](const Item& self, const Item& cSection) {
    return call("DELINISECTION"_f, cSection, self[I::cIniFile]);
  });
  c.method("DelEntry", [](const Item& self, const Item& cSection, const Item& cEntry) {
    return call("DELINIENTRY"_f, cSection, cEntry, self[I::cIniFile]);
  });
}

Item TIni::New(const TIniNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.cIniFile);
}

}  // namespace cz
