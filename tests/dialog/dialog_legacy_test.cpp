// The hooks of older dialog libraries: the VBX library, absent and present
// (a stand-in that notes its arguments), CTL3D32 as Wine has it and a
// stand-in without Ctl3dUnsubclassCtl; and the Find dialog as a TDialog.
#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>

#include <cstdio>
#include <string>

#include "corvane/dialog.h"
#include "dialog_support.h"
#include "gui_test.h"

using namespace dlgtest;
using cz::test::DialogAnswerer;

namespace {

Item dialogHandle;  // noted by a block

// The directory of this program, with a trailing backslash.
std::string programDir() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, n);
  return dir.substr(0, dir.find_last_of("\\/") + 1);
}

std::string hex8(std::uintptr_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(v));
  return text;
}

TEST(VbxHooks, WithoutTheLibraryTwoAlertsInOrder) {
  ASSERT_EQ(GetModuleHandleA("BIVBX10.DLL"), nullptr);
  std::vector<DialogAnswerer::Answer> answers;
  {
    DialogAnswerer boxes(IDOK);
    TDialog::New({.cResName = "PLAIN", .lVbx = true});
    answers = boxes.answers();
  }
  ASSERT_EQ(answers.size(), 2u);
  // The load's own error code, not the handle (always 0 on failure).
  EXPECT_NE(answers[0].text.find("Error code: 126 loading BIVBX10.DLL"), std::string::npos)
      << answers[0].text;
  EXPECT_NE(answers[1].text.find("VBX support not available"), std::string::npos)
      << answers[1].text;
}

TEST(VbxHooks, TheLibraryGetsWholeHandlesAndStaysUntilTerm) {
  ASSERT_TRUE(SetDllDirectoryA((programDir() + VBX_DIR).c_str()));
  Item dlg = TDialog::New({.cResName = "PLAIN", .hResources = call("GETINSTANCE"_f), .lVbx = true});
  HMODULE vbx = GetModuleHandleA("BIVBX10.DLL");
  ASSERT_NE(vbx, nullptr) << "kept loaded after VbxInit";
  TDialog::Activate(dlg, {.bInit = block([](const Item& self) {
                            dialogHandle = self[W::hWnd];
                            self.send("End"_m);
                            return Item();
                          })});
  SetDllDirectoryA(nullptr);
  auto record = reinterpret_cast<const char*(WINAPI*)()>(
      reinterpret_cast<void*>(GetProcAddress(vbx, "VbxRecord")));
  ASSERT_NE(record, nullptr);
  std::string hInstance = hex8(std::uintptr_t(GetModuleHandleA(nullptr)));
  EXPECT_EQ(std::string(record()), "VbxInit " + hInstance + " \"\"\nVbxInitDialog " +
                                       hex8(std::uintptr_t(dialogHandle.nl())) + " " + hInstance +
                                       " \"PLAIN\"\n");
  EXPECT_TRUE(call("VBXTERM"_f).log());
  EXPECT_EQ(GetModuleHandleA("BIVBX10.DLL"), nullptr);
}

// The stand-in without Ctl3dUnsubclassCtl is tried by ctl3d_child.exe, a
// program of its own that WINEDLLOVERRIDES points at it.
TEST(Ctl3dLook, WinesLibraryAnswersWithoutABox) {
  // Wine's built-in: both entry points exist, no box shows.
  HWND edit = CreateWindowA("EDIT", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
  Item hEdit = std::int64_t(std::uintptr_t(edit));
  {
    DialogAnswerer boxes(IDOK);
    Item on = call("CTL3DLOOK"_f, hEdit, true), off = call("CTL3DLOOK"_f, hEdit, false);
    EXPECT_TRUE(on.isLogical());
    EXPECT_TRUE(off.isLogical());
    EXPECT_EQ(boxes.count(), 0);
  }
  EXPECT_NE(GetModuleHandleA("CTL3D32.DLL"), nullptr);
  DestroyWindow(edit);
}

TEST(FindDialog, TwoFindDialogsShareOneMessageNumber) {
  Item owner = TDialog::New({.cResName = "PLAIN", .hResources = call("GETINSTANCE"_f)});
  TDialog::Activate(owner, {.lModal = false});
  Item first = call("DLGFINDTEXT"_f, "needle", owner);
  HWND h = hwndOf(first[W::hWnd]);
  ASSERT_TRUE(IsWindow(h));
  EXPECT_TRUE(call("OWNDFROMHWND"_f, first[W::hWnd]).sameAs(first));
  // TDialog's defaults, which its HandleEvent and Help rely on.
  EXPECT_TRUE(first[W::aControls].isArray());
  EXPECT_EQ(first[W::nResult].nl(), 0);
  EXPECT_TRUE(first[D::lHelpIcon].log());
  Item message = first.send("nFindMsgString"_m);
  EXPECT_EQ(message.nl(), std::int64_t(RegisterWindowMessageA(FINDMSGSTRINGA)));
  DestroyWindow(h);
  EXPECT_TRUE(cz::test::pumpUntil([&] { return first[W::hWnd].nl() == 0; }, 2000));

  Item second = call("DLGFINDTEXT"_f, "", owner);
  ASSERT_TRUE(IsWindow(hwndOf(second[W::hWnd])));
  EXPECT_EQ(second.send("nFindMsgString"_m).nl(), message.nl());
  DestroyWindow(hwndOf(second[W::hWnd]));
  owner.send("End"_m);
  cz::test::pumpUntil([&] { return owner[W::hWnd].nl() == 0; }, 2000);
}

}  // namespace
