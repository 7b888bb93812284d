// HTML Help: the commands, records and popups that reach hhctrl.ocx (the
// tests' own, which logs each call), and the module's loading and freeing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "gui_test.h"
#include "help_support.h"

using namespace cz;
using namespace helptest;
using cz::test::DialogAnswerer;
using Lines = std::vector<std::string>;

namespace {

// The members are built in the order written and destroyed in reverse. The log comes first, so
// CORVANE_HH_LOG is set before a help call can be made, and it is removed last. The owner window
// is created last and is the active one when the test body starts.
class HtmlHelpFixture : public ::testing::Test {
 protected:
  // A line as the recorder writes it, without the caller.
  std::string line(const std::string& f, int command, const std::string& data) const {
    return f + "\t" + std::to_string(command) + "\t" + data;
  }

  HtmlHelpLog log;
  HelpFileInUse help{"book.chm", "ITSF"};
  const std::string& file = help.path();
  ActiveOwner active;
  HWND owner = active.hwnd();
};

// Checks loading by the module's presence in the process: there after a call, gone after
// FREEHTMLDLL, there again after the next call. The log is a file and outlives the module, so one
// take returns the lines of both loads.
TEST_F(HtmlHelpFixture, TheModuleIsTheTestsOwnAndComesBackAfterBeingFreed) {
  call("HELPTOPIC"_f, 1);
  HMODULE loaded = GetModuleHandleA("hhctrl.ocx");
  ASSERT_NE(loaded, nullptr);
  char path[MAX_PATH];
  GetModuleFileNameA(loaded, path, MAX_PATH);
  // The full path is compared because a system hhctrl.ocx would have the same module name.
  EXPECT_EQ(std::string(path), programDirectory() + "hhctrl.ocx");

  call("FREEHTMLDLL"_f);
  EXPECT_EQ(GetModuleHandleA("hhctrl.ocx"), nullptr);
  call("FREEHTMLDLL"_f);  // twice: nothing more
  call("HELPTOPIC"_f, 2);
  EXPECT_NE(GetModuleHandleA("hhctrl.ocx"), nullptr);
  EXPECT_EQ(log.take(), (Lines{line(file, 15, "1"), line(file, 15, "2")}));
}

// Each case runs its calls and must leave exactly one line in the log. The expected command and
// data are what the recorder prints, so a page name is compared after the library has completed
// it: "intro" arrives as "intro.htm", while "Guide.HTML" stays as given.
TEST_F(HtmlHelpFixture, EachFunctionSendsItsCommandForTheActiveWindow) {
  struct Case {
    const char* what;
    std::function<void()> run;
    int command;
    std::string data;
  } cases[] = {
      {"HELPTOPIC() shows the contents", [] { call("HELPTOPIC"_f); }, 1, "0"},
      {"HELPTOPIC(n)", [] { call("HELPTOPIC"_f, 15); }, 15, "15"},
      {"HELPTOPIC(page)", [] { call("HELPTOPIC"_f, "intro"); }, 0, "intro.htm"},
      {"HELPTOPIC(page.html)", [] { call("HELPTOPIC"_f, "Guide.HTML"); }, 0, "Guide.HTML"},
      {"HELPTOPIC(page#anchor)", [] { call("HELPTOPIC"_f, "intro#use"); }, 0, "intro.htm#use"},
      {"HELPINDEX() shows the empty topic", [] { call("HELPINDEX"_f); }, 0, ""},
      {"HELPINDEX() shows the topic set",
       [] {
         call("SETHELPTOPIC"_f, "start.htm");
         call("HELPINDEX"_f);
       },
       0, "start.htm"},
      {"HELPTOPIC() with a topic set still shows the contents",
       [] {
         call("SETHELPTOPIC"_f, "start.htm");
         call("HELPTOPIC"_f);
       },
       1, "0"},
      {"HELPSEARCH(key)", [] { call("HELPSEARCH"_f, "printer"); }, 2, "printer"},
      {"HELPSEARCH()", [] { call("HELPSEARCH"_f); }, 2, ""},
      {"CHMHELPINDEX() takes the topic set",
       [] {
         call("SETHELPTOPIC"_f, "setup");
         call("CHMHELPINDEX"_f);
       },
       2, "setup"},
      {"CHMHELPSEARCH(query)", [] { call("CHMHELPSEARCH"_f, "page setup"); }, 3,
       "size=32 unicode=0 query=page setup proximity=0 stemmed=0 titles=0 execute=1 window="},
  };
  for (const Case& c : cases) {
    // Clears the topic that an earlier case may have set, so that the result does not depend on
    // the order of the table.
    call("SETHELPTOPIC"_f);
    c.run();
    // Takes the caller field too, since the active window's handle is part of what is checked; the
    // recorder prints it as a decimal number.
    Lines got = log.take(true);
    ASSERT_EQ(got.size(), 1u) << c.what;
    std::string caller = std::to_string(reinterpret_cast<uintptr_t>(owner));
    EXPECT_EQ(got[0], caller + "\t" + line(file, c.command, c.data)) << c.what;
  }
}

// A number picks the text under that topic line of the file on disk, and a text is passed on
// trimmed; both arrive as text with id=0 and no file. A popup inside the compiled file arrives the
// other way round, with the number as id, no text, and the file named after "::/".
TEST_F(HtmlHelpFixture, PopupsComeFromTheTextFileOnDiskOrInsideTheHelpFile) {
  // The topic lines differ in case and the last text ends with the file, so the search has to
  // ignore case and accept the end of the file as the end of a text.
  std::string popups = writeFile("popups.txt",
                                 ".Topic 1\r\nFirst popup\r\n.topic 2\r\nSecond popup\r\n"
                                 ".Topic 3\r\nLast popup, no line end");
  // Position goes in as row, column and comes out as x,y, so 40, 30 is logged as at=30,40. Of the
  // colours the background comes first: 255 is logged as back and 65280 as fore.
  call("SETHELPPOPUP"_f, popups, 40, 30, 255, 65280);
  const std::string where = "at=30,40 fore=65280 back=255 margins=-1,-1,-1,-1 font=Tahoma, 8, , ";
  struct Case {
    Item topic;
    std::string file;
    std::string popup;
  } cases[] = {
      {1, "-", "id=0 text=First popup"},
      {2, "-", "id=0 text=Second popup"},
      {3, "-", "id=0 text=Last popup, no line end"},
      {9, "-", "id=0 text=-"},  // no such topic
      {"  Plain words  ", "-", "id=0 text=Plain words"},
      {"   ", "-", "id=0 text=-"},
      {Item(), "-", "id=0 text=-"},
  };
  for (const Case& c : cases) {
    call("CHMHELPPOPUP"_f, c.topic);
    EXPECT_EQ(log.take(), Lines{line(c.file, 14, "size=52 hinst=0 " + c.popup + " " + where)})
        << c.popup;
  }

  // An empty popup file on disk has no topic at all.
  call("SETHELPPOPUP"_f, writeFile("empty.txt", ""), 40, 30, 255, 65280);
  call("CHMHELPPOPUP"_f, 1);
  EXPECT_EQ(log.take(), Lines{line("-", 14, "size=52 hinst=0 id=0 text=- " + where)});

  // No popup file on disk: the one of that name inside the compiled help file.
  call("SETHELPPOPUP"_f, " popups.txt ");
  call("CHMHELPPOPUP"_f, 4);
  EXPECT_EQ(log.take(), Lines{line(file + "::/popups.txt", 14,
                                   "size=52 hinst=0 id=4 text=- at=10,20 fore=-1 back=-1 "
                                   "margins=-1,-1,-1,-1 font=Tahoma, 8, , ")});
}

TEST_F(HtmlHelpFixture, PopupPointIsInTheGivenWindowsClientArea) {
  call("SETHELPPOPUP"_f, "");
  POINT origin{0, 0};
  ClientToScreen(owner, &origin);
  // 5 is the row and 7 the column: with the client area's origin at 100,100 the popup is expected
  // at 107,105.
  call("HELPPOPUP"_f, "Words", 5, 7, Item(std::int64_t(reinterpret_cast<uintptr_t>(owner))));
  std::string at = "at=" + std::to_string(origin.x + 7) + "," + std::to_string(origin.y + 5);
  Lines got = log.take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NE(got[0].find("text=Words " + at + " "), std::string::npos) << got[0];

  // HTMLPOP without a position: 20 pixels above the mouse.
  SetCursorPos(150, 160);
  // The expected point is built from the position read back, since the system keeps the cursor on
  // the screen and may not use the one asked for. From 150,160 it is 150,140.
  POINT mouse;
  GetCursorPos(&mouse);
  call("HTMLPOP"_f, 0, file, 14, "Near the mouse");
  got = log.take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NE(got[0].find("text=Near the mouse at=" + std::to_string(mouse.x) + "," +
                        std::to_string(mouse.y - 20) + " fore=-1 back=-1"),
            std::string::npos)
      << got[0];
}

TEST_F(HtmlHelpFixture, NumberedPopupWithoutAPopupFileIsRefused) {
  DialogAnswerer answerer(IDOK);
  EXPECT_FALSE(call("HELPPOPUP"_f, 5).log());
  ASSERT_EQ(answerer.count(), 1);
  EXPECT_EQ(answerer.answers()[0].caption, " Attention");
  EXPECT_NE(answerer.answers()[0].text.find("No Help popup file available"), std::string::npos);
  EXPECT_TRUE(log.take().empty());
  // The settings read back as set, with their defaults.
  call("SETHELPPOPUP"_f);
  // Elements count from 1 and follow the order of SETHELPPOPUP's arguments: file, row, column,
  // background, foreground.
  Item settings = call("GETHELPPOPUP"_f);
  ASSERT_EQ(settings.len(), 5u);
  EXPECT_EQ(settings[1].str(), "popups.txt");
  EXPECT_EQ(settings[2].num(), 20);
  EXPECT_EQ(settings[3].num(), 10);
  EXPECT_EQ(settings[4].num(), -1);
  EXPECT_EQ(settings[5].num(), -1);
}

// Command 15 passes its number through unchanged. Commands 0 and 14 need a pointer, so there a
// number is taken as an address: a readable one is passed on, while 1327 becomes null, which the
// recorder logs as "-". An array is passed as null too.
TEST_F(HtmlHelpFixture, NumbersAsDataAreContextsOrAddressesThatMayBeRead) {
  static const char page[] = "by address.htm";
  Item address(std::int64_t(reinterpret_cast<uintptr_t>(page)));
  call("HTML_HELP"_f, 0, file, 15, 1327);
  call("HTML_HELP"_f, 0, file, 0, 1327);  // no text there: none is passed
  call("HTML_HELP"_f, 0, file, 0, address);
  call("HTML_HELP"_f, 0, file, 14, 1327);
  call("HTML_HELP"_f, 0, file, 0, Item::array({1}));
  EXPECT_EQ(log.take(),
            (Lines{line(file, 15, "1327"), line(file, 0, "-"), line(file, 0, "by address.htm"),
                   line(file, 14, "-"), line(file, 0, "-")}));
}

}  // namespace

namespace {

// A help file name longer than a path reaches hhctrl.ocx in no call (Wine's
// dies on one).
TEST_F(HtmlHelpFixture, AFileNameLongerThanAPathIsNoCall) {
  // 300 characters exceed MAX_PATH, which is 260.
  const std::string tooLong(300, 'h');
  call("HTML_HELP"_f, 0, tooLong, 15, 1);
  call("HTMLSEARCH"_f, 0, tooLong, 3, "query");
  call("HTMLPOP"_f, 0, tooLong, 14, "text", 10, 10);
  EXPECT_TRUE(log.take().empty());
  // A call with the normal file name still logs a line, which shows that the silence above came
  // from the length and not from a log that had stopped working.
  call("HTML_HELP"_f, 0, file, 15, 1);
  EXPECT_EQ(log.take().size(), 1u);
}

}  // namespace
