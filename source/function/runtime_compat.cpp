// Names kept for older run times: the parameters and locals of the active
// calls, memory figures, the class engine's error for an unknown message,
// messages by name, OLE automation, libraries, and the functions of 16-bit
// Windows that now answer fixed values.
//
// Call-stack levels count as PROCNAME counts them in the caller.  Each
// function adds 1 for the call level it introduces itself and hands the
// level down through the run time, so every step is a real call.
#include <string>
#include <vector>

#include "../classes/ole_auto.h"
#include "corvane/runtime.h"
#include "corvane/text.h"

namespace cz {
namespace {

std::vector<Item> argumentsFrom(const Frame& f, int first) {
  std::vector<Item> args;
  for (int n = first; n <= f.pcount(); ++n) args.push_back(f[n]);
  return args;
}

Item oleSend(const Item& xObject, std::string_view message, std::span<const Item> args) {
  Item ole = TOleAuto::New({xObject});
  Item result = sendByName(ole, message, args);
  releaseOleObject(ole);
  return result;
}

}  // namespace

CZ_FUNCTION(HB_DBG_VMSTKLCOUNT) { return call("__DBGVMSTKLCOUNT"_f, f[1].i64() + 1); }
CZ_FUNCTION(HB_DBG_VMPARLLIST) { return call("__DBGVMPARLLIST"_f, f[1].i64() + 1); }
CZ_FUNCTION(HB_DBG_VMVARLGET) { return call("__DBGVMVARLGET"_f, f[1].i64() + 1, f[2]); }
CZ_FUNCTION(HB_DBG_VMVARSLEN) { return call("__DBGVMVARSLEN"_f); }

CZ_FUNCTION(PARAMCOUNT) {
  return std::int64_t(call("HB_DBG_VMPARLLIST"_f, f[1].i64() + 1).len());
}

// GETPARAM(nLevel, nIndex): NIL for a parameter that the level did not get.
CZ_FUNCTION(GETPARAM) {
  Item params = call("HB_DBG_VMPARLLIST"_f, f[1].i64() + 1);
  std::int64_t index = f[2].i64();
  return index >= 1 && std::uint64_t(index) <= params.len() ? params[std::size_t(index)] : Item();
}

CZ_FUNCTION(LOCALCOUNT) {
  Item level = f[1].i64() + 1;
  return call("HB_DBG_VMSTKLCOUNT"_f, level) - call("PARAMCOUNT"_f, level);
}

CZ_FUNCTION(GETLOCAL) {
  Item level = f[1].i64() + 1;
  return call("HB_DBG_VMVARLGET"_f, level, call("PARAMCOUNT"_f, level) + f[2]);
}

CZ_FUNCTION(NSTATICS) { return call("HB_DBG_VMVARSLEN"_f); }

CZ_FUNCTION(MEMUSED) { return call("MEMORY"_f, 1001); }
CZ_FUNCTION(MEMMAX) { return call("MEMORY"_f, 1002); }

// _GENERROR(nSubCode, cClassName, cMessage): the error of a message that a
// class does not know.
CZ_FUNCTION(_GENERROR) {
  using E = ErrorData;
  Item e = errorNew();
  e[E::SubSystem] = "BASE";
  e[E::SubCode] = f[1];
  e[E::Severity] = int(ES_ERROR);
  e[E::Description] = "Message not found";
  e[E::Operation] = f[2].str() + ":" + f[3].str();
  return e;
}

CZ_FUNCTION(_CLSSETERROR) { return evalErrorBlock(f[1]); }

// OSEND(oObject, cMessage, ...): every "()" is dropped from the message.
CZ_FUNCTION(OSEND) {
  std::string message = f[2].str();
  if (message.find('(') != std::string::npos)
    for (std::size_t at; (at = message.find("()")) != std::string::npos;) message.erase(at, 2);
  std::vector<Item> args = argumentsFrom(f, 3);
  return sendByName(f[1], message, args);
}

CZ_FUNCTION(ASEND) {
  if (!f[1].isArray()) return Item();
  std::vector<Item> args = {Item(), f[2]};
  std::vector<Item> rest = argumentsFrom(f, 3);
  args.insert(args.end(), rest.begin(), rest.end());
  for (std::size_t i = 1; i <= f[1].len(); ++i) {
    args[0] = f[1][i];
    callv("OSEND"_f, args.data(), int(args.size()));
  }
  return Item();
}

// CHILDLEVEL(oObject, oClass): 1 when oObject derives from oClass or both
// have the same class name.
CZ_FUNCTION(CHILDLEVEL) {
  const Item& object = f[1];
  const Item& cls = f[2];
  std::string other = upperCase(cls.isObject() ? cls.className() : cls.sv());
  bool related = object.isObject() && (object.send("IsDerivedFrom"_m, cls).log() ||
                                       object.className() == other);
  return related ? 1 : 0;
}

CZ_FUNCTION(OCLONE) { return call("__OBJCLONE"_f, f[1]); }

// The OLE calls make an automation object for each call.
CZ_FUNCTION(OLEINVOKE) {
  std::vector<Item> args = argumentsFrom(f, 3);
  return oleSend(f[1], f[2].sv(), args);
}

CZ_FUNCTION(OLESETPROPERTY) {
  std::vector<Item> args = {f[3]};
  return oleSend(f[1], "_" + f[2].str(), args);
}

CZ_FUNCTION(OLEGETPROPERTY) { return oleSend(f[1], f[2].sv(), {}); }

CZ_FUNCTION(LOADLIB32) { return call("LOADLIBRARY"_f, f[1]); }
CZ_FUNCTION(FREELIB32) { return call("FREELIBRARY"_f, f[1]); }

CZ_FUNCTION(NTXPOS) { return 0; }
CZ_FUNCTION(NINITDSSIZE) { return 0; }
CZ_FUNCTION(NSYMPSIZE) { return 0; }
CZ_FUNCTION(NSTACKSIZE) { return 0; }
CZ_FUNCTION(NHEAPSIZE) { return 0; }
CZ_FUNCTION(VBXCLASSNAME) { return ""; }
CZ_FUNCTION(ULOADOBJECT) { return Item(); }
CZ_FUNCTION(VBXEVENT) { return Item(); }
CZ_FUNCTION(LOADVBX) { return Item(); }
CZ_FUNCTION(TVBCONTROL) { return Item(); }
CZ_FUNCTION(WINDOWSFIX) { return Item(); }
CZ_FUNCTION(SETMULTIPLE) { return Item(); }

}  // namespace cz
