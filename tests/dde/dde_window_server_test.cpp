// A window's DDE server side, with dde_client.exe in a second process as
// the client: in raw messages and through DDEML.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/dde.h"
#include "dde_processes.h"
#include "gui_test.h"

using namespace ddetest;

namespace {

using W = TWindowData;

// {lClientOfAnotherProcess, cApplication, cTopic} of the last initiate.
Item lastInitiate;
// Command texts in the order they arrive. The array outlives a test, so each test that reads it
// first puts in a new one.
Item commands = Item::array();
Item executeAnswer;  // what the server's execute block answers

Item recordInitiate(const Item& hWndClient, const Item& cApplication, const Item& cTopic) {
  DWORD owner = 0;
  GetWindowThreadProcessId(HWND(std::uintptr_t(hWndClient.nl())), &owner);
  // The owner stays 0 for a handle that is no window, so the first element is true only for a live
  // window of another process.
  lastInitiate = Item::array({owner && owner != GetCurrentProcessId(), cApplication, cTopic});
  return Item();
}

// Accepts every initiate, since its init block answers NIL and NIL does not refuse. Executes are
// noted and answered with whatever executeAnswer holds at that moment.
Item serverWindow() {
  Item wnd = newDdeWindow();
  wnd[W::bDdeInit] = block([](const Item& hWndClient, const Item& cApp, const Item& cTopic) {
    recordInitiate(hWndClient, cApp, cTopic);
    return Item();
  });
  wnd[W::bDdeExecute] = block([](const Item&, const Item& cCommand) {
    commands.push(cCommand);
    return executeAnswer;
  });
  return wnd;
}

// Without a block the window stays silent, while a block that answers NIL accepts: only .F.
// refuses, and even the number 5 counts as consent.
TEST(DdeWindowServer, InitiateIsAnsweredUnlessTheBlockSaysNo) {
  struct Case {
    const char* name;
    Item answer;
    const char* servers;
  } cases[] = {{"no block", Item(), "servers 0"},
               {".F.", false, "servers 0"},
               {"NIL", Item(), "servers 1"},
               {".T.", true, "servers 1"},
               {"a number", 5, "servers 1"}};
  for (Case& c : cases) {
    std::string service = uniqueName("CzWindowServer");
    Item wnd = newDdeWindow();
    if (std::string(c.name) != "no block") {
      // Static, so that the block can use it without a capture. It is assigned on its own line
      // because an initialiser would run for the first case alone and keep that answer for the
      // rest.
      static Item answer;
      answer = c.answer;
      wnd[W::bDdeInit] = block([](const Item& hWndClient, const Item& cApp, const Item& cTopic) {
        recordInitiate(hWndClient, cApp, cTopic);
        return answer;
      });
    }
    // Cleared so that the array left by the case before cannot pass for this one's when the block
    // is not called.
    lastInitiate = Item();
    std::vector<std::string> results = runClient("raw", service, "Orders", "[x]");
    ASSERT_FALSE(results.empty()) << c.name;
    EXPECT_EQ(results[0], c.servers) << c.name;
    if (std::string(c.name) == "no block") continue;
    // The block saw the client's window and both names.
    ASSERT_TRUE(lastInitiate.isArray()) << c.name;
    EXPECT_TRUE(lastInitiate[1].log()) << c.name;
    EXPECT_EQ(lastInitiate[2].str(), service) << c.name;
    EXPECT_EQ(lastInitiate[3].str(), "Orders") << c.name;
    // An accepted initiate adds a second result line with the names from the acknowledgement; at()
    // throws if it is missing instead of reading past the end.
    if (std::string(c.servers) == "servers 1")
      EXPECT_EQ(results.at(1), "answer " + service + " Orders") << c.name;
    DestroyWindow(probe::hwndOf(wnd));
  }
}

// The acknowledgement is positive unless the execute block answers .F.;
// either way the client gets its block back.
TEST(DdeWindowServer, RawClientGetsItsBlockBackAcknowledgedAsTheBlockAnswers) {
  // The four digits are the status word of the acknowledgement: 8000 has the positive bit set,
  // 0000 does not. NIL counts as consent here too, as it does for an initiate.
  struct Case {
    Item answer;
    const char* execute;
  } cases[] = {{Item(), "execute 8000 same"}, {true, "execute 8000 same"},
               {false, "execute 0000 same"}};
  for (const Case& c : cases) {
    std::string service = uniqueName("CzRawServer");
    Item wnd = serverWindow();
    commands = Item::array();
    executeAnswer = c.answer;
    // Quotes, a backslash and a space are in the text on purpose; runClient passes it in
    // hexadecimal, so the command line cannot alter them.
    const std::string command = "[open(\"C:\\docs\\report 1.txt\")]";
    std::vector<std::string> results = runClient("raw", service, "System", command);
    EXPECT_EQ(results, (std::vector<std::string>{"servers 1", "answer " + service + " System",
                                                 c.execute, "terminate answered"}))
        << c.execute;
    ASSERT_EQ(commands.len(), 1u);
    EXPECT_EQ(commands[1].str(), command);
    // The client deleted the answer's atoms; the window kept none.
    EXPECT_EQ(GlobalFindAtomA(service.c_str()), 0);
    DestroyWindow(probe::hwndOf(wnd));
  }
  // The last case leaves .F. behind, which would turn down the executes of the tests that follow
  // in this process.
  executeAnswer = Item();
}

// The same server window, with its blocks unchanged, has to satisfy DDEML's own connect, execute
// and disconnect, not just hand-made messages.
TEST(DdeWindowServer, DdemlClientConnectsExecutesAndDisconnects) {
  std::string service = uniqueName("CzDdemlServer");
  Item wnd = serverWindow();
  commands = Item::array();
  const std::string command = "[print(3, \"A4\")]";
  std::vector<std::string> results = runClient("ddeml", service, "System", command);
  EXPECT_EQ(results, (std::vector<std::string>{"connect ok", "execute ok", "disconnect ok"}));
  ASSERT_EQ(commands.len(), 1u);
  EXPECT_EQ(commands[1].str(), command);
}

TEST(DdeWindowServer, LibraryClientTalksToALibraryServerInTheSameProgram) {
  Item client = newDdeWindow();
  call("SETWNDAPP"_f, client[W::hWnd]);
  std::string service = uniqueName("CzOwnServer");
  Item wnd = serverWindow();
  commands = Item::array();
  static int ends = 0;
  Item dde = TDde::New({.cService = service, .cTopic = "System", .bEnd = block([] { ++ends; })});
  dde.send("Activate"_m);
  // The server window belongs to this program, so the client side holds it as an object; comparing
  // handles shows it is the very window made above.
  ASSERT_TRUE(dde[TDdeData::oWndServer].isObject());
  EXPECT_EQ(probe::hwndOf(dde[TDdeData::oWndServer]), probe::hwndOf(wnd));
  EXPECT_TRUE(dde.send("Execute"_m, "[one]").log());
  EXPECT_TRUE(dde.send("Execute"_m, "[two]").log());
  ASSERT_EQ(commands.len(), 2u);
  EXPECT_EQ(commands[2].str(), "[two]");
  // Both recorders start after the two executes, so they count just what End sets off.
  cz::test::MessageRecorder clientMessages(probe::hwndOf(client));
  cz::test::MessageRecorder serverMessages(probe::hwndOf(wnd));
  dde.send("End"_m);
  // The condition is never true, so the pump runs its full 300 ms. Stopping at the first terminate
  // would miss a surplus one that arrives later.
  cz::test::pumpUntil([] { return false; }, 300);
  // One terminate each way, and no more.
  EXPECT_EQ(serverMessages.count(WM_DDE_TERMINATE), 1);
  EXPECT_EQ(clientMessages.count(WM_DDE_TERMINATE), 1);
  // The client both sends a terminate and receives one, yet bEnd must run a single time.
  EXPECT_EQ(ends, 1);
  // Client and server share this process, and neither may leave the service name's atom behind.
  EXPECT_EQ(GlobalFindAtomA(service.c_str()), 0);
}

}  // namespace
