// TStruct and THISSTRUCT: a structure's bytes built member by member.  A
// member's value is converted by its CTypeCode; an unknown message names a
// member (oStruct:nValue, oStruct:nValue := 5).
#include "corvane/struct.h"

#include <string>

#include "corvane/dll_call.h"
#include "corvane/sizes.h"
#include "corvane/text.h"
#include "object_helpers.h"

using namespace cz;
using S = TStructData;

namespace {

enum Field { kName = 1, kType, kLen, kOffset, kKeptText };

constexpr const char* kNotImplemented = "Member type conversion not implemented yet!";

// The length a member takes when AddMember is given none; 0 for the codes
// that need one.
std::size_t defaultLength(std::int64_t type) {
  switch (type) {
    case CT_BYTE:
    case CT_CHAR: return 1;
    case CT_SHORT:
    case CT_BOOL: return 2;
    case CT_LONG:
    case CT_INT:
    case CT_LPSTR:
    case CT_DWORD: return 4;
    default: return 0;
  }
}

std::string littleEndian(std::int64_t n, std::size_t bytes) {
  std::string out(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i) out[i] = char(std::uint64_t(n) >> (8 * i));
  return out;
}

std::int64_t signedValue(std::string_view bytes) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    v |= std::uint32_t(std::uint8_t(bytes[i])) << (8 * i);
  return bytes.size() == 2 ? std::int64_t(std::int16_t(v)) : std::int64_t(std::int32_t(v));
}

// 1 or 0 for a logical, the number itself, 0 for anything else.
std::int64_t numberOf(const Item& v) {
  if (v.isLogical()) return v.log() ? 1 : 0;
  return v.isNumeric() ? v.i64() : 0;
}

// The bytes a member of `type` stores for `value`, or false for a code
// without a conversion.  A pointer member given a text stores the address of
// `kept`, a copy of the text that the member record holds.
bool memberBytes(std::int64_t type, std::size_t len, const Item& value, Item& kept,
                 std::string& bytes) {
  switch (type) {
    case CT_BYTE:
    case CT_CHAR:
      if (value.isString())
        bytes.assign(1, value.sv().empty() ? '\0' : value.sv()[0]);
      else
        bytes = littleEndian(numberOf(value), 1);
      break;
    case CT_LONG:
    case CT_INT:
    case CT_LPSTR:
    case CT_DWORD:
      if (value.isString()) {
        kept = Item(std::string(value.sv()));
        bytes = littleEndian(std::int64_t(reinterpret_cast<std::uintptr_t>(kept.c_str())), 4);
      } else {
        bytes = littleEndian(numberOf(value), 4);
      }
      break;
    case CT_SHORT:  // a text stores its first two characters
      bytes = value.isString() ? std::string(value.sv().substr(0, 2))
                               : littleEndian(numberOf(value), 2);
      break;
    case CT_BOOL: {
      bool on = value.isString() ? !value.sv().empty() : numberOf(value) != 0;
      bytes = littleEndian(on ? 1 : 0, 2);
      break;
    }
    case CT_STRING:
      if (value.isNumeric())
        bytes = std::string(allTrimmed(call("STR"_f, value).sv()));
      else if (value.isString())
        bytes = value.str();
      else
        bytes.clear();
      bytes.resize(len, ' ');
      break;
    default: return false;
  }
  bytes.resize(len, '\0');  // a member keeps its own length
  return true;
}

// The member record at nIndex, or NIL.
Item memberAt(const Item& self, const Item& nIndex) {
  const Item& members = self[S::aMembers];
  if (!members.isArray() || !nIndex.isNumeric() || nIndex.i64() < 1 ||
      std::uint64_t(nIndex.i64()) > members.len())
    return Item();
  return members[std::size_t(nIndex.i64())];
}

Item TStruct_AddMember(Frame& f) {
  const Item& self = f.self();
  const std::int64_t type = f[2].i64();
  std::size_t len = defaultLength(type);
  if (isSet(f[3]) && !readSize(f[3], len)) len = 0;
  if (!len) {
    return libraryError(EG_ARG, "TStruct:AddMember",
                        "A member of type " + std::to_string(type) + " needs a length",
                        Item::array({f[1], f[2], f[3]}));
  }
  std::string buffer = self[S::cBuffer].str();
  Item record = Item::array(
      {upperCase(f[1].sv()), type, std::int64_t(len), std::int64_t(buffer.size()), Item()});
  self[S::aMembers].push(record);
  buffer.append(len, '\0');
  self[S::cBuffer] = buffer;
  return Item();
}

Item TStruct_SetMember(Frame& f) {
  const Item& self = f.self();
  Item record = memberAt(self, f[1]);
  if (record.isNil()) return Item();
  const std::size_t len = std::size_t(record[kLen].i64());
  Item kept;
  std::string bytes;
  if (!memberBytes(record[kType].i64(), len, f[2], kept, bytes)) {
    call("MSGALERT"_f, kNotImplemented);
    return Item();
  }
  std::string buffer = self[S::cBuffer].str();
  buffer.replace(std::size_t(record[kOffset].i64()), len, bytes);
  self[S::cBuffer] = buffer;
  if (record.len() >= kKeptText) record[kKeptText] = kept;
  return bytes;
}

Item TStruct_GetMember(Frame& f) {
  const Item& self = f.self();
  Item record = memberAt(self, f[1]);
  if (record.isNil()) return Item();
  const std::string_view buffer = self[S::cBuffer].sv();
  const std::string_view bytes =
      buffer.substr(std::size_t(record[kOffset].i64()), std::size_t(record[kLen].i64()));
  switch (record[kType].i64()) {
    case CT_BYTE:
    case CT_CHAR: return std::int64_t(std::uint8_t(bytes[0]));
    case CT_LONG:
    case CT_INT: return signedValue(bytes.substr(0, 4));
    case CT_SHORT: return signedValue(bytes.substr(0, 2));
    case CT_BOOL: return signedValue(bytes.substr(0, 2)) == 1;
    case CT_STRING: return std::string(allTrimmed(bytes));
    default: call("MSGALERT"_f, kNotImplemented); return Item();
  }
}

// An unknown message is a member's name; "_" + name assigns it.
Item TStruct_OnError(Frame& f) {
  const Item& self = f.self();
  std::string_view message = f.symbol()->name;
  const bool assign = message.size() > 1 && message[0] == '_';
  const std::string name = upperCase(assign ? message.substr(1) : message);
  const Item& members = self[S::aMembers];
  for (std::size_t i = 1; i <= members.len(); ++i) {
    if (members[i][kName].sv() != name) continue;
    return assign ? self.send("SetMember"_m, std::int64_t(i), f[1])
                  : self.send("GetMember"_m, std::int64_t(i));
  }
  call("_CLSSETERROR"_f, call("_GENERROR"_f, assign ? 1005 : 1004, self.className(), name));
  return Item();
}

}  // namespace

namespace cz {

CZ_CLASS(TStruct, HBObject) {
  c.method("New", [](const Item& self) {
    self[S::cBuffer] = "";
    self[S::aMembers] = Item::array();
    return self;
  });
  c.method("AddMember", TStruct_AddMember);
  c.method("SetMember", TStruct_SetMember);
  c.method("GetMember", TStruct_GetMember);
  c.method("SizeOf", [](const Item& self) { return std::int64_t(self[S::cBuffer].sv().size()); });
  c.errorHandler(TStruct_OnError);
}

Item TStruct::New(const Class& cls) { return cls.instance().send("New"_m); }

}  // namespace cz

// THISSTRUCT([oStruct]): the structure being declared; an argument, NIL
// included, replaces it.
CZ_FUNCTION(THISSTRUCT) {
  static Item current;
  if (f.pcount() > 0) current = f[1];
  return current;
}
