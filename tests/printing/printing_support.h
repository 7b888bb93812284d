// The test printers' jobs: each job that a test prints arrives as
// <title>.ps in the printed directory of the build tree (the printers' port
// keeps it there), where the test reads it back; the pixel checks that
// need Ghostscript go into <title>.expect beside it, for check_printed.py,
// which renders the job after the Wine run.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "corvane/runtime.h"
#include "gui_test.h"
#include "test_files.h"

namespace cz::test {

// A device context held in a DATA as a number.
inline HDC dcOf(const Item& handle) {
  return reinterpret_cast<HDC>(
      static_cast<std::uintptr_t>(static_cast<std::uint32_t>(handle.nl())));
}

// An array of numbers as text ("2 3.5"), for comparisons; "?" for an element that is no number.
inline std::string numbers(const Item& array) {
  std::string text;
  for (std::size_t i = 1; array.isArray() && i <= array.len(); ++i) {
    char n[32] = "?";
    if (array[i].isNumeric()) std::snprintf(n, sizeof n, "%g", array[i].num());
    text += (i > 1 ? " " : "") + std::string(n);
  }
  return text;
}

inline std::string printedPath(const std::string& title, const char* extension = ".ps") {
  return std::string(PRINTED_DIR) + "/" + title + extension;
}

// Removes what an earlier run left of the job.
inline void forgetJob(const std::string& title) {
  std::error_code ignored;
  std::filesystem::remove(printedPath(title), ignored);
  std::filesystem::remove(printedPath(title, ".expect"), ignored);
}

// The job's PostScript once the port has written it whole ("" when it does
// not come).
inline std::string printedJob(const std::string& title) {
  std::string ps;
  pumpUntil(
      [&] {
        ps = readFile(printedPath(title));
        return ps.find("%%EOF") != std::string::npos;
      },
      10000);
  return ps;
}

// The number after the last "key" in the PostScript; -1 when absent.
inline int numberAfter(const std::string& ps, const std::string& key) {
  std::size_t at = ps.rfind(key);
  return at == std::string::npos ? -1 : std::atoi(ps.c_str() + at + key.size());
}

// The device's geometry, to place expectations on the physical page that
// Ghostscript renders at the device's resolution.
struct PageGeometry {
  int offsetX, offsetY, horzRes, vertRes, horzSize, vertSize, dpi;
  explicit PageGeometry(HDC hDC)
      : offsetX(GetDeviceCaps(hDC, PHYSICALOFFSETX)),
        offsetY(GetDeviceCaps(hDC, PHYSICALOFFSETY)),
        horzRes(GetDeviceCaps(hDC, HORZRES)),
        vertRes(GetDeviceCaps(hDC, VERTRES)),
        horzSize(GetDeviceCaps(hDC, HORZSIZE)),
        vertSize(GetDeviceCaps(hDC, VERTSIZE)),
        dpi(GetDeviceCaps(hDC, LOGPIXELSX)) {}
  // Where the printer's millimetre mapping puts a position, on the page.
  int pageX(double mm) const { return int(mm * horzRes / horzSize); }
  int pageY(double mm) const { return int(mm * vertRes / vertSize); }
};

// The pixel checks of one job, one line each (see check_printed.py).
class Expectations {
 public:
  Expectations(const std::string& title, int dpi) : out_(printedPath(title, ".expect")) {
    out_ << "dpi " << dpi << "\n";
  }
  template <class... A>
  Expectations& line(const char* kind, A... values) {
    out_ << kind;
    ((out_ << ' ' << values), ...);
    out_ << "\n";
    out_.flush();
    return *this;
  }

 private:
  std::ofstream out_;
};

}  // namespace cz::test
