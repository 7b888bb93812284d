// The Get class GET: edits one variable through a text buffer that a picture
// shapes, and converts the buffer back into a value of the variable's type.
//
//   Item oGet = call("GET"_f).send("New"_m, 0, 0, bSetGet, "cName", "@!");
//   oGet.send("SetFocus"_m);
//   oGet.send("Overstrike"_m, "a");
//   oGet.send("Assign"_m);
//
// A subclass that paints the Get elsewhere overrides `Display`, which every
// editing method sends when it is done.
#pragma once

#include "corvane/classes.h"

namespace cz {

// The exported instance variables come first.  The rest belong to the
// editor: the buffer and cursor that `Buffer` and `Pos` guard, the value's
// type and the picture's function letters and template that the buffer was
// built with, whether anything was edited since, and the part of the buffer
// an @S get shows (from nDispPos, nDispLen characters).
CZ_DATA(Get, HBObject, row, col, block, name, picture, colorSpec, preBlock, postBlock, reader,
        subscript, cargo, exitState, hasFocus, original, changed, clear, rejected, typeOut, minus,
        decPos, cBuffer, nPos, cType, cPicFunc, cPicMask, lEdit, nDispPos, nDispLen);

}  // namespace cz
