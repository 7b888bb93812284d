// The DLL call bridge: call templates (GETPROCADD), the call through one
// (CZCALLDLL), LOADLIBRARY and FREELIBRARY, and the generic-thunk bridge of
// 16-bit processes, which finds nothing in a 32-bit one.
#include <algorithm>
#include <cstring>

#include "corvane/dll_call.h"
#include "native.h"

// czInvokeEntry(entry, slots, count): copies `count` 32-bit slots onto a
// 16-byte aligned stack, first slot lowest, calls entry and answers eax.
// The stack pointer comes back from the frame, which removes the arguments
// whether the callee popped them or left that to the caller.
asm(R"(
    .text
    .globl _czInvokeEntry
_czInvokeEntry:
    pushl %ebp
    movl  %esp, %ebp
    pushl %esi
    pushl %edi
    movl  16(%ebp), %ecx
    movl  12(%ebp), %esi
    leal  0(,%ecx,4), %eax
    subl  %eax, %esp
    andl  $-16, %esp
    movl  %esp, %edi
    cld
    rep movsl
    call  *8(%ebp)
    leal  -8(%ebp), %esp
    popl  %edi
    popl  %esi
    popl  %ebp
    ret
)");
extern "C" std::uint32_t czInvokeEntry(const void* entry, const std::uint32_t* slots,
                                       std::uint32_t count);

namespace cz {
namespace {

constexpr std::size_t headerSize = 7;  // entry, flag, result code, count

bool isCellCode(std::uint8_t code) { return code == CT_LONG || code == CT_DWORD || code == CT_INT; }
bool isTextCode(std::uint8_t code) { return code == CT_STRING || code == CT_LPSTR; }
bool pushesSlot(std::uint8_t code) {
  return code >= CT_BYTE && code <= CT_INT && code != CT_DOUBLE;
}

std::uint32_t readLittleEndian(std::string_view bytes) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(bytes[i])) << (8 * i);
  return v;
}

Item convertResult(std::uint8_t code, std::uint32_t r) {
  switch (code) {
    case CT_BYTE:
    case CT_CHAR:
    case CT_SHORT:
    case CT_NUMBER:
    case CT_LONG:
    case CT_INT: return Item(std::int32_t(r));
    case CT_DWORD: return Item(std::int64_t(r));
    case CT_BOOL: return Item(r != 0);
    case CT_STRING:
    case CT_LPSTR: return Item(r ? reinterpret_cast<const char*>(std::uintptr_t(r)) : "");
    case CT_DOUBLE: return Item(r ? *reinterpret_cast<const double*>(std::uintptr_t(r)) : 0.0);
    default: return Item();
  }
}

// An entry point by name, or by ordinal (the low 16 bits) for a number.
FARPROC procAddress(HMODULE module, const Item& name) {
  if (name.isNumeric()) return GetProcAddress(module, MAKEINTRESOURCEA(WORD(name.nl())));
  return GetProcAddress(module, name.c_str());
}

// Argument codes of GETPROCADD-like natives: parameters 5 ... (at most 21).
std::vector<int> argumentCodes(const Frame& f) {
  std::vector<int> codes;
  int n = std::clamp(f.pcount() - 4, 0, maxDllArguments);
  for (int i = 0; i < n; ++i) codes.push_back(f[5 + i].ni());
  return codes;
}

// The arguments after the template, as passed (references stay references).
std::vector<Item> argumentsAfterTemplate(const Frame& f) {
  std::span<const Item> all = f.params();
  return all.empty() ? std::vector<Item>() : std::vector<Item>(all.begin() + 1, all.end());
}

}  // namespace

std::string buildCallTemplate(const void* entry, bool calleePops, int resultCode,
                              std::span<const int> argumentCodes) {
  std::size_t n = std::min<std::size_t>(argumentCodes.size(), maxDllArguments);
  std::string t(headerSize + n + 2, '\0');
  auto address = std::uint32_t(reinterpret_cast<std::uintptr_t>(entry));
  for (int i = 0; i < 4; ++i) t[i] = char(address >> (8 * i));
  t[4] = calleePops ? 1 : 0;
  t[5] = char(resultCode);
  t[6] = char(n);
  for (std::size_t i = 0; i < n; ++i) t[headerSize + i] = char(argumentCodes[i]);
  return t;
}

Item callThroughTemplate(std::string_view tmpl, std::span<Item> args) {
  if (tmpl.size() < headerSize) return Item();
  std::uint32_t entry = readLittleEndian(tmpl);
  std::size_t n = std::uint8_t(tmpl[6]);
  if (entry == 0 || tmpl.size() < headerSize + n) return Item();
  auto code = [&](std::size_t i) { return std::uint8_t(tmpl[headerSize + i]); };
  auto arg = [&](std::size_t i) -> const Item& {
    static const Item none;
    return i < args.size() ? args[i] : none;
  };

  // Cells and text buffers are sized first: their addresses must not move.
  std::vector<std::uint64_t> cells(n);
  std::vector<std::string> texts(n);
  std::vector<std::uint32_t> slots;
  for (std::size_t i = 0; i < n; ++i) {
    const Item& a = arg(i);
    std::uint8_t c = code(i);
    if (c == CT_DOUBLE) {
      double d = a.num();
      std::uint32_t halves[2];
      std::memcpy(halves, &d, sizeof d);
      slots.insert(slots.end(), {halves[0], halves[1]});
    } else if (!pushesSlot(c)) {
      continue;
    } else if (isTextCode(c)) {
      if (!a.isString()) {
        slots.push_back(0);
        continue;
      }
      texts[i] = a.str();
      slots.push_back(std::uint32_t(reinterpret_cast<std::uintptr_t>(texts[i].data())));
    } else if (c == CT_BOOL) {
      slots.push_back(a.log() ? 1 : 0);
    } else if (isCellCode(c) && a.isByRef()) {
      std::int32_t v = a.nl();
      cells[i] = c == CT_DWORD ? std::uint64_t(std::uint32_t(v)) : std::uint64_t(std::int64_t(v));
      slots.push_back(std::uint32_t(reinterpret_cast<std::uintptr_t>(&cells[i])));
    } else {
      slots.push_back(std::uint32_t(a.nl()));
    }
  }

  std::uint32_t result = czInvokeEntry(reinterpret_cast<const void*>(std::uintptr_t(entry)),
                                       slots.data(), std::uint32_t(slots.size()));

  // A DWORD cell answers all 64 bits: functions such as GetDiskFreeSpaceExA
  // store 8 bytes through it.  Signed codes keep their 32-bit meaning.
  for (std::size_t i = n; i-- > 0;) {
    if (i >= args.size() || !args[i].isByRef()) continue;
    std::uint8_t c = code(i);
    if (isCellCode(c))
      args[i].deref() = c == CT_DWORD ? Item(std::int64_t(cells[i]))
                                      : Item(std::int32_t(std::uint32_t(cells[i])));
    else if (isTextCode(c) && args[i].isString())
      args[i].deref() = Item(std::string_view(texts[i]));
  }
  return convertResult(std::uint8_t(tmpl[5]), result);
}

std::int64_t loadLibrary(std::string_view name) {
  std::string path(name);
  return std::int64_t(reinterpret_cast<std::uintptr_t>(LoadLibraryA(path.c_str())));
}

bool freeLibrary(std::int64_t module) {
  return module != 0 &&
         FreeLibrary(reinterpret_cast<HMODULE>(std::uintptr_t(std::uint32_t(module)))) != 0;
}

CZ_FUNCTION(LOADLIBRARY) { return f[1].isString() ? loadLibrary(f[1].sv()) : 0; }

CZ_FUNCTION(FREELIBRARY) { return freeLibrary(f[1].i64()); }

// GETPROCADD(hModule, cProcName, lCalleePops, nResultType, nArgType1, ...)
CZ_FUNCTION(GETPROCADD) {
  std::vector<int> codes = argumentCodes(f);
  FARPROC entry = procAddress(win::handle<HMODULE>(f[1]), f[2]);
  return buildCallTemplate(reinterpret_cast<const void*>(entry), f[3].log(), f[4].ni(), codes);
}

// CZCALLDLL(cTemplate, xArg1, ...)
CZ_NATIVE_ENTERS_WINDOWS(CZCALLDLL) {
  std::vector<Item> args = argumentsAfterTemplate(f);
  return callThroughTemplate(f[1].sv(), args);
}

CZ_FUNCTION(GETPROCADDRESS) {
  return win::handleItem(procAddress(win::handle<HMODULE>(f[1]), f[2]));
}

CZ_FUNCTION(HIWORDONES) { return std::int32_t(std::uint32_t(f[1].nl()) | 0xFFFF0000u); }

// ---------------------------------------------------------------------------
// The generic-thunk bridge: 32-bit DLLs reached from a 16-bit process through
// the entry points of "kernel".  They are looked up until they are found; in
// a 32-bit process that module does not exist.

namespace {

struct Thunks {
  using LoadLibraryEx32W = DWORD(WINAPI*)(LPCSTR, DWORD, DWORD);
  using FreeLibrary32W = BOOL(WINAPI*)(DWORD);
  using GetProcAddress32W = DWORD(WINAPI*)(DWORD, LPCSTR);
  using GetVdmPointer32W = DWORD(WINAPI*)(DWORD, UINT);
  LoadLibraryEx32W loadLibrary = nullptr;
  FreeLibrary32W freeLibrary = nullptr;
  GetProcAddress32W getProcAddress = nullptr;
  FARPROC callProc = nullptr;
  GetVdmPointer32W vdmPointer = nullptr;
};

const Thunks* thunks() {
  static Thunks found;
  if (found.callProc) return &found;
  HMODULE kernel = LoadLibraryA("kernel");
  if (!kernel) return nullptr;
  Thunks t;
  t.loadLibrary = reinterpret_cast<Thunks::LoadLibraryEx32W>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "LOADLIBRARYEX32W")));
  t.freeLibrary = reinterpret_cast<Thunks::FreeLibrary32W>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "FREELIBRARY32W")));
  t.getProcAddress = reinterpret_cast<Thunks::GetProcAddress32W>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "GETPROCADDRESS32W")));
  t.callProc = GetProcAddress(kernel, "CALLPROC32W");
  t.vdmPointer = reinterpret_cast<Thunks::GetVdmPointer32W>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "GETVDMPOINTER32W")));
  if (!t.loadLibrary || !t.freeLibrary || !t.getProcAddress || !t.callProc || !t.vdmPointer) {
    FreeLibrary(kernel);
    return nullptr;
  }
  found = t;
  return &found;
}

}  // namespace

CZ_FUNCTION(THUNKLOADLIB) {
  const Thunks* t = thunks();
  return t ? std::int64_t(t->loadLibrary(f[1].c_str(), 0, 0)) : 0;
}

CZ_FUNCTION(THUNKFREELIB) {
  const Thunks* t = thunks();
  return t && t->freeLibrary(DWORD(f[1].nl())) != 0;
}

CZ_FUNCTION(THUNKVDMPOINTER) {
  const Thunks* t = thunks();
  UINT mode = f[2].isNumeric() ? UINT(f[2].nl()) : 1;
  return t ? std::int64_t(t->vdmPointer(DWORD(f[1].nl()), mode)) : 0;
}

// As GETPROCADD, through GETPROCADDRESS32W; the template has no trailing bytes.
CZ_FUNCTION(THUNKPROCADD) {
  const Thunks* t = thunks();
  if (!t) return 0;
  std::vector<int> codes = argumentCodes(f);
  DWORD entry = t->getProcAddress(DWORD(f[1].nl()), f[2].c_str());
  std::string tmpl = buildCallTemplate(reinterpret_cast<const void*>(std::uintptr_t(entry)),
                                       f[3].log(), f[4].ni(), codes);
  tmpl.resize(tmpl.size() - 2);
  return tmpl;
}

// CALLPROC32W(arg1, ..., argN, entry, mask, N), Pascal order: the first
// argument is pushed first.  Bit 0 of the mask stands for the last argument.
CZ_NATIVE_ENTERS_WINDOWS(THUNKCALLDLL) {
  const Thunks* t = thunks();
  std::string_view tmpl = f[1].sv();
  if (!t || tmpl.size() < headerSize) return Item();
  std::uint32_t entry = readLittleEndian(tmpl);
  std::size_t n = std::uint8_t(tmpl[6]);
  if (entry == 0 || tmpl.size() < headerSize + n) return Item();
  std::vector<std::uint32_t> slots = {std::uint32_t(n), 0, entry};
  std::vector<std::string> texts(n);
  for (std::size_t i = n; i-- > 0;) {
    const Item& a = f[int(i) + 2];
    std::uint8_t c = std::uint8_t(tmpl[headerSize + i]);
    if (c == CT_DWORD) slots[1] |= 1u << (n - 1 - i);
    if (isTextCode(c) && a.isString()) {
      texts[i] = a.str();
      slots.push_back(std::uint32_t(reinterpret_cast<std::uintptr_t>(texts[i].data())));
    } else {
      slots.push_back(c == CT_BOOL ? (a.log() ? 1 : 0) : std::uint32_t(a.nl()));
    }
  }
  std::uint32_t result = czInvokeEntry(reinterpret_cast<const void*>(t->callProc), slots.data(),
                                       std::uint32_t(slots.size()));
  return convertResult(std::uint8_t(tmpl[5]), result);
}

}  // namespace cz
