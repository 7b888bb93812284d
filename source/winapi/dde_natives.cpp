// The natives of DDE conversations: the shared command block of an execute
// and the packed lParam of the messages that carry two values.
#include <dde.h>

#include <cstring>

#include "global_memory.h"
#include "native.h"

using namespace cz;
using namespace cz::win;

// DDECOMMAND(cCommand): a new shared moveable block holding the whole text
// and a terminating zero; 0 when it cannot be made.
CZ_FUNCTION(DDECOMMAND) {
  std::string_view command = f[1].sv();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, command.size() + 1);
  char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    return 0;
  }
  std::memcpy(p, command.data(), command.size());
  p[command.size()] = '\0';
  GlobalUnlock(block);
  return handleItem(block);
}

// DDEGETCOMMAND(hMem): the zero-terminated text at the start of the block,
// read no further than the block reaches.
CZ_FUNCTION(DDEGETCOMMAND) { return GlobalText(handle<HGLOBAL>(f[1])); }

// PACKDDELPARAM(nMsg, nLow, nHigh): the lParam that carries both values.
CZ_FUNCTION(PACKDDELPARAM) {
  return handleItem(PackDDElParam(UINT(f[1].nl()), UINT_PTR(std::uint32_t(f[2].nl())),
                                  UINT_PTR(std::uint32_t(f[3].nl()))));
}

// UNPACKDDELPARAM(nMsg, nLParam, @nLow, @nHigh): .F. when lParam holds no
// pair (both are then 0).
CZ_FUNCTION(UNPACKDDELPARAM) {
  UINT_PTR low = 0, high = 0;
  bool unpacked = UnpackDDElParam(UINT(f[1].nl()), lparam(f[2]), &low, &high) != 0;
  f.store(3, handleItem(low));
  f.store(4, handleItem(high));
  return unpacked;
}

// FREEDDELPARAM(nMsg, nLParam): frees what PACKDDELPARAM made.
CZ_FUNCTION(FREEDDELPARAM) { return FreeDDElParam(UINT(f[1].nl()), lparam(f[2])) != 0; }
