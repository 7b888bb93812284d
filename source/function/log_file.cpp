// The library's text logs: LOGFILE appends one dated line of values to a
// file; LOGSTACK writes the call stack with its parameters to "stack.txt".
#include <string>

#include "corvane/runtime.h"

namespace cz {
namespace {

void logFile(const Item& file, const Item& values) {
  std::string line = call("DTOC"_f, call("DATE"_f)).str() + " " + call("TIME"_f).str() + ": ";
  for (std::size_t i = 1; i <= values.len(); ++i)
    line += call("CVALTOCHAR"_f, values[i]).str() + "\t";
  line += "\r\n";

  if (!call("FILE"_f, file).log()) call("FCLOSE"_f, call("FCREATE"_f, file));
  Item handle = call("FOPEN"_f, file, 1);
  if (handle.ni() == -1) return;
  call("FSEEK"_f, handle, 0, 2);
  call("FWRITE"_f, handle, line);
  call("FCLOSE"_f, handle);
}

}  // namespace

// LOGFILE(cLogFile, aValues): "date time: " and each value followed by a TAB.
CZ_FUNCTION(LOGFILE) {
  logFile(f[1], f[2].isArray() ? f[2] : Item::array());
  return Item();
}

// LOGSTACK(): a heading, then per call level its name and parameters.
CZ_FUNCTION(LOGSTACK) {
  Item file = "stack.txt";
  for (const char* heading : {"", "LogStack() called", "================="})
    logFile(file, Item::array({heading}));
  for (int level = 1;; ++level) {
    Item name = call("PROCNAME"_f, level);
    if (name.len() == 0) break;
    Item values = Item::array({name});
    int count = call("PARAMCOUNT"_f, level).ni();
    for (int i = 1; i <= count; ++i) values.push(call("GETPARAM"_f, level, i));
    logFile(file, values);
  }
  return Item();
}

}  // namespace cz
