// Object and array records read into trees and written back, and source
// literals of any text.
#include "object_records.h"

#include <utility>

namespace cz::records {
namespace {

// Reads one record's fields in order inside [at, end) of the bytes.
class Reader {
 public:
  // Requires at <= end <= bytes.size(): the checks below subtract at_ from end_ as unsigned
  // numbers, so a start past the end would look like a huge remainder. Positions count from the
  // start of the whole input, in nested readers too, so error offsets need no translation.
  Reader(std::string_view bytes, std::size_t at, std::size_t end)
      : bytes_(bytes), at_(at), end_(end) {}

  std::size_t at() const { return at_; }
  std::size_t end() const { return end_; }
  bool failed() const { return failed_; }
  const ReadError& error() const { return error_; }

  // The first failure is kept and later ones are dropped, so the innermost cause is what gets
  // reported. The answer is false whatever happens, which lets callers write "return r.fail(...)".
  bool fail(std::size_t offset, std::string what) {
    if (!failed_) error_ = {offset, std::move(what)}, failed_ = true;
    return false;
  }

  // Low byte first: the bytes 34 12 (hex) give 0x1234. The uint8_t casts keep a char above 127
  // from being sign-extended into the high byte. On failure the position does not move.
  bool number(std::uint16_t& n, const char* field) {
    if (end_ - at_ < 2) return fail(at_, std::string("record cut short in ") + field);
    n = std::uint16_t(std::uint8_t(bytes_[at_]) | std::uint8_t(bytes_[at_ + 1]) << 8);
    at_ += 2;
    return true;
  }

  // The answer is a view into the input, not a copy, so the callers make a std::string of what
  // they keep. Comparing n with the remainder, rather than at_ + n with end_, cannot overflow.
  bool bytes(std::size_t n, std::string_view& out, const char* field) {
    if (end_ - at_ < n) return fail(at_, std::string(field) + " length past the end");
    out = bytes_.substr(at_, n);
    at_ += n;
    return true;
  }

  bool letter(char& c) {
    if (at_ >= end_) return fail(at_, "record cut short in a type letter");
    c = bytes_[at_++];
    return true;
  }

  // A nested record of n bytes from here: read by its own reader, which
  // must use every byte.
  Reader nested(std::size_t n) const { return Reader(bytes_, at_, at_ + n); }
  // A nested reader advances its own position, so the outer one has to be moved past the nested
  // bytes separately.
  void skipTo(std::size_t at) { at_ = at; }

 private:
  std::string_view bytes_;
  std::size_t at_, end_;
  bool failed_ = false;
  ReadError error_;
};

bool readValue(Reader& r, Value& v, int depth);

// True means refused, with the error already recorded: fail() answers false and is negated here.
// The outermost array or object has depth 1, so 32 levels pass and the 33rd is refused.
bool tooDeep(Reader& r, int depth) {
  return depth > kMaxDepth &&
         !r.fail(r.at(), "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
}

// The count and elements of an array, filling the reader.
bool readElements(Reader& r, Value& v, int depth) {
  if (tooDeep(r, depth)) return false;
  v.type = 'A';
  std::size_t countAt = r.at();
  std::uint16_t count = 0;
  if (!r.number(count, "an element count")) return false;
  // Each element takes at least three bytes: a count above that is a lie.
  if (std::size_t(count) * 3 > r.end() - r.at())
    return r.fail(countAt, "count of " + std::to_string(count) + " elements above the entries");
  // Resized only after the count was checked against the bytes left, so a short input cannot ask
  // for a large allocation: a count of 4 with 10 bytes left needs 12 and is refused above.
  v.elements.resize(count);
  for (Value& e : v.elements)
    if (!readValue(r, e, depth + 1)) return false;
  return true;
}

// Class-name length, class name, count and entries, filling the reader.
bool readObject(Reader& r, Value& v, int depth);

// `depth` is that of the object owning the entries; their values are one level deeper. Empty and
// repeated names are accepted, and the order of the input is kept.
bool readEntryList(Reader& r, std::vector<Entry>& entries, int depth) {
  std::size_t countAt = r.at();
  std::uint16_t count = 0;
  if (!r.number(count, "a count of entries")) return false;
  // An entry takes at least five bytes: name length, type letter, length.
  if (std::size_t(count) * 5 > r.end() - r.at())
    return r.fail(countAt, "count of " + std::to_string(count) + " entries above the entries");
  entries.resize(count);
  for (Entry& e : entries) {
    e.offset = r.at();
    std::uint16_t nameLength = 0;
    std::string_view name;
    if (!r.number(nameLength, "a name length") || !r.bytes(nameLength, name, "a name"))
      return false;
    e.name = std::string(name);
    if (!readValue(r, e.value, depth + 1)) return false;
  }
  return true;
}

bool readObject(Reader& r, Value& v, int depth) {
  if (tooDeep(r, depth)) return false;
  v.type = 'O';
  std::uint16_t nameLength = 0;
  std::string_view name;
  if (!r.number(nameLength, "a class-name length") || !r.bytes(nameLength, name, "a class name"))
    return false;
  v.className = std::string(name);
  return readEntryList(r, v.entries, depth);
}

// A nested array or object body of n bytes: it must fill them exactly.
template <class Body>
bool readNested(Reader& r, std::size_t lengthAt, std::size_t n, Body body) {
  // Must come before nested(), which trusts n: a reader whose end lay beyond the input would pass
  // its own length checks and then read outside the bytes.
  if (r.end() - r.at() < n) return r.fail(lengthAt, "length past the end");
  Reader inner = r.nested(n);
  // The inner reader has its own error state, so its error is copied outward one level at a time;
  // without this the outermost reader would report an empty error.
  if (!body(inner)) return r.fail(inner.error().offset, inner.error().what);
  if (inner.at() != inner.end())
    return r.fail(lengthAt, "length of " + std::to_string(n) + " bytes not filled by its entries");
  r.skipTo(inner.end());
  return true;
}

// Reads arrays and objects by recursion through readNested; every other type letter is taken as a
// simple value whose bytes are kept unconverted. `depth` is the level v itself would have as an
// array or object.
bool readValue(Reader& r, Value& v, int depth) {
  if (!r.letter(v.type)) return false;
  std::size_t lengthAt = r.at();
  std::uint16_t n = 0;
  if (!r.number(n, "a value length")) return false;
  if (v.type == 'A')
    return readNested(r, lengthAt, n, [&](Reader& in) { return readElements(in, v, depth); });
  if (v.type == 'O')
    return readNested(r, lengthAt, n, [&](Reader& in) { return readObject(in, v, depth); });
  // bytes() makes the same test but would report the offset of the content; testing here reports
  // the offset of the length field. It also means the call to bytes() below cannot fail, so its
  // answer is not looked at.
  if (r.end() - r.at() < n) return r.fail(lengthAt, "a value length past the end");
  std::string_view text;
  r.bytes(n, text, "a value");
  v.text = std::string(text);
  return true;
}

template <class T, class Body>
Read<T> readWith(std::string_view bytes, Body body) {
  // The tree is built in a local and handed over only on success, so a caller sees either a
  // complete value or an error, not a half-read tree.
  Reader r(bytes, 0, bytes.size());
  T out{};
  Read<T> result;
  if (body(r, out))
    result.value = std::move(out);
  else
    result.error = r.error();
  return result;
}

// Writes the low 16 bits and drops the rest, so callers compare n with kMaxLength first. 300
// (0x012C) is written as the bytes 2C 01.
void appendNumber(std::string& out, std::size_t n) {
  out += char(n & 0xFF);
  out += char(n >> 8 & 0xFF);
}

}  // namespace

std::string ReadError::message() const { return what + " at offset " + std::to_string(offset); }

Read<Value> readArrayRecord(std::string_view bytes) {
  return readWith<Value>(bytes, [](Reader& r, Value& v) {
    char letter = 0;
    if (!r.letter(letter)) return false;
    if (letter != 'A') return r.fail(0, "not an array record");
    std::size_t lengthAt = r.at();
    std::uint16_t n = 0;
    if (!r.number(n, "an array length")) return false;
    return readNested(r, lengthAt, n, [&](Reader& in) { return readElements(in, v, 1); });
  });
}

// There is no enclosing length here, so nothing checks that the elements use up the input, unlike
// arrays read through readNested.
Read<Value> readArrayBody(std::string_view bytes) {
  return readWith<Value>(bytes, [](Reader& r, Value& v) { return readElements(r, v, 1); });
}

Read<Value> readObjectBody(std::string_view bytes) {
  return readWith<Value>(bytes, [](Reader& r, Value& v) { return readObject(r, v, 1); });
}

Read<std::vector<Entry>> readEntries(std::string_view bytes) {
  return readWith<std::vector<Entry>>(
      bytes, [](Reader& r, std::vector<Entry>& e) { return readEntryList(r, e, 1); });
}

// For example, type 'C' with the text "ab" gives the five bytes 43 02 00 61 62 (hex). The limit
// applies to the text alone; the three leading bytes are not counted.
std::optional<std::string> simpleRecord(char type, std::string_view text) {
  if (text.size() > kMaxLength) return std::nullopt;
  std::string out(1, type);
  appendNumber(out, text.size());
  out += text;
  return out;
}

namespace {

// "letter", the length of what follows, then `body`.
std::optional<std::string> framed(char letter, const std::string& body) {
  if (body.size() > kMaxLength) return std::nullopt;
  std::string out(1, letter);
  appendNumber(out, body.size());
  return out + body;
}

}  // namespace

std::optional<std::string> arrayRecord(const std::vector<std::string>& elementRecords) {
  if (elementRecords.size() > kMaxLength) return std::nullopt;
  std::string body;
  appendNumber(body, elementRecords.size());
  for (const std::string& e : elementRecords) {
    // body already includes the two count bytes, so this is the limit framed() applies, tested
    // early to stop before a large body is built up. The element records are joined as given,
    // without being parsed.
    if (body.size() + e.size() > kMaxLength) return std::nullopt;
    body += e;
  }
  return framed('A', body);
}

std::optional<std::string> entriesPart(
    const std::vector<std::pair<std::string, std::string>>& entries) {
  if (entries.size() > kMaxLength) return std::nullopt;
  std::string out;
  appendNumber(out, entries.size());
  for (const auto& [name, record] : entries) {
    // The 2 stands for the name-length field about to be written, and out.size() already covers
    // the count and the earlier entries.
    if (name.size() > kMaxLength || out.size() + 2 + name.size() + record.size() > kMaxLength)
      return std::nullopt;
    appendNumber(out, name.size());
    out += name;
    out += record;
  }
  return out;
}

std::optional<std::string> objectRecord(
    std::string_view className, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::optional<std::string> part = entriesPart(entries);
  if (!part || className.size() > kMaxLength) return std::nullopt;
  std::string body;
  appendNumber(body, className.size());
  body += className;
  // The part and the class name can each fit while their sum does not; framed() makes that last
  // check on the joined body.
  return framed('O', body + *part);
}

// Works from the leaves up, because a record's length comes before its content. One value that
// does not fit, at whatever level, makes the whole result nothing. Entry::offset plays no part in
// writing.
std::optional<std::string> writeValue(const Value& v) {
  if (v.type == 'A') {
    std::vector<std::string> elements;
    for (const Value& e : v.elements) {
      std::optional<std::string> w = writeValue(e);
      if (!w) return std::nullopt;
      elements.push_back(std::move(*w));
    }
    return arrayRecord(elements);
  }
  if (v.type == 'O') {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const Entry& e : v.entries) {
      std::optional<std::string> w = writeValue(e.value);
      if (!w) return std::nullopt;
      entries.emplace_back(e.name, std::move(*w));
    }
    return objectRecord(v.className, entries);
  }
  return simpleRecord(v.type, v.text);
}

// Collects characters into a run for as long as one delimiter can still enclose all of it, then
// starts another. With the double quote preferred, a"b'c]d becomes [a"b'c] + "]d": the first run
// has used up both quotes, so the ] forces a new one.
std::string xbaseLiteral(std::string_view text, char preferred) {
  if (text.empty()) return "\"\"";
  const char other = preferred == '"' ? '\'' : '"';
  std::string out;
  auto join = [&](const std::string& part) {
    if (!out.empty()) out += " + ";
    out += part;
  };
  std::string run;
  bool canPreferred = true, canOther = true, canBrackets = true;
  // Does nothing for an empty run, so neighbouring control characters do not leave empty literals
  // between them. The flags are reset because they describe the run just written.
  auto close = [&] {
    if (run.empty()) return;
    if (canPreferred)
      join(preferred + run + preferred);
    else if (canOther)
      join(other + run + other);
    else
      join("[" + run + "]");
    run.clear();
    canPreferred = canOther = canBrackets = true;
  };
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Tested as unsigned, so bytes from 128 up stay in the literal instead of counting as
    // negative. CR LF between a and b gives "a" + Chr( 13 ) + Chr( 10 ) + "b".
    if (c < 32 || c == 127) {
      close();
      join("Chr( " + std::to_string(c) + " )");
      continue;
    }
    // Kept apart from the can... flags until the character is accepted, because close() still
    // needs the flags of the run without it.
    bool p = canPreferred && ch != preferred, o = canOther && ch != other,
         b = canBrackets && ch != ']';
    if (!p && !o && !b) {
      close();
      // One character equals at most one of the three closing delimiters, so a fresh run has at
      // least two left.
      p = ch != preferred, o = ch != other, b = ch != ']';
    }
    canPreferred = p, canOther = o, canBrackets = b;
    run += ch;
  }
  close();
  return out;
}

// Compares ASCII ranges directly, so the locale has no influence and accented letters are refused.
// "_x1" passes; "1x" and the empty name do not.
bool isIdentifier(std::string_view name) {
  if (name.empty() || name.size() > 63) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

}  // namespace cz::records
