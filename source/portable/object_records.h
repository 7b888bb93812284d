// Object and array records: the binary image that windows, fonts, brushes,
// menus and menu items write of themselves and read back.  A record is read
// whole into a tree and checked before anything is built from it, and a
// record is only written when every length fits its two bytes.
//
//   value record   type letter, 2-byte length n, n bytes of content
//   array record   "A", 2-byte length, 2-byte count, the element records
//   object record  "O", 2-byte length, 2-byte class-name length, the class
//                  name, 2-byte count, the entries (2-byte name length,
//                  name, value record)
//
// Lengths and counts are little-endian and unsigned; an array's or object's
// length counts everything after its own three bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cz::records {

constexpr std::size_t kMaxLength = 65535;  // the most two bytes hold
constexpr int kMaxDepth = 32;              // arrays and objects inside each other

struct Entry;

// One value as read: a simple value keeps its content as text; an array its
// elements; an object its class name and entries.
struct Value {
  char type = 'U';
  std::string text;
  std::vector<Value> elements;
  std::string className;
  std::vector<Entry> entries;
};

struct Entry {
  std::string name;
  Value value;
  std::size_t offset = 0;  // where the entry starts in the bytes read
};

// What a refused record says: the offset of the field at fault and why.
struct ReadError {
  std::size_t offset = 0;
  std::string what;
  std::string message() const;  // "<what> at offset <offset>"
};

template <class T>
struct Read {
  std::optional<T> value;
  ReadError error;
  explicit operator bool() const { return value.has_value(); }
};

// The readers take the bytes from the field they name on and refuse a record
// cut short, a length past the end of what holds it, a count above the
// entries, a nested record whose entries do not fill its length, and nesting
// deeper than kMaxDepth.  Bytes after the last entry of the outermost record
// are left unread.
Read<Value> readArrayRecord(std::string_view bytes);   // from its "A"
Read<Value> readArrayBody(std::string_view bytes);     // from its count
Read<Value> readObjectBody(std::string_view bytes);    // from its class-name length
Read<std::vector<Entry>> readEntries(std::string_view bytes);  // from the count of entries

// Writing.  Each answers nothing when a length or a count would not fit in
// two bytes, so no record is ever cut.
std::optional<std::string> simpleRecord(char type, std::string_view text);
std::optional<std::string> arrayRecord(const std::vector<std::string>& elementRecords);
// entries: each the name and the value record written for it.
std::optional<std::string> objectRecord(std::string_view className,
                                        const std::vector<std::pair<std::string, std::string>>& entries);
// The entries part alone (count, then entries), as an object's Load takes it.
std::optional<std::string> entriesPart(const std::vector<std::pair<std::string, std::string>>& entries);

// A value tree written back as its record (arrays from "A", objects from
// "O"); nothing when it does not fit.
std::optional<std::string> writeValue(const Value& v);

// Source text whose xBase reading is exactly `text`: literals delimited by
// `preferred` (a double or single quote) where they can be, else by the
// other quote or by brackets, joined with " + ", and Chr( n ) for control
// characters (CR, LF, ...) and where no delimiter fits.  "" for an empty text.
std::string xbaseLiteral(std::string_view text, char preferred = '"');

// True for a name made of letters, digits and underscores, not starting with
// a digit, at most 63 characters: the names of methods and variables.
bool isIdentifier(std::string_view name);

}  // namespace cz::records
