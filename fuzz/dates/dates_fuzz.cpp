// CTOD and DTOC under any date format and epoch; date arithmetic, DOW and
// the calendar functions at the ends of the date range.
#include "corvane/dates.h"
#include "corvane/set.h"
#include "support/fuzz_input.h"

using namespace cz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshRun();
  fuzz::Input in(data, size);
  static const char* const formats[] = {"mm/dd/yy", "dd/mm/yyyy", "yyyy.mm.dd",
                                        "dd-mm-yy", "yyyymmdd",   "mm/dd/yyyy"};
  bool ownFormat = in.flag();
  std::string format = ownFormat ? in.text(24) : formats[in.pick(6)];
  settings().dateFormat = format;
  fuzz::attempt("SET", {_SET_EPOCH, Item(std::int64_t(in.bits(2)))});

  Item date = fuzz::attempt("CTOD", {in.text(32)});
  fuzz::check(date.isDate(), "CTOD answered no date");
  Item shown = fuzz::attempt("DTOC", {date});
  fuzz::check(shown.isString(), "DTOC answered no text");
  // A date read back from its own text under a format with a four-digit
  // year is the same date.
  if (!ownFormat && format.find("yyyy") != std::string::npos && date.julian() != 0)
    fuzz::check(ctod(shown.sv()) == date.julian(), "CTOD(DTOC(d)) is another date", shown.str());

  Item moved = Item::date(std::int32_t(std::uint32_t(in.bits(4))));
  Item days = in.number();
  for (const Item& d : {fuzz::attempt("STOD", {in.text(10)}), moved}) {
    Item later, earlier;
    sequence([&] { later = d + days; }, [](const Item&) {});
    sequence([&] { earlier = d - days; }, [](const Item&) {});
    for (const Item& v : {d, later, earlier}) {
      if (!v.isDate()) continue;
      for (const char* fn : {"DOW", "CDOW", "YEAR", "MONTH", "DAY", "CMONTH", "DTOS", "DTOC"})
        fuzz::attempt(fn, {v});
      int dow = dayOfWeek(v.julian());
      fuzz::check(dow >= 0 && dow <= 7, "DOW out of range");
      std::string stamp = dateToStamp(v.julian());
      if (stamp != std::string(8, ' '))
        fuzz::check(stampToDate(stamp) == v.julian(), "STOD(DTOS(d)) is another date", stamp);
    }
  }
  return 0;
}
