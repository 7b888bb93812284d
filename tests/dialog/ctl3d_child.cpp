// A program that the CTL3D tests start with the stand-in CTL3D32.DLL beside
// it, chosen by WINEDLLOVERRIDES.  Its exit code holds one bit per fault:
// 1 the look did not go on, 2 turning it off did not answer .F., 4 the box
// "no aparece" ("ok") did not show exactly once.
#include <windows.h>

#include "corvane/runtime.h"
#include "gui_test.h"

using namespace cz;

CZ_FUNCTION(MAIN) {
  HWND edit = CreateWindowA("EDIT", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
  Item hEdit = std::int64_t(reinterpret_cast<UINT_PTR>(edit));
  int faults = 0;
  {
    test::DialogAnswerer boxes(IDOK);
    if (!call("CTL3DLOOK"_f, hEdit, true).log()) faults |= 1;
    if (call("CTL3DLOOK"_f, hEdit, false).log()) faults |= 2;
    auto answers = boxes.answers();
    if (answers.size() != 1 || answers[0].caption != "ok" ||
        answers[0].text.find("no aparece") == std::string::npos)
      faults |= 4;
  }
  DestroyWindow(edit);
  call("ERRORLEVEL"_f, faults);
  return Item();
}
