// DBF tables and memo files as a user may hand them over: a sound table
// with a memo file, mutated byte by byte and cut short, then opened and
// driven by moves, FIELDGET, FIELDPUT and DBAPPEND.  Whatever the files
// hold, the driver raises its errors, and writes never grow the memo file
// by more than the texts put.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/fuzz_input.h"

using namespace cz;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), std::streamsize(bytes.size()));
}

struct Sample {
  fs::path dir, table, memo;
  std::string tableBytes, memoBytes;
};

// A table of every field type with three records and two memos, made once.
const Sample& sample() {
  static const Sample s = [] {
    Sample s;
    s.dir = fs::temp_directory_path() / ("corvane-fuzz-dbf-" + std::to_string(getpid()));
    fs::create_directories(s.dir);
    s.table = s.dir / "t.dbf";
    s.memo = s.dir / "t.dbt";
    Item fields = Item::array({Item::array({"NAME", "C", 8, 0}), Item::array({"PRICE", "N", 8, 2}),
                               Item::array({"OK", "L", 1, 0}), Item::array({"DAY", "D", 8, 0}),
                               Item::array({"NOTES", "M", 10, 0})});
    fuzz::attempt("DBCREATE", {s.table.string(), fields});
    fuzz::attempt("DBUSEAREA", {true, Item(), s.table.string(), Item(), false, false});
    const Item rows[][5] = {{"one", 1.5, true, Item::date(2451545), "a memo"},
                            {"two", -20, false, Item::date(0), std::string(700, 'm')},
                            {"three", 99999.99, true, Item::date(2460000), ""}};
    for (const auto& row : rows) {
      fuzz::attempt("DBAPPEND", {});
      for (int f = 0; f < 5; ++f) fuzz::attempt("FIELDPUT", {f + 1, row[f]});
    }
    fuzz::attempt("DBCLOSEAREA", {});
    s.tableBytes = readFile(s.table);
    s.memoBytes = readFile(s.memo);
    return s;
  }();
  return s;
}

// Patches bytes of a file, mostly in its header, and maybe cuts it short.
std::string mutated(fuzz::Input& in, std::string bytes) {
  for (std::size_t n = in.pick(8); n > 0 && !bytes.empty(); --n) {
    std::size_t at = in.flag() ? in.pick(64) : std::size_t(in.bits(2));
    bytes[at % bytes.size()] = char(in.byte());
  }
  if (in.pick(4) == 0) bytes.resize(std::size_t(in.bits(2)) % (bytes.size() + 1));
  return bytes;
}

Item valueFor(fuzz::Input& in) {
  switch (in.pick(5)) {
    case 0: return in.text(40);
    case 1: return std::string(in.bits(2) % 5000, 'x');
    case 2: return in.number();
    case 3: return Item::date(std::int32_t(std::uint32_t(in.bits(4))));
    default: return in.flag();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshRun();
  const Sample& s = sample();
  fuzz::Input in(data, size);
  writeFile(s.table, mutated(in, s.tableBytes));
  writeFile(s.memo, mutated(in, s.memoBytes));
  std::uintmax_t memoBefore = fs::exists(s.memo) ? fs::file_size(s.memo) : 0;
  std::uintmax_t written = 0;

  bool shared = in.flag();
  fuzz::attempt("DBUSEAREA", {true, Item(), s.table.string(), Item(), shared, false});
  for (int steps = 0; !in.empty() && steps < 64; ++steps) {
    switch (in.pick(8)) {
      case 0: fuzz::attempt("DBGOTO", {in.number()}); break;
      case 1: fuzz::attempt("DBSKIP", {in.number()}); break;
      case 2: fuzz::attempt(in.flag() ? "DBGOTOP" : "DBGOBOTTOM", {}); break;
      case 3: fuzz::attempt("DBAPPEND", {}); break;
      case 4:
      case 5: fuzz::attempt("FIELDGET", {std::int64_t(in.pick(7))}); break;
      default: {
        Item value = valueFor(in);
        written += value.isString() ? value.len() + 1024 : 0;
        fuzz::attempt("FIELDPUT", {std::int64_t(in.pick(7)), value});
        break;
      }
    }
    for (const char* fn : {"RECNO", "RECCOUNT", "EOF", "BOF", "DELETED", "FCOUNT"})
      fuzz::attempt(fn, {});
  }
  fuzz::attempt("DBCLOSEAREA", {});
  if (fs::exists(s.memo))
    fuzz::check(fs::file_size(s.memo) <= memoBefore + written, "the memo file grew past its texts",
                std::to_string(fs::file_size(s.memo)) + " bytes");
  return 0;
}
