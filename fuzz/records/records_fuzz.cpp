// The record readers: whatever they accept writes back as the same bytes (the
// outermost record's own part of the input) and reads again as the same
// tree; whatever they refuse names an offset inside the input.  Source
// literals of the input hold no control character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "../../source/portable/object_records.h"
#include "support/fuzz_input.h"

namespace rec = cz::records;

namespace {

template <class T>
void checkRefusal(const rec::Read<T>& read, std::size_t size) {
  if (!read) cz::fuzz::check(read.error.offset <= size, "a refusal names an offset past the input");
}

void checkWritesBack(const rec::Value& v, std::string_view input, std::size_t prefix) {
  std::optional<std::string> written = rec::writeValue(v);
  cz::fuzz::check(written.has_value(), "an accepted record does not write back");
  cz::fuzz::check(written->size() >= prefix && written->compare(prefix, std::string::npos,
                                                                input.substr(0, written->size() - prefix)) == 0,
                  "an accepted record writes back other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every record of an input this size fits its two-byte lengths when written.
  if (size > 60000) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);

  rec::Read<rec::Value> array = rec::readArrayRecord(input);
  checkRefusal(array, size);
  if (array) {
    checkWritesBack(*array.value, input, 0);
    rec::Read<rec::Value> again = rec::readArrayRecord(*rec::writeValue(*array.value));
    cz::fuzz::check(again && rec::writeValue(*again.value) == rec::writeValue(*array.value),
                    "a written record reads back otherwise");
  }

  // The body forms write back behind the bytes they were read without.
  rec::Read<rec::Value> body = rec::readArrayBody(input);
  checkRefusal(body, size);
  if (body) checkWritesBack(*body.value, input, 3);
  rec::Read<rec::Value> object = rec::readObjectBody(input);
  checkRefusal(object, size);
  if (object) checkWritesBack(*object.value, input, 3);
  rec::Read<std::vector<rec::Entry>> entries = rec::readEntries(input);
  checkRefusal(entries, size);
  if (entries) {
    std::vector<std::pair<std::string, std::string>> written;
    for (const rec::Entry& e : *entries.value) written.emplace_back(e.name, *rec::writeValue(e.value));
    std::optional<std::string> part = rec::entriesPart(written);
    cz::fuzz::check(part && input.substr(0, part->size()) == *part, "entries write back otherwise");
  }

  std::string source = rec::xbaseLiteral(input.substr(0, 512));
  for (char c : source)
    cz::fuzz::check(static_cast<unsigned char>(c) >= 32, "a control character in a literal");
  return 0;
}
