// Files dropped from the shell: a real DROPFILES block posted to a window as
// WM_DROPFILES and read by shell32, with and without the window's block;
// the drop natives on good and bad handles; controls dropped on a window.
#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "corvane/messages.h"
#include "gui_test.h"
#include "services_support.h"

using namespace cz;
using namespace services;
using cz::test::pumpUntil;

namespace {

// A DROPFILES block in moveable global memory, as the shell hands it over.
HGLOBAL dropBlock(const std::vector<std::string>& names, POINT pt, bool nonClient = false,
                  bool wide = false) {
  // Both encodings are built, and the flag picks one at the end. Each name ends in a zero and the
  // list in one more, so "a" and "b" become a\0b\0\0.
  std::string ansi;
  std::wstring utf16;
  for (const std::string& n : names) {
    ansi += n + '\0';
    // Widening character by character is right only for ASCII names, which is all these tests use.
    utf16 += std::wstring(n.begin(), n.end()) + L'\0';
  }
  ansi += '\0';
  utf16 += L'\0';
  // This is a count of bytes, so the wide list needs its length times sizeof(wchar_t).
  std::size_t bytes = wide ? utf16.size() * sizeof(wchar_t) : ansi.size();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + bytes);
  auto* header = static_cast<DROPFILES*>(GlobalLock(h));
  // The offset counts from the start of the block; the names follow directly after the header.
  header->pFiles = sizeof(DROPFILES);
  header->pt = pt;
  header->fNC = nonClient;
  header->fWide = wide;
  memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES),
         wide ? static_cast<const void*>(utf16.data()) : ansi.data(), bytes);
  GlobalUnlock(h);
  // The caller owns the handle until a window handles WM_DROPFILES with it or DRAGFINISH is
  // called.
  return h;
}

// GlobalSize answers 0 for a handle that is no longer valid. A live block made here is at least as
// large as its header, so the two cannot be confused.
bool freed(HGLOBAL h) { return GlobalSize(h) == 0; }

// Array elements count from 1. A value that is not an array gives an empty list, because the loop
// condition tests the type before the length.
std::vector<std::string> textsOf(const Item& array) {
  std::vector<std::string> out;
  for (std::size_t i = 1; array.isArray() && i <= array.len(); ++i) out.push_back(array[i].str());
  return out;
}

// A 300-character path, past the 248 characters that a fixed buffer keeps.
const std::string kLongPath =
    "C:\\" + std::string(150, 'd') + "\\" + std::string(142, 'f') + ".txt";

TEST(DroppedFiles, PostedBlockReachesTheWindowsBlockAndIsReleased) {
  // 3 for the drive, 150, 1 for the separator, 142 and 4 for the extension make 300.
  ASSERT_EQ(kLongPath.size(), 300u);
  struct Case {
    const char* name;
    std::vector<std::string> files;
    bool wide;
    bool withBlock;
  } cases[] = {
      {"two names", {"C:\\docs\\one.txt", "C:\\two.txt"}, false, true},
      {"a 300-character path", {"C:\\a.txt", kLongPath, "C:\\b.txt"}, false, true},
      {"wide names", {"C:\\wide\\w.doc"}, true, true},
      {"no block", {"C:\\ignored.txt"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item wnd = shownWindow(30, 30, 300, 200);
    Item got = Item::array();
    if (c.withBlock)
      wnd[W::bDropFiles] =
          block(with(got), [](Item& log, const Item& nRow, const Item& nCol, const Item& aFiles) {
            log.push(Item::array({nRow, nCol, aFiles}));
          });
    // The two coordinates differ so that a swap of row and column would show.
    HGLOBAL h = dropBlock(c.files, {37, 52}, false, c.wide);
    // Posting only queues the message, so nothing is handled until the loop below pumps it.
    PostMessageA(hwndOf(wnd), WM_DROPFILES, reinterpret_cast<WPARAM>(h), 0);
    // This is checked before the case without a block is left, since the window must release the
    // handle even when nobody wants the names.
    EXPECT_TRUE(pumpUntil([&] { return freed(h); }, 2000)) << "the drop handle was not released";
    if (!c.withBlock) {
      EXPECT_EQ(got.len(), 0u);
      continue;
    }
    const Item& log = got;
    ASSERT_EQ(log.len(), 1u);
    EXPECT_EQ(log[1][1].ni(), 52) << "nRow is the point's y";
    EXPECT_EQ(log[1][2].ni(), 37) << "nCol is the point's x";
    EXPECT_EQ(textsOf(log[1][3]), c.files);
  }
}

TEST(DroppedFiles, NativesReadWhatShell32Reads) {
  HGLOBAL h = dropBlock({"C:\\x.txt", kLongPath}, {5, 9}, true);
  Item files = call("DRAGQUERYFILES"_f, pointerItem(h));
  ASSERT_EQ(files.len(), 2u);
  for (UINT i = 0; i < 2; ++i) {
    char buffer[MAX_PATH * 2] = "";
    // DragQueryFileA counts files from 0 and returns the length without the terminator, so the
    // string built from n is exact. The buffer of 520 characters has room for the 300-character
    // path.
    UINT n = DragQueryFileA(static_cast<HDROP>(h), i, buffer, sizeof buffer);
    EXPECT_EQ(files[i + 1].str(), std::string(buffer, n));
  }
  Item point = Item::array({0, 0});
  // The answer tells client area from frame. The point is written in both cases, into the array
  // passed in, which is shared with the caller.
  EXPECT_FALSE(call("DRAGQUERYPOINT"_f, pointerItem(h), point).log()) << "dropped on the frame";
  EXPECT_EQ(point[1].ni(), 5);
  EXPECT_EQ(point[2].ni(), 9);
  call("DRAGFINISH"_f, pointerItem(h));
  EXPECT_TRUE(freed(h));

  HGLOBAL inside = dropBlock({"C:\\y.txt"}, {1, 2}, false);
  EXPECT_TRUE(call("DRAGQUERYPOINT"_f, pointerItem(inside), point).log()) << "in the client area";
  call("DRAGFINISH"_f, pointerItem(inside));
}

// Blocks no shell makes: what the natives answer, write and free.
TEST(DroppedFiles, BadHandlesGiveEmptyAnswers) {
  auto cutShort = [] {
    HGLOBAL h = dropBlock({"C:\\cut.txt"}, {1, 1});
    auto* p = static_cast<char*>(GlobalLock(h));
    // GlobalSize may report more than was asked for. Filling up to that size also removes spare
    // zero bytes behind the list that could pass for its end.
    std::size_t size = GlobalSize(h);
    memset(p + sizeof(DROPFILES), 'z', size - sizeof(DROPFILES));  // no terminators at all
    GlobalUnlock(h);
    return h;
  };
  auto namesPastTheEnd = [] {
    HGLOBAL h = dropBlock({"C:\\far.txt"}, {1, 1});
    // The offset points far outside the small block, so following it would read memory that is not
    // the block's.
    static_cast<DROPFILES*>(GlobalLock(h))->pFiles = 100000;
    GlobalUnlock(h);
    return h;
  };
  auto freedBlock = [] {
    HGLOBAL h = dropBlock({"C:\\old.txt"}, {1, 1});
    GlobalFree(h);
    return h;
  };
  struct Case {
    const char* name;
    HGLOBAL h;
    // False for the zero and freed handles: there is no live block left for DRAGFINISH to release.
    bool releasedByFinish;
  } cases[] = {
      {"zero", nullptr, false},
      {"freed", freedBlock(), false},
      {"list without an end", cutShort(), true},
      {"names past the end", namesPastTheEnd(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item files = call("DRAGQUERYFILES"_f, pointerItem(c.h));
    EXPECT_TRUE(files.isArray());
    EXPECT_EQ(files.len(), 0u);
    // The values 7 and 8 are markers that show whether the native wrote to the array.
    Item point = Item::array({7, 8});
    EXPECT_FALSE(call("DRAGQUERYPOINT"_f, pointerItem(c.h), point).log());
    EXPECT_EQ(point[1].ni(), 7) << "nothing written";
    EXPECT_EQ(point[2].ni(), 8);
    call("DRAGFINISH"_f, pointerItem(c.h));
    if (c.releasedByFinish) {
      EXPECT_TRUE(freed(c.h)) << "a block cut short still leaks nothing";
    }
  }

  // A window told about a freed block calls its block with no names.
  Item wnd = shownWindow(30, 30, 200, 150);
  Item got = Item::array();
  wnd[W::bDropFiles] =
      block(with(got), [](Item& log, const Item&, const Item&, const Item& a) { log.push(a); });
  // This takes the "freed" row by its index, so the order of the table matters here.
  wnd.send("DropFiles"_m, pointerItem(cases[1].h));
  ASSERT_EQ(got.len(), 1u);
  EXPECT_EQ(got[1].len(), 0u);
}

TEST(DroppedFiles, AcceptingFilesSetsTheWindowsStyle) {
  Item wnd = shownWindow(30, 30, 200, 150);
  HWND h = hwndOf(wnd);
  // The style is read anew at each call, so the same lambda shows the state before and after each
  // switch.
  auto accepts = [h] { return (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; };
  EXPECT_FALSE(accepts());
  call("DRAGACCEPTFILES"_f, wnd[W::hWnd], true);
  EXPECT_TRUE(accepts());
  call("DRAGACCEPTFILES"_f, wnd[W::hWnd], false);
  EXPECT_FALSE(accepts());
  call("DRAGACCEPTFILES"_f, 0, true);  // no window: nothing
}

// Activate with a drop block, inside the running loop, as a program opens a
// second window that takes files.
TEST(DroppedFiles, ActivateWithADropBlockAcceptsFiles) {
  Item main = probe::newProbe();
  Item viewer = shownWindow(260, 30, 300, 200, "viewer");
  HWND h = hwndOf(viewer);
  Item got = Item::array();
  Item bDropFiles = block(
      with(got), [](Item& log, const Item&, const Item&, const Item& aFiles) { log.push(aFiles); });
  probe::runInLoop(main, [&] {
    // The drop block is the eighteenth parameter of Activate, index 17 here. Those between it and
    // the first stay NIL.
    std::vector<Item> args(18);
    args[0] = "NORMAL";
    args[17] = bDropFiles;
    sendByName(viewer, "Activate", args);
    EXPECT_TRUE(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    HGLOBAL drop = dropBlock({"C:\\viewer\\doc.txt"}, {3, 4});
    PostMessageA(h, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    // The posted message has to be handled before this function returns, while the loop is still
    // running.
    EXPECT_TRUE(pumpUntil([&] { return freed(drop); }, 2000));
  });
  ASSERT_EQ(got.len(), 1u);
  EXPECT_EQ(textsOf(got[1]), std::vector<std::string>{"C:\\viewer\\doc.txt"});
}

TEST(DropInfo, ReadOnceByGetDropInfoAndByTheWindowDroppedOn) {
  call("SETDROPINFO"_f, "first");
  EXPECT_EQ(call("GETDROPINFO"_f).str(), "first");
  // The first read empties the store, so a second one finds NIL.
  EXPECT_TRUE(call("GETDROPINFO"_f).isNil());

  Item wnd = shownWindow(30, 30, 200, 150);
  Item got = Item::array();
  wnd[W::bDropOver] = block(with(got), [](Item& log, const Item& info, const Item& nRow,
                                          const Item& nCol, const Item& lParam) {
    log.push(Item::array({info, nRow, nCol, lParam}));
  });
  // The information must be stored before the message is sent, because the message itself carries
  // only the position.
  call("SETDROPINFO"_f, Item::array({"a control"}));
  // The low word, 12, becomes nRow and the high word, 34, nCol; the block also gets the whole
  // value, 34 * 65536 + 12 = 2228236. SendMessageA returns after the window has handled it, so no
  // pumping is needed.
  SendMessageA(hwndOf(wnd), UM_DROPOVER, 0, MAKELPARAM(12, 34));
  ASSERT_EQ(got.len(), 1u);
  const Item& drop = got[1];
  EXPECT_EQ(drop[1][1].str(), "a control");
  EXPECT_EQ(drop[2].ni(), 12);
  EXPECT_EQ(drop[3].ni(), 34);
  EXPECT_EQ(drop[4].nl(), MAKELPARAM(12, 34));
  EXPECT_TRUE(call("GETDROPINFO"_f).isNil()) << "the window took it";
}

}  // namespace
