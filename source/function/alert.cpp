// ALERT: a modal message with a row of option buttons, sized to its text,
// answering the number of the button chosen (0 when closed otherwise).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "corvane/control.h"
#include "corvane/dialog.h"
#include "corvane/font.h"
#include "corvane/runtime.h"

namespace cz {
namespace {

using W = TWindowData;
using D = TDialogData;

// Works in two stages: ALERT settles the texts and defaults and opens the dialog, then layOut,
// called from the dialog's init block, measures the texts, creates the buttons and gives the
// window its final size and place. The answer travels in the dialog's Cargo, which holds 0 from
// the start, is overwritten by a button's action just before it ends the dialog, and is read once
// Activate has returned.
constexpr int kMaxShownWidth = 500, kMaxShownHeight = 400, kButtonGap = 7;

std::string text(const Item& v) { return v.isString() ? v.str() : call("CVALTOCHAR"_f, v).str(); }

// The options as texts: an empty or missing list is {"&OK"}.
Item optionTexts(const Item& options) {
  // A new array is filled, so the caller's own stays unchanged; with the fallback it has at least
  // one element, which layOut relies on when it focuses a button.
  Item texts = Item::array();
  if (options.isArray())
    for (std::size_t i = 1; i <= options.len(); ++i) texts.push(text(options[i]));
  if (texts.len() == 0) texts.push("&OK");
  return texts;
}

// The message cut into lines of at most 254 characters, each trimmed.
std::vector<std::string> messageLines(const std::string& message) {
  std::vector<std::string> lines;
  // MEMOLINE pads a line with blanks to the full 254, so without the trimming the blanks would be
  // measured too.
  for (int i = 1, n = call("MLCOUNT"_f, message, 254).ni(); i <= n; ++i)
    lines.push_back(call("ALLTRIM"_f, call("MEMOLINE"_f, message, 254, i)).str());
  return lines;
}

// bInit: the dialog laid out around its text and buttons, then centred.
void layOut(const Item& dlg, const std::string& message, const Item& options, int nDefault) {
  std::vector<std::string> lines = messageLines(message);
  double chrHeight = dlg.send("nGetChrHeight"_m).num();
  double textHeight = double(lines.size()) * chrHeight, textWidth = 0;
  for (const std::string& line : lines)
    textWidth = std::max(textWidth, dlg.send("GetWidth"_m, line).num());
  textWidth += 10;
  double shownWidth = std::min<double>(textWidth, kMaxShownWidth);
  double shownHeight = std::min<double>(textHeight, kMaxShownHeight);
  if (textWidth > kMaxShownWidth || textHeight > kMaxShownHeight)
    shownHeight = std::max(shownHeight, 100.0);

  const std::size_t count = options.len();
  double width = std::max(shownWidth + 80, dlg.send("GetWidth"_m, dlg[W::cCaption]).num() + 80);
  double buttonWidth = 100;
  for (std::size_t i = 1; i <= count; ++i)
    buttonWidth = std::max(buttonWidth, dlg.send("GetWidth"_m, options[i]).num() + 50);
  double buttonRow = std::max(shownHeight, 20.0) + 50;
  double height = chrHeight * 1.7 + buttonRow + 50;
  // Four buttons of 100 need 400 + 6 * 7 = 442, so a narrower window is widened to 452.
  double needed = double(count) * buttonWidth + double(count + 2) * kButtonGap;
  if (needed > width) width = needed + 10;
  double firstLeft = (width - double(count) * buttonWidth - double(count + 14)) / 2;

  Item buttons = Item::array();
  for (std::size_t i = 1; i <= count; ++i) {
    // Each pass makes a fresh Item for the number, so that a button answers its own position and
    // not the loop's last.
    Item action = block(with(dlg, Item(std::int64_t(i))), [](Item& dlg, Item& number) {
      dlg[W::Cargo] = number;
      dlg.send("End"_m);
    });
    buttons.push(
        TButton::New({.nRow = std::int64_t(buttonRow),
                      .nCol = std::int64_t(firstLeft + double(i - 1) * (buttonWidth + kButtonGap)),
                      .cCaption = options[i],
                      .oWnd = dlg,
                      .bAction = action,
                      .nWidth = std::int64_t(buttonWidth),
                      .nHeight = std::int64_t(chrHeight * 1.7),
                      .lPixel = true}));
  }
  // An nDefault outside 1 to count falls back to the first button: 5 with three options gives 1.
  std::size_t first = nDefault >= 1 && std::size_t(nDefault) <= count ? std::size_t(nDefault) : 1;
  buttons[first].send("SetFocus"_m);
  // The window needs its final size before WNDCENTER places it.
  dlg.send("Move"_m, 0, 0, std::int64_t(width), std::int64_t(height));
  call("WNDCENTER"_f, dlg[W::hWnd]);
}

}  // namespace

// ALERT([cMessage = "Alert dialog box"], [aOptions = {"&OK"}],
//       [cTitle = "Attention"], [nDefault = 1], [xIcon])
CZ_FUNCTION(ALERT) {
  std::string message = f[1].isNil() ? "Alert dialog box" : text(f[1]);
  Item options = optionTexts(f[2]);
  Item title = f[3].isNil() ? Item("Attention") : Item(text(f[3]));
  int nDefault = f[4].isNumeric() ? f[4].ni() : 1;

  Item font = TFont::New({.cFaceName = call("GETSYSFONT"_f), .nHeight = -14});
  Item dlg = TDialog::New({.cCaption = title, .oFont = font});
  dlg[W::Cargo] = 0;
  dlg[D::lHelpIcon] = false;
  Item init = block(with(Item(message), options, Item(nDefault)),
                    [](Item& message, Item& options, Item& nDefault, const Item& dlg) {
                      layOut(dlg, message.str(), options, nDefault.ni());
                      return false;  // the focus is set
                    });
  TDialog::Activate(dlg, {.bLClicked = dlg[W::bLClicked],
                          .bMoved = dlg[W::bMoved],
                          .bPainted = dlg[W::bPainted],
                          .lCentered = false,
                          .bInit = init,
                          .bRClicked = dlg[W::bRClicked]});
  // The dialog was created with this font, so it is released only after Activate has returned.
  font.send("End"_m);
  return dlg[W::Cargo];
}

}  // namespace cz
