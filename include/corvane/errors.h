// Run-time errors: the Error class, the error block, BREAK and sequences.
#pragma once

#include <string>

#include "corvane/classes.h"

namespace cz {

// Generic error codes (Error:genCode).
enum GenCode : int {
  EG_ARG = 1,
  EG_BOUND,
  EG_STROVERFLOW,
  EG_NUMOVERFLOW,
  EG_ZERODIV,
  EG_NUMERR,
  EG_SYNTAX,
  EG_COMPLEXITY,
  EG_MEM = 11,
  EG_NOFUNC,
  EG_NOMETHOD,
  EG_NOVAR,
  EG_NOALIAS,
  EG_NOVARMETHOD,
  EG_BADALIAS,
  EG_DUPALIAS,
  EG_CREATE = 20,
  EG_OPEN,
  EG_CLOSE,
  EG_READ,
  EG_WRITE,
  EG_PRINT,
  EG_UNSUPPORTED = 30,
  EG_LIMIT,
  EG_CORRUPTION,
  EG_DATATYPE,
  EG_DATAWIDTH,
  EG_NOTABLE,
  EG_NOORDER,
  EG_SHARED,
  EG_UNLOCKED,
  EG_READONLY,
  EG_APPENDLOCK,
  EG_LOCK,
};

enum Severity : int { ES_WHOCARES = 0, ES_WARNING, ES_ERROR, ES_CATASTROPHIC };

// The Error class's DATA, in the order of the run time.
CZ_DATA(Error, HBObject, Args, CanDefault, CanRetry, CanSubstitute, Cargo, Description, FileName,
        GenCode, Operation, OsCode, Severity, SubCode, SubSystem, Tries);

// The standard description of a generic code ("Zero divisor", ...).
std::string genCodeDescription(int genCode);

// A description of an error to raise.  An empty description takes the
// standard one of genCode.
struct ErrorInfo {
  int genCode = 0;
  int subCode = 0;
  std::string operation;
  Item args;  // an array, or NIL
  std::string subSystem = "BASE";
  std::string description;
  int severity = ES_ERROR;
  int osCode = 0;
  std::string fileName;
  bool canRetry = false;
  bool canDefault = false;
  bool canSubstitute = false;
};

// "Error BASE/1004  No exported method: FOO"
std::string describeError(const Item& err);
// Reports err and the call stack on the standard error and quits with 1: what
// happens when there is no error block to handle an error.
[[noreturn]] void fatalError(const Item& err);

Item errorNew();  // ERRORNEW(): an empty Error object
Item makeError(const ErrorInfo& info);

Item errorBlock();                      // ERRORBLOCK()
Item setErrorBlock(const Item& block);  // answers the previous block
// Evaluates the current error block with err and answers what it answered.
Item evalErrorBlock(const Item& err);

// Raises an error whose answer replaces the failed operation's result.
Item raiseSubstitute(ErrorInfo info);
// Raises an error that may be retried or defaulted: true means retry (the
// block answered .T. and the error allows it); anything else is the default.
// A retry loop raises the same Error object again, counting Tries.
bool raiseRetry(const Item& err);
Item retryableError(ErrorInfo info);  // an Error object for raiseRetry

// BREAK: leaves the innermost sequence with a value.
struct BreakSignal {
  Item value;
};
[[noreturn]] void breakWith(Item value);

// BEGIN SEQUENCE body RECOVER USING v handler END.
template <class Body, class Recover>
void sequence(Body body, Recover recover) {
  try {
    body();
  } catch (BreakSignal& b) {
    Item value = std::move(b.value);
    recover(value);
  }
}

}  // namespace cz
