/*
 * Keeps one symbol for each name, whatever its case, and attaches native functions to symbols.
 * Names are upper-cased before lookup, so "main" and "MAIN" reach the same symbol, and its address
 * stays good for callers to keep.
 */
#include "corvane/symbol.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <unordered_map>

#include "corvane/text.h"

namespace cz {
namespace {

struct SymbolTable {
  std::deque<Symbol> symbols;  // stable addresses
  std::unordered_map<std::string, Symbol*> byName;
};

SymbolTable& table() {
  static SymbolTable t;
  return t;
}

}  // namespace

Symbol& intern(std::string_view name) {
  SymbolTable& t = table();
  std::string key = upperCase(name);
  auto it = t.byName.find(key);
  if (it != t.byName.end()) return *it->second;
  Symbol& sym = t.symbols.emplace_back();
  sym.name = key;
  t.byName.emplace(std::move(key), &sym);
  return sym;
}

// Unlike intern(), adds nothing: an unknown name gives null.
Symbol* findSymbol(std::string_view name) {
  SymbolTable& t = table();
  auto it = t.byName.find(upperCase(name));
  return it == t.byName.end() ? nullptr : it->second;
}

void registerFunction(std::string_view name, NativeFn fn, bool weak) {
  Symbol& sym = intern(name);
  // A full definition replaces a weak one in either order of registration, while two full ones
  // stop the program.
  if (sym.fn && !sym.weak) {
    if (weak) return;
    std::fprintf(stderr, "function %s is defined twice\n", sym.name.c_str());
    std::abort();
  }
  if (sym.fn && weak) return;  // keep the first default
  sym.fn = fn;
  sym.weak = weak;
}

namespace {

std::vector<std::string_view>& calledNameList() {
  static std::vector<std::string_view> names;
  return names;
}

}  // namespace

// Stores the view, not a copy, so the text must outlive the list; repeated names stay repeated.
void noteCalledName(std::string_view name) { calledNameList().push_back(name); }

const std::vector<std::string_view>& calledNames() { return calledNameList(); }

std::vector<Symbol*> registeredFunctions() {
  std::vector<Symbol*> functions;
  for (Symbol& sym : table().symbols)
    if (sym.fn) functions.push_back(&sym);
  return functions;
}

}  // namespace cz
