// The customer dialog with bound controls, driven by real keys and clicks:
// from its resource and built in memory, modal and modeless.  Validation
// holds clicks back, a cancel button goes through, the navigation keys and
// mnemonics reach the controls, and the result comes back in nResult.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "corvane/control.h"
#include "corvane/dialog.h"
#include "control_support.h"
#include "dialog_support.h"

using namespace dlgtest;
using ctltest::clickAt;
using ctltest::typeChord;
using C = TControlData;

// A validated field over the system EDIT: bound to a resource item, or an
// item of an in-memory dialog.
CZ_DATA(TDlgField, TControl);

CZ_CLASS(TDlgField, TControl) {
  c.classData("lRegistered", false);
  // ReDefine(nId, oWnd, bValid)
  c.method("ReDefine", [](const Item& self, const Item& nId, const Item& oWnd, const Item& bValid) {
    self[W::bValid] = bValid;
    sendSuper(TDlgFieldClass(), self, "Redefine"_m, nId, oWnd);
    return self;
  });
  // New(nTop, nLeft, nBottom, nRight, oWnd, bValid): pixels, halved.
  c.method("New", [](const Item& self, Frame& f) {
    self[W::nTop] = f[1], self[W::nLeft] = f[2], self[W::nBottom] = f[3], self[W::nRight] = f[4];
    self[W::oWnd] = f[5];
    self[W::bValid] = f[6];
    self[W::nStyle] = std::int64_t(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
    f[5].send("DefControl"_m, self);
    return self;
  });
  c.method("cToChar",
           [](const Item& self) { return sendSuper(TDlgFieldClass(), self, "cToChar"_m, "EDIT"); });
}

namespace {

// What the actions and validations note, on the dialog's thread.
std::vector<std::string> notes;
int refusals = 0;  // 0: fields are valid; n: the first field refuses n times
Item running;      // the dialog, for the actions

struct Customer {
  Item dialog, name, city, ok, cancel;
};

Item note(const char* what) {
  notes.push_back(what);
  return Item();
}

// The dialog: fields 101 and 102, OK (id 1, default) and Cancel (id 2,
// lCancel); withoutOk leaves OK out, so that Enter has no default button.
Customer customer(bool inMemory, bool withoutOk) {
  Customer c;
  Item validName = block([]() -> Item {
    if (refusals <= 0) return true;
    --refusals;
    note("refused");
    return false;
  });
  Item okAction = block([] {
    note("ok");
    running.send("End"_m, 1);
  });
  Item cancelAction = block([] {
    note("cancel");
    running.send("End"_m, 7);
  });
  if (!inMemory) {
    c.dialog = TDialog::New(
        {.cResName = withoutOk ? "PLAIN" : "CUSTOMER", .hResources = call("GETINSTANCE"_f)});
    c.name = TDlgFieldClass().instance().send("ReDefine"_m, 101, c.dialog, validName);
    c.city = TDlgFieldClass().instance().send("ReDefine"_m, 102, c.dialog, Item());
    if (!withoutOk) {
      c.ok = TButton::ReDefine({.nId = 1, .bAction = okAction, .oWnd = c.dialog});
      c.cancel =
          TButton::ReDefine({.nId = 2, .bAction = cancelAction, .oWnd = c.dialog, .lCancel = true});
    }
  } else {
    c.dialog = TDialog::New({.nTop = 120,
                             .nLeft = 160,
                             .nBottom = 320,
                             .nRight = 560,
                             .cCaption = withoutOk ? "Plain" : "Customer",
                             .lPixel = true});
    c.name = TDlgFieldClass().instance().send("New"_m, 5, 60, 16, 180, c.dialog, validName);
    c.city = TDlgFieldClass().instance().send("New"_m, 22, 60, 33, 180, c.dialog, Item());
    if (!withoutOk) {
      c.ok = TButton::New({.nRow = 50,
                           .nCol = 60,
                           .cCaption = "&OK",
                           .oWnd = c.dialog,
                           .bAction = okAction,
                           .nWidth = 40,
                           .nHeight = 12,
                           .lDefault = true,
                           .lPixel = true});
      c.cancel = TButton::New({.nRow = 50,
                               .nCol = 110,
                               .cCaption = "Cancel",
                               .oWnd = c.dialog,
                               .bAction = cancelAction,
                               .nWidth = 40,
                               .nHeight = 12,
                               .lPixel = true,
                               .lCancel = true});
      c.ok[W::nId] = 1;
      c.cancel[W::nId] = 2;
    }
  }
  running = c.dialog;
  return c;
}

POINT centreOf(const Item& control) {
  RECT r;
  GetWindowRect(hwndOf(control[W::hWnd]), &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct Steps {
  HWND dialog;
  DWORD gui;
  const Customer& c;
  std::vector<std::string>& faults;

  HWND of(const Item& control) const { return hwndOf(control[W::hWnd]); }
  void expectFocus(const Item& control, const char* what) const {
    if (!waitFor([&] { return focusIn(gui) == of(control); }))
      faults.push_back(std::string("focus not on ") + what);
  }
};

// Runs the dialog modal or modeless until it has ended, while the steps
// type on a second thread.
void run(const Customer& c, bool modal, const char* caption,
         const std::function<void(const Steps&)>& steps, std::vector<std::string>& faults) {
  DWORD gui = GetCurrentThreadId();
  std::atomic<bool> finished{false};
  {
    Driver driver(caption, [&](HWND dialog) {
      steps(Steps{dialog, gui, c, faults});
      if (!waitFor([&] { return !IsWindow(dialog); }, 2000)) faults.push_back("still open");
      finished = true;
    });
    TDialog::Activate(c.dialog, {.lModal = modal});
    if (!modal) {
      // A modeless dialog takes its keys through the library's pump.
      while (!finished && IsWindow(hwndOf(c.dialog[W::hWnd]))) {
        call("SYSREFRESH"_f);
        Sleep(5);
      }
      while (!finished) call("SYSREFRESH"_f), Sleep(5);
    }
  }
  call("SYSREFRESH"_f);
}

TEST(DialogInput, KeysClicksAndValidationByRealInput) {
  struct Case {
    const char* what;
    bool withoutOk;
    int refuse;
    std::function<void(const Steps&)> steps;
    std::int64_t result;
    std::vector<std::string> notes;
  } cases[] = {
      {"Tab both ways, then Esc through the Cancel object",
       false,
       0,
       [](const Steps& s) {
         s.expectFocus(s.c.name, "the name at the start");
         typeChord({VK_TAB});
         s.expectFocus(s.c.city, "the city after Tab");
         typeChord({VK_SHIFT, VK_TAB});
         s.expectFocus(s.c.name, "the name after Shift+Tab");
         typeChord({VK_ESCAPE});
       },
       7,
       {"cancel"}},
      {"Enter clicks the default button",
       false,
       0,
       [](const Steps&) { typeChord({VK_RETURN}); },
       1,
       {"ok"}},
      {"Alt+O clicks OK",
       false,
       0,
       [](const Steps&) {
         typeChord({VK_MENU, 'O'});
       },
       1,
       {"ok"}},
      {"Enter without a default button moves on; Esc ends with 2",
       true,
       0,
       [](const Steps& s) {
         s.expectFocus(s.c.name, "the name at the start");
         typeChord({VK_RETURN});
         s.expectFocus(s.c.city, "the city after Enter");
         if (!IsWindow(s.dialog)) s.faults.push_back("Enter ended the dialog");
         typeChord({VK_ESCAPE});
       },
       2,
       {}},
      {"a click on OK while the name refuses is dropped; Cancel goes through",
       false,
       1000,
       [](const Steps& s) {
         s.expectFocus(s.c.name, "the name at the start");
         clickAt(centreOf(s.c.ok));
         Sleep(150);
         s.expectFocus(s.c.name, "the name after the refused click");
         // The button's command itself, arriving while the name has the
         // focus, is held back as well.
         PostMessageA(s.dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(s.of(s.c.ok)));
         Sleep(150);
         s.expectFocus(s.c.name, "the name after OK's command");
         clickAt(centreOf(s.c.cancel));
       },
       7,
       {"cancel"}},
      {"oJump takes the focus after the name",
       false,
       0,
       [](const Steps& s) {
         s.expectFocus(s.c.name, "the name at the start");
         typeChord({VK_TAB});
         s.expectFocus(s.c.ok, "OK, the name's jump");
         typeChord({VK_ESCAPE});
       },
       7,
       {"cancel"}},
  };
  for (bool inMemory : {false, true}) {
    for (bool modal : {true, false}) {
      for (const Case& k : cases) {
        SCOPED_TRACE(std::string(inMemory ? "in memory, " : "resource, ") +
                     (modal ? "modal: " : "modeless: ") + k.what);
        Customer c = customer(inMemory, k.withoutOk);
        if (std::string(k.what).rfind("oJump", 0) == 0) c.name[C::oJump] = c.ok;
        notes.clear();
        refusals = k.refuse;
        std::vector<std::string> faults;
        run(c, modal, k.withoutOk ? "Plain" : "Customer", k.steps, faults);
        refusals = 0;
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
        EXPECT_EQ(c.dialog[W::nResult].nl(), k.result);
        std::vector<std::string> acted;
        for (const std::string& n : notes)
          if (n != "refused") acted.push_back(n);
        EXPECT_EQ(acted, k.notes);
      }
    }
  }
  running = Item();
}

}  // namespace
