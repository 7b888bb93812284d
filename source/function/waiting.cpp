// Waiting: the wait window of MSGRUN and MSGWAIT, shown while an action
// runs; WAITSECONDS keeps the processor busy for a time, STOPUNTIL handles
// messages until a condition holds.
#include "waiting.h"

#include <windows.h>

#include <algorithm>

#include "corvane/dialog.h"
#include "corvane/runtime.h"

namespace cz {
namespace {

using W = TWindowData;
using D = TDialogData;

std::uint32_t tickCount() { return std::uint32_t(call("GETTICKCOUNT"_f).i64()); }

// The wait window: a caption only with a title; text rows and columns sized
// to the text.
Item waitWindow(const std::string& text, const Item& title) {
  auto columns = [](std::size_t length) { return std::int64_t(length) + 4; };
  if (call("EMPTY"_f, title).log())
    return TDialog::New({.nTop = 0,
                         .nLeft = 0,
                         .nBottom = 3,
                         .nRight = columns(text.size()),
                         .nStyle = std::int64_t(DS_MODALFRAME | WS_POPUP) & 0xFFFFFFFF});
  std::string caption = call("CVALTOCHAR"_f, title).str();
  return TDialog::New({.nTop = 0,
                       .nLeft = 0,
                       .nBottom = 4,
                       .nRight = columns(std::max(text.size(), caption.size())),
                       .cCaption = caption,
                       .nStyle = DS_MODALFRAME});
}

}  // namespace

// MSGRUN([cText = "Please, wait..."], [cTitle], [bAction = {|| WAITSECONDS(1)}]):
// bAction gets the wait window once it shows; the window closes when the
// action ends, however it ends.
CZ_FUNCTION(MSGRUN) {
  std::string text = f[1].isNil() ? "Please, wait..." : call("CVALTOCHAR"_f, f[1]).str();
  Item action = f[3].isBlock() ? f[3] : block([] { call("WAITSECONDS"_f, 1); });
  Item dlg = waitWindow(text, f[2]);
  dlg[W::cMsg] = text;
  Item width = dlg[W::nRight] - dlg[W::nLeft];
  dlg[D::bStart] = block(with(dlg, action), [](Item& dlg, Item& action) {
    try {
      action.eval(dlg);
    } catch (...) {
      dlg.send("End"_m);
      throw;
    }
    dlg.send("End"_m);
    call("SYSREFRESH"_f);
  });
  Item painted = block(with(width), [](Item& width, const Item&, const Item&, const Item& dlg) {
    dlg.send("Say"_m, 11, 0, call("XPADC"_f, dlg[W::cMsg], width), Item(), Item(), Item(), true);
  });
  TDialog::Activate(dlg, {.bPainted = painted, .lCentered = true});
  return Item();
}

// MSGWAIT(cText, [cTitle], [nSeconds = 4])
CZ_FUNCTION(MSGWAIT) {
  Item seconds = f[3].isNil() ? Item(4) : f[3];
  return call("MSGRUN"_f, f[1], f[2],
              block(with(seconds), [](Item& seconds) { call("WAITSECONDS"_f, seconds); }));
}

// WAITSECONDS([nSeconds = 1]): dispatches nothing meanwhile.
CZ_FUNCTION(WAITSECONDS) {
  double wait = f[1].isNil() ? 1000.0 : f[1].num() * 1000.0;
  std::uint32_t start = tickCount();
  while (ticksElapsed(start, tickCount()) < wait) {
  }
  return Item();
}

// STOPUNTIL(bCondition): the condition is asked first.  Anything but a
// block raises EVAL's error once instead of waiting for ever.
CZ_FUNCTION(STOPUNTIL) {
  if (!f[1].isBlock()) return call("EVAL"_f, f[1]);
  while (!call("EVAL"_f, f[1]).log()) {
    call("WAITMESSAGE"_f);
    call("SYSREFRESH"_f);
  }
  return Item();
}

}  // namespace cz
