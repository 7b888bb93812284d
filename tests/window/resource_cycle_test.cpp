// Resource cycles: a thousand rounds of opening and closing a window with
// its own font, brush, timer and accelerator table.  Afterwards the
// resource tracker lists what it listed before, and the run time's live
// containers, the process's kernel handles and the GDI and USER objects
// are back where they started (the last two are answered as 0 by Wine).
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "corvane/acctable.h"
#include "corvane/brush.h"
#include "corvane/font.h"
#include "corvane/timer.h"
#include "graphics_support.h"
#include "gui_test.h"
#include "probe_window.h"

using namespace probe;

namespace {

struct Counts {
  std::size_t containers;
  DWORD handles, gdi, user;
  std::vector<std::string> tracked;  // the tracker's entries
};

// The entries of the tracker's listing ("TYPE,handle,calls"), without the
// time each line is stamped with.
std::vector<std::string> trackedEntries() {
  std::vector<std::string> entries;
  std::istringstream listing(graphics::trackerListing());
  for (std::string line; std::getline(listing, line);) {
    std::size_t stamp = line.find(": ");
    std::string entry = stamp == std::string::npos ? line : line.substr(stamp + 2);
    if (entry.find(',') != std::string::npos) entries.push_back(entry);
  }
  return entries;
}

Counts countsNow() {
  collectGarbage();
  Counts c;
  c.containers = liveContainers();
  GetProcessHandleCount(GetCurrentProcess(), &c.handles);
  c.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  c.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  c.tracked = trackedEntries();
  return c;
}

// One window with its own resources, opened, run for a moment and closed.
void openAndClose(int round) {
  Item wnd = TWindow::New();
  HWND hWnd = hwndOf(wnd);
  ASSERT_TRUE(IsWindow(hWnd));

  // A face and height of the round's own, so that no cache keeps it.
  Item font = TFont::New({.cFaceName = "Arial", .nWidth = 0, .nHeight = -(8 + round % 24)});
  wnd.send("SetFont"_m, font);
  font.send("End"_m);  // the window holds it now
  Item brush = TBrush::New({.nRGBColor = std::int64_t(RGB(round % 256, 40, 80))});
  wnd.send("SetBrush"_m, brush);
  brush.send("End"_m);
  Item timer = TTimer::New({.nInterval = 5, .oWnd = wnd});
  timer.send("Activate"_m);
  Item keys = TAccTable::New();
  keys.send("Add"_m, VK_F2, FVIRTKEY, 100 + round);
  keys.send("Activate"_m);
  cz::test::pumpPending();

  timer.send("End"_m);
  keys.send("End"_m);
  ASSERT_TRUE(wnd.send("End"_m).log());
  ASSERT_TRUE(cz::test::pumpUntil([&] { return !IsWindow(hWnd); }));
}

TEST(ResourceCycles, AThousandWindowsWithTheirResourcesLeaveNothingBehind) {
  openAndClose(0);  // classes, caches and the first-use state of Windows
  Counts before = countsNow();
  for (int round = 1; round <= 1000; ++round) {
    openAndClose(round);
    if (HasFatalFailure()) return;
  }
  Counts after = countsNow();
  EXPECT_EQ(after.tracked, before.tracked);
  EXPECT_EQ(after.containers, before.containers);
  EXPECT_EQ(after.handles, before.handles);
  EXPECT_LE(after.gdi, before.gdi);
  EXPECT_LE(after.user, before.user);
}

}  // namespace
