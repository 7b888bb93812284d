/*
 * Creates error objects, passes them to the error block in force and turns the block's answer into
 * what the failed operation does next. Both ways of raising meet in evalErrorBlock:
 * raiseSubstitute takes the answer as the operation's result, raiseRetry as a yes or no to trying
 * again. With no block installed the error is printed with the chain of callers and the program
 * quits. breakWith takes another way out, a C++ exception carrying a value. The block is one
 * static shared by the whole process.
 */
#include "corvane/errors.h"

#include <cstdio>

#include "corvane/startup.h"

namespace cz {

CZ_CLASS(Error, HBObject) {
  using E = ErrorData;
  c.logical({E::CanDefault, E::CanRetry, E::CanSubstitute});
  c.numeric({E::GenCode, E::OsCode, E::SubCode, E::Tries});
  c.init(E::Description, "");
  c.init(E::FileName, "");
  c.init(E::Operation, "");
  c.init(E::SubSystem, "");
  c.init(E::Severity, int(ES_ERROR));
}

namespace {

Item& currentBlock() {
  static Item block;
  return block;
}

}  // namespace

// The operation is added only when there is one, as in "Error BASE/1001  Undefined function: FOO".
std::string describeError(const Item& err) {
  using E = ErrorData;
  std::string text = "Error " + err[E::SubSystem].str() + "/" +
                     std::to_string(err[E::SubCode].i64()) + "  " + err[E::Description].str();
  if (!err[E::Operation].sv().empty()) text += ": " + err[E::Operation].str();
  return text;
}

// evalErrorBlock counts on control not coming back from here, since its next step evaluates the
// block. The error level is set before quit() so that it is in place when the program ends.
void fatalError(const Item& err) {
  std::string text = describeError(err);
  for (Frame* f = currentFrame(); f; f = f->caller())
    text += "\nCalled from " + f->name() + "(" + std::to_string(f->callLine()) + ")";
  std::fprintf(stderr, "%s\n", text.c_str());
  setErrorLevel(1);
  quit();
}

// A code not listed gives an empty text, and makeError then leaves the description empty as well.
std::string genCodeDescription(int genCode) {
  switch (genCode) {
    case EG_ARG: return "Argument error";
    case EG_BOUND: return "Bound error";
    case EG_STROVERFLOW: return "String overflow";
    case EG_NUMOVERFLOW: return "Numeric overflow";
    case EG_ZERODIV: return "Zero divisor";
    case EG_NUMERR: return "Numeric error";
    case EG_SYNTAX: return "Syntax error";
    case EG_COMPLEXITY: return "Operation too complex";
    case EG_MEM: return "Memory low";
    case EG_NOFUNC: return "Undefined function";
    case EG_NOMETHOD: return "No exported method";
    case EG_NOVAR: return "Variable does not exist";
    case EG_NOALIAS: return "Alias does not exist";
    case EG_NOVARMETHOD: return "No exported variable";
    case EG_BADALIAS: return "Illegal characters in alias";
    case EG_DUPALIAS: return "Alias already in use";
    case EG_CREATE: return "Create error";
    case EG_OPEN: return "Open error";
    case EG_CLOSE: return "Close error";
    case EG_READ: return "Read error";
    case EG_WRITE: return "Write error";
    case EG_PRINT: return "Print error";
    case EG_UNSUPPORTED: return "Operation not supported";
    case EG_LIMIT: return "Limit exceeded";
    case EG_CORRUPTION: return "Corruption detected";
    case EG_DATATYPE: return "Data type error";
    case EG_DATAWIDTH: return "Data width error";
    case EG_NOTABLE: return "Workarea not in use";
    case EG_NOORDER: return "Workarea not indexed";
    case EG_SHARED: return "Exclusive required";
    case EG_UNLOCKED: return "Lock required";
    case EG_READONLY: return "Write not allowed";
    case EG_APPENDLOCK: return "Append lock failed";
    case EG_LOCK: return "Lock Failure";
    default: return "";
  }
}

Item errorNew() { return ErrorClass().instance(); }

Item makeError(const ErrorInfo& info) {
  using E = ErrorData;
  Item e = errorNew();
  e[E::GenCode] = info.genCode;
  e[E::SubCode] = info.subCode;
  e[E::SubSystem] = info.subSystem;
  // A description given by the caller wins; the standard text for the code fills in when it is
  // empty.
  e[E::Description] =
      info.description.empty() ? genCodeDescription(info.genCode) : info.description;
  e[E::Operation] = info.operation;
  e[E::Args] = info.args;
  e[E::Severity] = info.severity;
  e[E::OsCode] = info.osCode;
  e[E::FileName] = info.fileName;
  e[E::CanRetry] = info.canRetry;
  e[E::CanDefault] = info.canDefault;
  e[E::CanSubstitute] = info.canSubstitute;
  return e;
}

Item errorBlock() { return currentBlock(); }

// Answers the block that was in force, so that a caller can put it back later.
Item setErrorBlock(const Item& block) {
  Item previous = currentBlock();
  currentBlock() = block;
  return previous;
}

Item evalErrorBlock(const Item& err) {
  // Held in a local because the block may install another one while it runs; the copy keeps the
  // running block alive until it has answered.
  Item block = currentBlock();
  if (!block.isBlock()) fatalError(err);
  return block.eval(err);
}

// `info` is taken by value, so setting the flag does not touch the caller's copy. The block's
// answer is passed on without a check of its type.
Item raiseSubstitute(ErrorInfo info) {
  info.canSubstitute = true;
  return evalErrorBlock(makeError(info));
}

Item retryableError(ErrorInfo info) { return makeError(info); }

// Tries is raised before the block runs, so the block can give up after a number of attempts. A
// retry needs a logical true from the block and CanRetry set once it has run; any other answer,
// such as nil, means no.
bool raiseRetry(const Item& err) {
  Item e = err;
  e[ErrorData::Tries] = e[ErrorData::Tries] + 1;
  Item answer = evalErrorBlock(e);
  return answer.isLogical() && answer.log() && e[ErrorData::CanRetry].log();
}

void breakWith(Item value) { throw BreakSignal{std::move(value)}; }

CZ_FUNCTION(ERRORNEW) { return errorNew(); }

// ERRORBLOCK([bNew]) answers the block in force and installs bNew.
CZ_FUNCTION(ERRORBLOCK) {
  Item previous = errorBlock();
  if (f[1].isBlock()) setErrorBlock(f[1]);
  return previous;
}

CZ_FUNCTION(BREAK) { breakWith(f[1]); }

}  // namespace cz
