// Interned names of functions and messages.
//
// A symbol is interned once under its upper-case name and lives as long as
// the program.  Function symbols carry the registered native; message
// symbols are the keys of the class engine's method tables.  The literals
// "NAME"_f and "Name"_m intern their text on first use and keep the symbol
// in a static of their own, so a call site looks a name up at most once.
#pragma once

#include <cstddef>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace cz {

class Item;
class Frame;
class Class;
struct Method;

using NativeFn = Item (*)(Frame&);

struct Symbol {
  std::string name;       // upper case
  NativeFn fn = nullptr;  // the registered function, if any
  bool weak = false;      // a default that a later registration replaces
  // The last lookup of this message in a class (Class::find): a send to a
  // receiver of the same class as before finds its method here.
  mutable const Class* lookupClass = nullptr;
  mutable const Method* lookupMethod = nullptr;
};

Symbol& intern(std::string_view name);
Symbol* findSymbol(std::string_view name);  // null when never interned

// Registers fn under name.  A weak registration never replaces a strong one;
// a strong one replaces a weak one; two strong ones under one name are a
// link-time mistake and abort at start-up.
void registerFunction(std::string_view name, NativeFn fn, bool weak = false);
// Every symbol that has a function registered, in the order interned.
std::vector<Symbol*> registeredFunctions();

template <std::size_t N>
struct FixedString {
  char text[N]{};
  constexpr FixedString(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <FixedString S>
Symbol& cachedSymbol() {
  static Symbol& sym = intern(S.view());
  return sym;
}

// The names that "NAME"_f literals call, each noted once from a static
// initialiser, so that the whole list is known before main runs.
void noteCalledName(std::string_view name);
const std::vector<std::string_view>& calledNames();

template <FixedString S>
struct CalledName {
  static inline const bool noted = (noteCalledName(S.view()), true);
};

inline namespace literals {
template <FixedString S>
Symbol& operator""_f() {
  (void)CalledName<S>::noted;
  return cachedSymbol<S>();
}
template <FixedString S>
Symbol& operator""_m() {
  return cachedSymbol<S>();
}
}  // namespace literals

// A symbol together with the source line and file it is called from: what
// PROCLINE and PROCFILE report for the calling level.
struct Site {
  Symbol& sym;
  unsigned line;
  const char* file;
  Site(Symbol& s, std::source_location loc = std::source_location::current())
      : sym(s), line(loc.line()), file(loc.file_name()) {}
};

}  // namespace cz
