// Helpers of the native layer: Win32 handles and message values cross to
// xBase code as plain numbers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <type_traits>

#include "corvane/runtime.h"

namespace cz::win {

// A handle argument: the number's low 32 bits (a missing or non-numeric
// argument reads as 0, so as no handle).
template <class H = HWND>
H handle(const Item& v) {
  return reinterpret_cast<H>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(v.nl())));
}

// A handle, window procedure or address as a result: an unsigned number.
template <class H>
Item handleItem(H h) {
  if constexpr (std::is_integral_v<H>)
    return Item(static_cast<std::int64_t>(static_cast<std::uint32_t>(h)));
  else
    return Item(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(h)));
}

// Message arguments: numbers cut to integers, anything else 0.
inline WPARAM wparam(const Item& v) {
  return static_cast<WPARAM>(static_cast<std::uint32_t>(v.nl()));
}
inline LPARAM lparam(const Item& v) { return static_cast<LPARAM>(v.nl()); }

// Whether n bytes from p are committed memory that may be read (or written):
// natives that take a structure or raw memory by address check it, so that
// an address a program got wrong answers nothing instead of ending it.
bool accessibleMemory(const void* p, std::size_t n, bool write = false);

// The structure at the address a number holds; null for 0 and for memory
// that may not be read (or written, for a structure the native fills).
template <class T>
T* structureAt(const Item& address) {
  auto* p = handle<T*>(address);
  return p && accessibleMemory(p, sizeof(T), !std::is_const_v<T>) ? p : nullptr;
}

// The program instance (GetModuleHandle(NULL)), fetched once.
HINSTANCE appInstance();

}  // namespace cz::win
