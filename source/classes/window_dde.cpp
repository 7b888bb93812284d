// TWindow's side of DDE: as a server it answers initiates and executes
// through bDdeInit and bDdeExecute; as the client window of TDde it hands
// the servers' acknowledgements and terminates on to DDEACK and DDETERMINATE.
#include "corvane/messages.h"
#include "corvane/window.h"
#include "object_helpers.h"

using namespace cz;
using W = TWindowData;

namespace {

constexpr int kFAck = 0x8000;  // the accepted bit of an acknowledgement's status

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
       call("NMAKELONG"_f, call("GLOBALADDATOM"_f, cApplication),
            call("GLOBALADDATOM"_f, cTopic)));
  return Item();
}

// DdeExecute(hWndClient, nLParam): bDdeExecute gets the command; the
// positive acknowledgement gives the client its command block back.
Item TWindow_DdeExecute(Frame& f) {
  const Item& self = f.self();
  const Item& hWndClient = f[1];
  const Item& hCommands = f[2];
  evalIfSet(self[W::bDdeExecute], hWndClient, call("DDEGETCOMMAND"_f, hCommands));
  Item ack = call("PACKDDELPARAM"_f, WM_DDE_ACK, kFAck, hCommands);
  if (!call("POSTMESSAGE"_f, hWndClient, WM_DDE_ACK, self[W::hWnd], ack).log()) {
    // The client is gone: nobody else frees the pair or the block.
    call("FREEDDELPARAM"_f, WM_DDE_ACK, ack);
    call("GLOBALFREE"_f, hCommands);
  }
  return Item();
}

Item TWindow_DdeAck(Frame& f) { return call("DDEACK"_f, f[1], f[2]); }

Item TWindow_DdeTerminate(Frame& f) { return call("DDETERMINATE"_f, f[1]); }

}  // namespace cz
