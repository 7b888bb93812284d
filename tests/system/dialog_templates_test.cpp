// In-memory dialog templates: the bytes of the header and the items read back
// field by field, and real dialogs that the dialog manager makes from them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "corvane/runtime.h"

using namespace cz;

namespace {

// Reads a template's fields in order, as the dialog manager does.
struct Reader {
  // Only a reference is kept, so the string must outlive the reader. Tests may set the position
  // themselves to jump straight to a field.
  const std::string& bytes;
  std::size_t at = 0;
  // Takes the low byte first. The casts to unsigned stop a byte such as 0xFB from being
  // sign-extended over the high half. Past the end it records a failure and returns 0 without
  // moving, so a short template fails the test instead of being read out of bounds.
  std::uint32_t word() {
    EXPECT_LE(at + 2, bytes.size()) << "read past the end";
    if (at + 2 > bytes.size()) return 0;
    std::uint32_t v = std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8;
    at += 2;
    return v;
  }
  std::uint32_t dword() {
    // The low half is read in a statement of its own because the operands of | have no fixed order
    // of evaluation. 0x80C80080 arrives as 0x0080 and then 0x80C8.
    std::uint32_t low = word();
    return low | word() << 16;
  }
  // Consumes the terminating zero as well, so the position ends on the next field. A single odd
  // byte at the end also stops the loop, since word() then answers 0.
  std::wstring text() {
    std::wstring s;
    while (at < bytes.size())
      if (wchar_t c = wchar_t(word()))
        s += c;
      else
        return s;
    ADD_FAILURE() << "text without its terminating 0";
    return s;
  }
};

// One wide character for each byte is room enough, and the second resize cuts the string to what
// was converted. Empty input makes the conversion return 0 and so gives an empty string.
std::wstring widened(const std::string& s, UINT codePage) {
  std::wstring w(s.size(), L'\0');
  w.resize(MultiByteToWideChar(codePage, 0, s.data(), int(s.size()), w.data(), int(w.size())));
  return w;
}

// Called by name with a vector because the number of arguments matters: six leave the header
// unpadded and nine add a font.
Item header(std::vector<Item> args) { return callByName("CDLG2CHR", args); }

// The coordinates go in the order top, left, bottom, right, while the template stores x, y, width
// and height. The style travels as a double, which holds every unsigned 32-bit value exactly, so a
// set top bit does not turn it negative.
Item item(int top, int left, int bottom, int right, int id, std::uint32_t style, const char* cls,
          const std::string& caption) {
  return call("CCTRL2CHR"_f, top, left, bottom, right, id, double(style), cls, caption);
}

// A character that the OEM and the ANSI code pages read differently.
const std::string kAccented = "\x82";

TEST(DialogTemplates, HeaderFields) {
  // If both code pages read this byte alike, the tests could not tell which one was used for a
  // text.
  ASSERT_NE(widened(kAccented, CP_OEMCP), widened(kAccented, CP_ACP));
  // The fixed part takes 22 bytes. "Go To" adds 12 with its zero, which makes 34, padded to 36
  // when a style is given. With a font, 2 bytes of point size and 10 of "Helv" follow, making 46,
  // padded to 48.
  struct Case {
    const char* what;
    std::vector<Item> args;
    std::uint32_t style, exStyle;
    std::string title;
    int pointSize;  // -1: no font
    std::string face;
    std::size_t length;
  } cases[] = {
      {"seven arguments: padded",
       {0, 20, 10, 119, 209, "Go To", std::int64_t(0x80C80080)},
       0x80C80080,
       0,
       "Go To",
       -1,
       "",
       36},
      {"six arguments: not padded", {0, 20, 10, 119, 209, "Go To"}, 0, 0, "Go To", -1, "", 34},
      {"style 2 gains WS_POPUP and a transparent frame",
       {3, 20, 10, 119, 209, "", 2},
       0x80000002,
       WS_EX_TRANSPARENT,
       "",
       -1,
       "",
       24},
      {"WS_VISIBLE alone becomes popup and child",
       {1, 20, 10, 119, 209, "ab", std::int64_t(WS_VISIBLE)},
       0xC0000000,
       0,
       "ab",
       -1,
       "",
       28},
      {"nine arguments: point size and face",
       {2, 20, 10, 119, 209, "Go To", std::int64_t(0x80C800C0), 8, "Helv"},
       0x80C800C0,
       0,
       "Go To",
       8,
       "Helv",
       48},
      {"the title from the OEM code page",
       {0, 20, 10, 119, 209, "x" + kAccented, 0},
       0,
       0,
       "x" + kAccented,
       -1,
       "",
       28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = header(c.args).str();
    Reader r{bytes};
    EXPECT_EQ(r.dword(), c.style);
    EXPECT_EQ(r.dword(), c.exStyle);
    EXPECT_EQ(r.word(), std::uint32_t(c.args[0].nl()));
    EXPECT_EQ(r.word(), 10u);   // x: left
    EXPECT_EQ(r.word(), 20u);   // y: top
    EXPECT_EQ(r.word(), 200u);  // cx: right - left + 1
    EXPECT_EQ(r.word(), 100u);  // cy: bottom - top + 1
    EXPECT_EQ(r.word(), 0u);    // no menu
    EXPECT_EQ(r.word(), 0u);    // the dialog manager's class
    EXPECT_EQ(r.text(), widened(c.title, CP_OEMCP));
    // In rows without a font nothing is read here, so the check of the remaining bytes also proves
    // that no font fields were written.
    if (c.pointSize >= 0) {
      EXPECT_EQ(r.word(), std::uint32_t(c.pointSize));
      EXPECT_EQ(r.text(), widened(c.face, CP_OEMCP));
    }
    EXPECT_EQ(bytes.size(), c.length);
    EXPECT_EQ(bytes.substr(r.at), std::string(c.length - r.at, '\0'));  // padding
  }
}

TEST(DialogTemplates, HeaderCoordinatesKeepTheirLow16Bits) {
  // The differences are taken from the full values: the width is 65552 - 65543 + 1 = 10 and the
  // height is 4 + 5 + 1 = 10. The left edge 65543 keeps only its low 16 bits, 7.
  std::string bytes = header({1, -5, 65536 + 7, 4, 65536 + 16, "", 0}).str();
  Reader r{bytes};
  // Skips the two style fields and the item count, 4 + 4 + 2 bytes.
  r.at = 10;
  EXPECT_EQ(r.word(), 7u);
  EXPECT_EQ(r.word(), 0xFFFBu);  // -5
  EXPECT_EQ(r.word(), 10u);
  EXPECT_EQ(r.word(), 10u);
}

TEST(DialogTemplates, ItemFields) {
  // The fixed part of an item is 18 bytes. "BUTTON" adds 14, "&OK" 8 and the creation data word 2,
  // which makes 42, padded to 44. "STATIC" with "Name" comes to 44 without padding.
  struct Case {
    const char* what;
    const char* cls;
    std::string caption;
    std::size_t length;
  } cases[] = {
      {"button: padded by two", "BUTTON", "&OK", 44},
      {"static: already aligned", "STATIC", "Name", 44},
      {"empty caption", "EDIT", "", 32},
      {"caption from the ANSI code page", "STATIC", "x" + kAccented, 40},
      {"caption ends at its first 0", "STATIC", std::string("ab\0cd", 5), 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = item(30, 40, 43, 89, 101, 0x50010001, c.cls, c.caption).str();
    Reader r{bytes};
    EXPECT_EQ(r.dword(), 0x50010001u);
    EXPECT_EQ(r.dword(), 0u);
    EXPECT_EQ(r.word(), 40u);  // x
    EXPECT_EQ(r.word(), 30u);  // y
    EXPECT_EQ(r.word(), 50u);  // cx
    EXPECT_EQ(r.word(), 14u);  // cy
    EXPECT_EQ(r.word(), 101u);
    EXPECT_EQ(r.text(), widened(c.cls, CP_OEMCP));
    // Captions are read in the ANSI code page, unlike the dialog title and the class name. Without
    // a zero in the caption, find answers npos and substr keeps the whole text.
    EXPECT_EQ(r.text(), widened(c.caption.substr(0, c.caption.find('\0')), CP_ACP));
    EXPECT_EQ(r.word(), 0u);  // no creation data
    EXPECT_EQ(bytes.size(), c.length);
    EXPECT_EQ(bytes.size() % 4, 0u);
    EXPECT_EQ(bytes.substr(r.at), std::string(c.length - r.at, '\0'));
  }
}

TEST(DialogTemplates, TitlesOfAnyLength) {
  // 113 and 114 cover both cases of padding: 22 + 228 = 250 grows to 252, while 22 + 230 = 252
  // stays. The longer titles show that no fixed buffer limits the text.
  for (std::size_t n : {113u, 114u, 300u, 5000u}) {
    SCOPED_TRACE(n);
    std::string title(n, 'T');
    std::string bytes = header({0, 0, 0, 99, 199, title, std::int64_t(0x80C80080)}).str();
    Reader r{bytes};
    r.at = 22;
    EXPECT_EQ(r.text(), std::wstring(n, L'T'));
    EXPECT_EQ(bytes.size(), (22 + 2 * (n + 1) + 3) / 4 * 4);
  }
}

// Answering FALSE to every message leaves all handling to the dialog manager, so the tests see
// just what the template produces.
INT_PTR CALLBACK quietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

struct Control {
  int id;
  const char* cls;
  std::uint32_t style;
  std::string caption;
  int top, left, bottom, right;  // pixels, as a control object keeps them
};

// A dialog made from the built template, as the library converts pixels into
// dialog units: the dialog with 8 and 4, its controls with 16 and 8. A font,
// when given, is a point size and a face name.
HWND dialogFrom(const std::string& title, const std::vector<Control>& controls, std::string& bytes,
                const std::vector<Item>& font = {}) {
  // The low word is the width and the high word the height of the base unit. Both are divisors
  // below, so they must not be 0.
  std::uint32_t units = std::uint32_t(call("GETDLGBASEUNITS"_f).nl());
  int baseWidth = std::int16_t(units & 0xFFFF), baseHeight = std::int16_t(units >> 16);
  // With base units of 8 by 16 the dialog's top, left, bottom and right become 20, 30, 170 and
  // 230. The division drops fractions. DS_SETFONT has to go with the font arguments, because
  // without it the dialog manager would take the point size and face for the start of the first
  // item.
  std::vector<Item> args = {int(controls.size()),
                            8 * 40 / baseHeight,
                            4 * 60 / baseWidth,
                            8 * 340 / baseHeight,
                            4 * 460 / baseWidth,
                            title,
                            std::int64_t(font.empty() ? 0x80C80080 : 0x80C80080 | DS_SETFONT)};
  args.insert(args.end(), font.begin(), font.end());
  bytes = header(args).str();
  // Items are simply appended. This works because the header, given at least seven arguments, and
  // each item are padded to a multiple of 4 bytes, so the next one starts where the dialog manager
  // looks for it.
  for (const Control& c : controls)
    bytes += item(16 * c.top / baseHeight, 8 * c.left / baseWidth, 16 * c.bottom / baseHeight,
                  8 * c.right / baseWidth, c.id, c.style, c.cls, c.caption)
                 .str();
  // The dialog manager wants the template 4-byte aligned.
  static std::vector<std::uint32_t> aligned;
  // A vector of 32-bit words gives the alignment that a string's buffer does not promise. One word
  // more than the quotient makes room for a remainder: 46 bytes need 12 words.
  aligned.assign(bytes.size() / 4 + 1, 0);
  memcpy(aligned.data(), bytes.data(), bytes.size());
  return CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                    reinterpret_cast<LPCDLGTEMPLATEA>(aligned.data()), nullptr,
                                    quietDialog, 0);
}

std::string windowText(HWND w) {
  // GetWindowTextA also writes a terminating zero, so the buffer has one character more than the
  // text. The resize below then drops it.
  std::string s(GetWindowTextLengthA(w) + 1, '\0');
  s.resize(GetWindowTextA(w, s.data(), int(s.size())));
  return s;
}

TEST(DialogTemplates, ControlsOfARealDialogAtTwiceTheirCoordinates) {
  std::uint32_t units = GetDialogBaseUnits();
  int bw = LOWORD(units), bh = HIWORD(units);
  // Stored coordinates that the conversion into dialog units keeps exact.
  std::vector<Control> controls = {
      {IDOK, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "&OK", 2 * bh, 4 * bw,
       4 * bh - 1, 12 * bw - 1},
      {101, "EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, "Smith", 6 * bh, 8 * bw,
       7 * bh - 1, 24 * bw - 1},
      {102, "STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT, "Name", bh, 0, 2 * bh - 1, 8 * bw - 1},
  };
  std::string bytes;
  HWND dialog = dialogFrom("Customer", controls, bytes);
  ASSERT_NE(dialog, nullptr) << GetLastError();
  EXPECT_EQ(windowText(dialog), "Customer");

  Reader r{bytes};
  r.at = 8;
  ASSERT_EQ(r.word(), controls.size());
  r.at = (22 + 2 * 9 + 3) / 4 * 4;  // behind the header and its title "Customer"
  for (const Control& c : controls) {
    SCOPED_TRACE(c.cls);
    EXPECT_EQ(r.at % 4, 0u);  // each item starts on a 4-byte boundary
    std::uint32_t style = r.dword();
    r.dword();
    // A braced list is evaluated from left to right, so the four reads come in the order x, y,
    // width, height. The next two lines turn the sizes into right and bottom edges, as
    // MapDialogRect and the window rectangle need them.
    RECT units{LONG(r.word()), LONG(r.word()), LONG(r.word()), LONG(r.word())};
    units.right += units.left;
    units.bottom += units.top;
    r.word();
    r.text();
    r.text();
    r.word();
    r.at = (r.at + 3) / 4 * 4;

    HWND w = GetDlgItem(dialog, c.id);
    ASSERT_NE(w, nullptr);
    char cls[32] = {};
    GetClassNameA(w, cls, sizeof cls);
    EXPECT_STRCASEEQ(cls, c.cls);
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(std::uint32_t(GetWindowLongA(w, GWL_STYLE)), c.style);
    EXPECT_EQ(windowText(w), c.caption);

    RECT placed;
    GetWindowRect(w, &placed);
    // The window rectangle is in screen coordinates. Treated as two points, it is moved into the
    // dialog's client area, where the template's coordinates count from.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&placed), 2);
    RECT expected = units;
    MapDialogRect(dialog, &expected);
    EXPECT_EQ(placed.left, expected.left);
    EXPECT_EQ(placed.top, expected.top);
    EXPECT_EQ(placed.right, expected.right);
    EXPECT_EQ(placed.bottom, expected.bottom);
    // Twice the stored coordinates and size.
    EXPECT_EQ(placed.left, 2 * c.left);
    EXPECT_EQ(placed.top, 2 * c.top);
    EXPECT_EQ(placed.right - placed.left, 2 * (c.right - c.left + 1));
    EXPECT_EQ(placed.bottom - placed.top, 2 * (c.bottom - c.top + 1));
  }
  // The walk must end exactly at the last byte, so nothing follows the last item's padding.
  EXPECT_EQ(r.at, bytes.size());
  EXPECT_TRUE(DestroyWindow(dialog));
}

TEST(DialogTemplates, RealDialogWithALongTitleAndAccentedCaption) {
  std::string title(400, 'W');
  // The different last character shows that the end of the long title arrived, which a row of
  // equal letters would not make plain on failure.
  title += "!";
  std::string caption = "Caf" + kAccented;
  std::string bytes;
  HWND dialog =
      dialogFrom(title, {{103, "STATIC", WS_CHILD | WS_VISIBLE, caption, 0, 0, 15, 79}}, bytes);
  ASSERT_NE(dialog, nullptr) << GetLastError();
  EXPECT_EQ(windowText(dialog), title);
  HWND label = GetDlgItem(dialog, 103);
  ASSERT_NE(label, nullptr);
  std::wstring shown(16, L'\0');
  // Read with the wide call, so the text does not pass through a code page again on its way back.
  shown.resize(GetWindowTextW(label, shown.data(), int(shown.size())));
  EXPECT_EQ(shown, widened(caption, CP_ACP));
  EXPECT_TRUE(DestroyWindow(dialog));
}

TEST(DialogTemplates, RealDialogWithAFont) {
  std::string bytes;
  // The header takes 22 + 12 + 2 + 14 = 50 bytes and is padded to 52. Without that padding the
  // button's item would not start where the dialog manager expects it.
  HWND dialog = dialogFrom(
      "Fonts", {{104, "BUTTON", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, "&Apply", 0, 0, 15, 79}},
      bytes, {9, "Tahoma"});
  ASSERT_NE(dialog, nullptr) << GetLastError();
  EXPECT_EQ(bytes.size() % 4, 0u);
  LOGFONTA font{};
  ASSERT_TRUE(GetObjectA(HFONT(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font));
  EXPECT_STREQ(font.lfFaceName, "Tahoma");
  HWND button = GetDlgItem(dialog, 104);
  ASSERT_NE(button, nullptr);  // the item behind the padded font header
  EXPECT_EQ(windowText(button), "&Apply");
  EXPECT_TRUE(DestroyWindow(dialog));
}

TEST(DialogTemplates, BaseUnitsAsTheSystemGivesThem) {
  std::uint32_t units = std::uint32_t(call("GETDLGBASEUNITS"_f).nl());
  EXPECT_EQ(units, std::uint32_t(GetDialogBaseUnits()));
  EXPECT_GT(units & 0xFFFF, 0u);
  EXPECT_GT(units >> 16, 0u);
}

}  // namespace
