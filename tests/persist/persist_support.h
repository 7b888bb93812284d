// What the persistence tests share: a form class of their own, record bytes
// built by hand, and values compared element by element.
#pragma once

#include <string>

#include "corvane/runtime.h"
#include "corvane/window.h"

using namespace cz;

// A form: a window class that declares a member for a loaded child and a
// method that events name; MyClick notes its arguments in lastClick().
CZ_DATA(TMyForm, TWindow, oChild);
Item& lastClick();

namespace persist_test {

// Two little-endian bytes.
std::string n2(std::size_t n);
// A value record: type letter, length, content.
std::string value(char type, const std::string& content);
// An object record's parts from the count of entries: {name, value record}.
std::string entries(std::initializer_list<std::pair<std::string, std::string>> list);
// An array record of those element records.
std::string array(std::initializer_list<std::string> elements);
// A whole object record of class cls with those entries.
std::string object(const std::string& cls, const std::string& entriesPart);
// The entries part of a whole object record (after "O", length, class name).
std::string entriesOf(const std::string& record);

// A value as text, arrays element by element, for comparing values read back.
std::string describe(const Item& v);

}  // namespace persist_test
