// What windows, fonts, brushes, menus and menu items share to store
// themselves: the object record (Save), reading it back (Load), the text
// script (SaveToText), and source literals of texts.  The module's functions
// ASAVE, AREAD, OREAD and ATOTEXT are the array and object forms of the same.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "corvane/runtime.h"

namespace cz::persist {

// The object record of self: the members of its aProperties that differ
// from a new object of its class (a window's set events after them), but
// for those named in leftOut.
Item save(const Item& self, std::initializer_list<std::string_view> leftOut = {});

// Sets self's members from the entries of an object record (cData from its
// count of entries).  The whole record is read and checked first: a record
// cut short or inconsistent, an unknown class or member, or an event naming
// no method is a library error, and self stays unchanged.
Item load(const Item& self, const Item& cData);

// The OBJECT ... ENDOBJECT script of self at nIndent; cName names a menu
// item (ATOTEXT gives it).
Item saveToText(const Item& self, const Item& nIndent, const Item& cName = Item());

// The xBase source of a text (Chr( 13 ) + Chr( 10 ) for CR LF, any quote
// kept), delimited by `preferred` where the text allows.
std::string literal(const Item& text, char preferred = '"');

}  // namespace cz::persist
