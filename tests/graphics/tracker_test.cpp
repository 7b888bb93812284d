// The resource tracker through the real creators and deleters: which creator
// reports which type and which reports nothing, failed creations, duplicate
// handles, the order of the listing and the call chains it records.
#include <gtest/gtest.h>
#include <process.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "graphics_support.h"

using namespace cz;
using graphics::handleOf;
using graphics::itemOf;
using graphics::trackerEntries;

namespace {

// Calls by a name known at run time, which lets the table of creators below be driven from
// strings. A creator called this way from a test has no CZ_FUNCTION above it, so the tests expect
// an empty chain for it.
Item native(const char* name, std::vector<Item> args) { return callByName(name, args); }

// A symbol can exist without a function attached, so both are checked.
bool defined(const char* name) {
  const Symbol* sym = findSymbol(name);
  return sym && sym->fn;
}

// Builds an entry in the form trackerEntries() gives. The comma after the handle stays when the
// chain is empty: type "BMP" with handle 0x7ff0 becomes "BMP,32752,".
std::string entryOf(const char* type, const Item& handle, const std::string& chain = "") {
  return std::string(type) + "," + std::to_string(handle.nl()) + "," + chain;
}

// Fetched on the first call and kept, so all rows that need a device context share one handle.
HDC screenDC() {
  static HDC dc = GetDC(nullptr);
  return dc;
}

Item instance() { return itemOf(GetModuleHandleA(nullptr)); }

// Also serves as the `destroy` of table rows, so the answer of DELETEOBJECT is checked there too.
void deleteObject(const Item& h) { EXPECT_TRUE(native("DELETEOBJECT", {h}).log()); }

// The entries listed before, followed by `added`.
std::vector<std::string> plus(std::vector<std::string> before, std::vector<std::string> added) {
  // `before` is a copy, so the caller's snapshot stays intact and can be compared again after the
  // deletions.
  before.insert(before.end(), added.begin(), added.end());
  return before;
}

TEST(TrackerCreators, EachCreatorReportsItsTypeOrNothing) {
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, nullptr);
  Item dib = native("DIBREAD", {"d8_h40.bmp"});
  ASSERT_NE(dib.nl(), 0) << "fixture missing";
  // CREATEMEMBITMAP takes the bytes of a bitmap file, while READBITMAP takes the file's name.
  const std::string bmpFile = graphics::readFile("d24_h40.bmp");
  const Item face = Item::array({-15, 0, 0, 0, 400, false, false, false, 0, 0, 0, 0, 0, "Arial"});
  const Item rect = Item::array({0, 0, 20, 30});

  // The destroyers differ because each kind of handle has its own deleting function. The answer of
  // DESTROYCURSOR is the one left unchecked.
  auto destroyCursor = [](const Item& h) { native("DESTROYCURSOR", {h}); };
  auto destroyIcon = [](const Item& h) { EXPECT_TRUE(native("DESTROYICON", {h}).log()); };
  auto deleteDC = [](const Item& h) { EXPECT_TRUE(native("DELETEDC", {h}).log()); };
  struct Case {
    const char* creator;
    std::vector<Item> args;
    const char* type;  // nullptr: not reported
    DWORD objectType;  // 0 for cursors and icons
    std::function<void(const Item&)> destroy;
  };
  // The rows down to CREATEELLIPTICRGN expect a report, those from CREATEPEN on expect none. What
  // decides is the creator, not the kind of object: READBITMAP and CREATECOMPATIBLEBITMAP both
  // yield an OBJ_BITMAP, yet only the first is listed, and the two region creators differ in the
  // same way.
  const Case cases[] = {
      {"CREATEFONT", {face}, "FONT", OBJ_FONT, deleteObject},
      {"CREATESOLIDBRUSH", {255}, "BRUSH", OBJ_BRUSH, deleteObject},
      {"CREATEHATCHBRUSH", {HS_CROSS, 0}, "BRUSH", OBJ_BRUSH, deleteObject},
      {"CREATEPATTERNBRUSH", {itemOf(pattern)}, "BRUSH", OBJ_BRUSH, deleteObject},
      {"LOADBITMAP", {instance(), "LOGO"}, "BMP", OBJ_BITMAP, deleteObject},
      {"READBITMAP", {0, "d24_h40.bmp"}, "BMP", OBJ_BITMAP, deleteObject},
      {"CREATEMEMBITMAP", {0, bmpFile}, "BMP", OBJ_BITMAP, deleteObject},
      {"DIBPALETTE", {dib}, "PAL", OBJ_PAL, deleteObject},
      {"CREATEELLIPTICRGN", {0, 0, 20, 10}, "REGION", OBJ_REGION, deleteObject},
      {"CREATEPEN", {PS_SOLID, 1, 0}, nullptr, OBJ_PEN, deleteObject},
      {"CREATEDC", {"DISPLAY", Item(), Item()}, nullptr, OBJ_DC, deleteDC},
      {"CREATECOMPATIBLEDC", {itemOf(screenDC())}, nullptr, OBJ_MEMDC, deleteDC},
      {"CREATECOMPATIBLEBITMAP", {itemOf(screenDC()), 4, 4}, nullptr, OBJ_BITMAP, deleteObject},
      {"SAVEWINDOWAREA", {itemOf(screenDC()), 0, 0, 3, 3}, nullptr, OBJ_BITMAP, deleteObject},
      {"CREATEROUNDRECTRGN", {rect, 4, 4}, nullptr, OBJ_REGION, deleteObject},
      {"LOADCURSOR", {instance(), "SQUARE"}, nullptr, 0, destroyCursor},
      {"EXTRACTICON", {"shell32.dll", 0}, nullptr, 0, destroyIcon},
  };
  // Missing creators are gathered and printed instead of failing the test, so a build that lacks
  // some still checks the others.
  std::string notYetDefined;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.creator);
    if (!defined(c.creator)) {
      notYetDefined += std::string(" ") + c.creator;
      continue;
    }
    // The snapshot is taken anew for each row, so entries that were already listed do not disturb
    // the comparison.
    const std::vector<std::string> before = trackerEntries();
    Item h = native(c.creator, c.args);
    // An assertion, because with handle 0 the type check and the deletion below would mean
    // nothing.
    ASSERT_NE(h.nl(), 0);
    if (c.objectType) {
      EXPECT_EQ(GetObjectType(handleOf<HGDIOBJ>(h)), c.objectType) << "the creator's answer";
    } else {
      // GetObjectType does not know cursors and icons, so GetIconInfo proves the handle instead.
      // It hands out new bitmaps that the caller must delete; the colour one is null for a black
      // and white image.
      ICONINFO info{};
      ASSERT_TRUE(GetIconInfo(handleOf<HICON>(h), &info));
      DeleteObject(info.hbmMask);
      if (info.hbmColor) DeleteObject(info.hbmColor);
    }
    std::vector<std::string> expected = before;
    // A reported handle must appear exactly once and at the end; for an unreported one the listing
    // must equal the snapshot.
    if (c.type) expected.push_back(entryOf(c.type, h));
    EXPECT_EQ(trackerEntries(), expected);
    c.destroy(h);
    // For unreported creators this also shows that the deletion took no other entry with it.
    EXPECT_EQ(trackerEntries(), before);
  }
  if (!notYetDefined.empty())
    std::printf("creators not defined in this build:%s\n", notYetDefined.c_str());
  // Freed only after the loop, since the rows for DIBPALETTE and CREATEPATTERNBRUSH use these two.
  native("GLOBALFREE", {dib});
  DeleteObject(pattern);
}

// A failed creation is reported with handle 0, which the listing skips and
// no deletion can reach.
TEST(TrackerCreators, FailedCreationsAreNotListed) {
  const std::vector<std::string> before = trackerEntries();
  // Three ways to fail: bytes that begin like a bitmap file but are none, a file that does not
  // exist, and a resource name the module does not have.
  EXPECT_EQ(native("CREATEMEMBITMAP", {0, "BM not a bitmap"}).nl(), 0);
  EXPECT_EQ(native("READBITMAP", {0, "no such file.bmp"}).nl(), 0);
  EXPECT_EQ(native("LOADBITMAP", {instance(), "NO SUCH BITMAP"}).nl(), 0);
  EXPECT_EQ(trackerEntries(), before);
  EXPECT_FALSE(native("DELETEOBJECT", {0}).log());
  EXPECT_EQ(trackerEntries(), before);
}

TEST(TrackerEntries, ADuplicateHandleNeedsTwoDeletions) {
  const std::vector<std::string> before = trackerEntries();
  Item brush = native("CREATESOLIDBRUSH", {RGB(1, 2, 3)});
  // The creator has already reported the brush, so this second report by hand gives two equal
  // entries. Each DELETEOBJECT then takes one away: two, one, none.
  native("CZADDRESOURCE", {brush, "BRUSH"});
  const std::string entry = entryOf("BRUSH", brush);
  EXPECT_EQ(trackerEntries(), plus(before, {entry, entry}));
  EXPECT_TRUE(native("DELETEOBJECT", {brush}).log());
  EXPECT_EQ(trackerEntries(), plus(before, {entry}));
  // No longer a GDI object: the entry goes all the same.
  EXPECT_FALSE(native("DELETEOBJECT", {brush}).log());
  EXPECT_EQ(trackerEntries(), before);
}

TEST(TrackerEntries, RemovalKeepsTheOrderOfCreation) {
  const std::vector<std::string> before = trackerEntries();
  Item a = native("CREATESOLIDBRUSH", {1}), b = native("CREATEHATCHBRUSH", {HS_BDIAGONAL, 2});
  Item c = native("CREATESOLIDBRUSH", {3});
  deleteObject(b);
  // Created after b has gone, to show that the freed place is not reused: the listing must read a,
  // c, d, where filling the gap would give a, d, c.
  Item d = native("CREATEHATCHBRUSH", {HS_CROSS, 4});
  EXPECT_EQ(trackerEntries(),
            plus(before, {entryOf("BRUSH", a), entryOf("BRUSH", c), entryOf("BRUSH", d)}));
  deleteObject(a);
  deleteObject(d);
  EXPECT_EQ(trackerEntries(), plus(before, {entryOf("BRUSH", c)}));
  deleteObject(c);
  EXPECT_EQ(trackerEntries(), before);
}

// CZDELRESOURCE removes an entry only for a number equal to its handle.
TEST(TrackerEntries, DeletionMatchesTheHandleExactly) {
  const std::vector<std::string> before = trackerEntries();
  // Plain numbers with no GDI object behind them, 32752 and 32753. Being neighbours, they would
  // show up a comparison that rounds.
  native("CZADDRESOURCE", {0x7ff0, "BMP"});
  native("CZADDRESOURCE", {0x7ff1, "PAL"});
  // None of these may match: 32752.5 would hit the first entry if it were truncated, the string if
  // it were converted, and 32754 is simply another number.
  for (const Item& other : {Item(0x7ff0 + 0.5), Item("32752"), Item(), Item(0x7ff2)})
    native("CZDELRESOURCE", {other});
  EXPECT_EQ(trackerEntries(), plus(before, {entryOf("BMP", 0x7ff0), entryOf("PAL", 0x7ff1)}));
  // The answer is false, yet the entry must go, as the final comparison with `before` requires.
  EXPECT_FALSE(native("DELETEOBJECT", {0x7ff1}).log()) << "not a GDI object";
  // The same value as a double does match, so equality is by number and not by how the number is
  // stored.
  native("CZDELRESOURCE", {double(0x7ff0)});
  EXPECT_EQ(trackerEntries(), before);
}

// Three levels above the creator: the chain starts at the caller of the
// function that called the creator and ends at the outermost.
int lineInTwo = 0, lineInOne = 0;
// Calls the creator, and for that reason does not appear in the chain itself.
CZ_FUNCTION(CZTEST_TRACKED3) { return call("CREATESOLIDBRUSH"_f, 0x123456); }
CZ_FUNCTION(CZTEST_TRACKED2) {
  // Names the line of the call, so the call must stay directly below; a line put between them
  // makes the expected chain wrong.
  lineInTwo = __LINE__ + 1;
  return call("CZTEST_TRACKED3"_f);
}
CZ_FUNCTION(CZTEST_TRACKED1) {
  lineInOne = __LINE__ + 1;
  return call("CZTEST_TRACKED2"_f);
}

TEST(TrackerCallChain, NamesAndLinesFromTheCreatorsCallerOutwards) {
  const std::vector<std::string> before = trackerEntries();
  Item brush = call("CZTEST_TRACKED1"_f);
  // Built only after the call, because both line variables are 0 until the functions have run. The
  // nearest caller comes first.
  const std::string chain = "CZTEST_TRACKED2(" + std::to_string(lineInTwo) + ")->CZTEST_TRACKED1(" +
                            std::to_string(lineInOne) + ")";
  EXPECT_EQ(trackerEntries(), plus(before, {entryOf("BRUSH", brush, chain)}));
  // The creator's own answer survives its report.
  EXPECT_EQ(GetObjectType(handleOf<HGDIOBJ>(brush)), DWORD(OBJ_BRUSH));
  deleteObject(brush);
  EXPECT_EQ(trackerEntries(), before);
}

// CHECKRES appends; each call lists the same live objects again, then the
// separator.
TEST(TrackerListing, EachCheckAppendsTheLiveEntriesAndASeparator) {
  // Since the listing is appended to, a file left from an earlier run would add its own entries
  // and separators.
  std::remove("checkres.txt");
  Item brush = native("CREATESOLIDBRUSH", {7});
  call("CHECKRES"_f);
  call("CHECKRES"_f);
  const std::string text = graphics::readFile("checkres.txt");
  std::remove("checkres.txt");
  // The chain is empty, so the line ends right after the second comma; a line holding only a tab
  // follows.
  const std::string entry = entryOf("BRUSH", brush) + "\r\n\t\r\n";
  const std::string separator = std::string(100, '=') + "\t\r\n";
  std::size_t first = text.find(entry);
  ASSERT_NE(first, std::string::npos) << text;
  std::size_t second = text.find(entry, first + 1);
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_NE(text.find(separator, first), std::string::npos);
  // Together with the searches above this fixes the order: entry, separator, the same entry again.
  EXPECT_LT(text.find(separator, first), second);
  // The last separator must begin exactly its own length before the end, so nothing follows it.
  EXPECT_EQ(text.size() - separator.size(), text.rfind(separator));
  deleteObject(brush);
}

// A whole program: a creator called straight from MAIN records an empty
// chain, one called from a function of MAIN's records MAIN's line; at its
// end the listing is empty.
TEST(TrackerCallChain, FromMainOfAWholeProgram) {
  std::remove("checkres.txt");
  std::remove("tracker_app.log");
  const char* argv[] = {TRACKER_APP, nullptr};
  // _P_WAIT blocks until the program ends and returns its exit code, so both files are complete
  // when they are read.
  ASSERT_EQ(_spawnv(_P_WAIT, TRACKER_APP, argv), 0);
  const std::string log = graphics::readFile("tracker_app.log");
  const std::string text = graphics::readFile("checkres.txt");
  std::remove("checkres.txt");
  std::remove("tracker_app.log");
  // tracker_app.log: "<direct handle> <inner handle> <MAIN's line>"
  long direct = 0, inner = 0, line = 0;
  ASSERT_EQ(std::sscanf(log.c_str(), "%ld %ld %ld", &direct, &inner, &line), 3) << log;
  const std::string separator = std::string(100, '=') + "\t\r\n";
  std::size_t firstEnd = text.find(separator);
  ASSERT_NE(firstEnd, std::string::npos) << text;
  const std::string first = text.substr(0, firstEnd),
                    rest = text.substr(firstEnd + separator.size());
  // The line break straight after the comma is what proves the empty chain.
  EXPECT_NE(first.find(": BRUSH," + std::to_string(direct) + ",\r\n"), std::string::npos) << first;
  EXPECT_NE(
      first.find(": FONT," + std::to_string(inner) + ",MAIN(" + std::to_string(line) + ")\r\n"),
      std::string::npos)
      << first;
  // The second listing, after both were deleted: the separator alone.
  ASSERT_NE(rest.find(separator), std::string::npos) << rest;
  // Each entry contains commas and the separator has none, so one search shows that no entry is
  // left.
  EXPECT_EQ(rest.find(','), std::string::npos) << rest;
}

}  // namespace
