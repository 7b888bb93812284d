// The cipher: DECRYPT(ENCRYPT(text, key), key) is the text, for any bytes
// and any key (none and the empty one included); the cipher keeps lengths.
#include "support/fuzz_input.h"

using namespace cz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshRun();
  fuzz::Input in(data, size);
  Item key = in.flag() ? Item(in.text(16)) : Item();
  std::string text(reinterpret_cast<const char*>(data), size);
  Item hidden = fuzz::attempt("ENCRYPT", {text, key});
  fuzz::check(hidden.isString() && hidden.len() == text.size(), "ENCRYPT changed the length");
  Item back = fuzz::attempt("DECRYPT", {hidden, key});
  fuzz::check(back.isString() && back.sv() == text, "DECRYPT(ENCRYPT(t)) is not t");
  return 0;
}
