// The common dialogs' records as CGETFILE builds them, apart from showing
// the dialog, so that their fields can be checked on their own.
#pragma once

#include <windows.h>

#include <string>

#include "corvane/runtime.h"

namespace cz::win {

// An OPENFILENAME record with the buffers it points at.
struct FileDialogRequest {
  OPENFILENAMEA record{};
  std::string filter;  // pairs of description and pattern, each zero-ended, then a zero
  std::string title;
  std::string initialDir;
  std::string name;  // the name buffer, its size the record's nMaxFile
  bool save = false;
};

// The request of CGETFILE(cMask, cTitle, nFilterIndex, cInitDir, lSave,
// lLongNames, nFlags, cFile), read from its frame.  The record's pointers
// are set by pointInto, once the request stays where it is.
void buildFileDialog(const Frame& f, FileDialogRequest& request);
void pointInto(FileDialogRequest& request);

// A dialog procedure that gives every child of the dialog a font "MS Sans
// Serif" 14 pixels high and 5 wide, deleted with the dialog.
INT_PTR CALLBACK DlgFontHook(HWND dialog, UINT message, WPARAM, LPARAM);

}  // namespace cz::win
