// The installed printers of WIN.INI's "Devices" section and the default
// printer entry of its "Windows" section.
#include <string>

#include "corvane/runtime.h"

using namespace cz;

// AGETPRINTERS() -> the names of the installed printers.
CZ_FUNCTION(AGETPRINTERS) {
  std::string list = call("GETPROFSTRING"_f, "Devices").str();
  Item names = Item::array();
  std::string name;
  for (char c : list) {
    if (c == '\0') {
      names.push(name);
      name.clear();
    } else if (c != '\r' && c != '\n') {
      name += c;
    }
  }
  return names;
}

// SETPRINTDEFAULT(cPrinter): the printer, its driver and its port become the
// default device.  A name that is no installed printer leaves the default
// as it is, since an entry without driver and port names no printer.
CZ_FUNCTION(SETPRINTDEFAULT) {
  std::string entry = call("GETPROFSTRING"_f, "Devices", f[1], "").str();
  if (entry.empty()) return Item();
  std::size_t comma = entry.find(',');
  std::string driver = entry.substr(0, comma);
  std::string port;
  if (comma != std::string::npos)
    port = entry.substr(comma + 1, entry.find(',', comma + 1) - comma - 1);
  call("WRITEPROFSTRING"_f, "Windows", "Device", f[1].str() + "," + driver + "," + port);
  return Item();
}
