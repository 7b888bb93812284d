// Messages sent by name (OSEND, ASEND), the class engine's error for an
// unknown message, kinship of objects and classes, and object clones.
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "corvane/text.h"
#include "call_arguments.h"

namespace cz {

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
  bool related = object.isObject() &&
                 (object.send("IsDerivedFrom"_m, cls).log() || object.className() == other);
  return related ? 1 : 0;
}

CZ_FUNCTION(OCLONE) { return call("__OBJCLONE"_f, f[1]); }

}  // namespace cz
