// The "Error.log" report that the library's error handler writes, read back
// line by line after an error raised three calls deep, and the one-line
// description of an error in its forms.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "function/error_report.h"
#include "box_recorder.h"
#include "gui_test.h"
#include "library_error_system.h"
#include "test_files.h"

using namespace cz;
using cz::test::LibraryErrorSystem;
using cz::test::readFile;

CZ_DATA(TReportProbe, HBObject);
CZ_CLASS(TReportProbe, HBObject) {}

namespace {

using E = ErrorData;

TEST(ErrorMessage, DescribesTheErrorInOneLine) {
  auto error = [](Item osCode, Item severity, Item subSystem, Item subCode, Item description,
                  Item fileName, Item operation) {
    Item e = errorNew();
    e[E::OsCode] = osCode;
    e[E::Severity] = severity;
    e[E::SubSystem] = subSystem;
    e[E::SubCode] = subCode;
    e[E::Description] = description;
    e[E::FileName] = fileName;
    e[E::Operation] = operation;
    return e;
  };
  const Item nil;
  const struct {
    Item err;
    const char* message;
  } cases[] = {
      {error(0, 2, "BASE", 1004, "No exported method", nil, "FOO"),
       "Error BASE/1004  No exported method: FOO"},
      {error(0, 1, "BASE", 5300, "Memory Low", nil, nil), "Warning BASE/5300  Memory Low"},
      {error(2, 2, "DBFNTX", 1001, "Open error", "missing.dbf", "DBUSEAREA"),
       "(DOS Error 2) DBFNTX/1001  Open error: missing.dbf"},
      {error(0, 3, 17, "x", "Odd fields", "", ""), "Error ???/???  Odd fields"},
      {error(0, 3, "Corvane", 6, nil, nil, "Class: X"), "Error Corvane/6: Class: X"},
      {error(nil, nil, nil, nil, nil, nil, nil), "Warning ???/???"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorMessage(c.err), c.message);
}

// The fixture: TEST_REPORTA (parameters of every type) calls TEST_REPORTB,
// which calls TEST_REPORTC, which raises `raised` with its own line.
Item raised;
unsigned lineInA = 0, lineInB = 0, lineInC = 0;

CZ_FUNCTION(TEST_REPORTC) {
  Item err = raised;
  lineInC = __LINE__ + 1;
  return evalv(errorBlock(), &err, 1, __LINE__, __FILE__);
}
CZ_FUNCTION(TEST_REPORTB) {
  lineInB = __LINE__ + 1;
  return call("TEST_REPORTC"_f);
}
CZ_FUNCTION(TEST_REPORTA) {
  lineInA = __LINE__ + 1;
  return call("TEST_REPORTB"_f, "short", Item::array({1, 2, 3}));
}

// Reads a report line by line: exact texts, patterns, and runs of lines.
class ReportReader {
 public:
  explicit ReportReader(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos) {
        rest_ = text.substr(at);
        break;
      }
      lines_.push_back(text.substr(at, end - at));
      at = end + 2;
    }
  }
  const std::string& rest() const { return rest_; }
  std::size_t size() const { return lines_.size(); }

  std::string next() {
    if (at_ >= lines_.size()) {
      ADD_FAILURE() << "the report ends early";
      return "<end>";
    }
    return lines_[at_++];
  }
  void exact(const std::string& expected) { EXPECT_EQ(next(), expected) << "line " << at_; }
  void like(const std::string& pattern) {
    std::string line = next();
    EXPECT_TRUE(std::regex_match(line, std::regex(pattern))) << "line " << at_ << ": " << line;
  }
  bool atEnd() const { return at_ == lines_.size(); }

 private:
  std::vector<std::string> lines_;
  std::string rest_;
  std::size_t at_ = 0;
};

std::string escapedRegex(const std::string& s) {
  return std::regex_replace(s, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

std::string procLine(int line) { return "(" + std::to_string(line) + ")"; }

TEST(ErrorReport, TheReportLineByLine) {
  LibraryErrorSystem library;
  auto answerer = cz::test::clickingAnswerer("&Default");  // the test goes on

  // An older, longer report is replaced.
  ASSERT_TRUE(call("MEMOWRIT"_f, "Error.log", std::string(100000, 'x')).log());

  std::remove("rpt_alpha.dbf");
  std::remove("rpt_beta.dbf");
  Item fields = Item::array({Item::array({"NAME", "C", 10, 0})});
  ASSERT_TRUE(call("DBCREATE"_f, "rpt_alpha.dbf", fields).log());
  ASSERT_TRUE(call("DBCREATE"_f, "rpt_beta.dbf", fields).log());
  ASSERT_TRUE(call("DBUSEAREA"_f, true, Item(), "rpt_alpha.dbf", "ALPHA", false).log());
  for (int i = 0; i < 3; ++i) call("DBAPPEND"_f);
  ASSERT_TRUE(call("DBUSEAREA"_f, true, Item(), "rpt_beta.dbf", "BETA", false).log());
  call("DBSELECTAREA"_f, 1);
  call("DBGOTO"_f, 2);

  ErrorInfo info;
  info.genCode = EG_ARG;
  info.subCode = 1234;
  info.description = "Report fixture";
  info.operation = "the operation";
  info.args = Item::array({1, "x\r\ny"});
  info.canDefault = true;
  raised = makeError(info);

  Item selfReferring = Item::array(1);
  selfReferring[1] = selfReferring;
  Item probe = TReportProbeClass().instance();
  Item today = call("DATE"_f);
  Item answer = call("TEST_REPORTA"_f, 42, 3.25,
                     std::string("a\r\nb\0\x1A"
                                 "c",
                                 7),
                     true, today, Item(), selfReferring, probe, block([] { return 1; }));
  selfReferring[1] = Item();
  EXPECT_TRUE(answer.isLogical() && !answer.log());

  std::string report = readFile("Error.log");
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.back(), '\x1A');
  ReportReader r(report);
  EXPECT_EQ(r.rest(), "\x1A") << "only the end-of-file byte follows the last line";
  auto count = [&report](std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = report.find(what); at != std::string::npos;
         at = report.find(what, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count("\r"), count("\r\n")) << "CR only before LF";
  EXPECT_EQ(count("\n"), count("\r\n")) << "LF only after CR";

  r.exact("Application");
  r.exact("===========");
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  r.exact(std::string("   Path and name: ") + program + " (32 bits)");
  r.like(R"(   Size: [ 0-9,*]{9} bytes)");
  r.like(R"(   Time from start: \d+ hours \d+ mins \d+ secs )");
  r.like("   Error occurred at: " + escapedRegex(call("DTOC"_f, today).str()) +
         R"(, \d\d:\d\d:\d\d)");
  r.exact("   Error description: Error BASE/1234  Report fixture: the operation");
  r.exact("   Args:");
  r.exact("     [   1] = N   1");
  r.exact("     [   2] = C   x\\x0D\\x0Ay");

  r.exact("");
  r.exact("Stack Calls");
  r.exact("===========");
  r.exact("   Called from: error_report_test.cpp => TEST_REPORTC" + procLine(lineInC));
  r.exact("   Called from: error_report_test.cpp => TEST_REPORTB" + procLine(lineInB));
  r.exact("   Called from: error_report_test.cpp => TEST_REPORTA" + procLine(lineInA));

  r.exact("");
  r.exact("System");
  r.exact("======");
  r.like(R"(   CPU type: .* \d+ Mhz)");
  r.like(R"(   Hardware memory: \d+ megs)");
  r.exact("");
  r.like(R"(   Free System resources: \d+ %)");
  r.like(R"(        GDI    resources: \d+ %)");
  r.like(R"(        User   resources: \d+ %)");
  r.exact("");
  r.exact("   Compiler version: " + call("VERSION"_f).str());
  OSVERSIONINFOA v{};
  v.dwOSVersionInfoSize = sizeof v;
  GetVersionExA(&v);
  r.exact("   Windows version: " + std::to_string(v.dwMajorVersion) + "." +
          std::to_string(v.dwMinorVersion) + ", Build " + std::to_string(v.dwBuildNumber) + " " +
          v.szCSDVersion);
  r.exact("");
  std::smatch tasks;
  std::string tasksLine = r.next();
  ASSERT_TRUE(std::regex_match(tasksLine, tasks,
                               std::regex(R"(   Windows total applications running: (\d+))")))
      << tasksLine;
  for (int n = 1, count = std::stoi(tasks[1]); n <= count; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d", n);
    r.like("    " + std::string(number) + " .*");
  }

  r.exact("");
  r.exact("Variables in use");
  r.exact("================");
  r.exact("   Procedure     Type   Value");
  r.exact("   ==========================");
  r.exact("   TEST_REPORTC");
  r.exact("   TEST_REPORTB");
  r.exact("     Param   1:    C    \"short\"");
  r.exact("     Param   2:    A    Len:    3");
  r.exact("   TEST_REPORTA");
  r.exact("     Param   1:    N    42");
  r.exact("     Param   2:    N    3.25");
  r.exact("     Param   3:    C    \"a\\x0D\\x0Ab\\x00\\x1Ac\"");
  r.exact("     Param   4:    L    .T.");
  r.exact("     Param   5:    D    " + call("DTOC"_f, today).str());
  r.exact("     Param   6:    U    ");
  r.exact("     Param   7:    A    Len:    1");
  r.exact("     Param   8:    O    Class: TREPORTPROBE");
  r.exact("     Param   9:    B    {|| ... }");

  r.exact("");
  r.exact("Linked RDDs");
  r.exact("===========");
  r.exact("   DBF");

  r.exact("");
  r.exact("DataBases in use");
  r.exact("================");
  const std::string twenty(20, ' ');
  struct Area {
    std::string head, counts;
  } areas[] = {
      {"  1: => ALPHA          " + twenty + "RddName: DBF",
       "          2            3      .F.   .F."},
      {"  2:    BETA           " + twenty + "RddName: DBF",
       "          1            0      .T.   .T."},
  };
  for (const Area& a : areas) {
    r.exact("");
    r.exact(a.head);
    r.exact("     ==============================");
    r.exact("     RecNo    RecCount    BOF   EOF");
    r.exact(a.counts);
    r.exact("");
    r.exact("     Indexes in use " + std::string(23, ' ') + "TagName");
    r.exact("");
    r.exact("     Relations in use");
  }

  r.exact("");
  r.exact("Classes in use:");
  r.exact("===============");
  // The classes of that moment, by handle; the dialog made more since.
  bool probeListed = false;
  for (int n = 1;; ++n) {
    std::string line = r.next();
    if (line.empty()) break;
    std::string name = call("__CLASSNAME"_f, n).str();
    char number[8];
    std::snprintf(number, sizeof number, "%3d", n);
    EXPECT_EQ(line, "   " + std::string(number) + " " + name);
    probeListed = probeListed || name == "TREPORTPROBE";
  }
  EXPECT_TRUE(probeListed);

  r.exact("Memory Analysis");
  r.exact("===============");
  r.exact("      0 Static variables");
  r.exact("");
  r.exact("   Dynamic memory consume:");
  r.like(R"(      Actual  Value: [ 0-9]{10} bytes)");
  r.like(R"(      Highest Value: [ 0-9]{10} bytes)");
  EXPECT_TRUE(r.atEnd());

  // The selected area is the one selected before the report.
  EXPECT_EQ(call("SELECT"_f).ni(), 1);
  call("DBCLOSEALL"_f);
  std::remove("rpt_alpha.dbf");
  std::remove("rpt_beta.dbf");
}

// Without an arguments array there is no "Args:" line, and without an open
// table no "DataBases in use" section.
TEST(ErrorReport, NoArgsNoTables) {
  LibraryErrorSystem library;
  auto answerer = cz::test::clickingAnswerer("&Default");
  ErrorInfo info;
  info.description = "Plain";
  info.canDefault = true;
  raised = makeError(info);
  call("TEST_REPORTC"_f);
  std::string report = readFile("Error.log");
  EXPECT_NE(report.find("   Error description: Error BASE/0  Plain\r\n\r\nStack Calls\r\n"),
            std::string::npos);
  EXPECT_EQ(report.find("Args:"), std::string::npos);
  EXPECT_EQ(report.find("DataBases in use"), std::string::npos);
  EXPECT_NE(report.find("\r\n\r\nLinked RDDs\r\n===========\r\n   DBF\r\n\r\nClasses in use:"),
            std::string::npos);
}

// An "Error.log" that cannot be written: the box still asks, and the
// library's block is back in place afterwards.
TEST(ErrorReport, AnUnwritableLogIsPassedOver) {
  LibraryErrorSystem library;
  Item libraryBlock = errorBlock();
  std::remove("Error.log");
  ASSERT_TRUE(CreateDirectoryA("Error.log", nullptr));
  auto answerer = cz::test::clickingAnswerer("&Default");
  ErrorInfo info;
  info.description = "Unwritable";
  info.canDefault = true;
  raised = makeError(info);
  Item answer = call("TEST_REPORTC"_f);
  EXPECT_TRUE(answer.isLogical() && !answer.log());
  EXPECT_EQ(answerer->count(), 1);
  EXPECT_TRUE(errorBlock().sameAs(libraryBlock));
  RemoveDirectoryA("Error.log");
}

// Odd errors still give a complete report: a description of 1 MB with line
// breaks and control bytes, an arguments field that is no array, a subcode
// that is no number.
TEST(ErrorReport, OddErrorsGiveACompleteReport) {
  LibraryErrorSystem library;
  auto answerer = cz::test::clickingAnswerer("&Default");
  std::string huge(1 << 20, 'd');
  huge[10] = '\x1A';
  huge[20] = '\0';
  Item err = errorNew();
  err[E::Description] = huge;
  err[E::Args] = "not an array";
  err[E::SubCode] = "x";
  err[E::Severity] = 2;
  err[E::CanDefault] = true;
  raised = err;
  call("TEST_REPORTC"_f);
  std::string report = readFile("Error.log");
  std::string escapedHuge =
      huge.substr(0, 10) + "\\x1A" + huge.substr(11, 9) + "\\x00" + huge.substr(21);
  EXPECT_NE(report.find("\r\n   Error description: Error /???  " + escapedHuge + "\r\n\r\n"),
            std::string::npos);
  EXPECT_EQ(report.find("Args:"), std::string::npos);
  EXPECT_EQ(report.find('\x1A'), report.size() - 1);
  EXPECT_NE(report.find("\r\nMemory Analysis\r\n"), std::string::npos);
}

// "See Error.log file" opens the report just written in the Windows
// directory's Notepad, not in a program of that name in the current
// directory; the dialog stays open.
TEST(ErrorReport, SeeErrorLogFileOpensTheReportInNotepad) {
  LibraryErrorSystem library;
  {
    std::ofstream planted("notepad.exe");
    planted << "not a program";
  }
  std::string title, shownText;
  bool dialogStayed = false;
  auto answerer = cz::test::clickingAnswerer("&Default", [&](HWND dialog) {
    PostMessageA(cz::test::pushButton(dialog, "See Error.log file"), BM_CLICK, 0, 0);
    HWND notepad = nullptr;
    for (int i = 0; i < 100 && !(notepad = FindWindowA("Notepad", nullptr)); ++i) Sleep(100);
    if (!notepad) return;
    // Notepad names the file once it has read it.
    for (int i = 0; i < 50 && title.find("Error.log") == std::string::npos; ++i) {
      char text[256] = "";
      GetWindowTextA(notepad, text, sizeof text);
      title = text;
      Sleep(100);
    }
    if (HWND edit = FindWindowExA(notepad, nullptr, "Edit", nullptr)) {
      std::string content(4096, '\0');
      content.resize(SendMessageA(edit, WM_GETTEXT, content.size(), LPARAM(content.data())));
      shownText = content;
    }
    dialogStayed = IsWindowVisible(dialog);
    PostMessageA(notepad, WM_CLOSE, 0, 0);
  });
  ErrorInfo info;
  info.description = "Shown in Notepad";
  info.canDefault = true;
  raised = makeError(info);
  call("TEST_REPORTC"_f);
  std::remove("notepad.exe");
  EXPECT_NE(title.find("Error.log"), std::string::npos) << title;
  EXPECT_EQ(shownText.rfind("Application\r\n===========\r\n", 0), 0u) << shownText.substr(0, 80);
  EXPECT_NE(shownText.find("Shown in Notepad"), std::string::npos);
  EXPECT_TRUE(dialogStayed);
}

TEST(ErrorReport, ProcessorNameFromTheRegistry) {
  char name[256] = "";
  DWORD size = sizeof name;
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                          0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegQueryValueExA(key, "ProcessorNameString", nullptr, nullptr, LPBYTE(name), &size);
  RegCloseKey(key);
  EXPECT_NE(std::string(name), "");
  EXPECT_EQ(call("GETCPU"_f).str(), name);
}

}  // namespace
