// TClipBoard on the real clipboard, with a second process that fills, empties
// or holds it.
#include <gtest/gtest.h>

#include <cstring>

#include "corvane/clipboard.h"
#include "menu_support.h"
#include "probe_window.h"

using namespace menutest;

namespace {

// SetBitmap and SetMetaFile are sent an object rather than a bare handle, so each probe class
// carries just the handle member, hBitmap or hMeta, that its test fills.
CZ_DATA(TCzBitmapProbe, HBObject, hBitmap);
CZ_DATA(TCzMetaProbe, HBObject, hMeta);
CZ_CLASS(TCzBitmapProbe, HBObject) {}
CZ_CLASS(TCzMetaProbe, HBObject) {}

// New without arguments gives format 1, CF_TEXT. Each call makes a new object, so text set through
// one board and read through another must have come from the clipboard.
Item textBoard() { return TClipBoard::New(); }

// The other process holds the clipboard open while the object lives.
struct HeldByOtherProcess {
  // Members initialise in declaration order, and the child opens both events by name, so they must
  // exist before it starts. They are manual-reset: once set, they stay set.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "cz_clip_ready");
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "cz_clip_release");
  HANDLE child = startClipboardChild("hold cz_clip_ready cz_clip_release");
  // The child signals ready only after it has opened the clipboard. If it could not, the wait runs
  // its full ten seconds and held is false.
  bool held = child && WaitForSingleObject(ready, 10000) == WAIT_OBJECT_0;
  ~HeldByOtherProcess() {
    // Release comes before the wait, since the child closes the clipboard only after its own wait
    // on this event ends. Waiting for its exit then leaves the clipboard free for the calls that
    // follow.
    SetEvent(release);
    if (child) WaitForSingleObject(child, 10000), CloseHandle(child);
    CloseHandle(ready);
    CloseHandle(release);
  }
};

SIZE bitmapSize(const Item& h) {
  // GetObjectA returns 0 for a handle that is no longer a bitmap, which gives the size {0, 0}.
  BITMAP bm{};
  if (!GetObjectA(HBITMAP(std::uintptr_t(h.nl())), sizeof bm, &bm)) return {0, 0};
  return {bm.bmWidth, bm.bmHeight};
}

TEST(ClipBoard, NewDefaultsToTextAndTheMainOrDefaultWindow) {
  // No application window here: the default parent, the window made last.
  Item wnd = newMenuWindow();
  ASSERT_TRUE(call("WNDMAIN"_f).isNil());
  ASSERT_TRUE(call("GETWNDDEFAULT"_f).sameAs(wnd));
  Item board = textBoard();
  EXPECT_EQ(board[TClipBoardData::nFormat].i64(), 1);
  EXPECT_TRUE(board[TClipBoardData::oWnd].sameAs(wnd));
  // A window given wins over the default parent, now another window.
  newMenuWindow();
  Item bitmaps = TClipBoard::New({.nFormat = 2, .oWnd = wnd});
  EXPECT_EQ(bitmaps[TClipBoardData::nFormat].i64(), 2);
  EXPECT_TRUE(bitmaps[TClipBoardData::oWnd].sameAs(wnd));
  // Open asks Windows for the object's window.
  ASSERT_TRUE(bitmaps.send("Open"_m).log());
  // Windows reports the window passed to OpenClipboard only while the clipboard is open, so this
  // is checked before Close.
  EXPECT_EQ(GetOpenClipboardWindow(), probe::hwndOf(wnd));
  EXPECT_TRUE(bitmaps.send("Close"_m).log());
}

TEST(ClipBoard, TextRoundTripLeavesTheClipboardClosedForAnotherProcess) {
  Item board = textBoard();
  ASSERT_TRUE(board.send("SetText"_m, "first line\r\nsecond").log());
  EXPECT_EQ(board.send("GetText"_m).str(), "first line\r\nsecond");
  EXPECT_FALSE(board.send("IsEmpty"_m).log());
  // Closed after each call: the other process opens it at once.
  ASSERT_EQ(runClipboardChild("set from-the-child"), 0);
  EXPECT_EQ(board.send("GetText"_m).str(), "from-the-child");
  ASSERT_EQ(runClipboardChild("empty"), 0);
  EXPECT_TRUE(board.send("IsEmpty"_m).log());
  EXPECT_EQ(board.send("GetText"_m).str(), "");
}

TEST(ClipBoard, TextWithAZeroByteIsCopiedWhole) {
  // The length is given because a plain C string would end at the zero byte and store only "ab".
  ASSERT_TRUE(textBoard().send("SetText"_m, std::string("ab\0cd", 5)).log());
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE block = GetClipboardData(CF_TEXT);
  ASSERT_NE(block, nullptr);
  // Five bytes of text and the closing zero make 6. GlobalSize may round a block up, hence at
  // least.
  ASSERT_GE(GlobalSize(block), 6u);
  EXPECT_EQ(std::memcmp(GlobalLock(block), "ab\0cd\0", 6), 0);
  GlobalUnlock(block);
  CloseClipboard();
  // A reader of the text stops at the zero byte.
  EXPECT_EQ(textBoard().send("GetText"_m).str(), "ab");
}

TEST(ClipBoard, IsEmptyAsksOnlyTheObjectsFormat) {
  ASSERT_EQ(runClipboardChild("set words"), 0);
  // The child stored CF_TEXT alone. Windows can convert that to format 7, CF_OEMTEXT, yet the
  // object must still call 7 empty, as it must a format given as a string.
  struct Case {
    Item nFormat;
    bool isEmpty;
  } cases[] = {{1, false}, {2, true}, {14, true}, {"TEXT", true}, {7, true}};
  for (const Case& c : cases)
    EXPECT_EQ(TClipBoard::New({.nFormat = c.nFormat}).send("IsEmpty"_m).log(), c.isEmpty)
        << c.nFormat.className() << " " << (c.nFormat.isNumeric() ? c.nFormat.i64() : 0);
}

TEST(ClipBoard, HeldByAnotherProcessEveryCallFailsAsItSays) {
  ASSERT_EQ(runClipboardChild("set kept"), 0);
  {
    // The inner block ends the hold before the last check, which shows that "lost" never replaced
    // "kept".
    HeldByOtherProcess other;
    ASSERT_TRUE(other.held);
    Item board = textBoard();
    EXPECT_FALSE(board.send("Open"_m).log());
    EXPECT_TRUE(board.send("IsEmpty"_m).log());
    EXPECT_EQ(board.send("GetText"_m).str(), "");
    EXPECT_EQ(board.send("GetBitmap"_m).i64(), 0);
    EXPECT_FALSE(board.send("SetText"_m, "lost").log());
  }
  EXPECT_EQ(textBoard().send("GetText"_m).str(), "kept");
}

TEST(ClipBoard, DataCallsNeedTheCallerToOpenAndKnowOnlyTheirFormats) {
  Item board = textBoard();
  ASSERT_TRUE(board.send("SetText"_m, "before").log());
  // Not opened: nothing is read or written.
  EXPECT_EQ(board.send("GetData"_m).str(), "");
  EXPECT_FALSE(board.send("SetData"_m, "unopened").log());
  ASSERT_TRUE(board.send("Open"_m).log());
  EXPECT_EQ(board.send("GetData"_m).str(), "before");
  EXPECT_TRUE(board.send("Empty"_m).log());
  EXPECT_TRUE(board.send("SetData"_m, "opened").log());
  EXPECT_TRUE(board.send("Close"_m).log());
  EXPECT_FALSE(board.send("Close"_m).log());
  EXPECT_EQ(board.send("GetText"_m).str(), "opened");

  // Nil marks a format the call does not handle, as against the false that SetData gave above for
  // text on an unopened clipboard.
  EXPECT_TRUE(call("SETCLIPBOARDDATA"_f, 1).isNil());
  EXPECT_TRUE(call("SETCLIPBOARDDATA"_f, 7, "x").isNil());
  EXPECT_TRUE(call("GETCLPDATA"_f, 7).isNil());
  EXPECT_TRUE(TClipBoard::New({.nFormat = "TEXT"}).send("SetData"_m, "x").isNil());
}

TEST(ClipBoard, BitmapsCrossAsCopiesThatOutliveTheClipboard) {
  HDC screen = GetDC(nullptr);
  HBITMAP own = CreateCompatibleBitmap(screen, 8, 6);
  ReleaseDC(nullptr, screen);
  Item probe = TCzBitmapProbeClass().instance();
  probe[TCzBitmapProbeData::hBitmap] = Item(std::int64_t(std::uintptr_t(own)));
  Item board = TClipBoard::New({.nFormat = 2});
  ASSERT_TRUE(board.send("SetBitmap"_m, probe).log());
  EXPECT_EQ(bitmapSize(probe[TCzBitmapProbeData::hBitmap]).cx, 8) << "the caller keeps its own";
  EXPECT_FALSE(board.send("IsEmpty"_m).log());
  Item copy = board.send("GetBitmap"_m);
  ASSERT_NE(copy.i64(), 0);
  EXPECT_NE(copy.i64(), std::int64_t(std::uintptr_t(own)));
  // Clearing first makes the size check meaningful: 8 x 6 can then be read only if the copy does
  // not belong to the clipboard.
  board.send("Clear"_m);
  EXPECT_TRUE(board.send("IsEmpty"_m).log());
  SIZE size = bitmapSize(copy);
  EXPECT_EQ(size.cx, 8);
  EXPECT_EQ(size.cy, 6);
  // Both handles are the test's to delete, the copy from GetBitmap as well as its own.
  DeleteObject(HBITMAP(std::uintptr_t(copy.nl())));
  DeleteObject(own);
}

TEST(ClipBoard, AnEnhancedMetafileIsHandedOver) {
  RECT frame{0, 0, 500, 300};
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  Rectangle(dc, 1, 1, 20, 10);
  HENHMETAFILE meta = CloseEnhMetaFile(dc);
  Item probe = TCzMetaProbeClass().instance();
  probe[TCzMetaProbeData::hMeta] = Item(std::int64_t(std::uintptr_t(meta)));
  Item board = TClipBoard::New({.nFormat = 14});
  // The test does not delete meta afterwards: a handle the clipboard has accepted belongs to
  // Windows, which frees it when the clipboard is emptied.
  ASSERT_TRUE(board.send("SetMetaFile"_m, probe).log());
  EXPECT_FALSE(board.send("IsEmpty"_m).log());
  Item got = board.send("GetMetaFile"_m);
  ASSERT_NE(got.i64(), 0);
  ENHMETAHEADER header{};
  ASSERT_TRUE(GetEnhMetaFileHeader(HENHMETAFILE(std::uintptr_t(got.nl())), sizeof header, &header));
  // The frame is in hundredths of a millimetre, so 500 is the 5 mm given at creation, whatever was
  // drawn.
  EXPECT_EQ(header.rclFrame.right, 500);
  board.send("Clear"_m);
  EXPECT_TRUE(board.send("IsEmpty"_m).log());
  EXPECT_EQ(board.send("GetMetaFile"_m).i64(), 0);
}

}  // namespace
