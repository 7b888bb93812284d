// The image library bridge on the project's freeimage.dll: files of each
// type loaded with their pixels, BMP files read without the library, the
// library missing, bad files, saving, the brush from an image file and the
// unloading at the program's end.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bitmap_pixels.h"
#include "corvane/brush.h"
#include "corvane/startup.h"
#include "graphics_support.h"
#include "gui_test.h"
#include "image_fixtures.h"
#include "test_files.h"

using namespace cz;
using cz::test::DialogAnswerer;
using cz::test::readFile;
using graphics::handleOf;
using imagetest::closeTo;

namespace {

constexpr int FIF_UNKNOWN = -1, FIF_BMP = 0, FIF_JPEG = 2, FIF_PNG = 13, FIF_TARGA = 17,
              FIF_GIF = 25;
constexpr const char* kAlert = "Cannot load FreeImage.dll";

Item fn(const char* name, std::vector<Item> args = {}) { return callByName(name, std::move(args)); }

bool libraryInProcess() { return GetModuleHandleA("freeimage.dll") != nullptr; }

// The library found where it was built, or found nowhere; a kept module is
// let go first so that the next use loads it again.
void libraryAvailable(bool available) {
  fn("UNLOADFREEIMAGE");
  ASSERT_FALSE(libraryInProcess());
  SetDllDirectoryA(available ? FREEIMAGE_DIR : "");
}

void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

struct Size {
  int width = 0, height = 0;
};
Size sizeOf(const Item& bitmap) {
  BITMAP bm{};
  if (!GetObjectA(handleOf<HBITMAP>(bitmap), sizeof bm, &bm)) return {};
  return {bm.bmWidth, bm.bmHeight};
}

// The fixture's quadrants, red and lime over blue and white, at their
// centres; JPEG's colours come near.
void expectQuadrants(const Item& bitmap, int tolerance, const std::string& what) {
  ASSERT_NE(bitmap.nl(), 0) << what;
  Size size = sizeOf(bitmap);
  ASSERT_EQ(size.width, 32) << what;
  ASSERT_EQ(size.height, 32) << what;
  std::vector<std::uint32_t> p = bitmaps::bitmapPixels(handleOf<HBITMAP>(bitmap), 32, 32);
  struct {
    int x, y;
    std::uint32_t rgb;
  } const spots[] = {{8, 8, 0xFF0000}, {24, 8, 0x00FF00}, {8, 24, 0x0000FF}, {24, 24, 0xFFFFFF}};
  for (const auto& s : spots)
    EXPECT_TRUE(closeTo(p[s.y * 32 + s.x], s.rgb, tolerance))
        << what << " at " << s.x << "," << s.y << ": " << std::hex << p[s.y * 32 + s.x];
}

class FreeImageBridge : public ::testing::Test {
 protected:
  void SetUp() override { libraryAvailable(true); }
  void TearDown() override { fn("UNLOADFREEIMAGE"); }
};

// Each type through the file and the memory paths: the format code reported
// and the bitmap's pixels, tracked until deleted.
TEST_F(FreeImageBridge, LoadsEachTypeWithItsPixels) {
  struct Case {
    const char* file;
    int format;
    int tolerance;
  } const cases[] = {
      {"quad.png", FIF_PNG, 0}, {"quad.jpg", FIF_JPEG, 12}, {"quad.gif", FIF_GIF, 0}};
  for (const Case& c : cases) {
    Item format;
    Item bitmap = fn("FILOADIMG", {c.file, ref(format)});
    expectQuadrants(bitmap, c.tolerance, c.file);
    EXPECT_EQ(format.ni(), c.format) << c.file;
    EXPECT_EQ(bitmaps::timesListed("BMP", bitmap), 1) << c.file;
    fn("DELETEOBJECT", {bitmap});

    std::string data = readFile(c.file);
    EXPECT_EQ(fn("FITYPEFROMMEMORY", {data}).ni(), c.format) << c.file;
    Item memoryFormat;
    Item fromMemory = fn("FILOADFROMMEMORY", {data, ref(memoryFormat)});
    expectQuadrants(fromMemory, c.tolerance, std::string(c.file) + " from memory");
    EXPECT_EQ(memoryFormat.ni(), c.format) << c.file;
    fn("DELETEOBJECT", {fromMemory});
  }
  EXPECT_EQ(fn("LOADFREEIMAGE").nl(),
            std::int64_t(reinterpret_cast<std::uintptr_t>(GetModuleHandleA("freeimage.dll"))));

  // A grey image comes with its grey; one with alpha keeps it per pixel.
  Item grey = fn("FILOADIMG", {"grey.png"});
  ASSERT_NE(grey.nl(), 0);
  EXPECT_EQ(bitmaps::bitmapPixels(handleOf<HBITMAP>(grey), 8, 8)[9], 0x505050u);
  fn("DELETEOBJECT", {grey});
  Item alpha = fn("FILOADIMG", {"alpha.png"});
  ASSERT_NE(alpha.nl(), 0);
  EXPECT_TRUE(fn("HASALPHA", {alpha}).log());
  fn("DELETEOBJECT", {alpha});
}

// The library is loaded once however often it is asked for, and one unload
// lets it go.
TEST_F(FreeImageBridge, LoadsTheLibraryOnce) {
  Item first = fn("LOADFREEIMAGE");
  Item second = fn("LOADFREEIMAGE");
  ASSERT_GT(first.nl(), 32);
  EXPECT_EQ(second.nl(), first.nl());
  fn("UNLOADFREEIMAGE");
  EXPECT_FALSE(libraryInProcess());
  fn("UNLOADFREEIMAGE");  // nothing kept: nothing more happens
}

// A file whose extension begins with BMP, in any case, is read by the
// library itself: the image library is never loaded for it.
TEST_F(FreeImageBridge, BmpFilesNeverLoadTheLibrary) {
  std::string bmp = readFile("quad.bmp");
  for (const char* name : {"quad.bmp", "upper.BMP", "mixed.bMp", "longer.bmpx"}) {
    if (std::string(name) != "quad.bmp") writeFile(name, bmp);
    Item format = 99;
    Item bitmap = fn("FILOADIMG", {name, ref(format)});
    expectQuadrants(bitmap, 0, name);
    EXPECT_EQ(format.ni(), 99) << name << ": the format is left alone";
    EXPECT_FALSE(libraryInProcess()) << name;
    fn("DELETEOBJECT", {bitmap});
  }
  Item brush = TBrush::New({.cBmpFile = "upper.BMP"});
  EXPECT_NE(brush[TBrushData::hBrush].nl(), 0);
  EXPECT_FALSE(libraryInProcess());
  brush.send("End"_m);
}

// Without the library every attempt alerts again and answers failure; once
// the library can be found, the next attempt loads it.
TEST(FreeImageMissing, EveryAttemptAlertsAndFails) {
  libraryAvailable(false);
  std::string png = readFile("quad.png");
  {
    DialogAnswerer ok(IDOK);
    EXPECT_EQ(fn("LOADFREEIMAGE").nl(), 0);
    EXPECT_TRUE(fn("FILOADIMG", {"quad.png"}).isNil());
    EXPECT_TRUE(fn("FILOADIMG", {"quad.png"}).isNil());
    EXPECT_EQ(fn("FILOADFROMMEMORY", {png}).nl(), 0);
    EXPECT_EQ(fn("FITYPEFROMMEMORY", {png}).nl(), -1);
    EXPECT_FALSE(fn("FISAVEIMG", {"quad.png", "never.png", FIF_PNG}).log());
    ASSERT_EQ(ok.count(), 6);
    for (const auto& answer : ok.answers()) EXPECT_EQ(answer.text, kAlert);
  }
  EXPECT_FALSE(std::filesystem::exists("never.png"));
  {
    // A declaration on the kept module, with none kept, alerts as every
    // declared function does and answers NIL.
    DialogAnswerer ok(IDOK);
    EXPECT_TRUE(fn("FIGETWIDTH", {1}).isNil());
    ASSERT_EQ(ok.count(), 1);
    EXPECT_EQ(ok.answers()[0].text.rfind("Error code: 0 loading ", 0), 0u) << ok.answers()[0].text;
  }
  // A brush of the image file is no brush.
  {
    DialogAnswerer ok(IDOK);
    Item brush = TBrush::New({.cBmpFile = "quad.png"});
    EXPECT_TRUE(brush[TBrushData::hBrush].isNil());
    EXPECT_EQ(ok.count(), 1);
    brush.send("End"_m);
  }

  SetDllDirectoryA(FREEIMAGE_DIR);
  Item bitmap = fn("FILOADIMG", {"quad.png"});
  expectQuadrants(bitmap, 0, "after the library was found");
  fn("DELETEOBJECT", {bitmap});
  fn("UNLOADFREEIMAGE");
}

// Files that are empty, cut short, of an unknown type or missing give no
// bitmap and no alert; handles the library never gave are refused.
TEST_F(FreeImageBridge, BadFilesFailCleanly) {
  std::string png = readFile("quad.png"), gif = readFile("quad.gif");
  ASSERT_GT(png.size(), 100u);
  struct Case {
    const char* name;
    std::string bytes;
    int format;  // what the first bytes announce
  } const cases[] = {
      {"empty.png", "", FIF_UNKNOWN},
      {"text.png", "not an image at all", FIF_UNKNOWN},
      {"cut.png", png.substr(0, png.size() / 2), FIF_PNG},
      {"signature.png", png.substr(0, 8), FIF_PNG},
      {"header.gif", gif.substr(0, 13), FIF_GIF},
      {"noise.jpg", "\xFF\xD8\xFF" + std::string(200, '\x55'), FIF_JPEG},
  };
  DialogAnswerer ok(IDOK);
  for (const Case& c : cases) {
    writeFile(c.name, c.bytes);
    Item format;
    EXPECT_EQ(fn("FILOADIMG", {c.name, ref(format)}).nl(), 0) << c.name;
    EXPECT_EQ(format.ni(), c.format) << c.name;
    EXPECT_EQ(fn("FILOADFROMMEMORY", {c.bytes}).nl(), 0) << c.name;
    EXPECT_EQ(fn("FITYPEFROMMEMORY", {c.bytes}).ni(), c.format) << c.name;
    EXPECT_FALSE(fn("FISAVEIMG", {c.name, "bad_out.png", FIF_PNG}).log()) << c.name;
  }
  EXPECT_EQ(fn("FILOADIMG", {"missing.png"}).nl(), 0);
  EXPECT_EQ(fn("FILOADIMG", {Item()}).nl(), 0);
  EXPECT_EQ(fn("FILOADFROMMEMORY", {Item()}).nl(), 0);
  EXPECT_FALSE(std::filesystem::exists("bad_out.png"));

  // A stream is never opened over more bytes than the text holds, and the
  // library refuses handles it did not give.
  EXPECT_EQ(fn("FI_OPENMEMORY", {"abc", 100000}).nl(), 0);
  EXPECT_EQ(fn("FIGETBITS", {12345}).nl(), 0);
  EXPECT_EQ(fn("FIGETINFOHEADER", {0}).nl(), 0);
  EXPECT_EQ(fn("FIGETWIDTH", {-8}).nl(), 0);
  EXPECT_FALSE(fn("FISAVE", {FIF_PNG, 4096, "bad_out.png", 0}).log());
  fn("FIUNLOAD", {12345});
  fn("FI_CLOSEMEMORY", {12345});
  EXPECT_EQ(fn("FI_GETFILETYPEFROMMEMORY", {12345, 0}).ni(), FIF_UNKNOWN);

  // A brush of a file that gives no bitmap is no brush.
  Item brush = TBrush::New({.cBmpFile = "cut.png"});
  EXPECT_TRUE(brush[TBrushData::hBrush].isNil());
  EXPECT_EQ(brush[TBrushData::nBmpFormat].ni(), FIF_PNG);
  brush.send("End"_m);
  EXPECT_EQ(ok.count(), 0) << "the library is there: nothing to alert";
}

// FISAVEIMG converts a file to each type it can write; ImageMagick reads the
// files back (a native step after this run), and so does the bridge.
TEST_F(FreeImageBridge, SavesEachWritableType) {
  struct Case {
    const char* source;
    const char* target;
    int format;
    int tolerance;
  } const cases[] = {
      {"quad.png", "saved.png", FIF_PNG, 0},
      {"quad.png", "saved.jpg", FIF_JPEG, 12},
      {"quad.gif", "saved.bmp", FIF_BMP, 0},
      {"quad.png", "saved.tga", FIF_TARGA, 0},
      {"quad.jpg", "saved_from_jpeg.png", FIF_PNG, 12},
  };
  for (const Case& c : cases) {
    std::remove(c.target);
    ASSERT_TRUE(fn("FISAVEIMG", {c.source, c.target, c.format}).log()) << c.target;
    if (c.format == FIF_TARGA) continue;  // a type the bridge writes but cannot read back
    Item bitmap = fn("FILOADIMG", {c.target});
    expectQuadrants(bitmap, c.tolerance, c.target);
    fn("DELETEOBJECT", {bitmap});
  }
  // The quality flag of JPEG: a smaller file at a lower quality.
  ASSERT_TRUE(fn("FISAVEIMG", {"quad.png", "low.jpg", FIF_JPEG, 10}).log());
  ASSERT_TRUE(fn("FISAVEIMG", {"quad.png", "high.jpg", FIF_JPEG, 100}).log());
  EXPECT_LT(std::filesystem::file_size("low.jpg"), std::filesystem::file_size("high.jpg"));

  // A type it cannot write, a missing source, a folder that does not exist:
  // .F. and no file.
  EXPECT_FALSE(fn("FISAVEIMG", {"quad.png", "saved.gif", FIF_GIF}).log());
  EXPECT_FALSE(std::filesystem::exists("saved.gif"));
  EXPECT_FALSE(fn("FISAVEIMG", {"missing.png", "saved2.png", FIF_PNG}).log());
  EXPECT_FALSE(fn("FISAVEIMG", {"quad.png", "no_such_dir\\x.png", FIF_PNG}).log());
  EXPECT_FALSE(std::filesystem::exists("saved2.png"));
}

// A brush of an image file paints its tiles and reports the format.
TEST_F(FreeImageBridge, BrushOfAnImageFilePaintsItsTiles) {
  Item brush = TBrush::New({.cBmpFile = "quad.png"});
  ASSERT_NE(brush[TBrushData::hBrush].nl(), 0);
  EXPECT_EQ(brush[TBrushData::nBmpFormat].ni(), FIF_PNG);
  cz::test::DibCanvas canvas(64, 64);
  RECT all{0, 0, 64, 64};
  FillRect(canvas.dc(), &all, handleOf<HBRUSH>(brush[TBrushData::hBrush]));
  EXPECT_EQ(canvas.at(8, 8), 0xFF0000u);
  EXPECT_EQ(canvas.at(24, 8), 0x00FF00u);
  EXPECT_EQ(canvas.at(40, 40), 0xFF0000u) << "the next tile";
  EXPECT_EQ(canvas.at(56, 56), 0xFFFFFFu);
  brush.send("End"_m);
}

// The program's end lets the library go: the EXIT procedure unloads it.
bool loadedInMain = false;

CZ_FUNCTION(MAIN) {
  fn("LOADFREEIMAGE");
  loadedInMain = libraryInProcess();
  return Item();
}

TEST(FreeImageProgram, TheEndOfTheProgramUnloadsTheLibrary) {
  SetDllDirectoryA(FREEIMAGE_DIR);
  char name[] = "image_tests";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(runProgram(1, argv), 0);
  EXPECT_TRUE(loadedInMain);
  EXPECT_FALSE(libraryInProcess()) << "unloaded at the program's end";
}

}  // namespace
