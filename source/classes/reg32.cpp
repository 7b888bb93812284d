// TReg32: values of one registry key.  Numbers move through a code-12
// TStruct member, texts as they are; the Windows result of the last call is
// kept in nError.
#include "corvane/reg32.h"

#include <string>

#include "corvane/struct.h"
#include "corvane/text.h"
#include "object_helpers.h"

using namespace cz;
using R = TReg32Data;

namespace {

constexpr std::int64_t kAllAccess = 63;   // KEY_QUERY_VALUE ... KEY_CREATE_LINK
constexpr std::int64_t kReadAccess = 25;  // KEY_QUERY_VALUE, KEY_ENUMERATE_SUB_KEYS, KEY_NOTIFY
constexpr std::int64_t kRegDword = 4, kRegSz = 1, kRegBinary = 3;

bool skipped(const Item& self) { return self[R::lError].log(); }

void takeKey(const Item& self, const Item& cRegKey, const Item& opened) {
  self[R::cRegKey] = cRegKey.isNil() ? Item("") : cRegKey;
  self[R::nHandle] = self[R::nError].i64() == 0 ? opened : Item(0);
}

// A struct of one 4-byte member, as TReg32 moves numbers.
Item numberStruct(const Item& value) {
  call("THISSTRUCT"_f, TStruct::New());
  Item s = call("THISSTRUCT"_f);
  s.send("AddMember"_m, "nValue", 12);
  call("THISSTRUCT"_f, Item());
  s.send("_nValue"_m, value);
  return s;
}

// Get(cName, uDefault): a number through a 4-byte query (uDefault when the
// value is missing); any other kind as text, "" on any failure.
Item TReg32_Get(Frame& f) {
  const Item& self = f.self();
  const Item &cName = f[1], &uDefault = f[2];
  if (skipped(self)) return uDefault;
  const Item& key = self[R::nHandle];
  Item type = 0;
  if (uDefault.isNumeric()) {
    Item s = numberStruct(uDefault);
    Item data = s[TStructData::cBuffer];
    Item size = 4;
    self[R::nError] = call("REGQUERYVALUEEX"_f, key, cName, ref(type), ref(data), ref(size));
    // A value shorter than 4 bytes (a 2-byte binary, a short text) reads
    // as if padded with zeros.
    std::string bytes = data.str();
    bytes.resize(4, '\0');
    s[TStructData::cBuffer] = bytes;
    return s.send("nValue"_m);
  }
  Item size = 0;
  call("REGQUERYVALUEEX"_f, key, cName, ref(type), 0, ref(size));
  Item text = std::string(std::size_t(std::max<std::int64_t>(size.i64(), 1)), ' ');
  self[R::nError] = call("REGQUERYVALUEEX"_f, key, cName, ref(type), ref(text), ref(size));
  std::string value = self[R::nError].i64() == 0 ? text.str() : std::string();
  std::erase(value, '\0');
  if (uDefault.isDate()) return call("CTOD"_f, value);
  if (uDefault.isLogical()) return upperCase(value) == ".T.";
  return value;
}

// GetBinary(cName): the value's bytes, or NIL when it cannot be read.
Item TReg32_GetBinary(Frame& f) {
  const Item& self = f.self();
  const Item& key = self[R::nHandle];
  Item size = 0;
  self[R::nError] = call("REGQUERYVALUEEX"_f, key, f[1], kRegBinary, 0, ref(size));
  if (self[R::nError].i64() != 0) return Item();
  Item data = std::string(std::size_t(size.i64()), ' ');
  self[R::nError] = call("REGQUERYVALUEEX"_f, key, f[1], kRegBinary, ref(data), ref(size));
  return self[R::nError].i64() == 0 ? data : Item();
}

// Set(cName, uValue, [nType]): a number as 4 bytes (REG_DWORD unless nType
// says otherwise), anything else as text with its terminating zero (REG_SZ).
Item TReg32_Set(Frame& f) {
  const Item& self = f.self();
  const Item &cName = f[1], &uValue = f[2];
  if (skipped(self)) return Item();
  if (uValue.isNumeric()) {
    Item bytes = numberStruct(uValue)[TStructData::cBuffer];
    self[R::nError] =
        call("REGSETVALUEEX"_f, self[R::nHandle], cName, orDefault(f[3], kRegDword), ref(bytes), 4);
    return Item();
  }
  std::string text =
      uValue.isDate() || uValue.isLogical() ? call("CVALTOCHAR"_f, uValue).str() : uValue.str();
  self[R::nError] = call("REGSETVALUEEX"_f, self[R::nHandle], cName, orDefault(f[3], kRegSz), text,
                         std::int64_t(text.size() + 1));
  return Item();
}

}  // namespace

namespace cz {

CZ_CLASS(TReg32, HBObject) {
  // New(nKey, [cRegKey]): opens the key for all access, else for reading.
  c.method("New", [](const Item& self, const Item& nKey, const Item& cRegKey) {
    if (self[R::lError].isNil()) self[R::lError] = false;
    Item opened = 0;
    self[R::nError] = call("REGOPENKEYEX"_f, nKey, cRegKey, kAllAccess, ref(opened));
    if (self[R::nError].i64() != 0)
      self[R::nError] = call("REGOPENKEYEX"_f, nKey, cRegKey, kReadAccess, ref(opened));
    takeKey(self, cRegKey, opened);
    return self;
  });
  // Create(nKey, [cRegKey]): creates the key when it is missing, then opens it.
  c.method("Create", [](const Item& self, const Item& nKey, const Item& cRegKey) {
    if (self[R::lError].isNil()) self[R::lError] = false;
    if (skipped(self)) return self;
    Item created = 0, opened = 0;
    if (call("REGCREATEKEY"_f, nKey, cRegKey, ref(created)).i64() == 0)
      call("REGCLOSEKEY"_f, created);
    self[R::nError] = call("REGOPENKEYEX"_f, nKey, cRegKey, kAllAccess, ref(opened));
    takeKey(self, cRegKey, opened);
    return self;
  });
  c.method("Get", TReg32_Get);
  c.method("GetBinary", TReg32_GetBinary);
  c.method("Set", TReg32_Set);
  // Close(): the handle is forgotten, so that a later call cannot reach a
  // key that Windows gave to someone else.
  c.method("Close", [](const Item& self) {
    if (skipped(self)) return Item();
    Item answer = call("REGCLOSEKEY"_f, self[R::nHandle]);
    self[R::nHandle] = 0;
    return answer;
  });
  c.method("Delete", [](const Item& self, const Item& cSubKey) {
    return call("REGDELETEKEY"_f, self[R::nHandle], cSubKey);
  });
}

Item TReg32::New(const TReg32New& a, const Class& cls) {
  return cls.instance().send("New"_m, a.nKey, a.cRegKey);
}

Item TReg32::Create(const TReg32New& a, const Class& cls) {
  return cls.instance().send("Create"_m, a.nKey, a.cRegKey);
}

}  // namespace cz
