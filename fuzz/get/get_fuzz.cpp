// The Get class's editing loop: a variable of every type under a random
// picture, then any sequence of keys, cursor moves, buffer and position
// assignments, undo, reset and focus changes.  The cursor never leaves the
// buffer, and nothing the Get made outlives it.
#include "corvane/get.h"
#include "support/fuzz_input.h"

using namespace cz;

namespace {

// Also feeds `step`, so the variable can change type while the Get is editing it.
Item variableValue(fuzz::Input& in) {
  switch (in.pick(6)) {
    case 0: return in.text(40);
    case 1: return in.number();
    // Narrowing through 32 unsigned bits keeps the sign bit: four FF bytes give day -1.
    case 2: return Item::date(std::int32_t(std::uint32_t(in.bits(4))));
    case 3: return in.flag();
    case 4: return Item();
    default: return Item::array({1});
  }
}

const char* const moves[] = {"Left",      "Right",       "Home",         "End",    "WordLeft",
                             "WordRight", "BackSpace",   "Delete",       "DelEnd", "ToDecPos",
                             "Undo",      "Reset",       "UpdateBuffer", "Assign", "KillFocus",
                             "SetFocus",  "UnTransform", "BadDate",      "Display"};

// Cases 0 and 1 share Insert, and 6 and 7 both reach the table of moves, so these two come up
// twice as often as the others.
void step(fuzz::Input& in, const Item& get, Var& var) {
  switch (in.pick(8)) {
    case 0:
    case 1: fuzz::attemptSend(get, "Insert", {in.text(2)}); break;
    case 2: fuzz::attemptSend(get, "Overstrike", {in.text(2)}); break;
    case 3: fuzz::attemptSend(get, "_Pos", {in.number()}); break;
    case 4: fuzz::attemptSend(get, "_Buffer", {in.text(40)}); break;
    // Changes the variable without a message to the Get, which meets the new value only through
    // its set/get block.
    case 5: *var = variableValue(in); break;
    case 6: fuzz::attemptSend(get, "_Picture", {in.text(24)}); break;
    default: fuzz::attemptSend(get, moves[in.pick(std::size(moves))], {}); break;
  }
}

// Checks nothing while the Get lacks focus or its buffer is no string.
void checkCursor(const Item& get) {
  Item buffer = get[GetData::cBuffer];
  if (!get[GetData::hasFocus].log() || !buffer.isString()) return;
  std::int64_t pos = get[GetData::nPos].i64();
  fuzz::check(pos >= 0 && std::uint64_t(pos) <= buffer.len(), "cursor outside the buffer",
              "pos " + std::to_string(pos) + " of \"" + buffer.str() + "\"");
  std::int64_t from = get[GetData::nDispPos].i64();
  // An empty buffer still allows a start of 1, hence the maximum with 1.
  fuzz::check(from >= 1 && std::uint64_t(from) <= std::max<std::size_t>(buffer.len(), 1),
              "shown part outside the buffer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshRun();
  // Built before `live` counts, or the class's own containers would look like leaks of the first
  // input.
  static const bool classBuilt = (call("GET"_f), true);  // the class lives on
  (void)classBuilt;
  fuzz::Input in(data, size);
  settings().dateFormat = in.flag() ? "dd.mm.yyyy" : "mm/dd/yy";
  fuzz::LiveCount live;
  {
    Var var(variableValue(in));
    Item setGet = block(with(var), [](Item& v, Frame& f) -> Item {
      // Testing the argument count rather than the value lets NIL be assigned too.
      if (f.pcount() > 0) v = f[1];
      return v;
    });
    Item get = fuzz::attemptSend(call("GET"_f), "New", {0, 0, setGet, "xVar", in.text(24)});
    fuzz::attemptSend(get, "SetFocus", {});
    // Exhausted input reads as zeros, which would only repeat empty Inserts.
    for (int steps = 0; !in.empty() && steps < 200; ++steps) {
      step(in, get, var);
      checkCursor(get);
    }
  }
  // The inner scope has released the Get, block and variable by now.
  live.expectBack();
  return 0;
}
