// Pseudo-random and hexadecimal numbers, and the local time zone.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "corvane/dates.h"
#include "corvane/runtime.h"
#include "corvane/str_val.h"

namespace cz {

// NRANDOM([nRange]): an integer from 0 to nRange (65535), from a seed that
// the clock starts and moves.
CZ_FUNCTION(NRANDOM) {
  static double seed = secondsOfDay();
  double range = f[1].isNumeric() ? f[1].num() : 65535;
  double r = std::fmod(seed * secondsOfDay(), range + 1);
  if (!std::isfinite(r)) return 0;  // a range of -1: nothing to divide by
  seed = r + secondsOfDay();
  return std::int64_t(r);
}

// NHEX(cHex): each character's digit is its upper-case code less 48 up to
// "9", else less 55; other characters are not rejected.
CZ_FUNCTION(NHEX) {
  std::uint64_t value = 0;
  for (char c : f[1].sv()) {
    int code = std::toupper(static_cast<unsigned char>(c));
    value = value * 16 + std::uint64_t(std::int64_t(code <= '9' ? code - 48 : code - 55));
  }
  return std::int64_t(value);
}

// DECTOHEX(nValue): upper-case hexadecimal without leading zeros; a negative
// number shows its 32-bit two's complement.
CZ_FUNCTION(DECTOHEX) {
  std::int64_t n = f[1].i64();
  std::uint64_t value = n < 0 && n >= INT32_MIN ? std::uint32_t(n) : std::uint64_t(n);
  std::string text;
  do {
    text.insert(text.begin(), "0123456789ABCDEF"[value % 16]);
    value /= 16;
  } while (value);
  return text;
}

// HEXVAL(nDigit): one hexadecimal digit.
CZ_FUNCTION(HEXVAL) {
  std::int64_t n = f[1].i64();
  if (n < 10) return formatNumber(f[1], 1, 0);
  return std::string(1, char(std::uint8_t(55 + n)));
}

// TIMEZONE(): the hours to add to UTC for local time, from the registry's
// "Bias" (minutes to add to local time for UTC).
CZ_FUNCTION(TIMEZONE) {
  constexpr std::int64_t kLocalMachine = 2147483650;
  Item reg =
      call("TREG32"_f)
          .send("New"_m, kLocalMachine, "SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation");
  Item bias = reg.send("Get"_m, "Bias", 0);
  reg.send("Close"_m);
  return Item::integer(std::int64_t(-roundHalfAway(bias.num() / 60.0, 0)), 10);
}

}  // namespace cz
