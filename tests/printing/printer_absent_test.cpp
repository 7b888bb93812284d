// No printer at all: this program's prefix has its printers removed first.
// The selection answers nothing, the editors write nothing, TPrinter says
// that no printer is installed and every output method does nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "corvane/printer.h"
#include "corvane/runtime.h"
#include "gui_test.h"
#include "printing_support.h"

using namespace cz;
using namespace cz::test;

namespace {

using P = TPrinterData;

// Enumerates twice: the call without a buffer only reports the size in needed, and the second
// fills a buffer of that size. With no printer left, count stays 0 and the loop does nothing, so
// each test can run this again.
void removeEveryPrinter() {
  DWORD needed = 0, count = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed + 1);
  if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &count))
    return;
  // The name pointers in these records point into buffer, which must therefore outlive the loop.
  auto* info = reinterpret_cast<PRINTER_INFO_4A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    // Opening with default rights would not allow the deletion, so full access is asked for.
    PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer;
    if (OpenPrinterA(info[i].pPrinterName, &printer, &access)) {
      DeletePrinter(printer);
      ClosePrinter(printer);
    }
  }
}

class NoPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    removeEveryPrinter();
    // Comes after the removal, so that the selection is set up with no printer to find.
    call("PRINTERINIT"_f);
  }
};

TEST_F(NoPrinter, SelectionAnswersNothingAndEditorsWriteNothing) {
  EXPECT_EQ(call("GETPRINTDEFAULT"_f).num(), 0);
  EXPECT_EQ(call("PRNGETNAME"_f).str(), "");
  EXPECT_EQ(call("PRNGETDRIVE"_f).str(), "");
  EXPECT_EQ(call("AGETPRINTERS"_f).len(), 0u);
  EXPECT_FALSE(call("PRNLANDSCAPE"_f).log());
  EXPECT_FALSE(call("PRNSETCOPIES"_f, 2).log());
  EXPECT_EQ(call("PRNGETCOPIES"_f).num(), 0);
  EXPECT_EQ(call("PRNGETORIENTATION"_f).num(), 0);
  EXPECT_EQ(call("PRNBINSOURCE"_f, 3).num(), 0);
  EXPECT_EQ(call("PRNBINSOURCE"_f).num(), 0);
  // These three answers are not checked: the calls only have to return.
  call("PRNSETSIZE"_f, 1000, 1000);
  call("PRNSETPAGE"_f, DMPAPER_A4);
  call("DRAFTMODE"_f, true);
  EXPECT_EQ(call("PRNCREATEDC"_f, "Corvane PS").num(), 0);
  EXPECT_EQ(call("PRNSTATUS"_f, "Corvane PS").num(), PRINTER_STATUS_NOT_AVAILABLE);
}

TEST_F(NoPrinter, PrinterObjectSaysSoAndItsOutputDoesNothing) {
  // Must exist before PRINTBEGIN, whose message box would otherwise wait for a user.
  DialogAnswerer boxes(IDOK);
  Item printer = call("PRINTBEGIN"_f, "corvane-nowhere");
  EXPECT_EQ(printer[P::hDC].num(), 0);
  // Stops the test here if no box came, because the next line reads the first answer.
  ASSERT_EQ(boxes.count(), 1);
  EXPECT_NE(boxes.answers()[0].text.find("There are no printers installed!"), std::string::npos);
  EXPECT_TRUE(printer[P::nOrient].isNil());
  call("PAGEBEGIN"_f);
  EXPECT_EQ(printer[P::nPage].num(), 0);
  // Without a context the conversions divide by nothing and answer what they got.
  Item row = 2, col = 3;
  EXPECT_EQ(numbers(printer.send("Cmtr2Pix"_m, ref(row), ref(col))), "2 3");
  EXPECT_EQ(numbers(printer.send("SizeInch2Pix"_m, 1, 1)), "0 0");
  printer.send("CmSay"_m, 1, 1, "nothing", Item(), 5);
  printer.send("Say"_m, 1, 1, "nothing", Item(), 100);
  printer.send("SayBitmap"_m, 1, 1, 1);
  EXPECT_EQ(printer.send("CharWidth"_m).num(), 0);
  call("PAGEEND"_f);
  call("PRINTEND"_f);
  printer.send("End"_m);
  // Still the one box from PRINTBEGIN: neither the output methods nor the ending raised another.
  EXPECT_EQ(boxes.count(), 1);
}

}  // namespace
