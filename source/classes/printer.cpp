// TPrinter: output to a printer device context taken from the process-wide
// printer selection, straight to the printer or recorded page by page as
// enhanced metafiles in the temporary directory; and the current printer of
// the PRINT commands.
#include "corvane/printer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "corvane/font.h"
#include "object_helpers.h"

namespace cz {
namespace {

using P = TPrinterData;

// CurrentPrinter: the printer object of the PRINT commands, NIL when no job
// is open.
Item& currentPrinter() {
  // A function-local static, built on the first call and handed out by reference, so PRINTBEGIN,
  // PRINTEND and End replace the current printer by assigning to the result.
  static Item printer;
  return printer;
}

bool hasDC(const Item& self) { return hasHandle(self[P::hDC]); }
// lMeta is set in New and not changed afterwards, so a printer stays either recording or direct
// for its whole life.
bool recording(const Item& self) { return self[P::lMeta].log(); }

// Asks hDC and not hDCOut, so measurements come from the printer's own context even while a page
// is being recorded into a metafile.
double caps(const Item& self, int index) {
  return call("GETDEVICECAPS"_f, self[P::hDC], index).num();
}
// The GetDeviceCaps indexes of Windows: page size in millimetres, page size in pixels, and pixels
// per logical inch across and down.
constexpr int kHorzSize = 4, kVertSize = 6, kHorzRes = 8, kVertRes = 10, kLogPixelX = 88,
              kLogPixelY = 90;

// The device units per unit of length (the unit's millimetres given), in
// each direction; 0 without a device context, so that nothing is divided.
struct Scale {
  double vertical = 0, horizontal = 0;
};
Scale scaleOf(const Item& self, double millimetres) {
  double vSize = caps(self, kVertSize), hSize = caps(self, kHorzSize);
  // The sizes are divisors below, so a zero in either one gives the empty Scale. For example, 10
  // mm on a page 200 mm wide with 4800 pixels across gives 10 * 4800 / 200 = 240 units per
  // centimetre.
  if (!hasDC(self) || vSize == 0 || hSize == 0) return {};
  return {millimetres * caps(self, kVertRes) / vSize, millimetres * caps(self, kHorzRes) / hSize};
}

// Cmtr2Pix, Mmtr2Pix and Inch2Pix: nRow and nCol (by reference) become
// device pixels of the printable area; without a device context they stay.
Item toPixels(Frame& f, double millimetres) {
  const Item& self = f.self();
  Scale s = scaleOf(self, millimetres);
  // A zero scale hands back the input values and stores nothing, so the caller's variables keep
  // their centimetres, millimetres or inches.
  if (s.vertical == 0) return Item::array({f[1], f[2]});
  // Lengths are measured from the paper edge but the device counts from the printable area, hence
  // the subtraction. With 240 units per centimetre and an offset of 100, 2 cm becomes 480 - 100 =
  // 380, while 0.3 cm would be 72 - 100 and is held at 0.
  Item row = std::max(0.0, f[1].num() * s.vertical - self[P::nYOffset].num());
  Item col = std::max(0.0, f[2].num() * s.horizontal - self[P::nXOffset].num());
  // The result goes out twice, through the by-reference arguments for callers such as sayIn and as
  // a {row, col} array for callers that prefer a value.
  f.store(1, row);
  f.store(2, col);
  return Item::array({row, col});
}

// CmSay, MmSay and InchSay: the position converted, a width as a pure length.
Item sayIn(Frame& f, const char* conversion) {
  const Item& self = f.self();
  // Local copies, because the conversion writes through its references and the caller's own
  // arguments must stay in their original unit.
  Item row = f[1], col = f[2], width = f[5];
  self.send(intern(conversion), ref(row), ref(col));
  if (!width.isNil()) {
    // The conversion treats its second argument as a position and takes nXOffset off, so the
    // offset is added back to leave a length. With 240 units per centimetre and an offset of 100,
    // a width of 2 cm becomes 380 and then 480 again. The zero only fills the row argument.
    Item zero = 0;
    self.send(intern(conversion), ref(zero), ref(width));
    width = width + self[P::nXOffset];
  }
  return self.send("Say"_m, row, col, f[3], f[4], width, f[6], f[7], f[8]);
}

// The temporary directory of the page files: TEMP, or TMP when TEMP is
// empty, without its trailing backslash; the Windows directory when that
// names no directory.
std::string pageDirectory() {
  std::string dir = call("GETENV"_f, "TEMP").str();
  if (dir.empty()) dir = call("GETENV"_f, "TMP").str();
  // StartPage passes a backslash to CTEMPFILE when it builds a file name, so the directory is kept
  // without one. Only a single trailing backslash is removed.
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  if (dir.empty() || !call("LISDIR"_f, dir).log()) dir = call("GETWINDIR"_f).str();
  return dir;
}

// Finds a device context by one of three routes, then sets the state the other methods rely on.
// The object is returned even when no context was obtained; methods that test hasDC then do
// nothing, so a cancelled or failed selection needs no special handling while printing.
Item TPrinter_New(Frame& f) {
  const Item& self = f.self();
  Item cDocument = orDefault(f[1], "Corvane Report");
  bool lUser = orDefault(f[2], false).log(), lMeta = orDefault(f[3], false).log();
  Item cModel = f[4];
  auto modelOfSelection = [] {
    return call("PRNGETNAME"_f) + Item(",") + call("PRNGETDRIVE"_f) + Item(",") +
           call("PRNGETPORT"_f);
  };
  // The user's choice goes first: a cModel passed in is not used for the selection, and it is
  // replaced by the chosen printer's name, driver and port once there is a context.
  if (lUser) {
    self[P::hDC] = call("GETPRINTDC"_f, call("GETACTIVEWINDOW"_f), orDefault(f[6], false),
                        call("PRNGETPAGNUMS"_f));
    if (hasDC(self)) cModel = modelOfSelection();
  } else if (cModel.isNil()) {
    self[P::hDC] = call("GETPRINTDEFAULT"_f);
    if (hasDC(self)) cModel = modelOfSelection();
  } else {
    // A named model is selected by making it the default device for a moment. The old setting must
    // be read before the write and put back only after GETPRINTDEFAULT has run, otherwise the
    // context would belong to the previous printer or the user's default would stay changed.
    Item kept = call("GETPROFSTRING"_f, "windows", "device", "");
    call("WRITEPROFSTRING"_f, "windows", "device", cModel);
    call("SYSREFRESH"_f);
    call("PRINTERINIT"_f);
    self[P::hDC] = call("GETPRINTDEFAULT"_f);
    call("SYSREFRESH"_f);
    call("WRITEPROFSTRING"_f, "windows", "device", kept);
  }
  // Zero first, so that the offsets are numbers even without a device context; sayIn adds nXOffset
  // to a width without testing for one.
  self[P::nXOffset] = 0;
  self[P::nYOffset] = 0;
  if (hasDC(self)) {
    Item offsets = call("PRNOFFSET"_f, self[P::hDC]);
    self[P::nXOffset] = offsets[1];
    self[P::nYOffset] = offsets[2];
    // The orientation at the start of the job is remembered because End compares it with the one
    // then in force and puts it back.
    self[P::nOrient] = self.send("GetOrientation"_m);
  } else if (call("COMDLGXERR"_f).num() != 0) {
    call("MSGSTOP"_f,
         "There are no printers installed!\r\nPlease exit this application and install a "
         "printer.");
  } else {
    self[P::nOrient] = 1;
  }
  self[P::cDocument] = cDocument;
  self[P::cModel] = cModel;
  self[P::nPage] = 0;
  self[P::nPad] = 0;
  self[P::lMeta] = lMeta;
  self[P::lStarted] = false;
  self[P::lModified] = false;
  self[P::lPrvModal] = orDefault(f[5], false);
  // hDCOut is where drawing goes. When recording it stays 0 until StartPage opens a metafile; in a
  // direct job it is the same handle as hDC, so whatever replaces or deletes hDC has to update
  // hDCOut too.
  if (lMeta) {
    self[P::aMeta] = Item::array();
    self[P::cDir] = pageDirectory();
    self[P::hDCOut] = 0;
  } else {
    self[P::hDCOut] = self[P::hDC];
  }
  return self;
}

Item TPrinter_StartPage(Frame& f) {
  const Item& self = f.self();
  if (!hasDC(self)) return Item();
  // Setting 2 is switched off while the page is opened, and its previous value is kept for the
  // last step. A return added between the two calls would leave it off for the whole program.
  Item fixed = call("SET"_f, 2, false);
  // The document is opened by the first page of a direct job, not by New, so a printer that never
  // starts a page sends no empty document. lStarted also tells End and Rebuild that there is a
  // document to close.
  if (!recording(self) && !self[P::lStarted].log()) {
    self[P::lStarted] = true;
    call("STARTDOC"_f, self[P::hDC], self[P::cDocument]);
  }
  self[P::nPage] = self[P::nPage] + Item(1);
  if (recording(self)) {
    Item name = self[P::cDir] + call("CTEMPFILE"_f, "\\", "emf");
    // The name is listed before the metafile is created, so EndPage can check and report the file
    // by name and End can erase it even if creation failed.
    self[P::aMeta].push(name);
    self[P::hDCOut] = call("CREATEENHMETAFILE"_f, self[P::hDC], name, self[P::cDocument]);
  } else {
    call("STARTPAGE"_f, self[P::hDC]);
  }
  call("SET"_f, 2, fixed);
  return Item();
}

// EndPage: a recorded page is closed and its handle deleted, the file stays;
// with no page open (ended already, or never started) nothing is closed.
Item TPrinter_EndPage(Frame& f) {
  const Item& self = f.self();
  if (!hasDC(self)) return Item();
  if (!recording(self)) {
    call("ENDPAGE"_f, self[P::hDC]);
    return Item();
  }
  const Item& pages = self[P::aMeta];
  // The list is empty when no page was started, and taking its last element further down would
  // have no meaning.
  if (pages.len() == 0) {
    call("MSGALERT"_f, "The temporal metafile could not be created", "Printer object Error");
    return Item();
  }
  // Closing turns the recording context into a metafile handle, which is deleted at once because
  // the page is later read from its file. Setting hDCOut to 0 keeps a second EndPage from closing
  // the same context again.
  if (hasHandle(self[P::hDCOut])) {
    call("DELETEENHMETAFILE"_f, call("CLOSEENHMETAFILE"_f, self[P::hDCOut]));
    self[P::hDCOut] = 0;
  }
  // Lists count from 1, so the element at the length is the page just recorded. The file is
  // checked on disk because the handles alone do not show that it was written.
  Item name = pages[pages.len()];
  if (!call("FILE"_f, name).log())
    call("MSGALERT"_f,
         Item("Could not create temporary file: ") + name +
             Item("\r\n\r\nPlease check your free space on your hard drive \r\nand the "
                  "amount of files handles available."),
         "Print preview error");
  return Item();
}

// End: ends the job (a second End finds nothing left to end) and clears
// the current printer only when it is this one.
Item TPrinter_End(Frame& f) {
  const Item& self = f.self();
  if (hasDC(self)) {
    // lStarted has to be cleared before the orientation is restored below: that step runs Rebuild,
    // which would otherwise end the document a second time.
    if (!recording(self) && self[P::lStarted].log()) {
      call("ENDDOC"_f, self[P::hDC]);
      self[P::lStarted] = false;
    }
    if (recording(self)) {
      const Item& pages = self[P::aMeta];
      // The page files last only as long as the job, so a preview must be done with them before
      // End runs. The emptied list leaves nothing to erase next time.
      for (std::size_t i = 1; i <= pages.len(); ++i) call("FERASE"_f, pages[i]);
      self[P::aMeta] = Item::array();
      self[P::hDCOut] = 0;
    }
    // SetPortrait and SetLandscape change the printer selection and then run Rebuild, which
    // replaces hDC. DELETEDC therefore has to come afterwards and read the field again, so that it
    // deletes the new context and not one already gone.
    if (isSet(self[P::nOrient]) && self.send("GetOrientation"_m).num() != self[P::nOrient].num())
      self.send(self[P::nOrient].num() == 1 ? "SetPortrait"_m : "SetLandscape"_m);
    call("DELETEDC"_f, self[P::hDC]);
    self[P::hDC] = 0;
    if (!recording(self)) self[P::hDCOut] = 0;
  }
  // Outside the device context test, so the font is released even when no printer was obtained.
  // This covers a font handed to SetFont as well as the default one created there.
  if (isSet(self[P::oFont])) {
    self[P::oFont].send("End"_m);
    self[P::oFont] = Item();
  }
  if (currentPrinter().sameAs(self)) currentPrinter() = Item();
  return Item();
}

// Say(nRow, nCol, cText, oFont, nWidth, nClrText, nBkMode = 1, nPad): a width
// clips the text to a box of that width and one and a half font heights,
// with the printer's current font when none is given.
Item TPrinter_Say(Frame& f) {
  const Item& self = f.self();
  if (!hasDC(self)) return Item();
  const Item& out = self[P::hDCOut];
  Item row = f[1], col = f[2], text = f[3], width = f[5];
  Item font = orDefault(f[4], self[P::oFont]);
  Item pad = orDefault(f[8], self[P::nPad]);
  // The clipping box needs a font height, so with a width and no font SetFont supplies the current
  // one, creating it if necessary. Without a width the font may stay NIL, and the text is drawn in
  // whatever font the output has selected.
  if (!empty(width) && font.isNil()) font = self.send("SetFont"_m);
  if (isSet(font)) font.send("Activate"_m, out);
  call("SETBKMODE"_f, out, orDefault(f[7], 1));
  if (isSet(f[6])) call("SETTEXTCOLOR"_f, out, f[6]);
  if (empty(width)) {
    // Without a width the position itself is shifted: pad 1 ends the text at col, pad 2 centres it
    // there. For a text 300 units wide at col 1000 the start becomes 700 or 850, never less than
    // 0. Left alignment is then set so that the shift is not applied twice.
    if (pad.num() == 1 || pad.num() == 2) {
      double textWidth = self.send("GetTextWidth"_m, text, font).num();
      col = std::max(0.0, col.num() - (pad.num() == 1 ? textWidth : textWidth / 2));
    }
    call("SETTEXTALIGN"_f, out, 0);
    call("TEXTOUT"_f, out, row, col, text);
  } else {
    Item x = col, align = 0;
    // With a width the device does the aligning: 2 is right and 6 is centre alignment in Windows,
    // and x is the matching anchor. For col 1000 and width 400, x becomes 1400 or 1200 while the
    // box still runs from 1000 to 1400.
    if (pad.num() == 1) {
      x = col + width;
      align = 2;
    } else if (pad.num() == 2) {
      x = col + width / Item(2);
      align = 6;
    }
    call("SETTEXTALIGN"_f, out, align);
    // The box is top, left, bottom, right; a font height of 60 at row 500 gives a bottom of 590.
    // Option 4 of ExtTextOut clips the text to it.
    Item box = Item::array({row, col, row + Item(1.5) * font.send("nHeight"_m), col + width});
    call("EXTTEXTOUT"_f, out, row, x, box, text, 4);
  }
  if (isSet(font)) font.send("DeActivate"_m, out);
  return Item();
}

// A packed DIB drawn on the output, with a palette of its own when printing
// directly; the DIB is freed.
void drawDib(const Item& self, const Item& dib, const Item& row, const Item& col, const Item& width,
             const Item& height, const Item& rop) {
  // This function takes over the DIB and frees it, so callers must not use or free it afterwards.
  // While recording the palette is 0, and then there is none to delete.
  Item palette = recording(self) ? Item(0) : call("DIBPALETTE"_f, dib);
  call("DIBDRAW"_f, self[P::hDCOut], dib, palette, row, col, width, height, rop);
  call("GLOBALFREE"_f, dib);
  if (hasHandle(palette)) call("DELETEOBJECT"_f, palette);
}

// SayBitmap(nRow, nCol, cBitmap or nResource, nWidth, nHeight, nRop): a
// bitmap file, or a resource of the resource module.
Item TPrinter_SayBitmap(Frame& f) {
  const Item& self = f.self();
  if (!hasDC(self)) return Item();
  const Item& bitmap = f[3];
  Item dib;
  // The numeric test comes first so that FILE is not asked about a resource number. A string that
  // names no existing file is taken as a resource name.
  if (bitmap.isNumeric() || !call("FILE"_f, bitmap).log()) {
    Item pair = call("PALBMPLOAD"_f, bitmap);
    // The DIB has to be made before the bitmap and palette are deleted, since it is built from
    // them. If the load gave no bitmap, dib stays NIL and nothing is drawn.
    if (hasHandle(pair[1])) dib = call("DIBFROMBITMAP"_f, pair[1], pair[2]);
    for (std::size_t i = 1; i <= 2; ++i)
      if (hasHandle(pair[i])) call("DELETEOBJECT"_f, pair[i]);
  } else {
    dib = call("DIBREAD"_f, bitmap);
  }
  if (hasHandle(dib)) drawDib(self, dib, f[1], f[2], f[4], f[5], f[6]);
  return Item();
}

// SayImage(nRow, nCol, xImage, nWidth = 0, nHeight = 0, nRop, lStretch = .T.,
// nAlpha = 255, nAlign = 1): an image file, image data or a TImage, fitted
// to the target size.
Item TPrinter_SayImage(Frame& f) {
  const Item& self = f.self();
  if (!hasDC(self)) return Item();
  double width = orDefault(f[4], 0).num(), height = orDefault(f[5], 0).num();
  bool stretch = orDefault(f[7], true).log();
  int align = orDefault(f[9], 1).ni();
  Item row = f[1], col = f[2], image = f[3];
  // Only an image object created here is ended at the bottom; a TImage passed in stays with the
  // caller.
  bool own = !image.isObject();
  if (own) {
    // A string naming an existing file is loaded from disk, and anything else that is not an
    // object is treated as image data in memory.
    bool isFile = image.isString() && call("FILE"_f, image).log();
    Item made = call("TIMAGE"_f);
    image = isFile ? made.send("Define"_m, Item(), image)
                   : made.send("Define"_m).send("LoadFromMemory"_m, image);
  }
  Item dib = call("DIBFROMBITMAP"_f, image.send("hBitmap"_m), image.send("hPalette"_m));
  if (hasHandle(dib)) {
    double imageWidth = image.send("nWidth"_m).num(), imageHeight = image.send("nHeight"_m).num();
    double w = width, h = height;
    // A missing side follows from the image's proportions, cut to a whole number. For an image of
    // 800 by 600, a height of 300 alone gives a width of 400, and a width of 400 alone gives a
    // height of 300. With both sides 0, zeros are passed on to the drawing call.
    if (width == 0 && height > 0 && imageHeight > 0) {
      w = int(height * imageWidth / imageHeight);
    } else if (width > 0 && height == 0 && imageWidth > 0) {
      h = int(width * imageHeight / imageWidth);
    } else if (width > 0 && height > 0 && !stretch && imageWidth > 0 && imageHeight > 0) {
      // Without stretching, the smaller ratio decides so that the image fits inside the box. An
      // 800 by 600 image in a 400 by 400 box has ratios 0.5 and 0.67, so it becomes 400 wide and
      // 300 high.
      if (width / imageWidth < height / imageHeight) {
        w = width;
        h = imageHeight * width / imageWidth;
      } else {
        h = height;
        w = imageWidth * height / imageHeight;
      }
      // nAlign is a set of bits: 1 centres and 2 moves right, 4 centres and 8 moves down, and the
      // centring bit wins within each pair. With 100 units spare below the image, 4 moves it down
      // by 50 and 8 by 100; the default 1 keeps it at the top.
      if (w < width) col = col + Item(align & 1 ? int((width - w) / 2) : align & 2 ? width - w : 0);
      if (h < height)
        row = row + Item(align & 4 ? int((height - h) / 2) : align & 8 ? height - h : 0);
    }
    if (image.send("HasAlpha"_m).log()) {
      // The alpha drawing call is given no size, so the bitmap is first resized to the target. The
      // DIB is not needed on this path and has to be freed here, as drawDib does not run.
      Item resized = call("RESIZEBMP"_f, image.send("hBitmap"_m), w, h);
      call("ABPAINT"_f, self[P::hDCOut], col, row, resized, orDefault(f[8], 255));
      call("DELETEOBJECT"_f, resized);
      call("GLOBALFREE"_f, dib);
    } else {
      drawDib(self, dib, row, col, w, h, f[6]);
    }
  }
  if (own) image.send("End"_m);
  return Item();
}

// RoundBox(six numbers, [oPen], [nClrFill]): with a pen and a brush of its
// own when none are given.
Item TPrinter_RoundBox(Frame& f) {
  const Item& self = f.self();
  const Item& out = self[P::hDCOut];
  // A pen object passed in lends its handle and keeps it; the pen created here, solid, one unit
  // wide and black, is deleted below.
  Item pen = isSet(f[7]) ? f[7].send("hPen"_m) : call("CREATEPEN"_f, 0, 1, 0);
  Item oldPen = call("SELECTOBJECT"_f, out, pen);
  Item brush, oldBrush;
  if (isSet(f[8])) {
    brush = call("CREATESOLIDBRUSH"_f, f[8]);
    oldBrush = call("SELECTOBJECT"_f, out, brush);
  }
  call("ROUNDRECT"_f, out, f[1], f[2], f[3], f[4], f[5], f[6]);
  // The old pen and brush are selected back before the created ones are deleted, because Windows
  // requires an object to be out of the device context before deletion.
  call("SELECTOBJECT"_f, out, oldPen);
  if (!isSet(f[7])) call("DELETEOBJECT"_f, pen);
  if (isSet(brush)) {
    call("SELECTOBJECT"_f, out, oldBrush);
    call("DELETEOBJECT"_f, brush);
  }
  return Item();
}

Item TPrinter_CmRect2Pix(Frame& f) {
  const Item& self = f.self();
  const Item& rect = f[1];
  // Copies of the four elements, so the caller's array keeps its centimetres. Each corner is
  // converted as a row and column pair, which takes the matching offset off both.
  Item top = rect[1], left = rect[2], bottom = rect[3], right = rect[4];
  self.send("Cmtr2Pix"_m, ref(top), ref(left));
  self.send("Cmtr2Pix"_m, ref(bottom), ref(right));
  return Item::array({top, left, bottom, right});
}

// Rebuild: a device context for the selection as it is now; a direct job in
// progress is ended.
Item TPrinter_Rebuild(Frame& f) {
  const Item& self = f.self();
  if (self[P::lStarted].log()) {
    if (recording(self))
      self[P::hDCOut] = 0;
    else
      call("ENDDOC"_f, self[P::hDC]);
  }
  if (hasDC(self)) {
    call("DELETEDC"_f, self[P::hDC]);
    // The context comes from the default of the present selection, and only when there was one
    // before. With lStarted cleared, the next StartPage of a direct job opens a new document, so
    // changing settings after the first page splits the job in two.
    self[P::hDC] = call("GETPRINTDEFAULT"_f);
    self[P::lStarted] = false;
    self[P::lModified] = true;
  }
  // In a direct job hDCOut still holds the handle just deleted and must follow the new one before
  // anything is drawn.
  if (hasDC(self) && !recording(self)) self[P::hDCOut] = self[P::hDC];
  return Item();
}

Item TPrinter_SetFont(Frame& f) {
  const Item& self = f.self();
  // Both setter and getter: a font given becomes the current one, and without an argument the
  // current font is returned, a default being created for this device the first time. Other
  // methods call it empty to be sure of having a font.
  if (isSet(f[1]))
    self[P::oFont] = f[1];
  else if (self[P::oFont].isNil())
    self[P::oFont] =
        TFont::New({.cFaceName = "COURIER", .nWidth = 0, .nHeight = -12, .oDevice = self});
  return self[P::oFont];
}

Item TPrinter_CharSay(Frame& f) {
  const Item& self = f.self();
  Item font = self.send("SetFont"_m);
  // Rows and columns count from 1 in cells of the current font, the letter B giving the cell
  // width. With cells 50 high and 30 wide, row 3 and column 11 become 100 and 300; values below 1
  // are held at 0.
  Item y = std::max(f[1].num() - 1, 0.0) * self.send("GetTextHeight"_m, "", font).num();
  Item x = std::max(f[2].num() - 1, 0.0) * self.send("GetTextWidth"_m, "B", font).num();
  return self.send("Say"_m, y, x, f[3], font);
}

// The character cells of the current font across or down the page; 0
// without a device context.
Item charCells(const Item& self, int resIndex, const char* measure, const char* sample) {
  Item font = self.send("SetFont"_m);
  double cell = self.send(intern(measure), sample, font).num();
  // A cell of 0 would be a division by zero. Part of a cell at the edge is dropped: 4800 pixels at
  // 31 per cell give 154.
  return cell > 0 ? Item(int(caps(self, resIndex) / cell)) : Item(0);
}

// ImportWMF(cFile): an EMF file, or a placeable WMF file, played over the
// printable area.
Item TPrinter_ImportWMF(Frame& f) {
  const Item& self = f.self();
  const Item& file = f[1];
  if (!call("FILE"_f, file).log()) return Item();
  const Item& out = self[P::hDCOut];
  const Item& hDC = self[P::hDC];
  // Saved here and restored at the end, so the changes to origin, mapping and background do not
  // reach later drawing on this output. In a direct job out and hDC are the same context, so the
  // mapping set on hDC is undone too.
  call("SAVEDC"_f, out);
  Item wmf, emf;
  if (upperCase(call("CFILEEXT"_f, file).str()) == "EMF") {
    emf = call("GETENHMETAFILE"_f, file);
  } else {
    // A result of -1 means the WMF could not be loaded; emf is then 0, so playing and deleting are
    // skipped, and the last cleanup line leaves -1 alone as no handle.
    wmf = call("GETPMETAFILE"_f, file, Item::array({0, 0, 0, 0, 0}));
    emf = wmf.num() == -1 ? Item(0) : call("WMF2EMF"_f, wmf, out);
  }
  Item res = Item::array({caps(self, kHorzRes), caps(self, kVertRes)});
  // Mode 7 is the isotropic mapping of Windows, which needs both extents. Equal window and
  // viewport extents make one logical unit one pixel.
  call("SETMAPMODE"_f, hDC, 7);
  call("SETWINDOWEXT"_f, hDC, res[1], res[2]);
  call("SETVIEWPORTEXT"_f, hDC, res[1], res[2]);
  if (!recording(self)) call("SETVIEWORG"_f, out, -self[P::nXOffset], -self[P::nYOffset]);
  call("SETBKMODE"_f, out, 1);
  if (upperCase(call("CFILEEXT"_f, file).str()) == "EMF") {
    call("PLAYENHMETAFILE"_f, out, emf, 0, true);
  } else if (hasHandle(emf)) {
    // A WMF was converted to an EMF for this output and is turned back into a WMF to be played.
    // Each of these steps makes a handle of its own, and each handle is deleted separately.
    Item back = call("EMF2WMF"_f, emf, out);
    call("PLAYMETAFILE"_f, out, back);
    call("DELETEMETAFILE"_f, back);
  }
  if (hasHandle(emf)) call("DELETEENHMETAFILE"_f, emf);
  if (hasHandle(wmf) && wmf.num() != -1) call("DELETEMETAFILE"_f, wmf);
  call("RESTOREDC"_f, out);
  return Item();
}

Item TPrinter_SizeInch2Pix(Frame& f) {
  const Item& self = f.self();
  // Sizes, not positions, so no offset is taken off. Note the order: height and width come in,
  // width and height go out. At 600 units per inch, arguments 2 and 3 return {1800, 1200}.
  double height = orDefault(f[1], 0).num(), width = orDefault(f[2], 0).num();
  Scale s = scaleOf(self, 25.4);
  if (height != 0) height = std::max(0.0, height * s.vertical);
  if (width != 0) width = std::max(0.0, width * s.horizontal);
  return Item::array({width, height});
}

// A settings method: the selection changes, then the context is rebuilt.
template <class... A>
Item changeAndRebuild(const Item& self, Symbol& native, A&&... args) {
  // The native call must come first, as Rebuild takes its new context from the selection that this
  // call changes.
  call(native, std::forward<A>(args)...);
  return self.send("Rebuild"_m);
}

// The mode is a template parameter so that each mode has a plain function of its own to register
// in the method table.
template <int Mode>
Item mapMode(Frame& f) {
  return call("SETMAPMODE"_f, f.self()[P::hDC], Mode);
}

Item penOf(const Item& pen) { return isSet(pen) ? pen.send("hPen"_m) : Item(0); }

}  // namespace

// Methods call each other by sending these names, and sayIn and charCells pass some of them as
// text, so a renamed entry has to be changed there too; the compiler does not check it.
CZ_CLASS(TPrinter, HBObject) {
  c.method("New", TPrinter_New);
  c.method("StartPage", TPrinter_StartPage);
  c.method("EndPage", TPrinter_EndPage);
  c.method("End", TPrinter_End);
  c.method("Say", TPrinter_Say);
  c.method(
      "CmSay", +[](Frame& f) { return sayIn(f, "Cmtr2Pix"); });
  c.method(
      "MmSay", +[](Frame& f) { return sayIn(f, "Mmtr2Pix"); });
  c.method(
      "InchSay", +[](Frame& f) { return sayIn(f, "Inch2Pix"); });
  c.method("SayBitmap", TPrinter_SayBitmap);
  c.method("SayImage", TPrinter_SayImage);
  c.method("SetPos", [](const Item& self, const Item& nRow, const Item& nCol) {
    // Methods take row before column, while the native call wants x before y, hence the swap here
    // and in the other point calls.
    return call("MOVETO"_f, self[P::hDCOut], nCol, nRow);
  });
  c.method("Line", [](const Item& self, const Item& nTop, const Item& nLeft, const Item& nBottom,
                      const Item& nRight, const Item& oPen) {
    call("MOVETO"_f, self[P::hDCOut], nLeft, nTop);
    return call("LINETO"_f, self[P::hDCOut], nRight, nBottom, penOf(oPen));
  });
  c.method("Box", [](const Item& self, const Item& nTop, const Item& nLeft, const Item& nBottom,
                     const Item& nRight, const Item& oPen) {
    // RECTANGLE is passed top before left, unlike ELLIPSE below, so the argument lists of the two
    // cannot be exchanged.
    return call("RECTANGLE"_f, self[P::hDCOut], nTop, nLeft, nBottom, nRight, penOf(oPen));
  });
  c.method("RoundBox", TPrinter_RoundBox);
  c.method(
      "Arc", +[](Frame& f) {
        return call("ARC"_f, f.self()[P::hDCOut], f[2], f[1], f[4], f[3], f[5], f[6], f[7], f[8],
                    penOf(f[9]));
      });
  c.method(
      "Chord", +[](Frame& f) {
        return call("CHORD"_f, f.self()[P::hDCOut], f[2], f[1], f[4], f[3], f[5], f[6], f[7], f[8],
                    penOf(f[9]));
      });
  c.method("Ellipse", [](const Item& self, const Item& nTop, const Item& nLeft, const Item& nBottom,
                         const Item& nRight, const Item& oPen) {
    return call("ELLIPSE"_f, self[P::hDCOut], nLeft, nTop, nRight, nBottom, penOf(oPen));
  });
  c.method(
      "Pie", +[](Frame& f) {
        return call("PIE"_f, f.self()[P::hDCOut], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8],
                    penOf(f[9]));
      });
  c.method("GetPixel", [](const Item& self, const Item& nRow, const Item& nCol) {
    return call("GETPIXEL"_f, self[P::hDCOut], nCol, nRow);
  });
  c.method("SetPixel",
           [](const Item& self, const Item& nRow, const Item& nCol, const Item& nColor) {
             return call("SETPIXEL"_f, self[P::hDCOut], nCol, nRow, orDefault(nColor, 0));
           });
  c.method(
      "Cmtr2Pix", +[](Frame& f) { return toPixels(f, 10); });
  c.method(
      "Mmtr2Pix", +[](Frame& f) { return toPixels(f, 1); });
  c.method("DraftMode", [](const Item& self, const Item& lDraft) {
    return changeAndRebuild(self, "DRAFTMODE"_f, lDraft);
  });
  c.method(
      "Inch2Pix", +[](Frame& f) { return toPixels(f, 25.4); });
  // Uses pixels per inch, not the page size ratio of the opposite conversion, and adds no offset.
  // At 600 pixels per inch, 300 pixels give 300 * 25.4 / 600 = 12.7 mm.
  c.method("Pix2Mmtr", [](const Item& self, const Item& nX, const Item& nY) {
    return Item::array(
        {nX.num() * 25.4 / caps(self, kLogPixelX), nY.num() * 25.4 / caps(self, kLogPixelY)});
  });
  c.method("Pix2Inch", [](const Item& self, const Item& nX, const Item& nY) {
    return Item::array({nX.num() / caps(self, kLogPixelX), nY.num() / caps(self, kLogPixelY)});
  });
  c.method("CmRect2Pix", TPrinter_CmRect2Pix);
  c.method("nVertRes", [](const Item& self) { return caps(self, kVertRes); });
  c.method("nHorzRes", [](const Item& self) { return caps(self, kHorzRes); });
  c.method("nVertSize", [](const Item& self) { return caps(self, kVertSize); });
  c.method("nHorzSize", [](const Item& self) { return caps(self, kHorzSize); });
  c.method("nLogPixelX", [](const Item& self) { return caps(self, kLogPixelX); });
  c.method("nLogPixelY", [](const Item& self) { return caps(self, kLogPixelY); });
  // The template arguments are the mapping mode numbers of Windows, set on hDC.
  c.method("SetPixelMode", mapMode<1>);
  c.method("SetTwipsMode", mapMode<6>);
  c.method("SetLoInchMode", mapMode<4>);
  c.method("SetHiInchMode", mapMode<5>);
  c.method("SetLoMetricMode", mapMode<2>);
  c.method("SetHiMetricMode", mapMode<3>);
  c.method("SetIsotropicMode", mapMode<7>);
  c.method("SetAnisotropicMode", mapMode<8>);
  c.method("SetWindowExt", [](const Item& self, const Item& nX, const Item& nY) {
    return call("SETWINDOWEXT"_f, self[P::hDC], nX, nY);
  });
  c.method("SetViewPortExt", [](const Item& self, const Item& nX, const Item& nY) {
    return call("SETVIEWPORTEXT"_f, self[P::hDC], nX, nY);
  });
  c.method("GetTextWidth", [](const Item& self, const Item& cText, const Item& oFont) {
    // The measuring font goes through SetFont, so a font passed here also becomes the printer's
    // current font; without one the current font is measured.
    return call("GETTEXTWIDTH"_f, self[P::hDC], cText,
                self.send("SetFont"_m, oFont).send("hFont"_m));
  });
  c.method("GetTextHeight", [](const Item& self, const Item&, const Item& oFont) {
    Item h = self.send("SetFont"_m, oFont).send("nHeight"_m);
    // Font heights can be negative in Windows, so the sign is dropped: -12 is returned as 12. The
    // text argument is not used.
    return h.num() < 0 ? -h : h;
  });
  c.method("Preview", [](const Item& self) {
    // A preview needs a recording with at least one page and a device context; in every other case
    // the job is simply ended, which also releases its resources.
    if (recording(self) && self[P::aMeta].len() > 0 && hasDC(self)) return call("RPREVIEW"_f, self);
    return self.send("End"_m);
  });
  c.method("FillRect", [](const Item& self, const Item& aRect, const Item& oBrush) {
    if (!hasDC(self)) return Item();
    return call("FILLRECT"_f, self[P::hDCOut], aRect, oBrush.send("hBrush"_m));
  });
  c.method("ResetDC", [](const Item& self) { return call("RESETDC"_f, self[P::hDC]); });
  c.method("GetOrientation", [](const Item&) { return call("PRNGETORIENTATION"_f); });
  c.method("SetLandscape",
           [](const Item& self) { return changeAndRebuild(self, "PRNLANDSCAPE"_f); });
  c.method("SetPortrait", [](const Item& self) { return changeAndRebuild(self, "PRNPORTRAIT"_f); });
  c.method("SetCopies", [](const Item& self, const Item& nCopies) {
    return changeAndRebuild(self, "PRNSETCOPIES"_f, nCopies);
  });
  c.method("SetSize", [](const Item& self, const Item& nWidth, const Item& nLength) {
    return changeAndRebuild(self, "PRNSETSIZE"_f, nWidth, nLength);
  });
  c.method("SetPage", [](const Item& self, const Item& nPaperSize) {
    return changeAndRebuild(self, "PRNSETPAGE"_f, nPaperSize);
  });
  c.method("SetBin", [](const Item& self, const Item& nBin) {
    return changeAndRebuild(self, "PRNBINSOURCE"_f, nBin);
  });
  c.method("GetModel", [](const Item&) { return call("PRNGETNAME"_f); });
  c.method("GetDriver", [](const Item&) { return call("PRNGETDRIVE"_f); });
  c.method("GetPort", [](const Item&) { return call("PRNGETPORT"_f); });
  c.method("GetPhySize", [](const Item& self) {
    Item size = call("PRNGETSIZE"_f, self[P::hDC]);
    double x = caps(self, kLogPixelX), y = caps(self, kLogPixelY);
    // The native size is in pixels and is divided by pixels per inch, so zeros are returned when
    // these are unknown. For example, 4800 pixels at 600 per inch give 8 inches, or 203.2 mm.
    if (x == 0 || y == 0) return Item::array({0, 0});
    return Item::array({size[1].num() / x * 25.4, size[2].num() / y * 25.4});
  });
  c.method("Setup", [](const Item& self) {
    // Only the selection made in the dialog matters. The context it returns is deleted, and
    // Rebuild obtains the one this object will own.
    Item hDC = call("PRINTERSETUP"_f);
    if (hasHandle(hDC)) call("DELETEDC"_f, hDC);
    return self.send("Rebuild"_m);
  });
  c.method("Rebuild", TPrinter_Rebuild);
  c.method("SetFont", TPrinter_SetFont);
  c.method("CharSay", TPrinter_CharSay);
  c.method("CharWidth",
           [](const Item& self) { return charCells(self, kHorzRes, "GetTextWidth", "B"); });
  c.method("CharHeight",
           [](const Item& self) { return charCells(self, kVertRes, "GetTextHeight", ""); });
  c.method("ImportWMF", TPrinter_ImportWMF);
  c.method("ImportRAW", [](const Item& self, const Item& cFile) {
    if (call("FILE"_f, cFile).log()) call("IMPORTRAWFILE"_f, self[P::hDCOut], cFile);
    return Item();
  });
  c.method("SizeInch2Pix", TPrinter_SizeInch2Pix);
}

Item TPrinter::New(const TPrinterNew& a, const Class& cls) {
  // The values reach TPrinter_New by position as f[1] to f[6], so this order must match the one
  // read there.
  return cls.instance().send("New"_m, a.cDocument, a.lUser, a.lMeta, a.cModel, a.lModal,
                             a.lSelection);
}

// ---------------------------------------------------------------------------
// The PRINT commands on the current printer.

namespace {

// The names of the "Devices" section of WIN.INI, trimmed, at most 250
// characters each.
std::vector<std::string> installedPrinters() {
  std::string list = call("GETPROFSTRING"_f, "Devices").str();
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at < list.size()) {
    // Entries are separated by zero characters, and the last one may lack its separator, in which
    // case the end of the text closes it. Blank names are dropped, so the numbers used by
    // matchingPrinter count only the names kept.
    std::size_t end = list.find('\0', at);
    if (end == list.npos) end = list.size();
    std::string name =
        call("ALLTRIM"_f, list.substr(at, std::min<std::size_t>(end - at, 250))).str();
    if (!name.empty()) names.push_back(name);
    at = end + 1;
  }
  return names;
}

// The printer that xModel names: an index into the installed printers or a
// name, equal or a part, without regard to case; "" for none.
std::string matchingPrinter(const Item& xModel) {
  std::vector<std::string> names = installedPrinters();
  if (xModel.isNumeric()) {
    long n = xModel.nl();
    // Numbers count from 1: with three printers, 1 to 3 name one, and 0 or 4 gives "".
    return n >= 1 && std::size_t(n) <= names.size() ? names[std::size_t(n) - 1] : "";
  }
  std::string wanted = upperCase(xModel.str());
  // Full names are compared before parts, so "Laser" finds the printer of exactly that name even
  // when "Laser Two" is listed earlier. The second pass skips an empty request, which would be
  // found in every name.
  for (const std::string& name : names)
    if (upperCase(name) == wanted) return name;
  for (const std::string& name : names)
    if (!wanted.empty() && upperCase(name).find(wanted) != std::string::npos) return name;
  return "";
}

}  // namespace

}  // namespace cz

using namespace cz;

// PRINTBEGIN(cDocument, lUser, lMeta, xModel, lModal, lSelection)
CZ_FUNCTION(PRINTBEGIN) {
  // A reference, so each assignment below makes the new object the current printer for the other
  // PRINT commands.
  Item& printer = currentPrinter();
  if (f[4].isNil()) {
    printer = TPrinter::New({f[1], f[2], f[3], Item(), f[5], f[6]});
    return printer;
  }
  std::string name = matchingPrinter(f[4]);
  // When no printer matches, a beep is given and lUser is forced to true, so New lets the user
  // choose instead of failing.
  if (name.empty()) {
    call("MSGBEEP"_f);
    printer = TPrinter::New({f[1], true, f[3], Item(), f[5], f[6]});
  } else {
    // The entry under the printer's name is appended after a comma, giving the model text that New
    // writes as the default device. lUser is false so that New takes the model route and shows no
    // dialog.
    std::string model = name + "," + call("GETPROFSTRING"_f, "Devices", name, "").str();
    printer = TPrinter::New({f[1], false, f[3], model, f[5], f[6]});
  }
  return printer;
}

CZ_FUNCTION(PAGEBEGIN) {
  if (isSet(currentPrinter())) currentPrinter().send("StartPage"_m);
  return Item();
}

CZ_FUNCTION(PAGEEND) {
  if (isSet(currentPrinter())) currentPrinter().send("EndPage"_m);
  return Item();
}

CZ_FUNCTION(PRINTEND) {
  // A local Item and not a reference, because End sets the current printer to NIL while this
  // function is still working with the object.
  Item printer = currentPrinter();
  if (printer.isNil()) return Item();
  printer.send(printer[P::lMeta].log() ? "Preview"_m : "End"_m);
  // End clears the current printer itself, but the preview path need not have reached End by now,
  // so it is cleared here for both.
  currentPrinter() = Item();
  return Item();
}
