// The "Error.log" report: ERRORMESSAGE's description of the error, then the
// program's state section by section, each line ended by CR LF.
#include "error_report.h"

#include <windows.h>

#include <cstdio>

#include "corvane/reg32.h"
#include "corvane/runtime.h"
#include "corvane/text.h"

namespace cz {
namespace {

using E = ErrorData;

// Builds the whole report as one string in memory, then writes it in one go. writeErrorLog swaps
// in an error block that abandons the attempt and calls errorLogReport, which passes one Report
// through the section writers in the order the sections have in the log. The writers ask the run
// time for its state by function name. Stack levels are counted from the handler's frame, so the
// report functions are plain ones that open no frame of their own; one more call level would shift
// the levels listed.
constexpr int kFirstLevel = 2, kLastLevel = 73;  // above the handler and its block
// Above 2147483647, the largest 32-bit int, hence the 64-bit type.
constexpr std::int64_t kLocalMachine = 2147483650;

std::string text(const Item& v) { return call("CVALTOCHAR"_f, v).str(); }
std::string str(const Item& n, int width) { return call("STR"_f, n, width).str(); }
std::string picture(const Item& n, const char* pic) { return call("TRANSFORM"_f, n, pic).str(); }
std::string typeLetter(const Item& v) { return call("VALTYPE"_f, v).str(); }

// Control bytes shown as \xHH, so that every value stays on its own line
// and no byte 26 ends the file early.  Line breaks may stay where a text
// is meant to span lines (the operations of the library's own errors).
std::string escaped(std::string_view s, bool keepLineBreaks = false) {
  std::string out;
  out.reserve(s.size());
  // The unsigned type keeps bytes from 0x80 on out of the control range; as negative chars they
  // would pass the test for less than 0x20.
  for (unsigned char c : s) {
    if ((c < 0x20 && c != '\t' && !(keepLineBreaks && (c == '\r' || c == '\n'))) || c == 0x7F) {
      // Room for four characters and the closing zero: byte 26 becomes \x1A.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out;
}

// The report as it grows: each line ends with CR LF.
struct Report {
  std::string body;
  Report& line(std::string_view s = {}) {
    body.append(s);
    body += "\r\n";
    return *this;
  }
  Report& section(std::string_view title, std::string_view rule) {
    // A blank line parts a section from the one before; the first, with the body still empty,
    // starts at the top.
    if (!body.empty()) line();
    return line(title).line(rule);
  }
};

// The block while the report is written: leaves the write.
[[noreturn]] void doBreak() { breakWith(Item()); }

bool levelExists(int level) { return call("PROCNAME"_f, level).len() != 0; }

void application(Report& r, const Item& err) {
  r.section("Application", "===========");
  Item program = call("GETMODULEFILENAME"_f, call("GETINSTANCE"_f));
  r.line("   Path and name: " + program.str() + " (32 bits)");
  r.line("   Size: " + picture(call("FSIZE"_f, program), "9,999,999 bytes"));
  r.line("   Time from start: " + call("TIMEFROMSTART"_f).str());
  r.line("   Error occurred at: " + call("DTOC"_f, call("DATE"_f)).str() + ", " +
         call("TIME"_f).str());
  r.line(escaped("   Error description: " + errorMessage(err), true));
  Item args = err[E::Args];
  // Ends the section when the error carries no argument list, so a line meant for every error must
  // go above this.
  if (!args.isArray()) return;
  r.line("   Args:");
  for (std::size_t n = 1; n <= args.len(); ++n)
    r.line("     [" + str(std::int64_t(n), 4) + "] = " + typeLetter(args[n]) + "   " +
           escaped(text(args[n])));
}

void stackCalls(Report& r) {
  r.section("Stack Calls", "===========");
  // Goes through at most 72 levels, which bounds the section under deep recursion.
  for (int n = kFirstLevel; n <= kLastLevel; ++n)
    if (levelExists(n)) r.line(calledFromLine(n));
}

void system(Report& r, const Item& v) {
  r.section("System", "======");
  if (!call("ISWIN64"_f).log())
    r.line("   CPU type: " + call("GETCPU"_f).str() + " " + text(call("GETCPUSPEED"_f)) + " Mhz");
  // The division drops the fraction and the 1 makes up for it: 536000000 bytes are about 511.2
  // megs, giving 511 + 1 = 512.
  std::int64_t megs = call("NEXTMEM"_f).i64() / 1048576 + 1;
  r.line("   Hardware memory: " + std::to_string(megs) + " megs").line();
  r.line("   Free System resources: " + text(call("GETFREESYSTEMRESOURCES"_f, 0)) + " %");
  r.line("        GDI    resources: " + text(call("GETFREESYSTEMRESOURCES"_f, 1)) + " %");
  r.line("        User   resources: " + text(call("GETFREESYSTEMRESOURCES"_f, 2)) + " %").line();
  r.line("   Compiler version: " + call("VERSION"_f).str());
  r.line("   Windows version: " + text(v[1]) + "." + text(v[2]) + ", Build " + text(v[3]) + " " +
         v[5].str())
      .line();
  Item tasks = call("GETTASKS"_f);
  r.line("   Windows total applications running: " + std::to_string(tasks.len()));
  for (std::size_t n = 1; n <= tasks.len(); ++n)
    r.line("    " + str(std::int64_t(n), 3) + " " + escaped(tasks[n].sv()));
}

void variables(Report& r) {
  r.section("Variables in use", "================");
  r.line("   Procedure     Type   Value").line("   ==========================");
  for (int n = kFirstLevel; n <= kLastLevel; ++n) {
    if (!levelExists(n)) continue;
    Item level = n;
    r.line("   " + std::string(allTrimmed(call("PROCNAME"_f, level).sv())));
    for (int j = 1, count = call("PARAMCOUNT"_f, level).ni(); j <= count; ++j) {
      Item value = call("GETPARAM"_f, level, j);
      r.line("     Param " + str(j, 3) + ":    " + typeLetter(value) + "    " + valueInfo(value));
    }
    // Parameters come first among a level's slots: with 2 parameters and 3 locals LOCALCOUNT is 5
    // - 2 = 3, and GETLOCAL turns local 1 into slot 3.
    for (int j = 1, count = call("LOCALCOUNT"_f, level).ni(); j <= count; ++j) {
      Item value = call("GETLOCAL"_f, level, j);
      r.line("     Local " + str(j, 3) + ":    " + typeLetter(value) + "    " + valueInfo(value));
    }
  }
}

void linkedDrivers(Report& r) {
  r.section("Linked RDDs", "===========");
  Item drivers = call("RDDLIST"_f, 1);
  for (std::size_t n = 1; n <= drivers.len(); ++n) r.line("   " + drivers[n].str());
}

// The current work area's indexes and relations.
void ordersAndRelations(Report& r) {
  r.line("     Indexes in use " + std::string(23, ' ') + "TagName");
  // This is 0 when the natural order is in force, and then no index gets the arrow.
  int controlling = call("INDEXORD"_f).ni();
  for (int j = 1; j <= 15; ++j) {
    Item key = call("INDEXKEY"_f, j);
    if (key.len() == 0) continue;
    r.line(std::string(8, ' ') + (j == controlling ? "=> " : "   ") +
           call("PADR"_f, key, 35).str() + call("ORDNAME"_f, j).str());
  }
  r.line().line("     Relations in use");
  for (int j = 1; j <= 8; ++j) {
    Item target = call("DBRSELECT"_f, j);
    if (target.ni() == 0) continue;
    r.line(std::string(8, ' ') + call("STR"_f, j).str() + ": " + "TO " +
           call("DBRELATION"_f, j).str() + " INTO " + call("ALIAS"_f, target).str());
  }
}

// RECNO, BOF and the like speak of the current work area, so each open area is selected in turn
// and the one current at the start is selected again at the end.
void databases(Report& r) {
  Item selected = call("SELECT"_f);
  bool headed = false;
  for (int n = 1; n <= 255; ++n) {
    Item alias = call("ALIAS"_f, n);
    if (alias.len() == 0) continue;
    // The heading waits for the first open area, so a program without tables gets no such section.
    if (!headed) r.section("DataBases in use", "================");
    headed = true;
    call("DBSELECTAREA"_f, n);
    std::string driver = call("RDDNAME"_f).str();
    r.line().line(str(n, 3) + ": " + (n == selected.ni() ? "=> " : "   ") +
                  call("PADR"_f, alias, 15).str() + std::string(20, ' ') + "RddName: " + driver);
    r.line("     ==============================").line("     RecNo    RecCount    BOF   EOF");
    r.line("    " + picture(call("RECNO"_f), "9999999") + "      " +
           picture(call("RECCOUNT"_f), "9999999") + "      " + text(call("BOF"_f)) + "   " +
           text(call("EOF"_f)))
        .line();
    if (driver != "ARRAYRDD") ordersAndRelations(r);
  }
  call("DBSELECTAREA"_f, selected);
}

void classes(Report& r) {
  r.section("Classes in use:", "===============");
  // The loop has no upper limit: the first number with an empty class name ends it.
  for (int n = 1;; ++n) {
    Item name = call("__CLASSNAME"_f, n);
    if (name.len() == 0) break;
    r.line("   " + str(n, 3) + " " + name.str());
  }
}

void memory(Report& r) {
  r.section("Memory Analysis", "===============");
  r.line("      " + std::string(leftTrimmed(call("STR"_f, call("NSTATICS"_f)).sv())) +
         " Static variables")
      .line();
  r.line("   Dynamic memory consume:");
  r.line("      Actual  Value: " + call("STR"_f, call("MEMUSED"_f)).str() + " bytes");
  r.line("      Highest Value: " + call("STR"_f, call("MEMMAX"_f)).str() + " bytes");
}

}  // namespace

// An operating system code takes the place of the severity word, and a file name that of the
// operation. OsCode 2, DBFNTX, 1001, "Open error" and a.dbf give "(DOS Error 2) DBFNTX/1001  Open
// error: a.dbf".
std::string errorMessage(const Item& err) {
  std::string message;
  const Item& osCode = err[E::OsCode];
  if (call("EMPTY"_f, osCode).log())
    message = err[E::Severity].num() > ES_WARNING ? "Error " : "Warning ";
  else
    message = "(DOS Error " + std::string(leftTrimmed(text(osCode))) + ") ";
  const Item& subSystem = err[E::SubSystem];
  message += subSystem.isString() ? subSystem.str() : "???";
  const Item& subCode = err[E::SubCode];
  message += subCode.isNumeric() ? "/" + text(subCode) : "/???";
  if (err[E::Description].isString()) message += "  " + err[E::Description].str();
  if (!call("EMPTY"_f, err[E::FileName]).log())
    message += ": " + text(err[E::FileName]);
  else if (!call("EMPTY"_f, err[E::Operation]).log())
    message += ": " + text(err[E::Operation]);
  return message;
}

std::string valueInfo(const Item& value) {
  if (value.isString()) return "\"" + escaped(text(value)) + "\"";
  // An object is an array to Harbour as well, so it must be recognised first to be shown by its
  // class.
  if (value.isObject()) return "Class: " + value.className();
  // Only the length is shown, so an array that contains itself cannot send this into a loop.
  if (value.isArray()) return "Len: " + str(std::int64_t(value.len()), 4);
  return escaped(text(value));
}

std::string calledFromLine(int level) {
  Item n = level;
  // STR pads a number with blanks on the left, which would otherwise stand between the bracket and
  // the line number.
  return "   Called from: " + call("PROCFILE"_f, n).str() + " => " +
         std::string(allTrimmed(call("PROCNAME"_f, n).sv())) + "(" +
         std::string(leftTrimmed(call("STR"_f, call("PROCLINE"_f, n)).sv())) + ")";
}

std::string errorLogReport(const Item& err, const Item& version) {
  Report r;
  application(r, err);
  stackCalls(r);
  system(r, version);
  variables(r);
  linkedDrivers(r);
  databases(r);
  classes(r);
  memory(r);
  return r.body;
}

std::string writeErrorLog(const Item& err, const Item& version) {
  // With the handler's own block left in place, an error raised while the report is made would
  // reach errorDialog with ownCode set, which can end the program before the user has been asked.
  // The destructor puts the previous block back when the function is left.
  struct Restore {
    Item previous;
    ~Restore() { setErrorBlock(previous); }
  } restore{setErrorBlock(block([] { doBreak(); }))};
  // The report is complete before MEMOWRIT is called, so an error in a section skips the write and
  // leaves Error.log as it was.
  sequence([&] { call("MEMOWRIT"_f, "Error.log", errorLogReport(err, version)); },
           [](const Item&) {});
  char path[MAX_PATH];
  DWORD length = GetFullPathNameA("Error.log", MAX_PATH, path, nullptr);
  // GetFullPathNameA answers 0 on failure and the size it needs when the buffer is too small; both
  // cases fall back to the bare name.
  return length > 0 && length < MAX_PATH ? std::string(path, length) : "Error.log";
}

// GETCPU(): the processor's name as the registry gives it.
CZ_FUNCTION(GETCPU) {
  Item key = TReg32::New({kLocalMachine, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0"});
  Item name = key.send("Get"_m, "ProcessorNameString", "");
  key.send("Close"_m);
  return name;
}

}  // namespace cz
