// Calls into DLLs by signature: type codes, call templates, the call bridge
// (GETPROCADD, CZCALLDLL) and declared DLL functions.
//
// A declared DLL function is an xBase function that loads its DLL, calls one
// entry point with its own parameters and frees the DLL again:
//
//   CZ_DLL_FUNCTION(MOVEFILE, {.dll = "kernel32.dll", .entry = "MoveFileA",
//                              .result = CT_LONG, .args = {CT_LPSTR, CT_LPSTR}});
//
// A declaration whose module is given by `.module` (a function answering a
// module handle) uses that module and never frees it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/frame.h"

namespace cz {

// The type of a value in a DLL function's signature; TStruct members use the
// same numbers.
enum CTypeCode : std::uint8_t {
  CT_VOID = 0,      // nothing is pushed; result NIL
  CT_BYTE = 1,      // integer in a 4-byte slot; result integer
  CT_CHAR = 2,      // as CT_BYTE
  CT_SHORT = 3,     // integer in a 4-byte slot; result number
  CT_NUMBER = 4,    // as CT_SHORT
  CT_BOOL = 5,      // 1 for .T., else 0; result .T. when not 0
  CT_NORESULT = 6,  // integer in a 4-byte slot; result NIL
  CT_LONG = 7,      // signed 32 bits; by reference through a cell
  CT_STRING = 8,    // the address of the text's bytes; result the text there
  CT_LPSTR = 9,     // as CT_STRING
  CT_DWORD = 10,    // unsigned 32 bits; by reference through a cell
  CT_DOUBLE = 11,   // 8 bytes; result the double at the returned address
  CT_INT = 12,      // as CT_LONG
};

// A call template describes at most this many arguments.
inline constexpr int maxDllArguments = 21;

// The CallTemplate: entry address (4 bytes, little-endian), callee-pops flag,
// result code, argument count n, n argument codes, two zero bytes.
std::string buildCallTemplate(const void* entry, bool calleePops, int resultCode,
                              std::span<const int> argumentCodes);

// Calls the entry point that a template describes with `args` and answers the
// converted result; NIL when the entry address is 0.  A by-reference argument
// (an Item::ref) of CT_LONG, CT_DWORD or CT_INT passes the address of a 64-bit
// cell and receives its value after the call; one of CT_STRING or CT_LPSTR
// receives the bytes the function left in its buffer.
Item callThroughTemplate(std::string_view callTemplate, std::span<Item> args);

// LOADLIBRARY / FREELIBRARY as numbers: the module handle, 0 on failure.
std::int64_t loadLibrary(std::string_view name);
bool freeLibrary(std::int64_t module);

struct DllArgument {
  constexpr DllArgument(std::uint8_t code, bool byRef = false) : code(code), byRef(byRef) {}
  std::uint8_t code;
  bool byRef;  // the parameter passes the caller's variable
};
// An argument that the function writes through (the caller passes @var).
constexpr DllArgument byRef(std::uint8_t code) { return {code, true}; }

struct DllFunction {
  std::string_view dll{};      // loaded and freed around every call
  Item (*module)() = nullptr;  // instead of dll: a module handle, kept
  std::string_view entry{};
  std::uint8_t result = CT_VOID;
  std::vector<DllArgument> args{};
  bool calleePops = true;  // the Windows API convention
};

// The DllFunctionWrapper: loads the module, calls the entry with `params`
// (raw parameters: by-reference ones stay references), frees the module;
// shows MSGALERT "Error code: <n> loading <dll>" and answers NIL when the
// module cannot be loaded.
Item callDllFunction(const DllFunction& fn, std::span<const Item> params);

#define CZ_DLL_FUNCTION(NAME, ...)                          \
  CZ_FUNCTION(NAME) {                                       \
    static const ::cz::DllFunction declaration __VA_ARGS__; \
    return ::cz::callDllFunction(declaration, f.params());  \
  }

}  // namespace cz
