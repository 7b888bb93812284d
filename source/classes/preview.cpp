// TPreview: the pages of a recorded TPrinter job in a window of their own (an
// MDI child of the application's frame, or a top-level window), one or two
// at a time, zoomed by a factor of 1 to 9 and scrolled; its bar (the common
// controls' tool bar, or a button bar in the classic or the 2007 look) with
// the factor combo box and the page label, the menu and the printing of all,
// the current or a range of the pages.  Texts,
// pictures, the cursor and the print dialog come from the preview's resource
// DLL, which is the resource module only while they are loaded.
#include "corvane/preview.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "corvane/bars.h"
#include "corvane/bitmap.h"
#include "corvane/btnbar.h"
#include "corvane/combobox.h"
#include "corvane/control.h"
#include "corvane/cursor.h"
#include "corvane/dialog.h"
#include "corvane/font.h"
#include "corvane/get_control.h"
#include "corvane/image_list.h"
#include "corvane/mdi.h"
#include "corvane/menu.h"
#include "corvane/metafile_view.h"
#include "corvane/msgbar.h"
#include "corvane/printer.h"
#include "corvane/radio.h"
#include "corvane/say.h"
#include "corvane/scroll_bar.h"
#include "corvane/window.h"
#include "object_helpers.h"

using namespace cz;
using V = TPreviewData;
using W = TWindowData;
using P = TPrinterData;
using M = TMetaFileData;
using S = TScrollBarData;

namespace {

// Colours as Windows packs them, blue, green and red in one byte each: 16777215 is 255 in all
// three, 12632256 is 192 in all three.
constexpr std::int64_t kWhite = 16777215, kGrey = 12632256;
// Pixels kept free above the pages for the bar. placeViews uses it both as the top of a view and
// when it works out the height left for one.
constexpr int kPagesTop = 40;
// Positions on the tool bar, fixed by the order of the AddButton calls in buildToolBar with the
// separators not counted: the four page buttons take 1 to 4, so zoom is 5 and two pages 6. Moving
// a button there means changing these.
constexpr int kZoomButton = 5, kTwoPagesButton = 6;

// One block for the whole program, not for one preview. RPREVUSERBTNS stores it and buildButtonBar
// evaluates it with the preview and its bar, so a change shows only in bars built afterwards.
Item& userButtons() {
  static Item block;
  return block;
}

// Set by the first preview whose application bar is a button bar in the
// 2007 look; every later preview takes that look too.
bool& look2007() {
  static bool on = false;
  return on;
}

bool themed() { return call("ISAPPTHEMED"_f).log(); }
bool onToolBar(const Item& self) { return isKindOf(self[V::oBar], "TTOOLBAR"); }

// The DLL's string n, and the same without "&" for a tool tip.
Item text(const Item& self, int n) { return call("LOADSTRING"_f, self[V::hNewRes], n); }
Item tip(const Item& self, int n) {
  std::string s = text(self, n).str();
  s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
  return s;
}

// Runs body with the DLL as the resource module, and puts the previous one
// back afterwards.
template <class F>
void withDll(const Item& self, F body) {
  // The call answers with the module it replaces. Each level puts back what it found, so calls may
  // nest: TwoPages sends Zoom from inside its own body, and the DLL is still selected when Zoom
  // has finished.
  Item previous = call("SETRESOURCES"_f, self[V::hNewRes]);
  body();
  call("SETRESOURCES"_f, previous);
}

const Item& device(const Item& self) { return self[V::oDevice]; }
std::size_t pageCount(const Item& self) { return device(self)[P::aMeta].len(); }
// A page outside 1 to the count gives an empty name instead of an index error. Callers count on
// this for the second view: at page 5 of 5 it is given page 6, and so shows no file.
Item pageFile(const Item& self, std::size_t n) {
  return n >= 1 && n <= pageCount(self) ? device(self)[P::aMeta][n] : Item("");
}
bool landscape(const Item& self) {
  // Compares the paper's width and height; a square page counts as landscape. TwoPages refuses
  // such jobs, and placeViews gives them a wider view.
  return device(self).send("nHorzSize"_m).num() >= device(self).send("nVertSize"_m).num();
}

// "Page: 2 / 5", without the count for a one-page job.
Item pageLabel(const Item& self) {
  std::string label = self[V::cPageNum].str() + std::to_string(self[V::nPage].i64());
  if (pageCount(self) > 1) label += " / " + std::to_string(pageCount(self));
  return label;
}

// The window's closing block clears oWnd, so this is also the test for a preview that has already
// been closed. Code that resizing or scrolling can reach asks it first, since vBar and hBar index
// into the window.
bool hasWindow(const Item& self) { return self[V::oWnd].isObject(); }
const Item& vBar(const Item& self) { return self[V::oWnd][W::oVScroll]; }
const Item& hBar(const Item& self) { return self[V::oWnd][W::oHScroll]; }

// A window bar's range; a page step is a tenth of it.
void setRange(const Item& bar, std::int64_t low, std::int64_t high) {
  if (!bar.isObject()) return;
  bar.send("SetRange"_m, low, high);
  // Whole division, but at least 1: a range up to 60 pages by 6, one up to 180 by 18, and the
  // empty range 0 to 0 still gets a step of 1.
  bar[S::nPgStep] = std::max<std::int64_t>(1, high / 10);
}

// The zoomed scroll ranges: 1 to 20 x the factor up and down, the same
// across only above factor 1.
void zoomedRanges(const Item& self) {
  // Factor 3 gives 1 to 60. At factor 1 the bar across gets the range 0 to 0, which Scroll and
  // CheckKey read through nMax as "nothing to scroll this way".
  std::int64_t high = 20 * self[V::nZFactor].i64();
  setRange(vBar(self), 1, high);
  if (self[V::nZFactor].i64() > 1)
    setRange(hBar(self), 1, high);
  else
    setRange(hBar(self), 0, 0);
}

// The member may be empty: BuildWindow has the menu built only for a top-level window, so in an
// MDI child there are no menu items to switch.
void enable(const Item& item, bool on) {
  if (item.isObject()) item.send(on ? "Enable"_m : "Disable"_m);
}

// One state of a toggle on the bar: the tool bar's button and the image it
// shows, the bar button's bitmap, and the tool tip and message of both.
struct ToggleState {
  // The image is the place of the picture in buildToolBar's list of names: zoom2 is 5, two_pages2
  // is 6, unzoom2 is 9 and one_page2 is 10.
  int button, image;
  const char* bitmap;
  int tipText, message;
};

// The texts name their module themselves, but the bitmap is loaded by name alone, so the DLL must
// be the resource module here; Zoom and TwoPages call this inside withDll. On a tool bar barButton
// is empty, because only buildButtonBar fills oZoom and oTwoPages.
void showOnBar(const Item& self, const Item& barButton, const ToggleState& state) {
  const Item& bar = self[V::oBar];
  if (onToolBar(self)) {
    bar.send("ChangeBitmap"_m, state.button, state.image);
    bar.send("SetTooltip"_m, state.button, tip(self, state.tipText));
    bar.send("SetMessage"_m, state.button, text(self, state.message));
  } else if (barButton.isObject()) {
    barButton.send("FreeBitmaps"_m);
    barButton.send("LoadBitmaps"_m, state.bitmap);
    barButton[W::cMsg] = text(self, state.message);
    barButton[W::cToolTip] = tip(self, state.tipText);
    barButton.send("Refresh"_m);  // whoever switched the toggle, themed or not
  }
}

// The bar button and the menu items of the zoom toggle.
void showZoomState(const Item& self, bool zoomed) {
  // The button shows what the next click will do, not the present state: while zoomed it carries
  // the Unzoom2 picture with texts 12 and 26, otherwise Zoom2 with 11 and 25.
  showOnBar(self, self[V::oZoom],
            zoomed ? ToggleState{kZoomButton, 9, "Unzoom2", 12, 26}
                   : ToggleState{kZoomButton, 5, "Zoom2", 11, 25});
  // Both menu items run the same toggle, so exactly one of them may be enabled; otherwise "zoom"
  // could be chosen while zoomed and would do the opposite.
  enable(self[V::oMenuZoom], !zoomed);
  enable(self[V::oMenuUnZoom], zoomed);
}

void showTwoPagesState(const Item& self, bool two) {
  showOnBar(self, self[V::oTwoPages],
            two ? ToggleState{kTwoPagesButton, 10, "One_Page2", 14, 28}
                : ToggleState{kTwoPagesButton, 6, "Two_Pages2", 13, 27});
  enable(self[V::oMenuTwoPages], !two);
  enable(self[V::oMenuOnePage], two);
}

// Only the factor item n checked.
void checkFactor(const Item& self, std::int64_t n) {
  // aFactor becomes an array only in BuildMenu. A preview without a menu returns here, and the
  // combo box alone shows the factor.
  const Item& items = self[V::aFactor];
  if (!items.isArray()) return;
  for (std::size_t i = 1; i <= items.len(); ++i)
    if (items[i].isObject()) items[i].send("SetCheck"_m, std::int64_t(i) == n);
}

// A block that sends the message to the preview with the block's arguments.
Item action(const Item& self, Symbol& message) {
  // The block keeps the message as text and looks its symbol up again when it runs. The arguments
  // it is evaluated with go on unchanged, which CheckKey and CheckMouseWheel need for the key and
  // the wheel's turn.
  return block(with(self, Item(message.name)), [](Item& preview, Item& name, Frame& f) {
    std::span<Item> args = f.params();
    return sendv(preview, intern(name.str()), args.data(), int(args.size()));
  });
}

// A block that sends the message to the preview without arguments (a bar
// button gives itself to its action).
Item command(const Item& self, Symbol& message) {
  return block(with(self, Item(message.name)),
               [](Item& preview, Item& name) { return preview.send(intern(name.str())); });
}

// The page views, after each change of view.
void placeViews(const Item& self);
void buildFactorControls(const Item& self);

Item TPreview_New(Frame& f);
Item TPreview_Activate(Frame& f);
Item TPreview_BuildButtonBar(Frame& f);
Item TPreview_BuildWindow(Frame& f);
Item TPreview_BuildMenu(Frame& f);
Item TPreview_Navigate(Frame& f);
Item TPreview_TwoPages(Frame& f);
Item TPreview_Zoom(Frame& f);
Item TPreview_Scroll(Frame& f);
Item TPreview_SetOrg2(Frame& f);
Item TPreview_CheckKey(Frame& f);
Item TPreview_CheckMouseWheel(Frame& f);
Item TPreview_SetFactor(Frame& f);
Item TPreview_PrintPage(Frame& f);
Item TPreview_PrintPrv(Frame& f);

}  // namespace

namespace cz {

// The four page messages share one function, as do VScroll and HScroll, and each function tells
// its messages apart by the name it was called with. Renaming an entry here therefore also means
// changing the comparisons in TPreview_Navigate or TPreview_Scroll.
CZ_CLASS(TPreview, HBObject) {
  // Shared by all previews. BuildWindow fills it from WNDMAIN only while it is nil, so a window
  // assigned earlier is kept and decides between an MDI child and a top-level window.
  c.classData("oWndMain");
  c.logical({V::lTwoPages, V::lZoom, V::lExit});

  c.method("New", TPreview_New);
  c.method("Activate", TPreview_Activate);
  c.method("BuildButtonBar", TPreview_BuildButtonBar);
  c.method("BuildWindow", TPreview_BuildWindow);
  c.method("BuildMenu", TPreview_BuildMenu);
  // Activate hangs this message on the window's resize event, so the views are placed anew with
  // each change of size.
  c.method("PaintMeta", [](const Item& self) { placeViews(self); });
  c.method("NextPage", TPreview_Navigate);
  c.method("PrevPage", TPreview_Navigate);
  c.method("TopPage", TPreview_Navigate);
  c.method("BottomPage", TPreview_Navigate);
  c.method("TwoPages", TPreview_TwoPages);
  c.method("Zoom", TPreview_Zoom);
  c.method("VScroll", TPreview_Scroll);
  c.method("HScroll", TPreview_Scroll);
  // A double click on the first view just toggles the zoom; where on the page it fell makes no
  // difference.
  c.method("SetOrg1", [](const Item& self) { return self.send("Zoom"_m, true); });
  c.method("SetOrg2", TPreview_SetOrg2);
  c.method("CheckKey", TPreview_CheckKey);
  c.method("CheckMouseWheel", TPreview_CheckMouseWheel);
  c.method("SetFactor", TPreview_SetFactor);
  c.method("PrintPage", TPreview_PrintPage);
  c.method("PrintPrv", TPreview_PrintPrv);
}

}  // namespace cz

namespace {

// A toggle from the menu: the message with lFromMenu .T.
Item actionFromMenu(const Item& self, Symbol& message) {
  return block(with(self, Item(message.name)),
               [](Item& preview, Item& name) { return preview.send(intern(name.str()), true); });
}

// The job ends with the preview: its page files go with it.
void endJob(const Item& self) {
  // lExit makes a later Activate return at once, so whoever calls it after a failed start needs no
  // test of its own.
  if (device(self).isObject()) device(self).send("End"_m);
  self[V::lExit] = true;
}

// New([oDevice])
Item TPreview_New(Frame& f) {
  const Item& self = f.self();
  // The state is set before the device is checked, so that a refused preview is complete enough to
  // answer Activate.
  self[V::nPage] = 1;
  self[V::nZFactor] = 1;
  self[V::lTwoPages] = false;
  self[V::lZoom] = false;
  self[V::lExit] = false;
  Item oDevice = f[1];
  // The order matters: hDC and aMeta are members of a TPrinter and may be read only once the class
  // is known. A job without a device context or without a single page is refused.
  if (!oDevice.isObject() || !isKindOf(oDevice, "TPRINTER") || !hasHandle(oDevice[P::hDC]) ||
      oDevice[P::aMeta].len() == 0) {
    call("MSGSTOP"_f, "There is no recorded print job to preview", "Corvane Printing Preview");
    self[V::oDevice] = oDevice;
    if (oDevice.isObject() && isKindOf(oDevice, "TPRINTER")) oDevice.send("End"_m);
    self[V::lExit] = true;
    // Self is returned on failure too, because RPREVIEW sends Activate straight to the result;
    // lExit then makes that call do nothing.
    return self;
  }
  self[V::oDevice] = oDevice;
  self.send("BuildWindow"_m);
  return self;
}

Item TPreview_BuildWindow(Frame& f) {
  const Item& self = f.self();
  if (self.send("oWndMain"_m).isNil()) self.send("_oWndMain"_m, call("WNDMAIN"_f));
  Item main = self.send("oWndMain"_m);
  // Kept for two uses: to put the application's module back at the end of this method, and to
  // select it while the application's own buttons are made.
  self[V::hOldRes] = call("GETRESOURCES"_f);
  // A process can load only DLLs of its own bitness, hence the two names.
  self[V::cResFile] = call("ISWIN64"_f).log() ? "Vumo64.dll" : "Vumo32.dll";
  Item module = call("SETRESOURCES"_f, self[V::cResFile]);
  // A result below 32 is taken as a failed load. The application's module is selected again before
  // the message, and the job is ended; with no window made and lExit set, Activate has nothing to
  // show.
  if (module.num() < 32) {
    call("SETRESOURCES"_f, self[V::hOldRes]);
    call("MSGSTOP"_f, self[V::cResFile] + Item(" not found, imposible to continue"),
         "Corvane Printing Error");
    endJob(self);
    return Item();
  }
  // Must be set before the menu and the bar are built, since text() and tip() load their strings
  // from this handle.
  self[V::hNewRes] = module;
  Item title = device(self)[P::cDocument];
  Item icon = main.isObject() && main[W::oIcon].isObject() ? main[W::oIcon] : Item("Print");
  // A negative height asks Windows for characters 12 units high, not for a line cell of that
  // height.
  self[V::oFont] = TFont::New({.cFaceName = call("GETSYSFONT"_f), .nWidth = 0, .nHeight = -12});

  Item wnd;
  // A modal job gets a top-level window even under an MDI frame; Activate then waits until it is
  // closed.
  if (!device(self)[P::lPrvModal].log() && main.isObject() && isKindOf(main, "TMDIFRAME")) {
    wnd = TMdiChild::New({.cTitle = title,
                          .oWnd = main,
                          .oIcon = icon,
                          .lVScroll = true,
                          .nClrFore = 0,
                          .nClrBack = kGrey,
                          .lHScroll = true});
  } else {
    // BuildMenu runs while the preview has no window, bar or combo box yet. The menu's blocks
    // therefore look these up when an item is chosen and must not capture them.
    wnd = TWindow::New({.nTop = 0,
                        .nLeft = 0,
                        .nBottom = 24,
                        .nRight = 80,
                        .cTitle = title,
                        .oMenu = self.send("BuildMenu"_m),
                        .oIcon = icon,
                        .lVScroll = true,
                        .lHScroll = true,
                        .nClrFore = 0,
                        .nClrBack = kGrey,
                        .lSysMenu = true,
                        .lCaption = true,
                        .lMin = true,
                        .lMax = true});
  }
  // From here on vBar, hBar and the bar builders can find the window; each of them reads it from
  // this member.
  self[V::oWnd] = wnd;
  wnd.send("SetFont"_m, self[V::oFont]);
  setRange(vBar(self), 0, 0);
  setRange(hBar(self), 0, 0);
  self[V::cPageNum] = text(self, 19);

  // Has to come before the message bar, because BuildButtonBar is what decides look2007().
  self.send("BuildButtonBar"_m);
  if (look2007())
    wnd[W::oMsgBar] = TMsgBar::New({.oWnd = wnd,
                                    .cMsg = text(self, 3),
                                    .lCentered = true,
                                    .lClock = true,
                                    .lDate = true,
                                    .lKeyboard = true,
                                    .lInset = false,
                                    .l2007 = true});
  else
    wnd[W::oMsgBar] = TStatusBar::New({.oWnd = wnd, .cMsg = Item("  ") + text(self, 3)});

  // The views get the printer's resolution in dots, not a size on the screen. They start with no
  // extent and are given one by placeViews.
  Item horzRes = device(self).send("nHorzRes"_m), vertRes = device(self).send("nVertRes"_m);
  auto view = [&](const Item& file) {
    return TMetaFileClass().instance().send("New"_m, 0, 0, 0, 0, file, wnd, 0, kWhite, horzRes,
                                            vertRes);
  };
  self[V::oCursor] = TCursor::New({.cResName = "Lupa"});
  Item meta1 = view(pageFile(self, 1)), meta2 = view("");
  self[V::oMeta1] = meta1;
  self[V::oMeta2] = meta2;
  // Both views get the same blocks, so keys and the wheel work whichever of them has the focus.
  for (const Item& meta : {meta1, meta2}) {
    meta[W::oCursor] = self[V::oCursor];
    meta[W::bKeyDown] = action(self, "CheckKey"_m);
    meta[M::bMouseWheel] = action(self, "CheckMouseWheel"_m);
  }
  auto dblClick = [&](Symbol& message) {
    return block(with(self, Item(message.name)), [](Item& preview, Item& name, const Item& nRow,
                                                    const Item& nCol, const Item& nFlags) {
      return preview.send(intern(name.str()), nCol, nRow, nFlags);
    });
  };
  meta1[W::bLDblClick] = dblClick("SetOrg1"_m);
  meta2[W::bLDblClick] = dblClick("SetOrg2"_m);
  meta2.send("Hide"_m);

  // Without an argument this numbers the factor items of the menu and hands the present factor to
  // the first view, so it can run only once that view and any menu exist.
  self.send("SetFactor"_m);
  buildFactorControls(self);
  call("SETRESOURCES"_f, self[V::hOldRes]);

  // Direction 0 marks a dragged thumb. Only then does TPreview_Scroll move the bar to nPos itself.
  auto thumb = [&](Symbol& message) {
    return block(with(self, Item(message.name)), [](Item& preview, Item& name, const Item& nPos) {
      return preview.send(intern(name.str()), 0, false, nPos);
    });
  };
  if (hBar(self).isObject()) hBar(self)[S::bPos] = thumb("HScroll"_m);
  if (vBar(self).isObject()) vBar(self)[S::bPos] = thumb("VScroll"_m);
  return Item();
}

// The tool bar: an image list of the ten pictures, a rebar holding the
// tool bar with its buttons numbered 1 to 8, each showing its own image.
void buildToolBar(const Item& self) {
  const Item& wnd = self[V::oWnd];
  Item images = TImageList::New({.nWidth = 16, .nHeight = 16});
  // The order is the image number used by the buttons and by ToggleState. The first eight serve
  // the buttons as built, the last two replace images 5 and 6 when a toggle is on.
  for (const char* name : {"top2", "previous2", "next2", "bottom2", "zoom2", "two_pages2",
                           "printer2", "exit2", "unzoom2", "one_page2"}) {
    // The colour to be made transparent: the printer picture has a magenta background, the others
    // light grey.
    std::int64_t mask = std::string(name) == "printer2" ? RGB(255, 0, 255) : RGB(192, 192, 192);
    images.send("AddMasked"_m, TBitmap::Define(name, Item()), mask);
  }
  self[V::oImageList] = images;
  Item rebar = TReBar::New(wnd);
  Item bar =
      TToolBar::New({.oWnd = rebar, .nBtnWidth = 25, .nBtnHeight = 25, .oImageList = images});
  self[V::oBar] = bar;
  auto button = [&](Item bAction, int caption, int message) {
    bar.send("AddButton"_m, bAction, tip(self, caption), Item(), Item(), text(self, message));
  };
  // The order of these calls gives the buttons their numbers; kZoomButton and kTwoPagesButton
  // depend on it.
  button(action(self, "TopPage"_m), 7, 21);
  button(action(self, "PrevPage"_m), 8, 22);
  button(action(self, "NextPage"_m), 9, 23);
  button(action(self, "BottomPage"_m), 10, 24);
  bar.send("AddSeparator"_m);
  button(action(self, "Zoom"_m), 11, 25);
  bar.send("AddButton"_m, action(self, "TwoPages"_m),
           call("STRTRAN"_f, tip(self, 13), std::string(1, char(225)), "a"), Item(), Item(),
           text(self, 27));
  bar.send("AddSeparator"_m);
  button(action(self, "PrintPage"_m), 15, 29);
  bar.send("AddSeparator"_m);
  // The button only asks the window to end. The cleaning up is done by the closing block that
  // Activate gives the window, so each way of closing it ends the job alike.
  button(block(with(wnd), [](Item& w) { return w.send("End"_m); }), 16, 30);
  rebar.send("InsertBand"_m, bar, Item());
  bar.send("_nHeight"_m, bar.send("nHeight"_m) - Item(2));
}

// The 2007 look paints its own labels over the bar's gradient.
Item labels2007(const Item& self) {
  // The page label is worked out at every painting. That is why Navigate refreshes the bar: in
  // this look there is no label control whose text it could set.
  return block(with(self), [](Item& p) {
    const Item& bar = p[V::oBar];
    for (auto [col, label] : {std::pair{285, Item("Factor:")}, std::pair{380, pageLabel(p)}})
      bar.send("Say"_m, 7, col, label, Item(), Item(), p[V::oFont], true, true);
  });
}

// The button bar of the classic (3-D) or the 2007 look: the buttons with the
// 97 look's bitmaps or the "2" ones, the application's own buttons just
// before the exit button, and the hand cursor over every control.
void buildButtonBar(const Item& self, bool l97, bool in2007) {
  const Item& wnd = self[V::oWnd];
  std::int64_t size = call("LARGEFONTS"_f).log() ? 30 : 26;
  Item bar = TBar::New(
      {.oWnd = wnd, .nBtnWidth = size, .nBtnHeight = size, .l3D = !in2007, .l2007 = in2007});
  self[V::oBar] = bar;
  auto button = [&](const char* bitmap, int message, Item bAction, int caption, bool group,
                    const char* cAction) {
    // The resource name is the plain one for the 97 look and has a "2" added otherwise: "Top" or
    // "Top2".
    return TBtnBmp::NewBar({.cResName1 = std::string(bitmap) + (l97 ? "" : "2"),
                            .cMsg = text(self, message),
                            .bAction = bAction,
                            .lGroup = group,
                            .oBar = bar,
                            .cToolTip = tip(self, caption),
                            .cAction = cAction});
  };
  button("Top", 21, command(self, "TopPage"_m), 7, false, "::TopPage()");
  button("Previous", 22, command(self, "PrevPage"_m), 8, false, "::PrevPage()");
  button("Next", 23, command(self, "NextPage"_m), 9, false, "::NextPage()");
  button("Bottom", 24, command(self, "BottomPage"_m), 10, false, "::BottomPage()");
  // This button and the next are kept in members because showOnBar later changes their bitmap,
  // message and tip. The others never change.
  self[V::oZoom] = button("Zoom", 25, command(self, "Zoom"_m), 11, true, "::Zoom()");
  self[V::oTwoPages] =
      button("Two_Pages", 27, command(self, "TwoPages"_m), 13, false, "::TwoPages()");
  button("Printer", 29, command(self, "PrintPage"_m), 15, true, "::PrintPage()");
  // The application's block may name bitmaps of its own, so its module is selected while the block
  // runs. The DLL must be back before the exit button, whose bitmap comes from there.
  if (!empty(userButtons())) {
    call("SETRESOURCES"_f, self[V::hOldRes]);
    userButtons().eval(self, bar);
    call("SETRESOURCES"_f, self[V::hNewRes]);
  }
  button("Exit", 30, block(with(wnd), [](Item& w) { return w.send("End"_m); }), 16, true,
         "::oWnd:End()");
  const Item& controls = bar[W::aControls];
  // Runs after all buttons are made, so the application's own get the hand as well. oHand was
  // created by BuildButtonBar before it called this function.
  for (std::size_t i = 1; i <= controls.len(); ++i) controls[i][W::oCursor] = self[V::oHand];
  if (in2007) bar[W::bPainted] = labels2007(self);
}

// The bar's look: the tool bar when themed, unless the application's own
// bar is a button bar in the 2007 look.
Item TPreview_BuildButtonBar(Frame& f) {
  const Item& self = f.self();
  self[V::oHand] = TCursor::New({.cPredef = "HAND"});
  const Item& main = self.send("oWndMain"_m);
  const Item& mainBar = main.isObject() ? main[W::oBar] : Item();
  // Each step is tested before the next index: a main window, its bar, an array of controls and at
  // least one entry. If one is lacking, first is empty and l97 becomes false.
  const Item& first =
      mainBar.isObject() && mainBar[W::aControls].isArray() && mainBar[W::aControls].len() > 0
          ? mainBar[W::aControls][1]
          : Item();
  bool l97 = isKindOf(first, "TCONTROL") && first[TControlData::l97Look].log();
  Item app = call("WNDMAIN"_f);
  // The flag is only ever set, never cleared, so the look stays for later previews even if the
  // application's bar changes.
  if (app.isObject() && isKindOf(app[W::oBar], "TBAR") && app[W::oBar][TBarData::l2007].log())
    look2007() = true;
  if (themed() && !look2007())
    buildToolBar(self);
  else
    buildButtonBar(self, l97, look2007());
  return Item();
}

// The factor combo box and, but in the 2007 look, the "Factor:" and page
// labels on the bar; the combo's choice sets the factor.
void buildFactorControls(const Item& self) {
  const Item& bar = self[V::oBar];
  const Item& font = self[V::oFont];
  auto label = [&](std::int64_t col, std::int64_t width, Item bText) {
    return TSay::New({.nRow = 7,
                      .nCol = col,
                      .bText = bText,
                      .oWnd = bar,
                      .oFont = font,
                      .lPixel = true,
                      .nWidth = width,
                      .nHeight = 15,
                      .lTransparent = true});
  };
  // In the 2007 look labels2007 paints this text and the page label, so making the controls too
  // would show both twice.
  if (!look2007()) self[V::oSay] = label(285, 45, block([] { return Item("Factor:"); }));
  Item items = Item::array();
  for (int n = 1; n <= 9; ++n) items.push(std::to_string(n));
  // A choice travels in two steps: the set-get block stores it in nZFactor, then bChange sends
  // SetFactor, which checks it and brings the menu, the view and the scroll ranges into line.
  Item factor = TComboBox::New(
      {.nRow = 3,
       .nCol = 325,
       .bSetGet = block(with(self),
                        [](Item& p, Frame& f) {
                          if (f.pcount() > 0) p[V::nZFactor] = f[1];
                          return p[V::nZFactor];
                        }),
       .aItems = items,
       .nWidth = 35,
       .nHeight = 200,
       .oWnd = bar,
       .bChange = block(with(self), [](Item& p) { return p.send("SetFactor"_m, p[V::nZFactor]); }),
       .lPixel = true,
       .oFont = font});
  factor.send("_l3D"_m, true);
  self[V::oFactor] = factor;
  if (!look2007())
    self[V::oPage] = label(370, 180, block(with(self), [](Item& p) { return pageLabel(p); }));
  if (themed() || look2007()) call("FIXSAYS"_f, bar[W::hWnd]);
}

Item TPreview_BuildMenu(Frame& f) {
  const Item& self = f.self();
  bool styled = themed();
  auto bmp = [styled](const char* name) { return Item(std::string(name) + (styled ? "2" : "")); };
  auto item = [&](int caption, int message, const Item& bAction, const char* bitmap) {
    return call("MENUADDITEM"_f, text(self, caption), text(self, message), false, true, bAction,
                Item(), bmp(bitmap));
  };
  // The array also tells SetFactor and checkFactor that there is a menu. It must have its nine
  // places before the loop below fills them.
  self[V::aFactor] = Item::array(9);
  // A MENUBEGIN straight after an item opens that item's submenu, and each needs its own MENUEND.
  // There are four pairs here: the menu itself, two drop-downs, and the factors inside the second
  // one.
  Item menu = call("MENUBEGIN"_f);
  call("MENUADDITEM"_f, text(self, 17));
  call("MENUBEGIN"_f);
  item(15, 29, action(self, "PrintPage"_m), "Printer");
  call("MENUADDITEM"_f);
  item(16, 30, block(with(self), [](Item& p) { return p[V::oWnd].send("End"_m); }), "Exit");
  call("MENUEND"_f);
  call("MENUADDITEM"_f, text(self, 18));
  call("MENUBEGIN"_f);
  item(7, 21, action(self, "TopPage"_m), "Top");
  item(8, 22, action(self, "PrevPage"_m), "Previous");
  item(9, 23, action(self, "NextPage"_m), "Next");
  item(10, 24, action(self, "BottomPage"_m), "Bottom");
  call("MENUADDITEM"_f);
  // Kept, like the unzoom item and the two page-view items, so that the toggles can enable one of
  // a pair and disable the other.
  self[V::oMenuZoom] = item(11, 25, actionFromMenu(self, "Zoom"_m), "Zoom");
  self[V::oMenuUnZoom] = item(12, 26, actionFromMenu(self, "Zoom"_m), "UnZoom");
  call("MENUADDITEM"_f, "&Factor", text(self, 32));
  call("MENUBEGIN"_f);
  for (int n = 1; n <= 9; ++n) {
    // The item's help id is its position (SetFactor gives it).
    Item choose = block(with(self), [](Item& p, const Item& oItem) {
      // The choice is sent through the combo box, so that both show the same factor: the box is
      // set first, then its change block is evaluated, which sends SetFactor. Before the box
      // exists the item does nothing.
      const Item& combo = p[V::oFactor];
      if (!combo.isObject()) return Item();
      combo.send("Set"_m, oItem[TMenuItemData::nHelpId]);
      return combo[TControlData::bChange].eval(combo);
    });
    self[V::aFactor][std::size_t(n)] = call("MENUADDITEM"_f, "&" + std::to_string(n),
                                            "Factor " + std::to_string(n), false, true, choose);
  }
  call("MENUEND"_f);
  call("MENUADDITEM"_f);
  self[V::oMenuTwoPages] = item(13, 27, actionFromMenu(self, "TwoPages"_m), "Two_pages");
  self[V::oMenuOnePage] = item(14, 28, actionFromMenu(self, "TwoPages"_m), "One_page");
  call("MENUEND"_f);
  call("MENUEND"_f);
  // Matches the state New sets: neither zoomed nor two pages, so the items that undo these have
  // nothing to do yet.
  enable(self[V::oMenuUnZoom], false);
  enable(self[V::oMenuOnePage], false);
  return menu;
}

Item TPreview_Activate(Frame& f) {
  const Item& self = f.self();
  // Covers a refused device, a DLL that failed to load and a preview already closed.
  if (self[V::lExit].log() || !hasWindow(self)) return Item();
  const Item& wnd = self[V::oWnd];
  wnd[W::bResized] = action(self, "PaintMeta"_m);
  auto scroll = [&](Symbol& message, int direction, bool page) {
    return block(with(self, Item(message.name), std::int64_t(direction), page),
                 [](Item& p, Item& name, Item& direction, Item& page) {
                   return p.send(intern(name.str()), direction, page);
                 });
  };
  // Runs when the window is about to close. It ends what the preview made and the print device as
  // well, so the device must not be used afterwards. Answering true lets the window close.
  Item valid = block(with(self), [](Item& p) {
    const Item& wnd = p[V::oWnd];
    // The icon may be the main window's own object, so the preview lets go of it first.
    if (wnd.isObject()) wnd[W::oIcon] = Item();
    for (int slot : {V::oFont, V::oMeta1, V::oMeta2, V::oDevice, V::oHand, V::oImageList})
      if (p[slot].isObject()) p[slot].send("End"_m);
    // Clearing oWnd makes late resize and scroll events return early, and lExit releases the wait
    // of a modal preview.
    p[V::oWnd] = Item();
    p[V::lExit] = true;
    return true;
  });
  // Positional arguments of the window's Activate, counted from 0: the show mode first, the eight
  // scroll blocks at 8 to 15 and the closing block at 16. Those not set stay nil.
  Item args[17];
  args[0] = "MAXIMIZED";
  args[8] = scroll("VScroll"_m, 1, false);
  args[9] = scroll("VScroll"_m, 2, false);
  args[10] = scroll("VScroll"_m, 1, true);
  args[11] = scroll("VScroll"_m, 2, true);
  args[12] = scroll("HScroll"_m, 1, false);
  args[13] = scroll("HScroll"_m, 2, false);
  args[14] = scroll("HScroll"_m, 1, true);
  args[15] = scroll("HScroll"_m, 2, true);
  args[16] = valid;
  sendv(wnd, "Activate"_m, args, 17);
  // Done once the window has been maximized, so the views are fitted to its real size.
  placeViews(self);
  // A modal preview keeps its caller here until the closing block sets lExit; otherwise Activate
  // returns with the window still open.
  if (device(self)[P::lPrvModal].log())
    call("STOPUNTIL"_f, block(with(self), [](Item& p) { return p[V::lExit]; }));
  return Item();
}

void placeViews(const Item& self) {
  if (!hasWindow(self)) return;
  const Item& wnd = self[V::oWnd];
  // A minimized window has no useful client area. The views keep their places until the resize
  // event of restoring it.
  if (call("ISICONIC"_f, wnd[W::hWnd]).log()) return;
  // The array holds top, left, bottom and right, so width is the fourth less the second and height
  // the third less the first.
  Item client = call("GETCLIENTRECT"_f, wnd[W::hWnd]);
  double width = (client[4] - client[2]).num(), height = (client[3] - client[1]).num();
  // Height kept free below the pages and for the bars: 90 pixels, or 110 with large fonts.
  double reserve = 10 + (call("LARGEFONTS"_f).log() ? 100 : 80);
  const Item &meta1 = self[V::oMeta1], &meta2 = self[V::oMeta2];
  auto place = [](const Item& meta, double top, double left, double bottom, double right) {
    meta.send("Move"_m, std::int64_t(top), std::int64_t(left), std::int64_t(right - left),
              std::int64_t(bottom - top), true);
  };
  if (!self[V::lTwoPages].log()) {
    bool zoomed = self[V::lZoom].log();
    // Half the view's width is a share of its height, or of the window's width when zoomed. A
    // portrait page in a client area of 1000 x 800 with small fonts: h is 800 - 90 = 710, a is
    // (710 - 40) x 0.40 = 268, so the view runs from 232 to 768.
    double factor = zoomed ? 0.47 : landscape(self) ? 0.8 : 0.40;
    double w = zoomed ? width - 20 : width;
    // Above factor 1 the bar across is in use, so 20 more pixels are left at the bottom.
    double h = height - (zoomed && self[V::nZFactor].num() > 1 ? 20 : 0) - reserve;
    double a = zoomed ? w * factor : (h - kPagesTop) * factor;
    meta2.send("Hide"_m);
    // The limits matter for wide pages: in the same window a landscape page has a = 536, which
    // would reach from -36 to 1036, and is cut to 10 and 980.
    place(meta1, kPagesTop, std::max(w / 2 - a, 10.0), h, std::min(w / 2 + a, w - 20));
    meta1.send("Refresh"_m);
  } else {
    double h = height - reserve;
    // Each page is centred in its half of the window, and the second limit keeps the two apart.
    // For 1000 x 800, 268 is cut to (1000 - 60) / 4 = 235: the views run from 15 to 485 and from
    // 515 to 985.
    double a = std::min((h - kPagesTop) * 0.4, (width - 60) / 4);
    place(meta1, kPagesTop, width / 4 - a, h, width / 4 + a);
    place(meta2, kPagesTop, width / 4 - a + width / 2, h, width / 4 + a + width / 2);
    // The second view follows the current page here too, since it may have turned while this view
    // was hidden. After the last page it gets an empty name.
    meta2.send("SetFile"_m, pageFile(self, self[V::nPage].i64() + 1));
    meta1.send("Refresh"_m);
    meta2.send("Show"_m);
    meta2.send("Refresh"_m);
  }
  meta1.send("SetFocus"_m);
}

// NextPage, PrevPage, TopPage and BottomPage: by the message's name.
Item TPreview_Navigate(Frame& f) {
  const Item& self = f.self();
  // The name arrives in capitals, whatever the spelling in the method table.
  std::string name = f.symbol()->name;
  std::int64_t page = self[V::nPage].i64(), last = std::int64_t(pageCount(self));
  bool forward = name == "NEXTPAGE" || name == "BOTTOMPAGE";
  // At the first or last page the message only beeps; nothing is redrawn. With two pages shown the
  // last page may still become the first view, leaving the second one empty.
  if (forward ? page >= last : page <= 1) {
    call("MSGBEEP"_f);
    return Item();
  }
  // Next and previous move by one page even when two are shown: from 2 and 3 to 3 and 4.
  page = name == "NEXTPAGE" ? page + 1 : name == "PREVPAGE" ? page - 1 : forward ? last : 1;
  // Stored before the redrawing below, because pageLabel and the bar's painting read it.
  self[V::nPage] = page;
  withDll(self, [&] {
    self[V::oMeta1].send("SetFile"_m, pageFile(self, page));
    if (self[V::oPage].isObject()) self[V::oPage].send("SetText"_m, pageLabel(self));
    if (self[V::oBar].isObject()) self[V::oBar].send("Refresh"_m);
    self[V::oMeta1].send("Refresh"_m);
    if (self[V::lTwoPages].log()) {
      self[V::oMeta2].send("SetFile"_m, pageFile(self, page + 1));
      self[V::oMeta2].send("Refresh"_m);
    }
    self[V::oMeta1].send("SetFocus"_m);
  });
  return Item();
}

Item TPreview_TwoPages(Frame& f) {
  const Item& self = f.self();
  // The return further down leaves only this body; withDll still puts the previous module back.
  withDll(self, [&] {
    bool on = !self[V::lTwoPages].log();
    self[V::lTwoPages] = on;
    // One page has no neighbour, and two landscape pages are not shown side by side. The flag,
    // already turned, is set back and the view stays as it was.
    if (on && (pageCount(self) <= 1 || landscape(self))) {
      call("MSGBEEP"_f);
      self[V::lTwoPages] = false;
      return;
    }
    // The two modes exclude each other, and each toggle switches the other off. This does not go
    // round in circles: both turn their own flag first, and Zoom sends TwoPages only when
    // switching on, while here it is switching off.
    if (on && self[V::lZoom].log()) self.send("Zoom"_m, true);
    showTwoPagesState(self, on);
    self[V::oWnd].send("Refresh"_m);
    placeViews(self);
  });
  return Item();
}

Item TPreview_Zoom(Frame& f) {
  const Item& self = f.self();
  withDll(self, [&] {
    bool on = !self[V::lZoom].log();
    self[V::lZoom] = on;
    const Item& meta1 = self[V::oMeta1];
    if (on) {
      // lZoom is already true here, but TwoPages is being switched off and so does not send Zoom
      // back.
      if (self[V::lTwoPages].log()) self.send("TwoPages"_m, true);
      showZoomState(self, true);
      zoomedRanges(self);
      meta1.send("ZoomIn"_m);
    } else {
      showZoomState(self, false);
      setRange(vBar(self), 0, 0);
      setRange(hBar(self), 0, 0);
      meta1.send("ZoomOut"_m);
      // Leaving the zoom goes back to factor 1, and the menu's check and the combo box are set to
      // agree, so the next zoom starts from there.
      self[V::nZFactor] = 1;
      checkFactor(self, 1);
      if (self[V::oFactor].isObject()) self[V::oFactor].send("Set"_m, 1);
    }
    self[V::oWnd].send("Refresh"_m);
    placeViews(self);
  });
  return Item();
}

// VScroll and HScroll (nDirection, [lPage], [nPos]): the bar has moved
// already (direction 0: a dragged thumb, moved here to nPos); the view's
// origin follows its position, 0 to 10 across the page.
Item TPreview_Scroll(Frame& f) {
  const Item& self = f.self();
  if (!hasWindow(self)) return Item();
  bool vertical = std::string(f.symbol()->name) == "VSCROLL";
  const Item& bar = vertical ? vBar(self) : hBar(self);
  // Outside the zoom both ranges end at 0. Returning here also keeps the division below from
  // dividing by 0.
  if (!bar.isObject() || bar[S::nMax].num() <= 0) return Item();
  if (f[1].num() == 0 && f[3].isNumeric()) bar.send("SetPos"_m, f[3]);
  double res = device(self).send(vertical ? "nVertRes"_m : "nHorzRes"_m).num();
  // The position becomes dots of the page, then a share of 10. With 6600 dots and nMax 60 a step
  // is 110; position 31 gives 30 x 110 = 3300 and so origin 5, position 1 gives 0.
  double step = std::floor(res / bar[S::nMax].num());
  double at = std::clamp(step * (bar.send("GetPos"_m).num() - 1), 0.0, res);
  double origin = res > 0 ? at / res * 10 : 0;
  // The direction not scrolled is passed as nil, so that only one origin is given.
  if (vertical)
    self[V::oMeta1].send("SetOrg"_m, Item(), origin);
  else
    self[V::oMeta1].send("SetOrg"_m, origin, Item());
  self[V::oMeta1].send("Refresh"_m);
  return Item();
}

Item TPreview_SetOrg2(Frame& f) {
  const Item& self = f.self();
  const Item &meta1 = self[V::oMeta1], &meta2 = self[V::oMeta2];
  // The view's caption is read as its file name; it is empty when no page follows, and the click
  // is then ignored.
  if (empty(meta2[W::cCaption])) return Item();
  if (self[V::lZoom].log()) return self.send("Zoom"_m, true);
  // The page clicked becomes the current one before the zoom, which shows only the first view.
  // With 2 and 3 on show, a click on 3 makes nPage 3, and the second view is given page 4.
  meta1.send("SetFile"_m, meta2[W::cCaption]);
  std::int64_t page = self[V::nPage].i64() + 1;
  self[V::nPage] = page;
  meta2.send("SetFile"_m, pageFile(self, page + 1));
  if (self[V::oPage].isObject()) {
    self[V::oPage].send("SetText"_m, pageLabel(self));
    self[V::oPage].send("Refresh"_m);
  }
  return self.send("Zoom"_m, true);
}

Item TPreview_CheckKey(Frame& f) {
  const Item& self = f.self();
  long key = f[1].nl();
  // The same keys have two meanings: they turn pages while the page is shown whole and scroll it
  // once zoomed.
  if (!self[V::lZoom].log()) {
    switch (key) {
      case VK_HOME: return self.send("TopPage"_m);
      case VK_END: return self.send("BottomPage"_m);
      case VK_PRIOR: return self.send("PrevPage"_m);
      case VK_NEXT: return self.send("NextPage"_m);
    }
    return Item();
  }
  const Item &v = vBar(self), &h = hBar(self), &meta1 = self[V::oMeta1];
  // At factor 1 the range across is 0 to 0, so left and right do nothing.
  bool across = h.isObject() && h[S::nMax].num() > 0;
  switch (key) {
    case VK_UP: return v.send("GoUp"_m);
    case VK_DOWN: return v.send("GoDown"_m);
    case VK_PRIOR: return v.send("PageUp"_m);
    case VK_NEXT: return v.send("PageDown"_m);
    case VK_LEFT: return across ? h.send("GoUp"_m) : Item();
    case VK_RIGHT: return across ? h.send("GoDown"_m) : Item();
    case VK_HOME:
    case VK_END: {
      bool end = key == VK_END;
      // The bars are moved and the origin is set directly. Scroll's formula would stop short of
      // the end: at position 60 of 60 it gives about 9.8, not 10.
      for (const Item& bar : {v, h})
        if (bar.isObject()) bar.send("SetPos"_m, bar[end ? S::nMax : S::nMin]);
      meta1.send("SetOrg"_m, end ? 10 : 0, end ? 10 : 0);
      return meta1.send("Refresh"_m);
    }
  }
  return Item();
}

// CheckMouseWheel(nKeys, nDelta): a turn away from the user (above 0) goes
// back; with Control, to the first page (zoomed: a page up), else one
// page (zoomed: a line).
Item TPreview_CheckMouseWheel(Frame& f) {
  const Item& self = f.self();
  bool control = (f[1].nl() & MK_CONTROL) != 0, back = f[2].num() > 0;
  if (!self[V::lZoom].log()) {
    if (control) return self.send(back ? "TopPage"_m : "BottomPage"_m);
    return self.send(back ? "PrevPage"_m : "NextPage"_m);
  }
  const Item& v = vBar(self);
  if (!v.isObject()) return Item();
  double pos = v.send("GetPos"_m).num();
  // At either end of the range the turn is dropped, so the bar is not asked to go further and the
  // page is not drawn again.
  if (back ? pos <= v[S::nMin].num() : pos >= v[S::nMax].num()) return Item();
  if (control) return v.send(back ? "PageUp"_m : "PageDown"_m);
  return v.send(back ? "GoUp"_m : "GoDown"_m);
}

Item TPreview_SetFactor(Frame& f) {
  const Item& self = f.self();
  Item factor = f[1];
  bool menu = self[V::aFactor].isArray();
  // The call from BuildWindow: each item gets its position as help id, which its block later uses
  // as the factor, and the factor in force is then applied.
  if (factor.isNil()) {
    if (menu)
      for (std::size_t i = 1; i <= self[V::aFactor].len(); ++i)
        self[V::aFactor][i][TMenuItemData::nHelpId] = std::int64_t(i);
    factor = self[V::nZFactor];
  }
  // Text, or a number outside 1 to 9, changes nothing, neither the member nor the menu.
  if (!factor.isNumeric() || factor.num() < 1 || factor.num() > 9) return Item();
  self[V::nZFactor] = factor;
  checkFactor(self, factor.i64());
  self[V::oMeta1].send("SetZoomFactor"_m, factor, factor * Item(2));
  // When not zoomed, the factor is only stored and given to the view. Choosing 4 then leaves the
  // layout alone, and the next Zoom sets the ranges to 1 to 80.
  if (self[V::lZoom].log()) {
    zoomedRanges(self);
    placeViews(self);
  }
  self[V::oMeta1].send("SetFocus"_m);
  return Item();
}

// A GET-style block over a variable of the dialog.
Item setGet(const Var& value) {
  // With an argument the block stores it first; either way it answers the value now held.
  return block(with(value), [](Item& var, Frame& f) {
    if (f.pcount() > 0) var = f[1];
    return var;
  });
}

// The range dialog's page field: valid from low() to high(); anything else
// beeps and keeps the focus.
Item pageField(const Item& dialog, int id, const Var& value, Item valid) {
  // The field is tied to a control the dialog resource already has. In the picture, @K clears the
  // old number at the first key typed, and five digits are accepted.
  return TGet::ReDefine({.nId = id,
                         .bSetGet = setGet(value),
                         .oWnd = dialog,
                         .cPicture = "@K 99999",
                         .bValid = valid});
}

Item TPreview_PrintPage(Frame& f) {
  const Item& self = f.self();
  std::int64_t pages = std::int64_t(pageCount(self));
  // A single page leaves nothing to choose, so it is printed at once. The nil in place of the
  // dialog tells PrintPrv that there is none to close.
  if (pages == 1) return self.send("PrintPrv"_m, Item(), 1, 1, 1);
  // Variables, not plain values: the fields, the radio buttons and the print button's block all
  // have to work on the same three.
  Var option{Item(1)}, first{Item(1)}, last{Item(pages)};
  Item dialog;
  withDll(self, [&] {
    dialog = TDialog::New({.cResName = "PRINT", .oWnd = self[V::oWnd]});
    // Each limit depends on the other field at the time of checking. With 5 pages and 3 as the
    // last, the first may be 1 to 3; with 2 as the first, the last may be 2 to 5.
    auto validRange = [&](bool isFirst) {
      return block(with(first, last, pages, isFirst),
                   [](Item& first, Item& last, Item& pages, Item& isFirst) {
                     double low = isFirst.log() ? 1 : first.num();
                     double high = isFirst.log() ? last.num() : pages.num();
                     double v = (isFirst.log() ? first : last).num();
                     if (v >= low && v <= high) return true;
                     call("MSGBEEP"_f);
                     return false;
                   });
    };
    Item firstGet = pageField(dialog, 106, first, validRange(true));
    Item lastGet = pageField(dialog, 107, last, validRange(false));
    // The dialog is handed to PrintPrv, which closes it once the job has been sent.
    TButton::ReDefine({.nId = 101,
                       .bAction = block(with(self, dialog, option, first, last),
                                        [](Item& p, Item& d, Item& o, Item& a, Item& b) {
                                          return p.send("PrintPrv"_m, d, o, a, b);
                                        }),
                       .oWnd = dialog});
    TButton::ReDefine({.nId = 102,
                       .bAction = block(with(dialog), [](Item& d) { return d.send("End"_m); }),
                       .oWnd = dialog,
                       .lCancel = true});
    // The order of the ids gives the option: 103 is 1, 104 is 2 and 105 is 3, the numbers PrintPrv
    // expects. Only option 3 uses the page fields.
    TRadMenu::Redefine(
        {.bSetGet = setGet(option),
         .oWnd = dialog,
         .anIds = Item::array({103, 104, 105}),
         .bChange = block(with(option, firstGet, lastGet), [](Item& o, Item& a, Item& b) {
           bool range = o.num() == 3;
           for (const Item& get : {a, b}) get.send(range ? "Enable"_m : "Disable"_m);
         })});
    // The option starts at 1, so the page fields must start disabled; bChange handles only later
    // changes.
    dialog[TDialogData::bStart] = block(with(firstGet, lastGet), [](Item& a, Item& b) {
      a.send("Disable"_m);
      b.send("Disable"_m);
    });
  });
  TDialog::Activate(dialog, {.lCentered = false});
  return Item();
}

// PrintPrv([oDlg], nOption, nFirst, nLast): every page (1), the page shown
// (2) or the pages nFirst to nLast (3), each page file played over the
// printable area.
Item TPreview_PrintPrv(Frame& f) {
  const Item& self = f.self();
  const Item& printer = device(self);
  const Item& hDC = printer[P::hDC];
  std::int64_t option = f[2].i64(), count = std::int64_t(pageCount(self));
  std::int64_t first = 1, last = count;
  if (option == 2) first = last = self[V::nPage].i64();
  if (option == 3) {
    // The range is cut to the pages there are: with 5 pages, 4 to 9 prints 4 and 5.
    first = std::max<std::int64_t>(1, f[3].i64());
    last = std::min(count, f[4].i64());
  }
  call("CURSORWAIT"_f);
  // StartDoc gives a number above 0 on success. On failure no page is begun, the arrow cursor is
  // put back, and the dialog stays open.
  if (call("STARTDOC"_f, hDC, printer[P::cDocument]).num() <= 0) {
    call("CURSORARROW"_f);
    call("MSGSTOP"_f, "The printer could not start the job", "Corvane Printing Error");
    return Item();
  }
  for (std::int64_t n = first; n <= last; ++n) {
    call("STARTPAGE"_f, hDC);
    // The page on show is already loaded, so its handle is borrowed from the view. Other pages are
    // loaded from their files for this loop only.
    bool shown = option == 2 && hasHandle(self[V::oMeta1][M::hMeta]);
    Item emf = shown ? self[V::oMeta1][M::hMeta] : call("GETENHMETAFILE"_f, pageFile(self, n));
    // A page file that cannot be loaded still takes its sheet, left blank, so the pages after it
    // keep their places.
    if (hasHandle(emf)) call("PLAYENHMETAFILE"_f, hDC, emf, 0, true);
    // Only handles opened here are deleted. The borrowed one still belongs to the view, which
    // would lose its picture.
    if (!shown && hasHandle(emf)) call("DELETEENHMETAFILE"_f, emf);
    call("ENDPAGE"_f, hDC);
  }
  call("ENDDOC"_f, hDC);
  call("CURSORARROW"_f);
  if (f[1].isObject()) f[1].send("End"_m);
  return Item();
}

}  // namespace

// RPREVIEW(oPrinter)
CZ_FUNCTION(RPREVIEW) {
  // New answers the preview itself even when it refuses the job, so the chain holds; Activate then
  // returns without showing anything.
  TPreviewClass().instance().send("New"_m, f[1]).send("Activate"_m);
  return Item();
}

// RPREVUSERBTNS([bBlock])
CZ_FUNCTION(RPREVUSERBTNS) {
  // Counting arguments, not testing for nil, lets a caller pass nil to remove the block; a call
  // without arguments only reads it. The tool bar does not use the block.
  if (f.pcount() > 0) userButtons() = f[1];
  return userButtons();
}
