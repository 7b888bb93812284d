// Declared DLL functions: the module is loaded (or taken from the
// declaration's handle), one entry point is called through a call template
// with the function's own parameters, and a loaded module is freed again.
#include <cstdlib>

#include "corvane/dll_call.h"
#include "corvane/str_val.h"
#include "native.h"

namespace cz {

Item callDllFunction(const DllFunction& fn, std::span<const Item> params) {
  Item dll = fn.module ? fn.module() : Item(fn.dll);
  bool kept = dll.isNumeric();
  std::int64_t module = kept ? dll.i64() : dll.isString() ? loadLibrary(dll.sv()) : 0;
  if (std::llabs(module) <= 32) {
    call("MSGALERT"_f,
         "Error code: " + std::to_string(module) + " loading " + (kept ? str(dll) : dll.str()));
    return Item();
  }

  // A by-reference parameter always passes a variable: the caller's when it
  // gave one, else the parameter's own value.
  std::size_t n = fn.args.size();
  std::vector<int> codes;
  std::vector<Item> values(n), args(n);
  for (std::size_t i = 0; i < n; ++i) {
    codes.push_back(fn.args[i].code);
    const Item& p = i < params.size() ? params[i] : values[i];
    values[i] = p.deref();
    args[i] = !fn.args[i].byRef ? values[i] : p.isByRef() ? p : Item::ref(values[i]);
  }
  FARPROC entry = GetProcAddress(win::handle<HMODULE>(Item(module)), std::string(fn.entry).c_str());
  std::string tmpl =
      buildCallTemplate(reinterpret_cast<const void*>(entry), fn.calleePops, fn.result, codes);
  Item result = callThroughTemplate(tmpl, args);
  if (!kept) freeLibrary(module);
  return result;
}

}  // namespace cz
