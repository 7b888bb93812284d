// The report that the error handler writes to "Error.log": the error, the
// calls that led to it, the system, the variables of each call, the open
// tables, the classes and the memory in use.
#pragma once

#include <string>

#include "corvane/item.h"

namespace cz {

// The one-line description: "Error BASE/1004  No exported method: FOO".
std::string errorMessage(const Item& err);

// A value as the variables section shows it.
std::string valueInfo(const Item& value);

// These run in the error handler's own frame: it is call level 0, its error
// block level 1 and the routine that raised the error level 2.

// The report, each line ended by CR LF; `version` is what GETVERSION
// answered when the handler started.
std::string errorLogReport(const Item& err, const Item& version);

// "   Called from: FILE => NAME(LINE)" for a call level, as the report's and
// the error dialog's stack lists show it.
std::string calledFromLine(int level);

// Builds the report and writes it to "Error.log" with an error block that
// leaves the write; a failure is ignored and the block is put back.
// Answers the file's full path.
std::string writeErrorLog(const Item& err, const Item& version);

}  // namespace cz
