// TWindow's side of DDE: as a server it answers initiates, executes and its
// clients' terminates, through bDdeInit and bDdeExecute; as the client
// window of TDde it hands the servers' acknowledgements and terminates on to
// DDEACK and DDETERMINATE.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "corvane/messages.h"
#include "corvane/window.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;

namespace {

constexpr int kFAck = 0x8000;  // the accepted bit of an acknowledgement's status

// The conversations the windows serve, as {server window, client window}.
struct Served {
  std::uint32_t server, client;
  bool operator==(const Served&) const = default;
};
std::vector<Served> served;

Served servedBy(const Item& self, const Item& hWndClient) {
  return {std::uint32_t(self[W::hWnd].nl()), std::uint32_t(hWndClient.nl())};
}

}  // namespace

namespace cz {

// DdeInitiate(hWndClient, nAppAtom, nTopicAtom): the window takes part when
// bDdeInit answers NIL, a value that is no logical, or .T.  The answer
// carries atoms of its own, which the client deletes.
Item TWindow_DdeInitiate(Frame& f) {
  const Item& self = f.self();
  const Item& bDdeInit = self[W::bDdeInit];
  if (!isSet(bDdeInit)) return Item();
  Item cApplication = call("GLOBALGETATOMNAME"_f, f[2]);
  Item cTopic = call("GLOBALGETATOMNAME"_f, f[3]);
  Item answer = bDdeInit.eval(f[1], cApplication, cTopic);
  if (answer.isLogical() && !answer.log()) return Item();
  call("SENDMESSAGE"_f, f[1], WM_DDE_ACK, self[W::hWnd],
       call("NMAKELONG"_f, call("GLOBALADDATOM"_f, cApplication), call("GLOBALADDATOM"_f, cTopic)));
  std::erase_if(served, [](const Served& s) {
    return !call("ISWINDOW"_f, s.server).log() || !call("ISWINDOW"_f, s.client).log();
  });
  served.push_back(servedBy(self, f[1]));
  return Item();
}

// DdeExecute(hWndClient, nLParam): bDdeExecute gets the command; the
// acknowledgement gives the client its command block back, positive unless
// the block answered .F. (the command refused).
Item TWindow_DdeExecute(Frame& f) {
  const Item& self = f.self();
  const Item& hWndClient = f[1];
  const Item& hCommands = f[2];
  Item answer = evalIfSet(self[W::bDdeExecute], hWndClient, call("DDEGETCOMMAND"_f, hCommands));
  bool refused = answer.isLogical() && !answer.log();
  Item ack = call("PACKDDELPARAM"_f, WM_DDE_ACK, refused ? 0 : kFAck, hCommands);
  if (call("POSTMESSAGE"_f, hWndClient, WM_DDE_ACK, self[W::hWnd], ack).num() == 0) {
    // The client is gone: nobody else frees the pair or the block.
    call("FREEDDELPARAM"_f, WM_DDE_ACK, ack);
    call("GLOBALFREE"_f, hCommands);
  }
  return Item();
}

Item TWindow_DdeAck(Frame& f) { return call("DDEACK"_f, f[1], f[2]); }

// DdeTerminate(hWndClient): a client of this window ends its conversation
// and gets the answer; any other terminate is the client side's.
Item TWindow_DdeTerminate(Frame& f) {
  const Item& self = f.self();
  auto it = std::find(served.begin(), served.end(), servedBy(self, f[1]));
  if (it == served.end()) return call("DDETERMINATE"_f, f[1]);
  served.erase(it);
  call("POSTMESSAGE"_f, f[1], WM_DDE_TERMINATE, self[W::hWnd], 0);
  return Item();
}

}  // namespace cz
