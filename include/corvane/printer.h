// TPrinter: a print job on a printer device context, printed directly or
// recorded as one enhanced-metafile page file each for the preview; and the
// current printer of the PRINT commands (PRINTBEGIN, PAGEBEGIN, PAGEEND,
// PRINTEND).
#pragma once

#include "corvane/classes.h"

namespace cz {

CZ_DATA(TPrinter, HBObject, oFont, hDC, hDCOut, aMeta, cDir, cDocument, cModel, nPage, nXOffset,
        nYOffset, nPad, nOrient, lMeta, lStarted, lModified, lPrvModal);

// New's parameters by name; a member left out takes its default (document
// "Corvane Report", the default printer, printed directly).
struct TPrinterNew {
  Item cDocument = {}, lUser = {}, lMeta = {}, cModel = {}, lModal = {}, lSelection = {};
};

// TPrinter::New({.cDocument = "Invoices", .lMeta = true})
struct TPrinter {
  static Item New(const TPrinterNew& args = {}, const Class& cls = TPrinterClass());
};

}  // namespace cz
