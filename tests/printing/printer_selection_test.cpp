// The printer selection on the prefix's two PostScript printers: what the
// record holds of the default printer, its handles freed when it is filled
// again, the device-mode editors as the driver takes (or refuses) their
// values, the installed-printer list and the default entry, the escapes'
// buffers and the driver query.
#include <gtest/gtest.h>
#include <windows.h>

#include <dlgs.h>

#include <cstring>
#include <functional>
#include <string>

#include "corvane/printer.h"
#include "corvane/runtime.h"
#include "gui_test.h"
#include "printer_state.h"
#include "printing_support.h"

using namespace cz;
using namespace cz::test;

namespace {

using P = TPrinterData;

const PRINTDLGA& record() { return win::printerState().record; }

// The device's physical page in pixels.
POINT physicalPage(HDC hDC) {
  return POINT{GetDeviceCaps(hDC, PHYSICALWIDTH), GetDeviceCaps(hDC, PHYSICALHEIGHT)};
}

class PrinterSelection : public ::testing::Test {
 protected:
  // Every case starts from the default printer as installed.
  void SetUp() override { call("PRINTERINIT"_f); }
  void TearDown() override {
    call("PRNPORTRAIT"_f);
    call("PRINTERINIT"_f);
  }
};

TEST_F(PrinterSelection, RecordHoldsTheDefaultPrinterAndItsNames) {
  EXPECT_EQ(call("PRNGETNAME"_f).str(), "Corvane PS");
  EXPECT_EQ(call("PRNGETPORT"_f).str().substr(0, 4), "|sh ");
  EXPECT_EQ(record().lStructSize, 66u);
  EXPECT_EQ(numbers(call("GETPAGEMARGINS"_f)), "2500 2500 2500 2500");
  Item hDC = call("GETPRINTDEFAULT"_f);
  ASSERT_NE(hDC.num(), 0);
  POINT page = physicalPage(dcOf(hDC));
  EXPECT_EQ(numbers(call("PRNGETSIZE"_f, hDC)),
            std::to_string(page.x) + " " + std::to_string(page.y));
  EXPECT_EQ(numbers(call("PRNOFFSET"_f, hDC)), "75 75") << "a quarter inch at 300 dpi";
  call("DELETEDC"_f, hDC);
  Item printers = call("AGETPRINTERS"_f);
  ASSERT_EQ(printers.len(), 2u);
  EXPECT_EQ(printers[1].str() + "|" + printers[2].str(), "Corvane Letter|Corvane PS");
}

TEST_F(PrinterSelection, FillingTheRecordAgainFreesTheHandlesOfTheLastOne) {
  // A handle of the last selection is freed, or in use again by the new one.
  auto freedOrReused = [](HGLOBAL h) {
    return GlobalFlags(h) == GMEM_INVALID_HANDLE || h == record().hDevMode ||
           h == record().hDevNames;
  };
  for (int i = 0; i < 40; ++i) {
    call("PRNGETNAME"_f);
    HGLOBAL mode = record().hDevMode, names = record().hDevNames;
    ASSERT_NE(mode, nullptr);
    Item printer = TPrinter::New({.cModel = "Corvane Letter,wineps.drv,x"});
    printer.send("End"_m);
    EXPECT_EQ(call("PRNGETNAME"_f).str(), "Corvane Letter");
    EXPECT_TRUE(freedOrReused(mode)) << "round " << i;
    EXPECT_TRUE(freedOrReused(names)) << "round " << i;
    call("PRINTERINIT"_f);
  }
}

TEST_F(PrinterSelection, EditorsChangeTheDeviceModeThatTheNextContextUses) {
  EXPECT_TRUE(call("PRNSETCOPIES"_f, 2).log());
  EXPECT_EQ(call("PRNGETCOPIES"_f).num(), 2);
  EXPECT_TRUE(call("PRNSETCOPIES"_f, 1, 3).log());
  EXPECT_EQ(call("PRNGETCOPIES"_f).num(), 3) << "with two arguments the second counts";
  EXPECT_TRUE(call("PRNSETCOLLATE"_f, true).log());
  EXPECT_TRUE(call("PRNGETCOLLATE"_f).log());

  Item portrait = call("GETPRINTDEFAULT"_f);
  POINT tall = physicalPage(dcOf(portrait));
  EXPECT_TRUE(call("PRNLANDSCAPE"_f).log());
  EXPECT_EQ(call("PRNGETORIENTATION"_f).num(), 2);
  Item landscape = call("GETPRINTDEFAULT"_f);
  POINT wide = physicalPage(dcOf(landscape));
  EXPECT_EQ(wide.x, tall.y);
  EXPECT_EQ(wide.y, tall.x);
  EXPECT_TRUE(call("RESETDC"_f, portrait).log()) << "the old context takes the new mode";
  EXPECT_EQ(physicalPage(dcOf(portrait)).x, wide.x);
  call("DELETEDC"_f, portrait);
  call("DELETEDC"_f, landscape);

  call("PRNPORTRAIT"_f);
  call("PRNSETPAGE"_f, DMPAPER_LETTER);
  Item letter = call("GETPRINTDEFAULT"_f);
  EXPECT_EQ(physicalPage(dcOf(letter)).x, 2550) << "8.5 inches at 300 dpi";
  call("DELETEDC"_f, letter);
}

TEST_F(PrinterSelection, ValuesThePrinterRefusesAreNotKept) {
  Item bin = call("PRNBINSOURCE"_f);
  EXPECT_EQ(call("PRNBINSOURCE"_f).num(), bin.num()) << "without an argument it only reads";
  EXPECT_EQ(call("PRNBINSOURCE"_f, 999).num(), bin.num()) << "answers the previous bin";
  Item hDC = call("GETPRINTDEFAULT"_f);
  POINT before = physicalPage(dcOf(hDC));
  call("DELETEDC"_f, hDC);
  call("PRNSETPAGE"_f, 31999);  // no such paper
  hDC = call("GETPRINTDEFAULT"_f);
  ASSERT_NE(hDC.num(), 0);
  EXPECT_EQ(physicalPage(dcOf(hDC)).x, before.x);
  EXPECT_EQ(physicalPage(dcOf(hDC)).y, before.y);
  call("DELETEDC"_f, hDC);
}

TEST_F(PrinterSelection, SetPrintDefaultWritesTheDeviceEntryOfAnInstalledPrinterOnly) {
  std::string device = call("GETPROFSTRING"_f, "windows", "device", "").str();
  call("SETPRINTDEFAULT"_f, "No Such Printer");
  EXPECT_EQ(call("GETPROFSTRING"_f, "windows", "device", "").str(), device);
  call("SETPRINTDEFAULT"_f, "Corvane Letter");
  std::string entry = call("GETPROFSTRING"_f, "windows", "device", "").str();
  EXPECT_EQ(entry, "Corvane Letter," + call("GETPROFSTRING"_f, "Devices", "Corvane Letter").str());
  call("PRINTERINIT"_f);
  EXPECT_EQ(call("PRNGETNAME"_f).str(), "Corvane Letter");
  call("SETPRINTDEFAULT"_f, "Corvane PS");
  call("PRINTERINIT"_f);
  EXPECT_EQ(call("PRNGETNAME"_f).str(), "Corvane PS");
}

// Chooses the printer in the print or printer-setup dialog's printer list,
// as a user picks it, before the dialog is confirmed.
std::function<void(HWND)> choosePrinter(const char* name) {
  return [name](HWND dialog) {
    for (int id : {cmb1, cmb4}) {  // the setup dialog's list, the print dialog's
      HWND list = GetDlgItem(dialog, id);
      if (!list || SendMessageA(list, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name)) < 0) continue;
      SendMessageA(list, CB_SELECTSTRING, WPARAM(-1), LPARAM(name));
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(list));
    }
  };
}

TEST_F(PrinterSelection, DialogsKeepTheChoiceAndACancelIsNoFailure) {
  {
    DialogAnswerer confirm(IDOK, choosePrinter("Corvane Letter"));
    Item hDC = call("PRINTERSETUP"_f);
    ASSERT_NE(hDC.num(), 0);
    call("DELETEDC"_f, hDC);
  }
  // The record keeps the choice, device names and device mode, for the
  // contexts made from it.
  EXPECT_EQ(call("PRNGETNAME"_f).str(), "Corvane Letter");
  auto* mode = static_cast<DEVMODEA*>(GlobalLock(record().hDevMode));
  ASSERT_NE(mode, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(mode->dmDeviceName), "Corvane Letter");
  GlobalUnlock(record().hDevMode);
  Item hDC = call("GETPRINTDEFAULT"_f);
  EXPECT_NE(hDC.num(), 0);
  call("DELETEDC"_f, hDC);
  {
    DialogAnswerer confirm(IDOK, choosePrinter("Corvane PS"));
    hDC = call("GETPRINTDC"_f, 0, false, false);
    ASSERT_NE(hDC.num(), 0);
    call("DELETEDC"_f, hDC);
  }
  EXPECT_EQ(call("PRNGETNAME"_f).str(), "Corvane PS");
  EXPECT_FALSE(call("PRNGETPAGNUMS"_f).log());
  EXPECT_EQ(numbers(call("PRNPAGERANGE"_f)), "1 1");

  // A model that names no printer: a beep, then the print dialog, here
  // cancelled, which is no failure: no message and portrait.
  DialogAnswerer cancel(IDCANCEL);
  Item printer = call("PRINTBEGIN"_f, "corvane-cancelled", false, false, "no such model");
  EXPECT_EQ(cancel.count(), 1);
  EXPECT_EQ(printer[P::hDC].num(), 0);
  EXPECT_EQ(call("COMDLGXERR"_f).num(), 0);
  EXPECT_EQ(printer[P::nOrient].num(), 1);
  call("PRINTEND"_f);
  EXPECT_EQ(cancel.count(), 1) << "nothing more was shown";
}

TEST_F(PrinterSelection, EscapesGetBuffersForWhatTheyWrite) {
  forgetJob("corvane-passthrough");
  Item hDC = call("GETPRINTDEFAULT"_f);
  ASSERT_NE(hDC.num(), 0);
  // An empty input still gets the point that the page-size escape writes.
  Item out = "";
  EXPECT_GT(call("PRNESCAPE"_f, hDC, GETPHYSPAGESIZE, "", ref(out)).num(), 0);
  ASSERT_EQ(out.str().size(), sizeof(POINT));
  POINT size;
  std::memcpy(&size, out.str().data(), sizeof size);
  EXPECT_EQ(size.x, physicalPage(dcOf(hDC)).x);
  EXPECT_EQ(size.y, physicalPage(dcOf(hDC)).y);

  // Pass-through data of any length reaches the PostScript whole.
  const std::string data = "\n% corvane pass-through: 0123456789abcdefghijklmnopqrstuvwxyz\n";
  call("STARTDOC"_f, hDC, "corvane-passthrough");
  call("STARTPAGE"_f, hDC);
  EXPECT_GT(call("PRNPASSTHROUGH"_f, hDC, data).num(), 0);
  call("ENDPAGE"_f, hDC);
  call("ENDDOC"_f, hDC);
  call("DELETEDC"_f, hDC);
  EXPECT_NE(printedJob("corvane-passthrough").find(data), std::string::npos);
}

TEST_F(PrinterSelection, DriverQueryWithoutTheDriversEntryAlertsAndAnswersZero) {
  struct Case {
    const char* printer;
    const char* alert;
  } cases[] = {{"Corvane PS", "DeviceCapabilities not supported by this driver"},
               {"No Such Printer", "Could not load driver"}};
  for (const Case& c : cases) {
    DialogAnswerer boxes(IDOK);
    Item out = "unchanged";
    EXPECT_EQ(call("PRNDEVCAPS"_f, c.printer, DC_PAPERS, ref(out)).num(), 0) << c.printer;
    EXPECT_EQ(out.str(), "unchanged");
    ASSERT_EQ(boxes.count(), 1) << c.printer;
    EXPECT_EQ(boxes.answers()[0].caption, "Attention");
    EXPECT_NE(boxes.answers()[0].text.find(c.alert), std::string::npos) << boxes.answers()[0].text;
  }
  EXPECT_EQ(call("PRNSTATUS"_f, "Corvane PS").num(), 0);
  EXPECT_EQ(call("PRNSTATUS"_f, "No Such Printer").num(), PRINTER_STATUS_NOT_AVAILABLE);
}

TEST_F(PrinterSelection, DriverQueryGivesBackEveryItemThatTheDriverWrites) {
  // A printer whose "devices" entry names a driver file of the old kind.
  ASSERT_TRUE(WriteProfileStringA("devices", "Corvane Caps", "corvane_caps,CAPS1:"));
  struct Case {
    int capability;
    int count;
    std::size_t itemSize;
  } cases[] = {{DC_PAPERNAMES, 3, 64}, {DC_BINS, 2, 2}, {DC_PAPERSIZE, 2, 8}};
  for (const Case& c : cases) {
    Item out = "";
    EXPECT_EQ(call("PRNDEVCAPS"_f, "Corvane Caps", c.capability, ref(out)).num(), c.count);
    EXPECT_EQ(out.str().size(), c.count * c.itemSize) << "capability " << c.capability;
  }
  Item names = "";
  call("PRNDEVCAPS"_f, "Corvane Caps", DC_PAPERNAMES, ref(names));
  const std::string n = names.str();
  EXPECT_EQ(std::string(n.c_str()), "Corvane Caps") << "the device";
  EXPECT_EQ(std::string(n.c_str() + 64), "CAPS1:") << "the port";
  EXPECT_EQ(std::string(n.c_str() + 128), "Corvane A5");
  Item sizes = "";
  call("PRNDEVCAPS"_f, "Corvane Caps", DC_PAPERSIZE, ref(sizes));
  POINT second{};
  std::memcpy(&second, sizes.str().data() + sizeof(POINT), sizeof second);
  EXPECT_EQ(second.x, 2100);
  EXPECT_EQ(second.y, 2970);
  // A capability that answers a number writes nothing.
  Item untouched = "kept";
  EXPECT_EQ(call("PRNDEVCAPS"_f, "Corvane Caps", DC_COPIES, ref(untouched)).num(), 9);
  EXPECT_EQ(untouched.str(), "kept");
  WriteProfileStringA("devices", "Corvane Caps", nullptr);
}

}  // namespace
