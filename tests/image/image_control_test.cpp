// The image control: PNG and JPEG files shown through the image library,
// files that give no image, the library missing, saving and loading from
// memory.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>

#include "control_support.h"
#include "corvane/bitmap.h"
#include "gui_test.h"
#include "image_fixtures.h"
#include "test_files.h"

using namespace cz;
using namespace ctltest;
using cz::test::DialogAnswerer;
using cz::test::Pixels;
using BD = TBitmapData;
using ID = TImageData;
using imagetest::closeTo;
using imagetest::shown;

namespace {

// FIF_PNG is handed to SaveImage; FIF_JPEG is what nFormat must hold after a JPEG is read.
constexpr int FIF_JPEG = 2, FIF_PNG = 13;

// The quadrants of the fixture, red and lime over blue and white.
void expectQuadrants(const Item& image, int tolerance, const std::string& what) {
  // A failed width check leaves only this helper, and the calling test goes on. It comes first
  // because the spots below are the centres of 16-pixel quadrants, 8 and 24, which holds only for
  // a picture 32 wide.
  ASSERT_EQ(image.send("nWidth"_m).nl(), 32) << what;
  // The pixels come from the repainted window, so these checks cover the control's painting as
  // well as the loading.
  Pixels p = shown(image);
  EXPECT_TRUE(closeTo(p.at(8, 8), 0xFF0000, tolerance)) << what;
  EXPECT_TRUE(closeTo(p.at(24, 8), 0x00FF00, tolerance)) << what;
  EXPECT_TRUE(closeTo(p.at(8, 24), 0x0000FF, tolerance)) << what;
  EXPECT_TRUE(closeTo(p.at(24, 24), 0xFFFFFF, tolerance)) << what;
}

// Positions are in pixels, and each 32-pixel picture needs its own column: one at 10 ends before
// 42, so the next can stand at 60 and another at 110.
Item imageOn(const Item& parent, const char* file, int col = 10) {
  return TImage::New({.nRow = 10,
                      .nCol = col,
                      .cBmpFile = file,
                      .lNoBorder = true,
                      .oWnd = parent,
                      .lPixel = true});
}

// Names of all entries in the working directory, as a set, so that two snapshots compare whatever
// order the directory lists them in.
std::set<std::string> filesHere() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.insert(entry.path().filename().string());
  return names;
}

class ImageControl : public ::testing::Test {
 protected:
  // Set again for each test, because one of them empties the search path.
  void SetUp() override { SetDllDirectoryA(FREEIMAGE_DIR); }
  // The module is let go so that the next test loads it by its own search path.
  void TearDown() override { callByName("UNLOADFREEIMAGE", {}); }
};

TEST_F(ImageControl, ShowsPngJpegAndBmpFiles) {
  Item parent = newParent();
  expectQuadrants(imageOn(parent, "quad.png"), 0, "PNG");
  expectQuadrants(imageOn(parent, " quad.jpg ", 60), 12, "JPEG, the name trimmed");
  Item bmp = imageOn(parent, "quad.bmp", 110);
  expectQuadrants(bmp, 0, "BMP");
  EXPECT_EQ(bmp[ID::nProgress].nl(), 1);
  EXPECT_EQ(bmp[BD::hPalette].nl(), 0);
  parent.send("End"_m);
}

// A file that gives no image answers .F. and the control keeps its image;
// without the library every attempt alerts again and answers .F.
TEST_F(ImageControl, FailedLoadsAnswerFalseAndKeepTheImage) {
  std::string png = cz::test::readFile("quad.png");
  // The first half keeps the PNG signature but loses the end of the data. The stream is a
  // temporary, so the file is closed and complete before the control reads it.
  std::ofstream("half.png", std::ios::binary) << png.substr(0, png.size() / 2);
  Item parent = newParent();
  Item image = imageOn(parent, "quad.png");
  Item shownBitmap = image[BD::hBitmap];
  {
    // The answerer counts the alerts within this block: with the library present, a bad or missing
    // file must raise none.
    DialogAnswerer ok(IDOK);
    EXPECT_FALSE(image.send("LoadImage"_m, "", "half.png").log());
    EXPECT_FALSE(image.send("LoadImage"_m, "", "missing.png").log());
    EXPECT_EQ(ok.count(), 0);
  }
  EXPECT_EQ(image[BD::hBitmap].nl(), shownBitmap.nl());
  EXPECT_EQ(image[BD::cBmpFile].str(), "quad.png");

  // The module has to go before the path is emptied; while it stayed loaded, the next load would
  // still succeed.
  callByName("UNLOADFREEIMAGE", {});
  SetDllDirectoryA("");
  {
    DialogAnswerer ok(IDOK);
    EXPECT_FALSE(image.send("LoadImage"_m, "", "quad.jpg").log());
    EXPECT_FALSE(image.send("LoadImage"_m, "", "quad.jpg").log());
    EXPECT_EQ(ok.count(), 2);
  }
  EXPECT_EQ(image[BD::hBitmap].nl(), shownBitmap.nl());
  expectQuadrants(image, 0, "the image kept");
  parent.send("End"_m);
}

// SaveImage writes the shown bitmap in the format asked for (ImageMagick
// reads it back after this run) and leaves no temporary file behind.
TEST_F(ImageControl, SavesItsBitmapAndLeavesNoTemporaryFile) {
  Item parent = newParent();
  Item image = imageOn(parent, "quad.gif");
  // A copy left by an earlier run would hide a save that wrote nothing, since the name would
  // already be in both snapshots.
  std::remove("saved_image.png");
  std::set<std::string> before = filesHere();
  ASSERT_TRUE(image.send("SaveImage"_m, "saved_image.png", FIF_PNG).log());
  std::set<std::string> after = filesHere();
  // Adding the one expected name makes the comparison strict both ways: an extra temporary file
  // fails it, and so does a missing target.
  before.insert("saved_image.png");
  EXPECT_EQ(after, before);
  Item back = imageOn(parent, "saved_image.png", 60);
  expectQuadrants(back, 0, "saved and read again");

  // Made without a file, this control has no bitmap, so saving must answer .F. and create nothing.
  Item empty = TImage::New({.oWnd = parent, .lPixel = true});
  EXPECT_FALSE(empty.send("SaveImage"_m, "never.png", FIF_PNG).log());
  EXPECT_FALSE(std::filesystem::exists("never.png"));
  parent.send("End"_m);
}

TEST_F(ImageControl, LoadsFromMemory) {
  Item parent = newParent();
  Item image = imageOn(parent, "quad.png");
  Item before = image[BD::hBitmap];
  // Text of no known type sets the format to -1 yet leaves the old bitmap in place, so nFormat
  // tells of the last attempt, not of the picture shown.
  image.send("LoadFromMemory"_m, "not an image");
  EXPECT_EQ(image[ID::nFormat].nl(), -1);
  EXPECT_EQ(image[BD::hBitmap].nl(), before.nl()) << "kept";
  image.send("LoadFromMemory"_m, cz::test::readFile("quad.jpg"));
  EXPECT_EQ(image[ID::nFormat].nl(), FIF_JPEG);
  expectQuadrants(image, 12, "from memory");

  // Progress takes a word as well as a logical; either way nProgress ends up as 1 or 0.
  image.send("Progress"_m, "on");
  EXPECT_EQ(image[ID::nProgress].nl(), 1);
  image.send("Progress"_m, false);
  EXPECT_EQ(image[ID::nProgress].nl(), 0);
  parent.send("End"_m);
}

TEST_F(ImageControl, DefineHoldsAnImageWithoutAWindow) {
  // With no parent there is no window, yet the bitmap is loaded and the name trimmed. End must
  // still free the bitmap and zero its handle.
  Item holder = TImage::Define(Item(), " quad.png ");
  EXPECT_EQ(holder[TWindowData::hWnd].nl(), 0);
  EXPECT_NE(holder[BD::hBitmap].nl(), 0);
  EXPECT_EQ(holder[BD::cBmpFile].str(), "quad.png");
  holder.send("End"_m);
  EXPECT_EQ(holder[BD::hBitmap].nl(), 0);
}

}  // namespace
