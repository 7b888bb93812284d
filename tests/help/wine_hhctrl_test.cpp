// Wine's own hhctrl.ocx on a compiled help file that chmcmd built: every HTML
// Help call of the library reaches it and returns (what it shows cannot be
// seen without Gecko).
#include <gtest/gtest.h>

#include <string>

#include "corvane/runtime.h"
#include "gui_test.h"
#include "help_support.h"

using namespace cz;

namespace {

TEST(WineHtmlHelp, EveryCallOnACompiledFileReturns) {
  std::string chm = helptest::programDirectory() + "sample.chm";
  ASSERT_NE(GetFileAttributesA(chm.c_str()), INVALID_FILE_ATTRIBUTES) << chm;
  helptest::ActiveOwner owner;
  cz::test::DialogAnswerer answerer(IDCANCEL);  // should Wine ask for anything
  call("SETHELPFILE"_f, chm);
  call("SETHELPPOPUP"_f, "popups.txt");

  EXPECT_TRUE(call("HELPTOPIC"_f, "intro").isNil());
  HMODULE hh = GetModuleHandleA("hhctrl.ocx");
  ASSERT_NE(hh, nullptr);
  char path[MAX_PATH];
  GetModuleFileNameA(hh, path, MAX_PATH);
  EXPECT_NE(std::string(path).find("system32"), std::string::npos) << path;

  EXPECT_TRUE(call("HELPTOPIC"_f).isNil());
  EXPECT_TRUE(call("HELPINDEX"_f).isNil());
  EXPECT_TRUE(call("HELPSEARCH"_f, "sample").isNil());
  EXPECT_TRUE(call("CHMHELPSEARCH"_f, "sample").isNil());
  EXPECT_TRUE(call("CHMHELPPOPUP"_f, "A popup text").isNil());
  EXPECT_TRUE(call("CHMHELPPOPUP"_f, 1).isNil());  // inside the file: none there
  cz::test::pumpPending();

  call("FREEHTMLDLL"_f);
  EXPECT_EQ(GetModuleHandleA("hhctrl.ocx"), nullptr);
  call("SETHELPFILE"_f, "");
}

}  // namespace
