/*
 * Runs a modal customer form over the local variables of showCustomer and shows the accepted
 * values as one text on the main window. The controls reach the variables through get/set blocks;
 * after OK, summary joins them into shownText, which the say on the window fetches through its own
 * block. Both the say and the text are statics that beginCustomer fills and endCustomer empties.
 */
#include "demo_customer.h"

#include <windows.h>

#include <string>

#include "corvane/combobox.h"
#include "corvane/control.h"
#include "corvane/dialog.h"
#include "corvane/get_control.h"
#include "corvane/listbox.h"
#include "corvane/multiget.h"
#include "corvane/say.h"

using namespace cz;
using W = TWindowData;

namespace {

// The form's items in demo.rc.
enum : int { kCode = 401, kSince, kAmount, kPassword, kCountry, kCity, kNotes };

Item& customerSay() {
  static Item say;
  return say;
}

Item& shownText() {
  static Item text;
  return text;
}

// The get/set block of a control: called with a value it stores and returns it, called without one
// it only returns the current value. The block shares the variable with showCustomer, which reads
// the entry from it once the dialog has ended.
Item variable(const Var& v) {
  return block(with(v), [](Item& var, Frame& f) {
    if (f.pcount() > 0) var = f[1];
    return var;
  });
}

std::string trimmed(const Item& text) { return call("ALLTRIM"_f, text).str(); }

// The notes on one line: each line break as " / ".
std::string oneLine(const Item& notes) {
  // "a\r\nb" becomes "a / b"; a CR or LF standing alone is copied as it is. ALLTRIM takes line
  // breaks off the front only, so a break at the end still gives a closing " / ".
  std::string text = trimmed(notes), line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // At the last character compare takes just the one that is left, so it neither matches nor
    // reads past the end.
    if (text.compare(i, 2, "\r\n") == 0) {
      line += " / ";
      // Steps over the CR; the loop's own increment then passes the LF.
      ++i;
    } else {
      line += text[i];
    }
  }
  return line;
}

// What the main window shows of a customer; the password only by its length.
std::string summary(const Item& code, const Item& since, const Item& amount, const Item& password,
                    const Item& country, const Item& city, const Item& notes) {
  // The password is counted after trimming: "abc" padded to 10 characters gives 3, and blanks
  // around it do not count.
  return "Customer " + trimmed(code) + " since " + call("DTOC"_f, since).str() + ": " +
         trimmed(call("TRANSFORM"_f, amount, "999,999.99")) + ", " + trimmed(country) + ", " +
         trimmed(city) + ", " + std::to_string(trimmed(password).size()) + "-character password; " +
         oneLine(notes);
}

Item countries() {
  return Item::array({"Austria", "Belgium", "Denmark", "Finland", "France", "Germany", "Italy",
                      "Netherlands", "Norway", "Spain", "Sweden", "Switzerland"});
}

}  // namespace

namespace demo {

void beginCustomer(const Item& wnd) {
  // Set before the say is made, so that its block has a string to return from the start.
  shownText() = "";
  customerSay() = TSay::New({.nRow = 172,
                             .nCol = 20,
                             .bText = block([] { return shownText(); }),
                             .oWnd = wnd,
                             .lPixel = true,
                             .nClrText = call("NRGB"_f, 0, 0, 0),
                             .nClrBack = call("NRGB"_f, 225, 232, 245),
                             .nWidth = 310,
                             .nHeight = 32});
}

void showCustomer(const Item& wnd) {
  // Fresh variables for each run, so the form never opens with the last customer's values. The
  // code starts as 6 blanks and the password as 10, padding that summary trims off.
  Var code(std::string(6, ' ')), since(call("DATE"_f)), amount(Item(0)),
      password(std::string(10, ' ')), country{Item()}, city{Item()}, notes("");
  Item form =
      TDialog::New({.cResName = "CUSTOMER", .hResources = call("GETINSTANCE"_f), .oWnd = wnd});
  TGet::ReDefine({.nId = kCode, .bSetGet = variable(code), .oWnd = form, .cPicture = "@!"});
  TGet::ReDefine({.nId = kSince, .bSetGet = variable(since), .oWnd = form, .lSpinner = true});
  // The validation accepts 0, the starting value, and refuses negative amounts.
  TGet::ReDefine({.nId = kAmount,
                  .bSetGet = variable(amount),
                  .oWnd = form,
                  .cPicture = "999,999.99",
                  .bValid = block([](const Item& get) { return get.send("Value"_m) >= Item(0); })});
  TGet::ReDefine({.nId = kPassword, .bSetGet = variable(password), .oWnd = form});
  Item countryBox = TComboBox::ReDefine(
      {.nId = kCountry, .bSetGet = variable(country), .aItems = countries(), .oWnd = form});
  countryBox[TComboBoxData::lIncSearch] = true;
  TListBox::ReDefine({.nId = kCity,
                      .bSetGet = variable(city),
                      .aItems = Item::array({"Vienna", "Paris", "Berlin", "Oslo", "Madrid",
                                             "Brussels", "Copenhagen", "Rome", "Helsinki"}),
                      .oWnd = form});
  TMultiGet::ReDefine({.nId = kNotes, .bSetGet = variable(notes), .oWnd = form});
  // Each button ends the dialog with its own id, which is how nResult tells OK from Cancel below.
  TButton::ReDefine({.nId = IDOK,
                     .bAction = block(with(form), [](Item& d) { d.send("End"_m, IDOK); }),
                     .oWnd = form});
  TButton::ReDefine({.nId = IDCANCEL,
                     .bAction = block(with(form), [](Item& d) { d.send("End"_m, IDCANCEL); }),
                     .oWnd = form,
                     .lCancel = true});
  TDialog::Activate(form, {.lCentered = true});
  // Any result but OK leaves the previous customer's text standing.
  if (form[W::nResult].nl() != IDOK) return;
  shownText() = summary(*code, *since, *amount, *password, *country, *city, *notes);
  // Without a say the text is still stored, but there is nothing to repaint.
  if (customerSay().isObject()) customerSay().send("Refresh"_m);
}

void endCustomer() {
  customerSay() = Item();
  shownText() = Item();
}

}  // namespace demo
