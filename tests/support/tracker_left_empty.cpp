// At the end of the test program the resource tracker lists nothing but the
// built-in cursors, which the library keeps for the life of the process:
// every other tracked object a test made was deleted again.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "graphics_support.h"
#include "winapi/cursor_masks.h"

namespace {

using cz::win::BuiltInCursor;

class TrackerLeftEmpty : public ::testing::Environment {
  void TearDown() override {
    std::set<std::string> kept;
    for (BuiltInCursor c : {BuiltInCursor::Hand, BuiltInCursor::Catch, BuiltInCursor::Stop,
                            BuiltInCursor::Drag, BuiltInCursor::OpenHand})
      kept.insert("CUR," +
                  std::to_string(reinterpret_cast<std::uintptr_t>(cz::win::builtInCursor(c))) +
                  ",");
    std::string left;
    for (const std::string& entry : graphics::trackerEntries())
      if (!kept.count(entry.substr(0, entry.find(',', 4) + 1))) left += entry + "\n";
    EXPECT_EQ(left, "") << "tracked objects still alive at the end of the program";
  }
};

const auto* installed = ::testing::AddGlobalTestEnvironment(new TrackerLeftEmpty);

}  // namespace
