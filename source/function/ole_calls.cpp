// OLEINVOKE, OLESETPROPERTY and OLEGETPROPERTY: one automation call each,
// through a TOleAuto made for it and released after it.
#include <string>
#include <vector>

#include "../classes/ole_auto.h"
#include "call_arguments.h"

namespace cz {
namespace {

Item oleSend(const Item& xObject, std::string_view message, std::span<const Item> args) {
  Item ole = TOleAuto::New({xObject});
  Item result = sendByName(ole, message, args);
  releaseOleObject(ole);
  return result;
}

}  // namespace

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

}  // namespace cz
