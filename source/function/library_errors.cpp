// The library's own errors: the Error object of library error n built from
// the library's error table, and the low-memory warning.
#include "corvane/runtime.h"

namespace cz {
namespace {

struct LibraryError {
  const char* description;
  int severity;
  const char* subSystem;  // null: "Corvane"
  int subCode;            // 0: the error's number
};

// {description, severity, subsystem, subcode} of errors 1 to 6.
constexpr LibraryError kLibraryErrors[] = {
    {"Non defined Id", ES_CATASTROPHIC, nullptr, 0},
    {"Duplicated Id", ES_CATASTROPHIC, nullptr, 0},
    {"Cannot create Dialog Box", ES_CATASTROPHIC, nullptr, 0},
    {"Memory Low", ES_WARNING, "BASE", 5300},
    {"GPF occurred", ES_CATASTROPHIC, nullptr, 0},
    {"Cannot create window or control", ES_CATASTROPHIC, nullptr, 0},
};

}  // namespace

// _CZGENERROR(nError, [cOperation]): NIL for a number outside 1 to 6.
CZ_FUNCTION(_CZGENERROR) {
  using E = ErrorData;
  std::int64_t n = f[1].i64();
  if (!f[1].isNumeric() || n < 1 || n > std::int64_t(std::size(kLibraryErrors))) return Item();
  const LibraryError& row = kLibraryErrors[n - 1];
  Item e = errorNew();
  e[E::Severity] = row.severity;
  e[E::CanDefault] = row.severity < ES_CATASTROPHIC;
  e[E::SubSystem] = row.subSystem ? row.subSystem : "Corvane";
  e[E::SubCode] = row.subCode ? row.subCode : int(n);
  e[E::Description] = row.description;
  e[E::Operation] = f[2];
  return e;
}

// __LOWMEMERROR(): the error block's answer to library error 4.
CZ_FUNCTION(__LOWMEMERROR) { return evalErrorBlock(call("_CZGENERROR"_f, 4)); }

}  // namespace cz
