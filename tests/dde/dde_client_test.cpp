// TDde against dde_server.exe in a second process: the initiate, commands
// recorded byte for byte, terminates both ways, and the ends of a wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corvane/dde.h"
#include "dde_processes.h"
#include "gui_test.h"

using namespace ddetest;
using D = TDdeData;

namespace {

// Whole lines are compared, so "terminate answer" is not found in a log that has only "terminate
// answered".
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The client window of the conversations: the application window.
struct ClientWindow {
  Item wnd = newDdeWindow();
  // The member wnd is built before this body runs, so its handle exists when SETWNDAPP receives
  // it.
  ClientWindow() { call("SETWNDAPP"_f, wnd[probe::W::hWnd]); }
};

// Returns after the initiate whether or not a server answered; the tests find out with serverOf.
Item conversation(const std::string& service, const std::string& topic = "Topic") {
  Item dde = TDde::New({.cService = service, .cTopic = topic});
  dde.send("Activate"_m);
  return dde;
}

// Without a server oWndServer holds no object, and the result is nullptr.
HWND serverOf(const Item& dde) {
  const Item& server = dde[D::oWndServer];
  return server.isObject() ? probe::hwndOf(server) : nullptr;
}

// Kernel and user time of the whole process, all threads together. A FILETIME counts steps of 100
// ns, so 15000000 of them give 1.5 seconds.
double processSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](FILETIME t) {
    return double((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

// Counts the runs of bEnd. It is shared by the tests, so each one that uses it sets it to 0 first.
int ends = 0;

TEST(Dde, ConversationSendsCommandsExactlyAndEndsOnce) {
  ClientWindow client;
  std::string service = uniqueName("CzEditor");
  Server server("normal", service, "Files");
  ASSERT_TRUE(server.window());
  ends = 0;
  Item dde = TDde::New({.cService = service, .cTopic = "Files", .bEnd = block([] { ++ends; })});
  dde.send("Activate"_m);
  EXPECT_EQ(serverOf(dde), server.window());
  EXPECT_TRUE(dde[D::lActive].log());
  // Quotes, backslashes and spaces, then a byte above 127, then a command of 70000 characters,
  // more than 16 bits can count.
  const std::string commands[] = {"[open(\"C:\\docs\\a b.txt\")]", "[caf\xe9 \"x\"]",
                                  std::string(70000, 'k')};
  for (const std::string& command : commands)
    EXPECT_TRUE(dde.send("Execute"_m, command).log()) << command.substr(0, 20);
  dde.send("End"_m);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(dde[D::lActive].log());
  // The server's answer to the terminate ends nothing a second time.
  cz::test::pumpUntil([] { return false; }, 300);
  dde.send("End"_m);
  EXPECT_EQ(ends, 1);
  std::vector<std::string> log = server.finish();
  std::vector<std::string> expected = {"initiate " + service + " Files"};
  for (const std::string& command : commands) expected.push_back("execute " + hex(command));
  expected.push_back("terminate answered");
  // The whole log is compared, so a repeated command or a second terminate would fail here too.
  EXPECT_EQ(log, expected);
  // The conversation's atoms and both of the answer's are gone.
  EXPECT_EQ(GlobalFindAtomA(service.c_str()), 0);
  // Global atoms are counted and belong to the session, not to one process: a single reference
  // left over would keep the name findable.
  EXPECT_EQ(GlobalFindAtomA("Files"), 0);
}

TEST(Dde, ExecuteAnswersWhetherTheServerAccepted) {
  ClientWindow client;
  struct Case {
    const char* mode;
    bool accepted;
  } cases[] = {{"normal", true}, {"refusing", false}};
  for (const Case& c : cases) {
    std::string service = uniqueName("CzAnswers");
    Server server(c.mode, service);
    Item dde = conversation(service);
    ASSERT_EQ(serverOf(dde), server.window()) << c.mode;
    EXPECT_EQ(dde.send("Execute"_m, "[x]").log(), c.accepted) << c.mode;
    dde.send("End"_m);
    // 5b785d is "[x]" in hexadecimal. The refusing server logs it as well, so the false answer
    // comes from the refusal and not from a lost command.
    EXPECT_TRUE(hasLine(server.finish(), "execute 5b785d")) << c.mode;
  }
}

TEST(Dde, ServerEndingTheConversationIsAnsweredOnce) {
  ClientWindow client;
  std::string service = uniqueName("CzQuits");
  Server server("normal", service);
  ends = 0;
  Item dde = TDde::New({.cService = service, .cTopic = "Topic", .bEnd = block([] { ++ends; })});
  dde.send("Activate"_m);
  // The server accepts this command and also ends the conversation because of it. Its terminate is
  // a message of its own, so the next line pumps until lActive goes false.
  EXPECT_TRUE(dde.send("Execute"_m, "[terminate]").log());
  EXPECT_TRUE(cz::test::pumpUntil([&] { return !dde[D::lActive].log(); }, 3000));
  EXPECT_EQ(ends, 1);
  // Ended already: End posts nothing more.
  dde.send("End"_m);
  EXPECT_EQ(ends, 1);
  // Gives a surplus terminate time to reach the server, which would show in the log as "terminate
  // unknown".
  cz::test::pumpUntil([] { return false; }, 300);
  std::vector<std::string> log = server.finish();
  EXPECT_TRUE(hasLine(log, "terminate answer"));
  EXPECT_FALSE(hasLine(log, "terminate unknown"));
}

TEST(Dde, WithoutAServerExecuteSaysSoAndDoesNotWait) {
  ClientWindow client;
  std::string service = uniqueName("CzNobody");
  Item dde = conversation(service);
  EXPECT_EQ(serverOf(dde), nullptr);
  // Execute reports the missing server in a dialog and does not return until it is closed, so the
  // answerer must be in place before the call.
  cz::test::DialogAnswerer answerer(IDOK);
  DWORD start = GetTickCount();
  EXPECT_FALSE(dde.send("Execute"_m, "[x]").log());
  EXPECT_LT(GetTickCount() - start, 3000u);
  ASSERT_EQ(answerer.count(), 1);
  EXPECT_NE(answerer.answers()[0].text.find("DDE Object not properly initialized!"),
            std::string::npos);
  dde.send("End"_m);
  // End has to drop the service's atom even though no conversation came about.
  EXPECT_EQ(GlobalFindAtomA(service.c_str()), 0);
}

TEST(Dde, SilentServerEndsTheWaitByTheTimeoutWithLittleProcessorTime) {
  ClientWindow client;
  std::string service = uniqueName("CzSilent");
  Server server("silent", service);
  Item dde = conversation(service);
  dde[D::nTimeout] = 1.5;
  double cpuBefore = processSeconds();
  DWORD start = GetTickCount();
  EXPECT_FALSE(dde.send("Execute"_m, "[x]").log());
  double waited = (GetTickCount() - start) / 1000.0;
  double cpu = processSeconds() - cpuBefore;
  std::printf("waited %.2f s using %.3f s of processor time (ratio %.3f)\n", waited, cpu,
              cpu / waited);
  // A little under the 1.5 seconds of nTimeout, because GetTickCount moves in steps of some 10 to
  // 16 ms.
  EXPECT_GE(waited, 1.4);
  // A wait that kept polling would use about as much processor time as it lasts. For 1.5 seconds
  // the limit is 0.375.
  EXPECT_LT(cpu, waited / 4);
  EXPECT_TRUE(hasLine(server.finish(), "execute 5b785d"));
}

// A timer procedure is handed no pointer of the caller's, so the process to end is passed through
// this variable.
HANDLE serverToKill = nullptr;
// Killing the timer first makes it fire once. A timer without a window runs only when its thread
// dispatches messages, here inside the wait of Execute.
void CALLBACK killTheServer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  TerminateProcess(serverToKill, 9);
}
void CALLBACK postQuit(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PostQuitMessage(7);
}

TEST(Dde, ServerThatGoesAwayEndsTheWait) {
  ClientWindow client;
  // One leaves right after the initiate, one is killed during the wait.
  for (const char* mode : {"exiting", "silent"}) {
    std::string service = uniqueName("CzGone");
    Server server(mode, service);
    Item dde = conversation(service);
    ASSERT_EQ(serverOf(dde), server.window()) << mode;
    // Well above the 5 seconds allowed below, so a wait that ended only by its timeout would fail
    // the test.
    dde[D::nTimeout] = 8;
    serverToKill = server.process();
    // The silent server dies 300 ms into the wait. The exiting one is gone before Execute starts,
    // so the command goes to a window that no longer exists.
    if (std::string(mode) == "silent")
      SetTimer(nullptr, 0, 300, killTheServer);
    else
      WaitForSingleObject(server.process(), 5000);
    DWORD start = GetTickCount();
    EXPECT_FALSE(dde.send("Execute"_m, "[x]").log()) << mode;
    EXPECT_LT(GetTickCount() - start, 5000u) << mode;
    dde.send("End"_m);
  }
}

TEST(Dde, QuitDuringTheWaitEndsItAndStaysForTheLoop) {
  Item wnd = newDdeWindow();
  std::string service = uniqueName("CzQuit");
  Server server("silent", service);
  static Item dde;
  // Starts as true so that the check after the loop fails if the callback stops early: an ASSERT
  // inside it leaves only the callback, not the test.
  static bool answer = true;
  static DWORD waited = 0;
  probe::runInLoop(wnd, [&] {
    dde = conversation(service);
    ASSERT_EQ(serverOf(dde), server.window());
    dde[D::nTimeout] = 8;
    SetTimer(nullptr, 0, 200, postQuit);
    DWORD start = GetTickCount();
    answer = dde.send("Execute"_m, "[x]").log();
    waited = GetTickCount() - start;
  });
  EXPECT_FALSE(answer);
  EXPECT_LT(waited, 5000u);
  dde.send("End"_m);
  // A static Item would otherwise keep the conversation until the process ends.
  dde = Item();
  // Outside a loop the quit is put back as well.
  ClientWindow client;
  Item second = conversation(service);
  second[D::nTimeout] = 8;
  SetTimer(nullptr, 0, 200, postQuit);
  EXPECT_FALSE(second.send("Execute"_m, "[y]").log());
  MSG m;
  // Besides proving that the quit is still queued, this removes it, so that it cannot end the
  // message loop of a later test.
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  second.send("End"_m);
}

TEST(Dde, SecondServerAnsweringTheInitiateIsTerminated) {
  ClientWindow client;
  std::string service = uniqueName("CzTwice");
  // Both servers answer to the same name, and which of them answers first is not fixed. The test
  // takes either and sorts the logs by the one chosen.
  Server first("normal", service), second("normal", service);
  Item dde = conversation(service);
  HWND chosen = serverOf(dde);
  ASSERT_TRUE(chosen == first.window() || chosen == second.window());
  EXPECT_TRUE(dde.send("Execute"_m, "[x]").log());
  cz::test::pumpUntil([] { return false; }, 300);
  dde.send("End"_m);
  cz::test::pumpUntil([] { return false; }, 300);
  std::vector<std::string> firstLog = first.finish(), secondLog = second.finish();
  const auto& kept = chosen == first.window() ? firstLog : secondLog;
  const auto& extra = chosen == first.window() ? secondLog : firstLog;
  EXPECT_TRUE(hasLine(kept, "execute 5b785d"));
  // The server not chosen sees the initiate and a terminate, and none of the commands.
  EXPECT_EQ(extra,
            (std::vector<std::string>{"initiate " + service + " Topic", "terminate answered"}));
  EXPECT_EQ(GlobalFindAtomA(service.c_str()), 0);
}

TEST(Dde, TerminateFromAnUnknownWindowIsIgnored) {
  ClientWindow client;
  std::string service = uniqueName("CzStranger");
  Server server("normal", service);
  Item dde = conversation(service);
  // A conversation no server answered is in the list as well.
  Item unanswered = conversation(uniqueName("CzNobody"));
  // A window that belongs to no conversation. The recorder would count a terminate posted back to
  // it as an answer.
  HWND stranger = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  cz::test::MessageRecorder recorder(stranger);
  PostMessageA(probe::hwndOf(client.wnd), WM_DDE_TERMINATE, WPARAM(stranger), 0);
  cz::test::pumpUntil([] { return false; }, 300);
  EXPECT_EQ(recorder.count(WM_DDE_TERMINATE), 0);
  // The conversation with the real server goes on.
  EXPECT_TRUE(dde[D::lActive].log());
  EXPECT_TRUE(dde.send("Execute"_m, "[x]").log());
  dde.send("End"_m);
  unanswered.send("End"_m);
  DestroyWindow(stranger);
}

// The client window's acknowledgements, looked into before the library
// takes them: the command blocks they give back.
struct AckWatch {
  // A window procedure has no object to work on, so the previous procedure and the list are
  // static, and only one watch can be in place at a time.
  static inline WNDPROC previous = nullptr;
  static inline std::vector<HGLOBAL> blocks;
  HWND hwnd;

  static LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    UINT_PTR status = 0, block = 0;
    // Unpacking only reads lParam. Its packed memory must stay valid, because the message goes on
    // unchanged to the library's procedure.
    if (msg == WM_DDE_ACK && UnpackDDElParam(WM_DDE_ACK, lParam, &status, &block))
      blocks.push_back(HGLOBAL(block));
    return CallWindowProcA(previous, h, msg, wParam, lParam);
  }
  explicit AckWatch(HWND h) : hwnd(h) {
    blocks.clear();
    previous = WNDPROC(SetWindowLongPtrA(h, GWLP_WNDPROC, LONG_PTR(proc)));
  }
  // Locals go in reverse order, so a watch declared after the client window puts the old procedure
  // back while that window still exists.
  ~AckWatch() { SetWindowLongPtrA(hwnd, GWLP_WNDPROC, LONG_PTR(previous)); }
};

TEST(Dde, CommandBlocksComeBackAndAreFreed) {
  ClientWindow client;
  std::string service = uniqueName("CzBlocks");
  Server server("normal", service);
  Item dde = conversation(service);
  // Set up only after the initiate: the acknowledgements of an initiate carry two plain atoms in
  // lParam, not packed memory that could be unpacked.
  AckWatch watch(probe::hwndOf(client.wnd));
  EXPECT_TRUE(dde.send("Execute"_m, "[abc]").log());
  EXPECT_TRUE(dde.send("Execute"_m, "[defg]").log());
  ASSERT_EQ(AckWatch::blocks.size(), 2u);
  // GlobalFlags gives GMEM_INVALID_HANDLE for a handle that has been freed.
  for (HGLOBAL block : AckWatch::blocks) EXPECT_EQ(GlobalFlags(block), UINT(GMEM_INVALID_HANDLE));
  dde.send("End"_m);
}

TEST(Dde, AnswerAfterTheTimeoutStillFreesTheBlock) {
  ClientWindow client;
  std::string service = uniqueName("CzLate");
  Server server("late", service);
  Item dde = conversation(service);
  // Shorter than the late server takes to answer, so Execute gives up first and the
  // acknowledgement arrives when nobody waits for it.
  dde[D::nTimeout] = 0.3;
  AckWatch watch(probe::hwndOf(client.wnd));
  EXPECT_FALSE(dde.send("Execute"_m, "[slow]").log());
  ASSERT_TRUE(cz::test::pumpUntil([] { return !AckWatch::blocks.empty(); }, 3000));
  cz::test::pumpPending();
  EXPECT_EQ(GlobalFlags(AckWatch::blocks[0]), UINT(GMEM_INVALID_HANDLE));
  // The next command waits for its own answer, not the late one.
  dde[D::nTimeout] = 5;
  EXPECT_TRUE(dde.send("Execute"_m, "[next]").log());
  dde.send("End"_m);
  std::vector<std::string> log = server.finish();
  EXPECT_TRUE(hasLine(log, "execute " + hex("[next]")));
}

}  // namespace
