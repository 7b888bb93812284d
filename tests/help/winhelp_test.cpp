// The help file and WinHelp: the state natives, ISHELPFILE's messages, and
// every WinHelp request as WinHelp's own window receives it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "corvane/runtime.h"
#include "gui_test.h"
#include "help_support.h"

using namespace cz;
using namespace helptest;
using cz::test::DialogAnswerer;

namespace {

// The bytes WinHelpA copies for a key: the text and its zero.
std::string key(const std::string& text) { return text + std::string(1, '\0'); }

// The receiving window is built first, so WinHelpA has one to find before a request can go out.
// The owner comes last and so is the active window when the test body starts. Destruction runs in
// reverse, which keeps the receiver alive until the help settings are cleared.
class WinHelpFixture : public ::testing::Test {
 protected:
  WinHelpWindow help;
  HelpFileInUse helpFile{"app.hlp", "help"};
  const std::string& file = helpFile.path();
  ActiveOwner active;
  HWND owner = active.hwnd();
};

// Each case must produce exactly one request. Commands that carry a key send its address as data,
// which differs from run to run, so those cases compare the copied text with its closing zero
// instead.
TEST_F(WinHelpFixture, EachFunctionSendsItsCommandForTheActiveWindow) {
  struct Case {
    const char* what;
    std::function<void()> run;
    unsigned command;
    long data;  // -1: an address, not compared
    std::string text;
  } cases[] = {
      {"HELPTOPIC(42)", [] { call("HELPTOPIC"_f, 42); }, 1, 42, ""},
      {"HELPTOPIC(text)", [] { call("HELPTOPIC"_f, "Printing"); }, 257, -1, key("Printing")},
      {"HELPTOPIC() takes the topic before .htm",
       [] {
         // The topic is cut at its extension whatever the case of the letters, and the anchor goes
         // with it: "Reports.HTM#totals" is sent as "Reports".
         call("SETHELPTOPIC"_f, "Reports.HTM#totals");
         call("HELPTOPIC"_f);
         // Cleared here because the loop empties the request list between cases but not the topic.
         call("SETHELPTOPIC"_f);
       },
       257, -1, key("Reports")},
      {"HELPINDEX()", [] { call("HELPINDEX"_f); }, 11, 0, ""},
      {"HELPSEARCH()", [] { call("HELPSEARCH"_f); }, 261, -1, key("")},
      {"HELPSEARCH(key)", [] { call("HELPSEARCH"_f, "prin"); }, 261, -1, key("prin")},
      {"HELPPOPUP(7)", [] { call("HELPPOPUP"_f, 7); }, 8, 7, ""},
  };
  for (const Case& c : cases) {
    help.clear();
    c.run();
    ASSERT_EQ(help.requests().size(), 1u) << c.what;
    const WinHelpRequest& r = help.requests()[0];
    EXPECT_EQ(r.caller, owner) << c.what;
    EXPECT_EQ(r.file, file) << c.what;
    EXPECT_EQ(r.command, c.command) << c.what;
    if (c.data != -1) EXPECT_EQ(r.data, c.data) << c.what;
    EXPECT_EQ(r.text, c.text) << c.what;
  }
}

TEST_F(WinHelpFixture, WinHelpTakesAnyFileAndCommandAndSkipsCompiledHelp) {
  EXPECT_TRUE(call("WINHELP"_f, "other.hlp").isNil());
  call("WINHELP"_f, "other.hlp", 1, 5);
  // The compiled help file must add no request, so three calls leave two.
  call("WINHELP"_f, "book.chm", 1, 5);
  ASSERT_EQ(help.requests().size(), 2u);
  EXPECT_EQ(help.requests()[0].file, "other.hlp");
  // A call with the file alone is sent as command 3 with data 0.
  EXPECT_EQ(help.requests()[0].command, 3u);
  EXPECT_EQ(help.requests()[0].data, 0);
  EXPECT_EQ(help.requests()[1].command, 1u);
  EXPECT_EQ(help.requests()[1].data, 5);
  // The declared functions answer WinHelpA's result: the window took it.
  EXPECT_TRUE(call("SPWINHELP"_f, 0, file, 1, 3).log());
  EXPECT_TRUE(call("SPWINHELPC"_f, 0, file, 257, "x").log());
  EXPECT_EQ(help.requests().back().text, key("x"));
}

TEST_F(WinHelpFixture, WindowPositionGoesAsAWindowInfoRecord) {
  call("SETHELPWINPOS"_f, 10, 20, 300, 400, true);
  ASSERT_EQ(help.requests().size(), 1u);
  const WinHelpRequest& r = help.requests()[0];
  EXPECT_EQ(r.command, 515u);
  EXPECT_EQ(r.file, file);
  // Six 4-byte integers and the two characters of rgchMember make 26 bytes, which alignment rounds
  // up to 28.
  ASSERT_EQ(r.text.size(), 28u);
  HELPWININFOA info;
  // Copied out of the string, as its bytes need not be aligned for the structure.
  memcpy(&info, r.text.data(), sizeof info);
  EXPECT_EQ(info.wStructSize, 28);
  EXPECT_EQ(info.x, 10);
  EXPECT_EQ(info.y, 20);
  EXPECT_EQ(info.dx, 300);
  EXPECT_EQ(info.dy, 400);
  EXPECT_EQ(info.wMax, 1);
  EXPECT_EQ(info.rgchMember[0], '\0');
  // Without a help file nothing goes.
  call("SETHELPFILE"_f, "");
  call("SETHELPWINPOS"_f, 10, 20, 300, 400, false);
  // Still the one request from the first call.
  EXPECT_EQ(help.requests().size(), 1u);
}

TEST_F(WinHelpFixture, LongInstalledPathIsKeptWhole) {
  // With an empty name the path is the directory itself. Opening that for writing fails, the
  // stream does not throw, and the path is still returned.
  std::string dir = writeFile("", "");  // the temporary directory
  // The two directory names, their separator and the file name add 202 characters to the temporary
  // directory's own path, which puts the result past 190.
  std::string deep = dir + std::string(90, 'd');
  // The directories stay after the test, so on a later run this call fails because they exist. The
  // result is ignored; the fopen below shows whether the path can be used.
  CreateDirectoryA(deep.c_str(), nullptr);
  deep += "\\" + std::string(90, 'e');
  CreateDirectoryA(deep.c_str(), nullptr);
  std::string longName = deep + "\\Application Help.hlp";
  ASSERT_GT(longName.size(), 190u);
  FILE* out = fopen(longName.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  fclose(out);

  call("SETHELPFILE"_f, longName);
  EXPECT_EQ(call("GETHELPFILE"_f).str(), longName);
  call("HELPTOPIC"_f, 3);
  ASSERT_EQ(help.requests().size(), 1u);
  EXPECT_EQ(help.requests()[0].file, longName);
  DeleteFileA(longName.c_str());
}

TEST(HelpState, TopicTakesTextsAndNumbersSeparately) {
  call("SETHELPTOPIC"_f, "printing");
  EXPECT_EQ(call("GETHELPTOPIC"_f).str(), "printing");
  call("SETHELPTOPIC"_f, 12);  // a context: the text is emptied
  EXPECT_EQ(call("GETHELPTOPIC"_f).str(), "");
  // Of 150 characters, the first 99 are kept.
  call("SETHELPTOPIC"_f, std::string(150, 't'));
  EXPECT_EQ(call("GETHELPTOPIC"_f).str(), std::string(99, 't'));
  call("SETHELPTOPIC"_f);
  EXPECT_EQ(call("GETHELPTOPIC"_f).str(), "");
  // SETHELPFILE without an argument changes nothing.
  call("SETHELPFILE"_f, "kept.hlp");
  call("SETHELPFILE"_f);
  EXPECT_EQ(call("GETHELPFILE"_f).str(), "kept.hlp");
  // The help file is state of the whole process and no fixture resets it here, so the test empties
  // it for those that follow.
  call("SETHELPFILE"_f, "");
}

TEST(HelpState, ControlHandleComesFromTheHelpInfoRecord) {
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.hItemHandle = reinterpret_cast<HANDLE>(0x1234);
  // The record is handed over as a number holding its address, the form in which a message
  // parameter would carry it; the answer is its hItemHandle.
  EXPECT_EQ(call("HELPCTRLHWND"_f, Item(std::int64_t(reinterpret_cast<uintptr_t>(&info)))).i64(),
            0x1234);
  EXPECT_EQ(call("HELPCTRLHWND"_f, 0).i64(), 0);
  EXPECT_EQ(call("HELPCTRLHWND"_f, 16).i64(), 0);  // no record there
}

TEST(HelpFileCheck, MissingOrUnsetFilesAreReportedAndNothingIsSent) {
  WinHelpWindow help;
  std::string present = writeFile("present.hlp", "x");
  // 307 characters in all, more than MAX_PATH allows; the message is the same as for an absent
  // file.
  std::string tooLong = "C:\\" + std::string(300, 'n') + ".hlp";
  // Compared letter for letter with the library's message, so the wording has to stay as it is.
  const std::string missingText = "' are not exist\r\nor name (with path) to long!";
  struct Case {
    std::string file;
    bool accepted;
    std::string message;
  } cases[] = {
      {"", false, "No Help file defined with SetHelpFile()!"},
      {"C:\\nowhere\\absent.hlp", false, "Help file 'C:\\nowhere\\absent.hlp" + missingText},
      {tooLong, false, "Help file '" + tooLong + missingText},
      {present, true, ""},
  };
  for (const Case& c : cases) {
    // A new answerer for each case, so its count covers the dialogs of that case alone.
    DialogAnswerer answerer(IDOK);
    EXPECT_EQ(call("ISHELPFILE"_f, c.file).log(), c.accepted) << c.file;
    if (c.accepted) {
      EXPECT_EQ(answerer.count(), 0);
      continue;
    }
    ASSERT_EQ(answerer.count(), 1) << c.file;
    EXPECT_EQ(answerer.answers()[0].caption, " Attention");
    EXPECT_NE(answerer.answers()[0].text.find(c.message), std::string::npos)
        << answerer.answers()[0].text;
  }

  // The functions that check answer .F. and ask WinHelp nothing.
  call("SETHELPFILE"_f, "");
  for (const char* fn : {"HELPTOPIC", "HELPINDEX", "HELPSEARCH", "HELPPOPUP"}) {
    DialogAnswerer answerer(IDOK);
    // The same number goes to all four functions, so there is something to send if the check for a
    // help file does not stop them.
    const Item args[] = {1};
    Item answer = callByName(fn, args);
    // The type is tested as well, because NIL is what a WinHelp call returns after sending and
    // must not pass for .F.
    EXPECT_TRUE(answer.isLogical() && !answer.log()) << fn;
    EXPECT_EQ(answerer.count(), 1) << fn;
  }
  EXPECT_TRUE(help.requests().empty());
}

}  // namespace
