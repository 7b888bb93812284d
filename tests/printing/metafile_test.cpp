// The metafile natives: placeable files good, short, truncated and with
// sizes past their end, a metafile longer than 65535 words; enhanced
// metafiles recorded, played, converted both ways, and their failures.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "call_cases.h"
#include "gui_test.h"
#include "printing_support.h"
#include "test_files.h"

using namespace cz;
using namespace cz::test;

namespace {

// A standard metafile: `dots` single pixels along the top row, then a red
// rectangle over (2, 3)-(12, 9), the last record.
std::string recordedWmf(int dots) {
  HDC hDC = CreateMetaFileA(nullptr);
  // The column wraps at 40, the width of the test canvas, and row 0 lies above the box, so the
  // number of dots changes the file's length but not the pixels checked.
  for (int i = 0; i < dots; ++i) SetPixel(hDC, i % 40, 0, RGB(0, 0, 0));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(hDC, red);
  SelectObject(hDC, GetStockObject(NULL_PEN));
  // The right and bottom edges are exclusive, and the null pen takes off one more: 14 gives a last
  // column of 12, 11 a last row of 9.
  Rectangle(hDC, 2, 3, 14, 11);  // a null pen fills one pixel less
  HMETAFILE mf = CloseMetaFile(hDC);
  DeleteObject(red);
  // The first call, without a buffer, returns the size in bytes; the second fills the string.
  std::string bits(GetMetaFileBitsEx(mf, 0, nullptr), '\0');
  GetMetaFileBitsEx(mf, UINT(bits.size()), bits.data());
  DeleteMetaFile(mf);
  return bits;
}

// The 22-byte placeable header with the box (-5, 7)-(300, 200) at 1440 units
// per inch, before the metafile.
std::string placeable(const std::string& wmf) {
  // The key goes at offset 0, the box at 6 and the units per inch at 14. The remaining bytes stay
  // zero, the checksum in the last two included.
  std::string header(22, '\0');
  const std::int16_t box[] = {-5, 7, 300, 200};  // left, top, right, bottom
  const std::uint32_t key = 0x9AC6CDD7;
  const std::uint16_t inch = 1440;
  std::memcpy(&header[0], &key, 4);
  std::memcpy(&header[6], box, sizeof box);
  std::memcpy(&header[14], &inch, 2);
  return header + wmf;
}

void write(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are on disk before a
  // native opens the file. An existing file is truncated, so a short case keeps no tail of a
  // longer one.
  std::ofstream(path, std::ios::binary) << bytes;
}

// The metafile's size field (32-bit words at file offset 28) set to n.
std::string withSize(std::string file, std::uint32_t words) {
  // Offset 28 is the 22-byte placeable header plus 6 bytes into the metafile's own header. The
  // file must hold at least 32 bytes.
  std::memcpy(&file[28], &words, 4);
  return file;
}

// Checks the box's first and last pixels and the neighbours just right of and below the last one,
// on a canvas that began white. Colours here have red in the high byte, unlike the COLORREF that
// RGB makes.
bool redBoxDrawn(const DibCanvas& canvas) {
  return canvas.at(2, 3) == 0xFF0000 && canvas.at(12, 9) == 0xFF0000 &&
         canvas.at(13, 9) == 0xFFFFFF && canvas.at(12, 10) == 0xFFFFFF;
}

TEST(PlaceableMetafile, GoodFilesReadWholeAndBadOnesAnswerMinusOne) {
  Scratch scratch("placeable");
  const std::string small = placeable(recordedWmf(0));
  const std::string large = placeable(recordedWmf(20000));  // 140,000 bytes
  // The limit counts 16-bit words: 65535 of them are 131,070 bytes, and 20000 pixel records of 7
  // words each come to 140,000 words.
  ASSERT_GT(large.size() - 22, 2u * 0xFFFF);
  // The bad cases cut the file inside each header and inside the records, or change only the size
  // field. Doubling 0x7FFFFFFF words to bytes overflows a signed 32-bit integer, and 3 words are
  // fewer than the 9 of the metafile header.
  struct Case {
    const char* name;
    std::string bytes;
    bool good;
  } cases[] = {
      {"small", small, true},
      {"longer than 65535 words", large, true},
      {"shorter than the placeable header", small.substr(0, 10), false},
      {"placeable header only", small.substr(0, 22), false},
      {"metafile header cut", small.substr(0, 30), false},
      {"truncated records", large.substr(0, large.size() - 100), false},
      {"size past the end", withSize(small, 0x7FFFFFFF), false},
      {"size below the metafile header", withSize(small, 3), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    std::string path = scratch.path("case.wmf");
    write(path, c.bytes);
    Item header = Item::array({0, 0, 0, 0, 0});
    Item mf = call("GETPMETAFILE"_f, path, header);
    Item quick = call("READPMETAFILE"_f, path);
    if (!c.good) {
      EXPECT_EQ(mf.num(), -1) << c.name;
      EXPECT_EQ(quick.num(), 0) << c.name;
      EXPECT_EQ(numbers(header), "0 0 0 0 0") << c.name;
      continue;
    }
    ASSERT_GT(mf.num(), 0) << c.name;
    // The array's order is top, left, bottom, right, inch, while the file stores left before top
    // and right before bottom.
    EXPECT_EQ(numbers(header), "7 -5 200 300 1440") << c.name;
    // The two natives return separate handles. Each is played on a fresh canvas, so one's box
    // cannot pass for the other's, and each is deleted.
    for (const Item& h : {mf, quick}) {
      DibCanvas canvas(40, 20, RGB(255, 255, 255));
      EXPECT_TRUE(call("PLAYMETAFILE"_f, pointerItem(canvas.dc()), h).log()) << c.name;
      EXPECT_TRUE(redBoxDrawn(canvas)) << c.name << ": the last record was played";
      call("DELETEMETAFILE"_f, h);
    }
  }
  // A header array of another length is left alone.
  write(scratch.path("good.wmf"), small);
  Item four = Item::array({1, 2, 3, 4});
  Item mf = call("GETPMETAFILE"_f, scratch.path("good.wmf"), four);
  EXPECT_GT(mf.num(), 0);
  EXPECT_EQ(numbers(four), "1 2 3 4");
  call("DELETEMETAFILE"_f, mf);
  EXPECT_EQ(call("GETPMETAFILE"_f, scratch.path("missing.wmf")).num(), -1);
}

TEST(EnhancedMetafile, RecordedPageKeepsItsFilePlaysAndConvertsBothWays) {
  Scratch scratch("emf");
  std::string path = scratch.path("page.emf");
  HDC screen = GetDC(nullptr);
  const int horzRes = GetDeviceCaps(screen, HORZRES), vertRes = GetDeviceCaps(screen, VERTRES);
  Item hDC = call("CREATEENHMETAFILE"_f, pointerItem(screen), path, "Corvane page");
  ASSERT_GT(hDC.num(), 0);
  // The left half of the top quarter in red.
  Item red = call("CREATESOLIDBRUSH"_f, int(RGB(255, 0, 0)));
  // The rectangle's order is top, left, bottom, right.
  call("FILLRECT"_f, hDC, Item::array({0, 0, vertRes / 4, horzRes / 2}), red);
  Item emf = call("CLOSEENHMETAFILE"_f, hDC);
  ASSERT_GT(emf.num(), 0);
  // Deleting the handle must leave the file on disk, because the next step opens it again by its
  // path.
  EXPECT_TRUE(call("DELETEENHMETAFILE"_f, emf).log());
  EXPECT_TRUE(std::filesystem::exists(path));

  emf = call("GETENHMETAFILE"_f, path);
  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(reinterpret_cast<HENHMETAFILE>(emf.nl()), sizeof header, &header);
  // The frame is in hundredths of a millimetre and the device sizes are in millimetres, hence the
  // factor 100.
  EXPECT_EQ(header.rclFrame.right, GetDeviceCaps(screen, HORZSIZE) * 100);
  EXPECT_EQ(header.rclFrame.bottom, GetDeviceCaps(screen, VERTSIZE) * 100);
  // Played over a canvas 200 x 160: the extras shrink the target to it.
  DibCanvas canvas(200, 160, RGB(255, 255, 255));
  Item target = pointerItem(canvas.dc());
  // On a 1024 x 768 screen the extras are -824 and -608, which leave 200 x 160.
  EXPECT_TRUE(call("PLAYENHMETAFILE"_f, target, emf, 0, true, 200 - horzRes, 160 - vertRes).log());
  // The red area scales to 100 x 40 pixels. The probes stay two or three pixels off its edges,
  // which leaves room for rounding.
  EXPECT_EQ(canvas.at(50, 20), 0xFF0000u);
  EXPECT_EQ(canvas.at(98, 38), 0xFF0000u);
  EXPECT_EQ(canvas.at(103, 20), 0xFFFFFFu);
  EXPECT_EQ(canvas.at(50, 43), 0xFFFFFFu);

  // To a Windows metafile in device units and back.
  Item wmf = call("EMF2WMF"_f, emf, pointerItem(screen));
  ASSERT_GT(wmf.num(), 0);
  // The 20 spare pixels leave a white margin, so the probe at horzRes / 2 + 10 shows that the red
  // ends where it should at full size.
  DibCanvas full(horzRes / 2 + 20, vertRes / 4 + 20, RGB(255, 255, 255));
  EXPECT_TRUE(call("PLAYMETAFILE"_f, pointerItem(full.dc()), wmf).log());
  EXPECT_EQ(full.at(horzRes / 4, vertRes / 8), 0xFF0000u);
  EXPECT_EQ(full.at(horzRes / 2 + 10, vertRes / 8), 0xFFFFFFu);
  Item back = call("WMF2EMF"_f, wmf, pointerItem(screen));
  ASSERT_GT(back.num(), 0);
  DibCanvas again(horzRes / 2 + 20, vertRes / 4 + 20, RGB(255, 255, 255));
  EXPECT_TRUE(call("PLAYENHMETAFILE"_f, pointerItem(again.dc()), back, 0, true,
                   horzRes / 2 + 20 - horzRes, vertRes / 4 + 20 - vertRes)
                  .log());
  // This asks only whether some pixel differs from the initial white, not where or in what colour.
  EXPECT_NE(again.pixels().bgra, std::vector<uint32_t>(again.pixels().bgra.size(), 0xFFFFFFFF));
  call("DELETEENHMETAFILE"_f, back);
  call("DELETEMETAFILE"_f, wmf);
  call("DELETEENHMETAFILE"_f, emf);
  call("DELETEOBJECT"_f, red);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(call("WMF2EMF"_f, 0, 0).num(), 0) << "no metafile, no bits";
}

TEST(EnhancedMetafile, FailuresShowTheSystemErrorAndAnswerNilOrFalse) {
  HDC screen = GetDC(nullptr);
  std::string missing = "Z:\\no\\such\\directory\\page.emf";
  {
    // The answerer presses OK in the error box that the native shows. Each block has its own, so
    // each count covers a single call.
    DialogAnswerer boxes(IDOK);
    EXPECT_TRUE(call("CREATEENHMETAFILE"_f, pointerItem(screen), missing, "x").isNil());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.answers()[0].caption, missing);
    // Error 3 is the system's "path not found", caused by the missing directory. The box's caption
    // is the file name here, and the caller's third-from-last word plays no part.
    EXPECT_NE(boxes.answers()[0].text.find("Error (3) creating enhanced metafile"),
              std::string::npos)
        << boxes.answers()[0].text;
  }
  {
    DialogAnswerer boxes(IDOK);
    EXPECT_FALSE(call("DELETEENHMETAFILE"_f, 0x1234, "Closing").log());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.answers()[0].caption, "Closing");
    EXPECT_NE(boxes.answers()[0].text.find("deleting enhanced metafile"), std::string::npos);
  }
  ReleaseDC(nullptr, screen);
}

}  // namespace
