// The run-time functions that the core itself answers: values, calls and
// the call stack.
#include <algorithm>

#include "corvane/runtime.h"

namespace cz {
namespace {

// Level n counted as PROCNAME counts it: 0 is the function that called the
// asking function.
Frame* callerLevel(Frame& asking, const Item& level) {
  return frameAbove(asking.caller(), level.ni());
}

// The parameters after the first n.
std::vector<Item> paramsAfter(const Frame& f, int n) {
  std::span<const Item> all = f.params();
  return {all.begin() + std::min<std::size_t>(n, all.size()), all.end()};
}

}  // namespace

CZ_FUNCTION(VALTYPE) { return f[1].valType(); }

CZ_FUNCTION(LEN) { return std::int64_t(f[1].len()); }

// The parameters passed to the calling function.
CZ_FUNCTION(PCOUNT) {
  Frame* caller = f.caller();
  return caller ? caller->pcount() : 0;
}

CZ_FUNCTION(PROCNAME) {
  Frame* level = callerLevel(f, f[1]);
  return level ? level->name() : std::string();
}

// The line a level is at: the line from which it called the level below it.
CZ_FUNCTION(PROCLINE) {
  int n = f[1].ni();
  Frame* below = frameAbove(&f, n);
  return below && below->caller() ? int(below->callLine()) : 0;
}

// The source file a level is at, without its directories: the file of the
// line from which it called the level below it; "" where that is unknown.
CZ_FUNCTION(PROCFILE) {
  Frame* below = frameAbove(&f, f[1].ni());
  const char* file = below && below->caller() ? below->callFile() : nullptr;
  if (!file) return "";
  std::string_view path = file;
  return path.substr(path.find_last_of("/\\") + 1);
}

// The block receives EVAL's own parameters after the first, as they were passed.
CZ_FUNCTION(EVAL) {
  std::span<Item> args = f.params().subspan(f.pcount() > 0 ? 1 : 0);
  return evalv(f[1], args.data(), int(args.size()));
}

CZ_FUNCTION(__OBJSENDMSG) { return sendByName(f[1], f[2].sv(), paramsAfter(f, 2)); }

// The class name of a class handle or of an object.
CZ_FUNCTION(__CLASSNAME) {
  Class* c = f[1].isObject() ? f[1].classOf() : classByHandle(f[1].ni());
  return c ? c->name() : std::string();
}

// A copy of an object: the same class, its DATA copied as ACLONE copies
// array elements (arrays are copied, objects shared).  NIL for a non-object.
CZ_FUNCTION(__OBJCLONE) {
  ArrayData* from = f[1].classOf() ? f[1].arrayData() : nullptr;
  if (!from) return Item();
  auto* to = new ArrayData;
  to->cls = from->cls;
  Item copy = Item::fromArray(to);  // an object: it has its class already
  for (const Item& data : from->items) to->items.push_back(clone(data));
  return copy;
}

CZ_FUNCTION(__OBJHASMSG) {
  Class* c = f[1].classOf();
  Symbol* msg = findSymbol(f[2].sv());
  return c && msg && c->find(*msg);
}

// Debugger stack access, levels counted as PROCNAME counts them.
CZ_FUNCTION(__DBGVMSTKLCOUNT) {
  Frame* level = callerLevel(f, f[1]);
  return level ? level->pcount() : 0;
}

CZ_FUNCTION(__DBGVMPARLLIST) {
  Item list = Item::array();
  if (Frame* level = callerLevel(f, f[1]))
    for (const Item& p : level->params()) list.push(p.deref());
  return list;
}

CZ_FUNCTION(__DBGVMVARLGET) {
  Frame* level = callerLevel(f, f[1]);
  return level ? (*level)[f[2].ni()] : Item();
}

// Statics are C++ statics here, invisible to the debugger.
CZ_FUNCTION(__DBGVMVARSLEN) { return 0; }

}  // namespace cz
