// PrinterState: the process-wide printer selection that every printer native
// works on, one print-dialog record with its device mode and device names.
#pragma once

#include <windows.h>

#include <commdlg.h>

namespace cz::win {

struct PrinterState {
  PRINTDLGA record{};
  bool initialised = false;
  RECT margins{2500, 2500, 2500, 2500};  // left, top, right, bottom in 1/100 mm
};

PrinterState& printerState();

// Fills the record from the current default printer unless it is filled
// already; the handles of an earlier selection are freed first.
void initPrinterState();

}  // namespace cz::win
