// What every fuzz target shares: reading values out of the fuzzer's bytes,
// calling run-time functions with an error block that turns every error
// into a recovered BREAK (an error raised is a pass), and the checks that
// end the run with a finding.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "corvane/runtime.h"
#include "corvane/sizes.h"

namespace cz::fuzz {

// A finding: reports what failed and aborts, so the fuzzer keeps the input.
[[noreturn]] inline void fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "fuzz finding: %s %s\n", what, detail.c_str());
  std::abort();
}

inline void check(bool holds, const char* what, const std::string& detail = {}) {
  if (!holds) fail(what, detail);
}

// Reads the input front to back; past its end every read answers zeros.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  std::size_t left() const { return empty() ? 0 : size_ - at_; }

  std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
  bool flag() { return byte() & 1; }
  // A choice among n (n > 0).
  std::size_t pick(std::size_t n) { return byte() % n; }

  std::uint64_t bits(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | byte();
    return v;
  }

  // A number, mostly one that sits at an edge: 0, -1, sizes around the
  // limit, the ends of 32 and 64 bits, huge doubles, NaN and infinities.
  Item number() {
    switch (pick(16)) {
      case 0: return 0;
      case 1: return -1;
      case 2: return std::int64_t(kMaxSize) + std::int64_t(bits(1)) - 128;
      case 3: return INT32_MAX - std::int64_t(bits(1));
      case 4: return INT32_MIN + std::int64_t(bits(1));
      case 5: return INT64_MAX - std::int64_t(bits(1));
      case 6: return INT64_MIN + std::int64_t(bits(1));
      case 7: return std::int64_t(bits(8));
      case 8: return 4294967296.0 + double(bits(2));
      case 9:
        return Item::number(std::ldexp(1.0, int(bits(2) % 2100) - 1074) * (flag() ? -1 : 1),
                            int(byte()), int(byte() % 20));
      case 10: return std::numeric_limits<double>::quiet_NaN();
      case 11: return flag() ? HUGE_VAL : -HUGE_VAL;
      case 12: return Item::number(double(std::int64_t(bits(4))) / 1000.0, 0, int(byte() % 6));
      default: return std::int64_t(std::int8_t(byte()));
    }
  }

  // A text of at most `most` bytes, zero bytes included.
  std::string text(std::size_t most = 64) {
    std::size_t n = std::min<std::size_t>(byte() % (most + 1), left());
    std::string s(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return s;
  }

  // Any value: NIL, logicals, numbers, texts, dates, small arrays and a block.
  Item item(int depth = 2) {
    switch (pick(8)) {
      case 0: return Item();
      case 1: return flag();
      case 2:
      case 3: return number();
      case 4: return text();
      case 5: return Item::date(std::int32_t(std::uint32_t(bits(4))));
      case 6: {
        Item a = Item::array();
        std::size_t n = depth > 0 ? pick(4) : 0;
        for (std::size_t i = 0; i < n; ++i) a.push(item(depth - 1));
        return a;
      }
      default: return block([](const Item& x) { return x; });
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Installs, once, an error block that leaves the failed call by BREAK, and
// restores the SET switches every input starts from.
inline void freshRun() {
  static const Settings defaults = settings();
  static const bool installed = [] {
    setErrorBlock(block([](const Item& e) -> Item { breakWith(e); }));
    return true;
  }();
  (void)installed;
  settings() = defaults;
}

// SET FIXED and SET DECIMALS as the input chooses.
inline void numberSettings(Input& in) {
  settings().fixed = in.flag();
  settings().decimals = int(in.pick(20));
}

// Calls fn; an error raised through the error block answers NIL.
inline Item attempt(const char* fn, std::span<const Item> args) {
  Item result;
  sequence([&] { result = callByName(fn, args); }, [](const Item&) {});
  return result;
}

inline Item attempt(const char* fn, std::initializer_list<Item> args) {
  return attempt(fn, std::span<const Item>(args.begin(), args.size()));
}

// Sends msg; an error answers NIL.
inline Item attemptSend(const Item& receiver, const char* msg, std::initializer_list<Item> args) {
  Item result;
  sequence(
      [&] { result = sendByName(receiver, msg, std::span<const Item>(args.begin(), args.size())); },
      [](const Item&) {});
  return result;
}

// After an input: every container it made is gone once the collector ran.
class LiveCount {
 public:
  LiveCount() : before_(liveContainers()) {}
  void expectBack() const {
    collectGarbage();
    std::size_t now = liveContainers();
    check(now == before_, "containers outlive the input",
          std::to_string(before_) + " before, " + std::to_string(now) + " after");
  }

 private:
  std::size_t before_;
};

}  // namespace cz::fuzz
