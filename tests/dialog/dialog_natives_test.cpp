// The dialog natives with a plain object whose HandleEvent the test scripts:
// what the two dialog procedures answer, results in 16 bits, the loop flag,
// templates refused within their length, nesting and handler errors.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "corvane/errors.h"
#include "corvane/runtime.h"

using namespace cz;

namespace {

// The script of the probes' HandleEvent: (self, nMsg, nWParam, nLParam).
std::function<Item(const Item&, UINT, const Item&, const Item&)> onMessage;

}  // namespace

// nDepth tells probes apart: the nesting test uses it as the level of the dialog, the break test
// as an offset in the result.
CZ_DATA(TDlgProbe, HBObject, nDepth);

// A probe has no behaviour of its own: whatever the dialog procedure hands to HandleEvent goes to
// the current onMessage. Since that is one global function, probes that run at the same time share
// it and are told apart by self alone.
CZ_CLASS(TDlgProbe, HBObject) {
  c.method("HandleEvent",
           [](const Item& self, const Item& nMsg, const Item& nWParam, const Item& nLParam) {
             // Calling an empty std::function throws, so without a script the probe answers NIL,
             // which leaves the message to the dialog manager.
             return onMessage ? onMessage(self, UINT(nMsg.nl()), nWParam, nLParam) : Item();
           });
}

namespace {

// Installs a script for one scope. The scripts capture locals of the test by reference, so a
// Script is declared after those locals: it is then destroyed first, also when an ASSERT leaves
// the test early, and no later message can reach dead variables.
struct Script {
  explicit Script(decltype(onMessage) f) { onMessage = std::move(f); }
  ~Script() { onMessage = nullptr; }
};

Item probe(int depth = 0) {
  Item p = TDlgProbeClass().instance();
  p[TDlgProbeData::nDepth] = depth;
  return p;
}

// A captioned popup without controls, as CDLG2CHR builds it.
Item dialogTemplate(const std::string& title = "probe", int items = 0) {
  // The item count goes into the header only; no item is appended here. With items above 0 the
  // caller has to add the CCTRL2CHR text itself, or gets a template that promises more than it
  // holds, which WhatCannotRunIsRefused relies on.
  return call("CDLG2CHR"_f, items, 10, 10, 60, 120, title,
              std::int64_t(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE));
}

// Runs the dialog to its end and gives its result, or -1 when it was refused. Handles travel as
// 64-bit integers, by way of uintptr_t so that none is sign-extended.
Item runModal(const Item& tmpl, const Item& dialog, HWND owner = nullptr) {
  return call("DIALOGBOXINDIRECT"_f, std::int64_t(std::uintptr_t(GetModuleHandleA(nullptr))), tmpl,
              std::int64_t(std::uintptr_t(owner)), dialog);
}

// Gives the new window's handle as a number, or 0 when the dialog was refused. The caller has to
// destroy the window.
Item createModeless(const Item& tmpl, const Item& dialog) {
  return call("CREATEDLGINDIRECT"_f, std::int64_t(std::uintptr_t(GetModuleHandleA(nullptr))), tmpl,
              0, dialog);
}

HWND hwndOf(const Item& h) { return reinterpret_cast<HWND>(std::uintptr_t(h.nl())); }

// The two procedures read an answer differently. The modal one passes on .T. as 1 and a nonzero
// number as itself, with 3.7 cut to 3; the modeless one accepts only .T., so 12345 counts there as
// no answer.
TEST(DialogProcedures, HandlerAnswersModalAndModeless) {
  // The procedure's answer to a colour message is the message's result; 0
  // leaves it to the dialog manager, whose own brush then comes back.
  constexpr std::int64_t kDefault = -1;
  struct Case {
    const char* what;
    Item answer;
    std::int64_t modal, modeless;
  } cases[] = {
      {"NIL", Item(), kDefault, kDefault},
      {".F.", false, kDefault, kDefault},
      {".T.", true, 1, 1},
      {"0", 0, kDefault, kDefault},
      {"a brush-like number", 12345, 12345, kDefault},
      {"a double, truncated", 3.7, 3, kDefault},
      {"a text", "x", kDefault, kDefault},
      {"an array", Item::array({1}), kDefault, kDefault},
  };
  for (bool modal : {true, false}) {
    SCOPED_TRACE(modal ? "modal" : "modeless");
    std::vector<std::int64_t> got;
    std::int64_t systemBrush = 0;
    Item answer;
    // The messages sent from within WM_INITDIALOG re-enter this function before the outer call has
    // returned; the shared variable answer tells the inner call what to give back.
    Script script([&](const Item&, UINT msg, const Item&, const Item& lParam) -> Item {
      if (msg == WM_INITDIALOG) {
        HWND hDlg = hwndOf(lParam);
        answer = Item();
        // Taken while answer is NIL, so this is the dialog manager's own brush, the value each
        // kDefault case is compared with.
        systemBrush = SendMessageA(hDlg, WM_CTLCOLORSTATIC, 0, 0);
        for (const Case& c : cases) {
          answer = c.answer;
          got.push_back(SendMessageA(hDlg, WM_CTLCOLORSTATIC, 0, 0));
        }
        answer = Item();
        // Only a modal dialog is ended here; the modeless one has to outlive its creation for the
        // check that follows it.
        if (modal) EndDialog(hDlg, 0);
        return Item();
      }
      return msg == WM_CTLCOLORSTATIC ? answer : Item();
    });
    if (modal) {
      EXPECT_EQ(runModal(dialogTemplate(), probe()).nl(), 0);
    } else {
      Item hDlg = createModeless(dialogTemplate(), probe());
      ASSERT_NE(hDlg.nl(), 0);
      // Once created, no object is reached: the dialog manager's own answer.
      answer = true;
      // Were the probe still reached, its .T. would come back as 1 instead of the brush.
      EXPECT_EQ(SendMessageA(hwndOf(hDlg), WM_CTLCOLORSTATIC, 0, 0), systemBrush);
      DestroyWindow(hwndOf(hDlg));
    }
    // With a zero brush, a default answer could not be told from a plain result of 0.
    ASSERT_NE(systemBrush, 0);
    ASSERT_EQ(got.size(), std::size(cases));
    for (std::size_t i = 0; i < got.size(); ++i) {
      std::int64_t want = modal ? cases[i].modal : cases[i].modeless;
      EXPECT_EQ(got[i], want == kDefault ? systemBrush : want) << cases[i].what;
    }
  }
}

TEST(DialogProcedures, InitDialogAnswerDecidesTheDefaultFocus) {
  // Hidden while it is made, so that no activation moves the focus.
  const std::string tmpl =
      call("CDLG2CHR"_f, 1, 10, 10, 60, 120, "focus", std::int64_t(WS_POPUP | WS_CAPTION)).str() +
      call("CCTRL2CHR"_f, 5, 5, 16, 60, 101, std::int64_t(WS_CHILD | WS_VISIBLE | WS_TABSTOP),
           "EDIT", "")
          .str();
  // .T. asks the dialog manager to set the default focus, here the edit 101 as the only control
  // with WS_TABSTOP; .F. keeps the focus as the handler left it.
  for (bool answer : {true, false}) {
    SCOPED_TRACE(answer ? ".T." : ".F.");
    // Starts as the wrong outcome, so the test fails if WM_APP never arrives.
    bool editFocused = !answer;
    HWND hDlg = nullptr;
    Script script([&](const Item&, UINT msg, const Item&, const Item& lParam) -> Item {
      if (msg == WM_INITDIALOG) {
        hDlg = hwndOf(lParam);
        // With the focus cleared first, finding it on the edit later can only be the work of the
        // dialog manager. The check is posted, not made here, because the default focus is set
        // after this handler returns.
        SetFocus(nullptr);
        PostMessageA(hDlg, WM_APP, 0, 0);
        return answer;
      }
      if (msg == WM_APP) {
        editFocused = GetFocus() == GetDlgItem(hDlg, 101);
        EndDialog(hDlg, 0);
      }
      return Item();
    });
    runModal(Item(tmpl), probe());
    EXPECT_EQ(editFocused, answer);
  }
}

TEST(DialogBoxes, ResultsTravelInSixteenBitsAndTheLoopFlagIsBack) {
  // Only the low 16 bits of a result survive: 65536 + 7 = 65543 comes back as 7, while 65535 still
  // fits and stays positive instead of turning into -1.
  struct Case {
    std::int64_t ended, result;
  } cases[] = {{7, 7}, {65536 + 7, 7}, {65535, 65535}, {0, 0}};
  ASSERT_FALSE(call("LWRUNNING"_f).log());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ended);
    bool runningInside = false;
    Script script([&](const Item&, UINT msg, const Item&, const Item& lParam) -> Item {
      if (msg == WM_INITDIALOG) {
        // Read during WM_INITDIALOG, so the flag has to be set before the dialog is created and
        // not just once its loop turns.
        runningInside = call("LWRUNNING"_f).log();
        call("ENDDIALOG"_f, lParam, c.ended);
      }
      return Item();
    });
    EXPECT_EQ(runModal(dialogTemplate(), probe()).nl(), c.result);
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(call("LWRUNNING"_f).log());
  }
}

TEST(DialogBoxes, WhatCannotRunIsRefused) {
  Item hInstance = std::int64_t(std::uintptr_t(GetModuleHandleA(nullptr)));
  const std::string good = dialogTemplate().str();
  int reached = 0;
  Script script([&](const Item&, UINT, const Item&, const Item&) -> Item {
    ++reached;
    return Item();
  });
  // Each template breaks off or overflows at another place. The fixed header fields of a Win32
  // template take at least 18 bytes, so 12 end among them; a title of 33000 characters takes 66000
  // bytes in UTF-16, more than 65536.
  struct Case {
    const char* what;
    Item tmpl, dialog;
  } cases[] = {
      {"a template cut short", Item(good.substr(0, good.size() - 6)), probe()},
      {"a header cut inside its fields", Item(good.substr(0, 12)), probe()},
      {"more items counted than held", dialogTemplate("probe", 2), probe()},
      {"an item cut short",
       Item(dialogTemplate("probe", 1).str() +
            call("CCTRL2CHR"_f, 1, 1, 9, 9, 5, 0, "BUTTON", "ok").str().substr(0, 20)),
       probe()},
      {"64 KiB or more", dialogTemplate(std::string(33000, 'x')), probe()},
      {"an object without HandleEvent", Item(good), errorNew()},
      {"a number for the object", Item(good), 5},
      {"no object", Item(good), Item()},
  };
  // A refusal shows as -1 from the modal call and as 0 from the modeless one, and it must leave
  // the loop flag off as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(runModal(c.tmpl, c.dialog).nl(), -1);
    EXPECT_EQ(createModeless(c.tmpl, c.dialog).nl(), 0);
    EXPECT_FALSE(call("LWRUNNING"_f).log());
  }
  // No message may have reached a handler: a refusal comes before any window could send one.
  EXPECT_EQ(reached, 0);
  // An empty template is a case apart: it gives 0, not the -1 of a damaged one.
  EXPECT_EQ(runModal("", probe()).nl(), 0);
  EXPECT_EQ(call("DIALOGBOX"_f, hInstance, "NO SUCH DIALOG", 0, probe()).nl(), -1);
  EXPECT_EQ(call("DIALOGBOX"_f, hInstance, 4711, 0, probe()).nl(), -1);
  EXPECT_EQ(call("CREATEDLG"_f, hInstance, "NO SUCH DIALOG", 0, probe()).nl(), 0);
  EXPECT_FALSE(call("LWRUNNING"_f).log());
  EXPECT_EQ(reached, 0);
}

TEST(DialogBoxes, TitlesOfAnyLengthAndHandlesThatAreNoDialogs) {
  const std::string title(20000, 't');
  int titleLength = 0;
  bool survived = false;
  HWND hDlg = nullptr;
  // Destroyed at once, so the number looks like a handle but belongs to no window.
  HWND stale =
      CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(stale);
  Script script([&](const Item&, UINT msg, const Item&, const Item& lParam) -> Item {
    if (msg == WM_INITDIALOG) {
      hDlg = hwndOf(lParam);
      titleLength = GetWindowTextLengthA(hDlg);
      // Neither zero, nor a dead handle, nor a window that is no dialog may end anything. The 3
      // passed here would show up as the result if one of them ended the probe's dialog.
      for (Item h : {Item(0), Item(std::int64_t(std::uintptr_t(stale))),
                     Item(std::int64_t(std::uintptr_t(GetDesktopWindow())))})
        call("ENDDIALOG"_f, h, 3);
      // A posted message is only dispatched if the modal loop still runs after those calls, so its
      // arrival proves that the dialog survived them.
      PostMessageA(hDlg, WM_APP, 0, 0);
    } else if (msg == WM_APP) {
      survived = true;
      EndDialog(GetActiveWindow(), 9);
    }
    return Item();
  });
  EXPECT_EQ(runModal(dialogTemplate(title), probe()).nl(), 9);
  // The 20000 characters take 40000 bytes in UTF-16, which is below the 64 KiB limit, and must
  // arrive uncut.
  EXPECT_EQ(titleLength, int(title.size()));
  EXPECT_TRUE(survived);
}

// Each dialog opens the next from its own WM_INITDIALOG, so at the deepest point 61 dialogs,
// depths 0 to 60, are open at once and none has finished its creation.
TEST(DialogBoxes, SixtyNestedDialogsEachReachTheirOwnObject) {
  constexpr int kDepth = 60;
  std::vector<HWND> windows;
  // -1 marks a dialog whose message never arrived.
  std::vector<int> reachedDepth(kDepth + 1, -1);
  std::vector<std::int64_t> results;
  Script script([&](const Item& self, UINT msg, const Item& wParam, const Item& lParam) -> Item {
    int depth = int(self[TDlgProbeData::nDepth].nl());
    if (msg == WM_INITDIALOG) {
      HWND hDlg = hwndOf(lParam);
      windows.push_back(hDlg);
      if (depth < kDepth) {
        // The push happens only after the inner dialog has ended, so the results are stored while
        // the nesting unwinds: results[0] is 160 from depth 60, results[59] is 101 from depth 1.
        results.push_back(runModal(dialogTemplate(), probe(depth + 1), hDlg).nl());
      } else {
        // The innermost runs; every outer dialog is still served by its own.
        for (int d = 0; d < kDepth; ++d) SendMessageA(windows[d], WM_APP, d, 0);
      }
      EndDialog(hDlg, 100 + depth);
    } else if (msg == WM_APP) {
      // wParam names the window the message was sent to, depth the object that received it; the
      // two differ if a message reaches the wrong object.
      reachedDepth[wParam.nl()] = depth;
    }
    return Item();
  });
  EXPECT_EQ(runModal(dialogTemplate(), probe(0)).nl(), 100);
  ASSERT_EQ(int(windows.size()), kDepth + 1);
  for (int d = 0; d < kDepth; ++d) EXPECT_EQ(reachedDepth[d], d) << "depth " << d;
  ASSERT_EQ(int(results.size()), kDepth);
  // Innermost first: dialog d + 1 answered 100 + d + 1 to dialog d.
  for (int i = 0; i < kDepth; ++i) EXPECT_EQ(results[i], 100 + kDepth - i) << i;
}

TEST(DialogBoxes, AHandlerBreakEndsTheDialogAndRestoresTheRun) {
  Script script([&](const Item&, UINT msg, const Item&, const Item&) -> Item {
    if (msg == WM_INITDIALOG) breakWith("from the handler");
    return Item();
  });
  Item recovered;
  // The break starts inside a window message and has to come out of the DIALOGBOXINDIRECT call
  // with its value intact.
  sequence([&] { runModal(dialogTemplate(), probe()); }, [&](Item& v) { recovered = v; });
  EXPECT_EQ(recovered.str(), "from the handler");
  EXPECT_FALSE(call("LWRUNNING"_f).log());

  // The link of the broken dialog is gone: the next one reaches its object.
  onMessage = [&](const Item& self, UINT msg, const Item&, const Item& lParam) -> Item {
    if (msg == WM_INITDIALOG) EndDialog(hwndOf(lParam), 40 + int(self[TDlgProbeData::nDepth].nl()));
    return Item();
  };
  // Depth 2 gives 40 + 2 = 42, which shows that this probe answered and not the one of depth 0
  // from the broken run.
  EXPECT_EQ(runModal(dialogTemplate(), probe(2)).nl(), 42);
}

}  // namespace
