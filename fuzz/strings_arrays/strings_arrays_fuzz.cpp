// The string, array, number and date functions, SET and the object
// helpers with any arguments, mostly extreme numbers: every call answers or
// raises its error, within the size limit, and leaves no container behind.
#include "support/fuzz_input.h"

using namespace cz;

namespace {

const char* const functions[] = {
    "SUBSTR",       "LEFT",        "RIGHT",   "AT",       "RAT",      "STRTRAN",      "STUFF",
    "REPLICATE",    "SPACE",       "PADR",    "PADL",     "PADC",     "CHR",          "ASC",
    "MEMOLINE",     "MLCOUNT",     "I2BIN",   "L2BIN",    "BIN2I",    "BIN2L",        "UPPER",
    "LOWER",        "ALLTRIM",     "LTRIM",   "RTRIM",    "TRIM",     "EMPTY",        "ISDIGIT",
    "ISALPHA",      "ISUPPER",     "ISLOWER", "ARRAY",    "AADD",     "ASIZE",        "ADEL",
    "AINS",         "ASCAN",       "AEVAL",   "ACLONE",   "ACOPY",    "ATAIL",        "AFILL",
    "ASORT",        "LEN",         "INT",     "ABS",      "MAX",      "MIN",          "MOD",
    "SQRT",         "LOG",         "EXP",     "ROUND",    "STR",      "STRZERO",      "VAL",
    "TRANSFORM",    "VALTYPE",     "EVAL",    "PROCNAME", "PROCLINE", "__OBJSENDMSG", "__CLASSNAME",
    "__OBJCLONE",   "__OBJHASMSG", "DTOC",    "CTOD",     "DTOS",     "STOD",         "YEAR",
    "MONTH",        "DAY",         "DOW",     "CMONTH",   "CDOW",     "HB_TTOC",      "SET",
    "__SETCENTURY", "ERRORNEW"};

// Only modest results feed later calls: a few of the largest ones are
// already all that the memory of a fuzzing process holds.
bool modest(const Item& v) {
  if (v.isString()) return v.len() <= 4096;
  if (!v.isArray()) return true;
  if (v.len() > 16) return false;
  for (std::size_t i = 1; i <= v.len(); ++i)
    if (v[i].isArray() && v[i].len() > 16) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshRun();
  fuzz::Input in(data, size);
  fuzz::LiveCount live;
  {
    Item kept = Item::array();  // results feed later calls
    for (int calls = 0; !in.empty() && calls < 16; ++calls) {
      const char* fn = functions[in.pick(std::size(functions))];
      std::vector<Item> args;
      for (std::size_t n = in.pick(6); n > 0; --n) {
        int from = int(in.pick(4));
        args.push_back(from == 0 && kept.len() ? Item(kept[in.pick(kept.len()) + 1])
                       : from == 1             ? in.number()
                                               : in.item());
      }
      Item result = fuzz::attempt(fn, args);
      if (result.isString())
        fuzz::check(withinSizeLimit(result.len()), fn, "answered a text beyond the limit");
      if (result.isArray())
        fuzz::check(withinSizeLimit(result.len()), fn, "answered an array beyond the limit");
      if (kept.len() < 8 && modest(result)) kept.push(result);
    }
  }
  live.expectBack();
  return 0;
}
