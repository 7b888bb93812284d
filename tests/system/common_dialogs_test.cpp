// The colour, find and file dialogs: the file dialog's record as a table,
// then real runs of Wine's comdlg32, answered by a watcher thread that fills
// the dialog's fields and presses its buttons.
#include <gtest/gtest.h>
#include <windows.h>

#include <commdlg.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "call_cases.h"
#include "corvane/runtime.h"
#include "gui_test.h"
#include "test_files.h"
#include "winapi/common_dialogs.h"
#include "winapi/native.h"

using namespace cz;
using cz::test::DialogAnswerer;
using cz::test::Scratch;

namespace {

constexpr int kFileNameCombo = 0x47c;  // cmb13

// The explicit length keeps zeros inside the literal. Building the string from the pointer alone
// would stop at the first zero and lose the rest of a filter.
std::string z(const char* s, std::size_t n) { return std::string(s, n); }

TEST(FileDialogRecord, BuiltFromTheArguments) {
  const std::string longName(255, 'n');
  // Each piece is 9 bytes long, so the loop stops after 47 of them, at 423 bytes, which is past
  // the limit tested at the end.
  std::string longMask;
  while (longMask.size() < 420) longMask += "Kind|*.k|";
  // The rows differ in how many arguments they give. Leaving the flags out yields 0x80C, while an
  // explicit 0 starts from 0x808 and gains two more flags when the fifth and sixth arguments are
  // true. A filter index of 0 becomes 1 and 258 arrives as 2. Multiple selection enlarges the name
  // buffer from 256 to 5128 bytes, to make room for many names.
  struct Case {
    const char* what;
    std::vector<Item> args;
    DWORD flags;
    std::string filter, name, title, dir;
    DWORD maxFile, filterIndex;
    bool save;
  } cases[] = {
      {"a pair and a title",
       {"*.bmp|*.bmp", "Select a BMP file"},
       0x80C,
       z("*.bmp\0*.bmp\0\0", 13),
       "",
       "Select a BMP file",
       "",
       256,
       1,
       false},
      {"a bare pattern",
       {"*.txt"},
       0x80C,
       z("\0", 2),
       "*.txt",
       "Select the file",
       "",
       256,
       1,
       false},
      {"save without flags",
       {"*.a|*.a", Item(), 2, "C:\\data", true},
       0x80C,
       z("*.a\0*.a\0\0", 9),
       "",
       "Select the file",
       "C:\\data",
       256,
       2,
       true},
      {"flags 0 derive them",
       {"x|*.x", "T", 0, Item(), true, true, 0},
       0x808 | OFN_HIDEREADONLY | OFN_LONGNAMES,
       z("x\0*.x\0\0", 7),
       "",
       "T",
       "",
       256,
       1,
       true},
      {"flags 0, open",
       {"x|*.x", "T", 0, Item(), false, false, 0},
       0x808,
       z("x\0*.x\0\0", 7),
       "",
       "T",
       "",
       256,
       1,
       false},
      {"a file name and multiple selection",
       {"x|*.x", "T", 258, Item(), false, false, OFN_ALLOWMULTISELECT, "start.x"},
       OFN_ALLOWMULTISELECT,
       z("x\0*.x\0\0", 7),
       "start.x",
       "T",
       "",
       5128,
       2,
       false},
      {"a name of 255 bytes",
       {"x|*.x", Item(), 1, Item(), false, false, 0, longName},
       0x808,
       z("x\0*.x\0\0", 7),
       longName,
       "Select the file",
       "",
       256,
       1,
       false},
      {"odd parts",
       {"A|*.a|B"},
       0x80C,
       z("A\0*.a\0\0", 7),
       "",
       "Select the file",
       "",
       256,
       1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The frame is given only a pointer and a count, so this vector has to live as long as the
    // frame. Being a copy, it also leaves the table row untouched.
    std::vector<Item> args = c.args;
    Frame frame(FrameKind::Function, nullptr, nullptr, Item(), args.data(), int(args.size()), 0);
    win::FileDialogRequest r;
    win::buildFileDialog(frame, r);
    // 76 bytes is the 32-bit size of the record without the members that Windows 2000 added at its
    // end.
    EXPECT_EQ(r.record.lStructSize, 76u);
    EXPECT_EQ(r.record.Flags, c.flags);
    // The filter contains zeros between its parts, so it is compared over its full size. A
    // comparison as a C string would see only the first part.
    EXPECT_EQ(std::string(r.record.lpstrFilter, r.filter.size()), c.filter);
    EXPECT_EQ(r.record.nMaxFile, c.maxFile);
    // The dialog may write up to nMaxFile bytes through lpstrFile, so the buffer must really be as
    // large as the record says.
    EXPECT_EQ(r.name.size(), c.maxFile);
    EXPECT_EQ(std::string(r.record.lpstrFile), c.name);
    EXPECT_STREQ(r.record.lpstrTitle, c.title.c_str());
    EXPECT_STREQ(r.record.lpstrInitialDir, c.dir.c_str());
    EXPECT_EQ(r.record.nFilterIndex, c.filterIndex);
    EXPECT_EQ(r.save, c.save);
  }
  // A mask over 398 bytes is cut there, to whole pairs.
  std::vector<Item> args = {longMask};
  Frame frame(FrameKind::Function, nullptr, nullptr, Item(), args.data(), 1, 0);
  win::FileDialogRequest r;
  win::buildFileDialog(frame, r);
  std::string expected;
  // Each pair takes 9 bytes, so 44 pairs make 396 and a 45th would reach 405, over the limit. The
  // closing zero added below brings the filter to 397 bytes.
  for (int i = 0; i < 44; ++i) expected += z("Kind\0*.k\0", 9);  // 396 bytes of whole pairs
  EXPECT_EQ(r.filter, expected + z("\0", 1));
}

TEST(ColourDialog, OkAnswersTheColourAndCancelTheInitialOne) {
  {
    // The call below blocks until its dialog closes, so the answerer has to exist first. The inner
    // scope ends it before the cancelling one starts, so that the two do not compete for a dialog.
    DialogAnswerer ok(IDOK);
    EXPECT_EQ(call("CHOOSECOLOR"_f, 0x123456).i64(), 0x123456);
    // The answer equals the initial colour, so the result alone would not show that a dialog had
    // opened. The count does.
    EXPECT_EQ(ok.count(), 1);
  }
  DialogAnswerer cancel(IDCANCEL);
  EXPECT_EQ(call("CHOOSECOLOR"_f, 0x00FF00).i64(), 0x00FF00);
  // Without an argument the initial colour is 0, and that is what cancelling answers.
  EXPECT_EQ(call("CHOOSECOLOR"_f).i64(), 0);
  EXPECT_EQ(cancel.count(), 2);
}

// Types a name into the file dialog's name field.
std::function<void(HWND)> typing(std::string text) {
  // The text is captured by value because the function runs later, after typing() has returned.
  // SendMessageA waits for the dialog to handle the message, so the pointer stays valid for as
  // long as it is needed.
  return [text](HWND dialog) {
    SendMessageA(dialog, CDM_SETCONTROLTEXT, kFileNameCombo, LPARAM(text.c_str()));
  };
}

TEST(FileDialog, OpenSaveCancelAndMultipleSelection) {
  Scratch dir("cgetfile");
  std::ofstream(dir.path("one.txt")) << "1";
  std::ofstream(dir.path("two.txt")) << "2";
  EXPECT_EQ(call("CGETFILE"_f).str(), "");  // no arguments, no dialog
  {
    DialogAnswerer open(IDOK, typing(dir.path("one.txt")));
    // The index counts filter pairs from 1, so 2 selects "All|*.*". GETFILTERINDEX is asked
    // afterwards and reports the index of the dialog that just closed.
    EXPECT_EQ(call("CGETFILE"_f, "Text|*.txt|All|*.*", "Open", 2, dir.path()).str(),
              dir.path("one.txt"));
    EXPECT_EQ(open.answers().at(0).caption, "Open");
    EXPECT_EQ(call("GETFILTERINDEX"_f).i64(), 2);
  }
  {
    DialogAnswerer save(IDOK, typing(dir.path("new.txt")));
    EXPECT_EQ(call("CGETFILE"_f, "Text|*.txt", "Save as", 1, dir.path(), true).str(),
              dir.path("new.txt"));
  }
  {
    DialogAnswerer cancel(IDCANCEL);
    // A cancelled dialog answers an empty string, and with no index argument the filter index
    // reads 1.
    EXPECT_EQ(call("CGETFILE"_f, "Text|*.txt", "Open").str(), "");
    EXPECT_EQ(call("GETFILTERINDEX"_f).i64(), 1);
  }
  // Several names are typed in quotes with blanks between them, relative to the directory the
  // dialog was opened in.
  DialogAnswerer several(IDOK, typing("\"one.txt\" \"two.txt\""));
  // OFN_EXPLORER decides the form of the answer: the directory and the names are separated by
  // zeros, where the old style would use blanks.
  const std::int64_t flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_NOCHANGEDIR;
  std::string chosen =
      call("CGETFILE"_f, "Text|*.txt", "Pick", 1, dir.path(), false, false, flags).str();
  // The directory comes first and once, then the bare names. The last name is followed by two
  // zeros, its own and the one that ends the list.
  EXPECT_EQ(chosen, dir.path() + z("\0", 1) + "one.txt" + z("\0", 1) + "two.txt" + z("\0\0", 2));
}

TEST(FindDialog, OneDialogReportsToItsOwner) {
  // The owner is a real window, never shown, because the find dialog reports by sending messages
  // to it. The recorder is attached before the dialog exists, so no report is missed.
  HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  cz::test::MessageRecorder recorder(owner);
  // The -1 marks a variable that was not written. The first call must replace it with the message
  // number, and the second call must leave it.
  Item message = -1;
  HWND dialog = win::handle(
      call("FINDTEXT"_f, "needle", std::int64_t(UINT_PTR(owner)), Item(), ref(message)));
  ASSERT_TRUE(IsWindow(dialog));
  // Registering the same string again yields the same number, so this is the value the dialog uses
  // for its reports.
  const UINT registered = RegisterWindowMessageA(FINDMSGSTRINGA);
  EXPECT_EQ(message.i64(), registered);

  // Find Next: the owner hears of it with the text.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  std::vector<cz::test::MessageRecorder::Message> heard = recorder.sequence({registered});
  ASSERT_EQ(heard.size(), 1u);
  // The record is read after the send has returned and once more after the second call, so it must
  // live as long as the dialog and not just for one message.
  const auto* record = reinterpret_cast<const FINDREPLACEA*>(heard[0].lParam);
  EXPECT_TRUE(record->Flags & FR_FINDNEXT);
  EXPECT_STREQ(record->lpstrFindWhat, "needle");

  // A second call while it is open answers the same dialog and leaves its
  // text and the message variable alone.
  Item again = -1;
  EXPECT_EQ(win::handle(call("FINDTEXT"_f, "other", 0, Item(), ref(again))), dialog);
  EXPECT_EQ(again.i64(), -1);
  EXPECT_STREQ(record->lpstrFindWhat, "needle");

  // Closed, a new one starts from the last text when given none.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  // The dialog may need further messages before it is gone, so they are pumped until the window
  // has vanished, for 2000 ms at most.
  cz::test::pumpUntil([&] { return !IsWindow(dialog); }, 2000);
  EXPECT_FALSE(IsWindow(dialog));
  HWND next =
      win::handle(call("FINDTEXT"_f, "", std::int64_t(UINT_PTR(owner)), Item(), ref(again)));
  ASSERT_TRUE(IsWindow(next));
  char text[64] = {};
  GetDlgItemTextA(next, 0x480, text, sizeof text);  // edt1
  EXPECT_STREQ(text, "needle");
  DestroyWindow(next);
  DestroyWindow(owner);
}

TEST(DlgFontHook, GivesEveryChildItsFont) {
  // A dialog template with one static and one button.
  alignas(4) WORD t[128] = {};
  auto* d = reinterpret_cast<DLGTEMPLATE*>(t);
  d->style = WS_POPUP | WS_CAPTION;
  d->cdit = 2;
  d->cx = 100;
  d->cy = 50;
  // The array starts as zeros, so skipping three words leaves an empty menu, class and title. The
  // 18-byte header and these 6 bytes end at 24, already a multiple of 4.
  WORD* p = reinterpret_cast<WORD*>(d + 1) + 3;  // no menu, class or title
  auto item = [&p](WORD cls, DWORD style, short id) {
    // The dialog manager expects each item on a 4-byte boundary. The first item takes 18 + 8 bytes
    // and ends at 50, so the second starts at 52.
    p = reinterpret_cast<WORD*>((reinterpret_cast<UINT_PTR>(p) + 3) & ~UINT_PTR(3));
    auto* i = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    i->style = WS_CHILD | WS_VISIBLE | style;
    i->cx = 40;
    i->cy = 10;
    i->id = WORD(id);
    // The variable part follows the fixed structure directly. A class word of 0xFFFF says that the
    // next word is the number of a predefined class and not the start of a name.
    p = reinterpret_cast<WORD*>(i + 1);
    *p++ = 0xFFFF;
    *p++ = cls;
    *p++ = 0;  // no title
    *p++ = 0;  // no creation data
  };
  item(0x0082, SS_LEFT, 10);
  item(0x0080, BS_PUSHBUTTON, 11);
  // The hook is used as the dialog procedure itself, so it gets the dialog's messages without a
  // common dialog around it.
  HWND dialog = CreateDialogIndirectParamA(nullptr, d, nullptr, win::DlgFontHook, 0);
  ASSERT_NE(dialog, nullptr);
  for (int id : {10, 11}) {
    HFONT font = HFONT(SendDlgItemMessageA(dialog, id, WM_GETFONT, 0, 0));
    LOGFONTA lf{};
    ASSERT_TRUE(font && GetObjectA(font, sizeof lf, &lf));
    EXPECT_EQ(lf.lfHeight, 14);
    EXPECT_EQ(lf.lfWidth, 5);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
  }
  // The handle has to be fetched while the control still exists. After DestroyWindow,
  // GetObjectType answers 0 only if the font object was deleted too.
  HFONT font = HFONT(SendDlgItemMessageA(dialog, 10, WM_GETFONT, 0, 0));
  DestroyWindow(dialog);
  EXPECT_EQ(GetObjectType(font), 0u);  // deleted with the dialog
}

}  // namespace
