// TDde, the client of DDE conversations, and DDEACK and DDETERMINATE, which
// the window class calls for the servers' WM_DDE_ACK and WM_DDE_TERMINATE.
// The application window is the client window of every conversation.
#include "corvane/dde.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "corvane/messages.h"
#include "corvane/window.h"
#include "object_helpers.h"

using namespace cz;

namespace cz {
namespace {

using D = TDdeData;
using W = TWindowData;

constexpr int kFAck = 0x8000;  // the accepted bit of an acknowledgement's status
constexpr int kWaitTickMs = 50;

// The module's state: the conversations in creation order, the one whose
// initiate is being broadcast, and the command blocks posted and not yet
// given back, each with its answer once it came.
Item& conversations() {
  static Item list = Item::array();
  return list;
}
Item& activating() {
  static Item conversation;
  return conversation;
}

struct PostedCommand {
  std::uint32_t server, block;
  bool waiting = true;  // Execute still waits for the answer
  bool answered = false, accepted = false;
};
std::vector<PostedCommand> posted;

std::uint32_t word32(const Item& v) { return std::uint32_t(v.nl()); }

Item clientWindow() { return call("GETWNDAPP"_f); }

Item serverWindow(const Item& conversation) {
  const Item& server = conversation[D::oWndServer];
  return server.isObject() ? server[W::hWnd] : Item();
}

std::vector<PostedCommand>::iterator findPosted(std::uint32_t server, std::uint32_t block) {
  return std::find_if(posted.begin(), posted.end(), [&](const PostedCommand& p) {
    return p.server == server && p.block == block;
  });
}

bool hasPosted(std::uint32_t server) {
  return std::any_of(posted.begin(), posted.end(),
                     [&](const PostedCommand& p) { return p.server == server; });
}

// The answer to an initiate: the first server becomes the conversation's,
// any later one is told at once that the conversation is over.  The two
// atoms of the answer are the client's to delete.
void initiateAnswered(const Item& conversation, const Item& hWndServer, std::uint32_t lParam) {
  call("GLOBALDELATOM"_f, lParam & 0xFFFFu);
  call("GLOBALDELATOM"_f, lParam >> 16);
  if (conversation[D::oWndServer].isObject()) {
    call("POSTMESSAGE"_f, hWndServer, WM_DDE_TERMINATE, clientWindow(), 0);
    return;
  }
  Item server = TWindowClass().instance();
  server[W::hWnd] = hWndServer;
  conversation[D::oWndServer] = server;
  conversation[D::lActive] = true;
}

// The answer to an execute: the packed status and command block; the block
// goes back to the client, which frees it with the packed pair.
void executeAnswered(std::uint32_t server, const Item& nLParam) {
  Item status, block;
  call("UNPACKDDELPARAM"_f, WM_DDE_ACK, nLParam, Item::ref(status), Item::ref(block));
  call("FREEDDELPARAM"_f, WM_DDE_ACK, nLParam);
  auto it = findPosted(server, word32(block));
  if (it == posted.end()) return;
  call("GLOBALFREE"_f, block);
  if (!it->waiting) {  // the answer came after Execute gave up
    posted.erase(it);
    return;
  }
  it->answered = true;
  it->accepted = (word32(status) & kFAck) != 0;
}

// Pumps messages until the command is answered, the server window is gone,
// a WM_QUIT came (left in the queue for the loop) or the time is up.  A
// thread timer wakes the wait now and then to look at the clock.
void waitForAnswer(std::uint32_t server, std::uint32_t block, double seconds) {
  const std::uint32_t limitMs = std::uint32_t(std::max(0.0, seconds) * 1000);
  const std::uint32_t start = word32(call("GETTICKCOUNT"_f));
  Item tick = call("SETTIMER"_f, 0, 0, kWaitTickMs, 0);
  for (;;) {
    if (!call("SYSREFRESH"_f).log()) {
      if (!call("LWRUNNING"_f).log()) call("POSTQUITMESSAGE"_f, 0);
      break;
    }
    auto it = findPosted(server, block);
    if (it == posted.end() || it->answered || !call("ISWINDOW"_f, server).log()) break;
    if (word32(call("GETTICKCOUNT"_f)) - start >= limitMs) break;
    call("WAITMESSAGE"_f);
  }
  call("KILLTIMER"_f, 0, tick);
}

// Blocks posted to servers that have gone since: nobody gives them back.
void freeBlocksOfGoneServers() {
  std::erase_if(posted, [](const PostedCommand& p) {
    if (call("ISWINDOW"_f, p.server).log()) return false;
    call("GLOBALFREE"_f, p.block);
    return true;
  });
}

Item TDde_Execute(Frame& f) {
  const Item& self = f.self();
  const Item& cCommand = f[1];
  freeBlocksOfGoneServers();
  Item hWndServer = serverWindow(self);
  if (hWndServer.isNil() || !self[D::lActive].log()) {
    call("MSGALERT"_f, "DDE Object not properly initialized!");
    return false;
  }
  const std::uint32_t server = word32(hWndServer);
  Item block = call("DDECOMMAND"_f, cCommand);
  if (!hasHandle(block)) return false;
  if (call("POSTMESSAGE"_f, hWndServer, WM_DDE_EXECUTE, clientWindow(), block).num() == 0) {
    call("GLOBALFREE"_f, block);
    return false;
  }
  posted.push_back({server, word32(block)});
  waitForAnswer(server, word32(block), self[D::nTimeout].num());
  // A server that is gone never gives the block back; one that is silent
  // still may, and its late answer frees it.
  auto it = findPosted(server, word32(block));
  bool accepted = it != posted.end() && it->answered && it->accepted;
  if (it != posted.end()) {
    if (it->answered)
      posted.erase(it);
    else
      it->waiting = false;
  }
  freeBlocksOfGoneServers();
  return accepted;
}

Item TDde_End(Frame& f) {
  const Item& self = f.self();
  if (self[D::lActive].log()) {
    call("POSTMESSAGE"_f, serverWindow(self), WM_DDE_TERMINATE, clientWindow(), 0);
    Item bEnd = self[D::bEnd];
    self[D::bEnd] = Item();
    self[D::lActive] = false;
    evalIfSet(bEnd);
  }
  for (int atom : {D::nService, D::nTopic, D::nItem}) {
    if (hasHandle(self[atom])) call("GLOBALDELATOM"_f, self[atom]);
    self[atom] = 0;
  }
  // No server will ever end a conversation that never had one.
  if (serverWindow(self).isNil()) eraseSame(conversations(), self);
  return Item();
}

}  // namespace

CZ_CLASS(TDde, HBObject) {
  c.init(D::nTimeout, 5);
  // New(cService, cTopic, [cItem], [bAction], [bEnd])
  c.method("New", [](const Item& self, const Item& cService, const Item& cTopic, const Item& cItem,
                     const Item& bAction, const Item& bEnd) {
    self[D::nService] = call("GLOBALADDATOM"_f, cService);
    self[D::nTopic] = call("GLOBALADDATOM"_f, cTopic);
    self[D::nItem] = call("GLOBALADDATOM"_f, cItem);
    self[D::bAction] = bAction;
    self[D::bEnd] = bEnd;
    self[D::lActive] = false;
    conversations().push(self);
    return self;
  });
  c.method("Activate", [](const Item& self) {
    struct Broadcast {
      Item kept;
      explicit Broadcast(const Item& self) : kept(std::exchange(activating(), self)) {}
      ~Broadcast() { activating() = kept; }
    } broadcast(self);
    call("SENDMESSAGE"_f, -1, WM_DDE_INITIATE, clientWindow(),
         call("NMAKELONG"_f, self[D::nService], self[D::nTopic]));
    return Item();
  });
  c.method("Execute", TDde_Execute);
  c.method("End", TDde_End);
}

Item TDde::New(const TDdeNew& a, const Class& cls) {
  return cls.instance().send("New"_m, a.cService, a.cTopic, a.cItem, a.bAction, a.bEnd);
}

}  // namespace cz

// DDEACK(hWndServer, nLParam): during an initiate, a server's answer; else
// the answer to a command posted to that server.  Answers from other
// windows are left alone.
CZ_FUNCTION(DDEACK) {
  const Item& hWndServer = f[1];
  const std::uint32_t server = word32(hWndServer);
  if (activating().isObject()) {
    initiateAnswered(activating(), hWndServer, word32(f[2]));
  } else if (hasPosted(server)) {
    executeAnswered(server, f[2]);
  }
  return Item();
}

// DDETERMINATE(hWndServer): the server ends its conversation; the client
// answers (End) and forgets it.  A terminate from a window that is no
// conversation's server is ignored: answering it could start an endless
// exchange of terminates.
CZ_FUNCTION(DDETERMINATE) {
  const Item& list = conversations();
  for (std::size_t i = 1, n = list.len(); i <= n; ++i) {
    Item conversation = list[i];
    if (!sameHandle(serverWindow(conversation), f[1])) continue;
    conversation.send("End"_m);
    eraseSame(list, conversation);
    break;
  }
  return Item();
}
