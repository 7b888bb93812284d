/*
 * Creates, opens, reads and changes real table files and compares both the functions' answers and
 * the bytes on disk. Each test has its own directory; tableOf leaves a closed table there, use
 * opens one in a new work area, and later calls act on the selected area. ErrorCapture collects
 * the errors raised meanwhile and supplies the handler's answer. Tests that read the file of an
 * open table open it shared, and exclusive tables are closed first. Expected offsets come from a
 * 32-byte header, 32 bytes per field, one end byte, and records led by a deletion flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "corvane/dates.h"
#include "corvane/runtime.h"
#include "error_capture.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/locking.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace cz;
using cz::test::ErrorCapture;
namespace fs = std::filesystem;

namespace {

// The whole file; under Windows it cannot be read while a table holds it
// exclusively.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A failure here is recorded but does not stop the test; the caller goes on with an empty
  // string.
  if (!in) ADD_FAILURE() << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // caller opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

unsigned get16(const std::string& b, std::size_t at) {
  // Numbers in the files have their low byte first: 0x84 0x00 is 132. The casts keep bytes above
  // 0x7F from becoming negative and spoiling the higher bits.
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

unsigned get32(const std::string& b, std::size_t at) {
  return get16(b, at) | get16(b, at + 2) << 16;
}

// One row of a structure array as DBCREATE takes it and DBSTRUCT answers it: name, type, width,
// decimals.
Item field(const char* name, const char* type, int len, int dec = 0) {
  return Item::array({name, type, len, dec});
}

// The control table that a window's GenDbf creates.
Item controlTable() {
  // The widths add up to 131, so a record takes 132 bytes with its deletion flag.
  return Item::array({field("CONTROL", "C", 15), field("CAPTION", "C", 40), field("ID", "N", 4),
                      field("TOP", "N", 4), field("LEFT", "N", 4), field("WIDTH", "N", 4),
                      field("HEIGHT", "N", 4), field("STYLE", "N", 15), field("CLRFORE", "N", 8),
                      field("CLRBACK", "N", 8), field("FNTNAME", "C", 15),
                      field("FNTWIDTH", "N", 4), field("FNTHEIGHT", "N", 4),
                      field("FNTBOLD", "L", 1), field("FNTITALIC", "L", 1)});
}

// A field of every type.
Item everyType() {
  // A record of this structure takes 43 bytes: the flag, then 10, 8, 5, 1, 8 and 10. The memo
  // field makes DBCREATE write a .dbt file as well.
  return Item::array({field("NAME", "C", 10), field("AMOUNT", "N", 8, 2), field("QTY", "N", 5),
                      field("OK", "L", 1), field("DAY", "D", 8), field("NOTES", "M", 10)});
}

bool use(const std::string& path, Item alias = Item(), bool shared = false, bool readOnly = false) {
  // The first argument asks for a new work area, so tables opened earlier stay open. Without an
  // alias the table gets one from its file name. The answer is false when the open fails.
  return call("DBUSEAREA"_f, true, Item(), path, alias, shared, readOnly).log();
}

void expectError(const Item& e, int genCode, const char* subSystem, int subCode) {
  EXPECT_EQ(e[ErrorData::GenCode].ni(), genCode);
  EXPECT_EQ(e[ErrorData::SubSystem].str(), subSystem);
  EXPECT_EQ(e[ErrorData::SubCode].ni(), subCode);
}

void expectSameValue(const Item& got, const Item& expected) {
  EXPECT_STREQ(got.valType(), expected.valType());
  EXPECT_TRUE(same(got, expected)) << "got \"" << got.str() << "\" " << got.num();
  if (expected.isNumeric()) {
    // A number read from a table must carry the size of its field: -12.5 from an N 8,2 field has
    // width 8 and 2 decimals. Comparing values alone would not show a wrong size.
    EXPECT_EQ(got.width(), expected.width());
    EXPECT_EQ(got.decimals(), expected.decimals());
  }
}

struct Position {
  // Past the last record this is the record count plus one, the number of the phantom record whose
  // fields read as empty.
  std::int64_t recNo;
  bool bof, eof;
};

void expectPosition(Position p) {
  EXPECT_EQ(call("RECNO"_f).i64(), p.recNo);
  EXPECT_EQ(call("BOF"_f).log(), p.bof);
  EXPECT_EQ(call("EOF"_f).log(), p.eof);
}

// Every test works in a directory of its own and leaves no table open.
class Dbf : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the directories apart. Emptying the directory first removes what an
    // aborted run may have left behind.
    dir_ = fs::path("dbf_test_files") /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Tables are closed before the directory goes, since Windows refuses to delete open files. The
    // NETERR flag belongs to no table, so it is reset to keep it out of the next test.
    call("DBCLOSEALL"_f);
    call("NETERR"_f, false);
    fs::remove_all(dir_);
  }
  // Forward slashes on every platform keep these paths equal to the file names that errors report.
  std::string file(const std::string& name) const { return (dir_ / name).generic_string(); }

  // A table of `names.size()` records whose first field holds the name.
  std::string tableOf(const std::string& name, std::vector<std::string> names) {
    std::string path = file(name + ".dbf");
    EXPECT_TRUE(call("DBCREATE"_f, path, Item::array({field("NAME", "C", 8)})).log());
    // The fixed alias lets the file have a name that would be no valid alias, or one the test uses
    // later. The table is closed again below, which frees the alias and the exclusive hold.
    EXPECT_TRUE(use(path, "MADE"));
    for (const std::string& n : names) {
      // Each record is appended before its field is written, because FIELDPUT acts on the current
      // record.
      call("DBAPPEND"_f);
      call("FIELDPUT"_f, 1, n);
    }
    call("DBCLOSEAREA"_f);
    return path;
  }

  fs::path dir_;
};

TEST_F(Dbf, CreateWritesTheDbaseIIIHeaderAndDescriptors) {
  std::string path = file("Controls.dbf");
  ASSERT_TRUE(call("DBCREATE"_f, path, controlTable()).log());
  std::string b = bytesOf(path);
  // This gives 513: the fixed part, 15 descriptors and the end byte. With no records, one
  // end-of-file mark makes the file 514 bytes.
  const unsigned headerLen = 32 + 15 * 32 + 1;
  ASSERT_EQ(b.size(), headerLen + 1);
  // 0x03 marks a table without a memo file; one with memo fields has 0x83.
  EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x03);
  std::time_t now = std::time(nullptr);
  std::tm today = *std::localtime(&now);
  // The header stores the year counted from 1900, as tm_year does, but the month from 1 where
  // tm_mon counts from 0.
  EXPECT_EQ(static_cast<unsigned char>(b[1]), today.tm_year);
  EXPECT_EQ(static_cast<unsigned char>(b[2]), today.tm_mon + 1);
  EXPECT_EQ(static_cast<unsigned char>(b[3]), today.tm_mday);
  EXPECT_EQ(get32(b, 4), 0u);
  EXPECT_EQ(get16(b, 8), headerLen);
  EXPECT_EQ(get16(b, 10), 132u);  // the deletion flag and 131 bytes of fields
  EXPECT_EQ(b.substr(12, 20), std::string(20, '\0'));
  Item st = controlTable();
  for (std::size_t i = 1; i <= st.len(); ++i) {
    SCOPED_TRACE(st[i][1].str());
    // The index starts at 1, which also skips the 32 bytes of the fixed header: descriptor 1 is at
    // offset 32, descriptor 2 at 64.
    std::string d = b.substr(32 * i, 32);
    std::string name = st[i][1].str();
    // The name fills 11 bytes, with zero bytes after it, so a name of 10 characters still has one.
    EXPECT_EQ(d.substr(0, 11), name + std::string(11 - name.size(), '\0'));
    EXPECT_EQ(d[11], st[i][2].sv()[0]);
    EXPECT_EQ(static_cast<unsigned char>(d[16]), st[i][3].ni());
    EXPECT_EQ(static_cast<unsigned char>(d[17]), 0);
  }
  EXPECT_EQ(b[headerLen - 1], '\x0D');
  EXPECT_EQ(b[headerLen], '\x1A');
  EXPECT_FALSE(fs::exists(file("Controls.dbt")));

  ASSERT_TRUE(use(path));
  Item got = call("DBSTRUCT"_f);
  ASSERT_EQ(got.len(), st.len());
  for (std::size_t i = 1; i <= st.len(); ++i)
    for (std::size_t j = 1; j <= 4; ++j) EXPECT_TRUE(same(got[i][j], st[i][j])) << i << "," << j;
  EXPECT_EQ(call("RECCOUNT"_f).i64(), 0);
  // A table without records opens on its phantom, record 1, with both flags set.
  expectPosition({1, true, true});
}

TEST_F(Dbf, FileNamesOfTablesAndMemos) {
  struct Case {
    const char* given;
    // The extension .dbf is added only when the last part of the path has none, so the dot in
    // "dotted.dir" does not count. The memo file replaces the table's extension with .dbt.
    const char* table;
    const char* memo;
  } cases[] = {
      {"plain", "plain.dbf", "plain.dbt"},
      {"other.tab", "other.tab", "other.dbt"},
      {"dotted.dir/inside", "dotted.dir/inside.dbf", "dotted.dir/inside.dbt"},
  };
  fs::create_directories(dir_ / "dotted.dir");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    ASSERT_TRUE(call("DBCREATE"_f, file(c.given), everyType()).log());
    std::string memo = bytesOf(file(c.memo));
    // A new memo file is one 512-byte header block; texts go into the blocks after it, hence 1 as
    // the next free block.
    ASSERT_EQ(memo.size(), 512u);
    EXPECT_EQ(get32(memo, 0), 1u);  // the next free block
    EXPECT_EQ(static_cast<unsigned char>(bytesOf(file(c.table))[0]), 0x83);
    ASSERT_TRUE(use(file(c.given)));
    EXPECT_EQ(call("FCOUNT"_f).i64(), 6);
    call("DBCLOSEAREA"_f);
  }
}

TEST_F(Dbf, EveryFieldTypeIsStoredAndReadBack) {
  struct Case {
    const char* name;
    std::size_t field;
    // Numbers are rounded to the field's decimals, halves away from zero: 1.005 is stored as 1.01
    // and -0.125 as -0.13. Text is padded or cut to the width without an error.
    Item value;
    Item expected;
    // A memo field holds the number of the text's first block, right-aligned in 10 bytes, or
    // blanks for an empty text. The empty memo takes no block, so the next text gets block 2. A
    // lone 0x1A belongs to the text; it takes two to end it.
    std::string stored;  // the field's bytes in the file
  } cases[] = {
      {"text padded to the width", 1, "abc", "abc       ", "abc       "},
      {"text cut to the width", 1, "longer than ten", "longer tha", "longer tha"},
      {"negative with decimals", 2, -12.5, Item::number(-12.5, 8, 2), "  -12.50"},
      {"rounded half away from zero", 2, 1.005, Item::number(1.01, 8, 2), "    1.01"},
      {"negative rounded", 2, -0.125, Item::number(-0.13, 8, 2), "   -0.13"},
      {"integer given decimals", 2, 7, Item::number(7, 8, 2), "    7.00"},
      {"filling the width", 2, -9999.99, Item::number(-9999.99, 8, 2), "-9999.99"},
      {"negative integer", 3, -1234, Item::integer(-1234, 5), "-1234"},
      {"decimals rounded away", 3, 2.5, Item::integer(3, 5), "    3"},
      {"zero", 3, 0, Item::integer(0, 5), "    0"},
      {"true", 4, true, true, "T"},
      {"false", 4, false, false, "F"},
      {"date", 5, Item::date(julianFromYMD(2024, 2, 29)), Item::date(julianFromYMD(2024, 2, 29)),
       "20240229"},
      {"empty date", 5, Item::date(0), Item::date(0), "        "},
      {"memo", 6, "two\r\nlines", "two\r\nlines", "         1"},
      {"empty memo", 6, "", "", "          "},
      {"memo with a zero byte and a lone 0x1A", 6,
       std::string("a\0b\x1A"
                   "c",
                   5),
       std::string("a\0b\x1A"
                   "c",
                   5),
       "         2"},
  };
  // Fields are numbered from 1, so the first entry is unused. The others count from the start of
  // the record: NAME is at 1 because the deletion flag is at 0.
  const std::size_t offsets[] = {0, 1, 11, 19, 24, 25, 33};
  const std::size_t recordLen = 43, headerLen = 32 + 6 * 32 + 1;
  std::string path = file("types.dbf");
  ASSERT_TRUE(call("DBCREATE"_f, path, everyType()).log());
  // Shared, so that the file can be read while the table is open.
  ASSERT_TRUE(use(path, Item(), true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(call("DBAPPEND"_f).log());
    // FIELDPUT answers the value it was given, not the stored form: "longer than ten" comes back
    // whole although ten characters are kept.
    EXPECT_TRUE(same(call("FIELDPUT"_f, c.field, c.value), c.value));
  }
  // Each change is in the file at once, not only when the table closes.
  std::string b = bytesOf(path);
  // The header is 225 bytes, each case adds a record of 43, and the last byte is the end-of-file
  // mark.
  ASSERT_EQ(b.size(), headerLen + std::size(cases) * recordLen + 1);
  EXPECT_EQ(get32(b, 4), std::size(cases));
  EXPECT_EQ(b.back(), '\x1A');
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    std::size_t at = headerLen + i * recordLen;
    // A blank in the flag byte means the record is not deleted.
    EXPECT_EQ(b[at], ' ');
    EXPECT_EQ(b.substr(at + offsets[c.field], c.stored.size()), c.stored);
  }

  call("DBCLOSEAREA"_f);
  // Opening the table afresh makes sure the values below come from the file and not from a buffer
  // of the area that wrote them.
  ASSERT_TRUE(use(path));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    call("DBGOTO"_f, i + 1);
    expectSameValue(call("FIELDGET"_f, c.field), c.expected);
  }
  // The fields that were never written read as empty values.
  call("DBGOTO"_f, 1);
  // The first two entries only fill positions, so that an index equals its field number. Record 1
  // had nothing but NAME written, so the check starts at field 2.
  const Item empty[] = {Item(),        Item(), Item::number(0, 8, 2), Item::integer(0, 5), false,
                        Item::date(0), ""};
  for (std::size_t n = 2; n <= 6; ++n) {
    SCOPED_TRACE(n);
    expectSameValue(call("FIELDGET"_f, n), empty[n]);
  }
}

TEST_F(Dbf, MemosReuseTheirBlocksWhenTheNewTextFits) {
  std::string path = file("memos.dbf"), memo = file("memos.dbt");
  ASSERT_TRUE(
      call("DBCREATE"_f, path, Item::array({field("N", "C", 1), field("NOTES", "M", 10)})).log());
  // Two end bytes follow each text, so 600 characters need 602 bytes and 1000 need 1002. Either
  // way that is two blocks of 512.
  std::string long600(600, 'x'), long1000(1000, 'y');
  struct Step {
    const char* name;
    // The steps build on one another: each finds the files as the step before left them, so their
    // order must stay.
    int recNo;  // 0: a new record
    std::string text;
    // Record 1 has one block, so "tiny" fits where "short" was, but 1000 characters move to blocks
    // 4 and 5. The old block is not given back, and emptying record 2 only blanks its field.
    const char* block;  // what the field holds afterwards
    // The size is the next free block times 512: after the first memo 2 * 512 = 1024, after the
    // move 6 * 512 = 3072.
    unsigned memoSize;  // of the .dbt afterwards
    unsigned nextFree;
  } steps[] = {
      {"first memo", 0, "short", "         1", 1024, 2},
      {"two blocks", 0, long600, "         2", 2048, 4},
      {"shorter text stays in place", 1, "tiny", "         1", 2048, 4},
      {"longer text moves to new blocks", 1, long1000, "         4", 3072, 6},
      {"emptied", 2, "", "          ", 3072, 6},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Exclusive, to write any record; closed again to read the files.
    ASSERT_TRUE(use(path));
    if (s.recNo)
      call("DBGOTO"_f, s.recNo);
    else
      call("DBAPPEND"_f);
    call("FIELDPUT"_f, 2, s.text);
    // The record number is taken while the table is open, because the area has none once it is
    // closed.
    std::int64_t recNo = call("RECNO"_f).i64();
    call("DBCLOSEAREA"_f);
    // The header is 97 bytes and a record 12: flag, one character, ten for the memo. Record 2
    // starts at 109, and adding 2 below skips the flag and N.
    std::size_t at = 32 + 2 * 32 + 1 + std::size_t(recNo - 1) * 12;
    EXPECT_EQ(bytesOf(path).substr(at + 2, 10), s.block);
    std::string m = bytesOf(memo);
    EXPECT_EQ(m.size(), s.memoSize);
    EXPECT_EQ(get32(m, 0), s.nextFree);
    ASSERT_TRUE(use(path));
    call("DBGOTO"_f, recNo);
    EXPECT_EQ(call("FIELDGET"_f, 2).str(), s.text);
    call("DBCLOSEAREA"_f);
  }
  // Each memo ends with 0x1A 0x1A in its blocks.
  std::string m = bytesOf(memo);
  // Block 1 starts at 512 and still holds the text record 1 had before it moved.
  EXPECT_EQ(m.substr(512, 6), std::string("tiny\x1A\x1A"));
  // Block 4 starts at 4 * 512 = 2048; the end marks follow its 1000 characters at 3048.
  EXPECT_EQ(m.substr(2048, 1000), long1000);
  EXPECT_EQ(m.substr(3048, 2), "\x1A\x1A");
  ASSERT_TRUE(use(path));
  call("DBGOTO"_f, 1);
  EXPECT_EQ(call("FIELDGET"_f, 2).str(), long1000);
}

TEST_F(Dbf, MovingSetsBofAndEofAsXbaseDoes) {
  struct Step {
    const char* name;
    // A plain function without captures, as each move acts on the selected area. A step starts
    // where the previous one ended, so the order of a table's steps matters.
    void (*move)();
    Position after;
    const char* name1;  // the first field there
  };
  const char* blank = "        ";
  // Skipping past the end stops on phantom record 4 with EOF alone, while going to a number
  // outside the table, 0 or 99, sets BOF too. Skipping before the start stays on record 1 with
  // BOF. Counts far beyond any record number stop at the same ends.
  Step threeRecords[] = {
      {"opened on the first record", [] {}, {1, false, false}, "R1      "},
      {"skip before the first", [] { call("DBSKIP"_f, -1); }, {1, true, false}, "R1      "},
      {"skip again before it", [] { call("DBSKIP"_f, -1); }, {1, true, false}, "R1      "},
      {"skip 0 keeps the flags", [] { call("DBSKIP"_f, 0); }, {1, true, false}, "R1      "},
      {"skip forward clears BOF", [] { call("DBSKIP"_f); }, {2, false, false}, "R2      "},
      {"bottom", [] { call("DBGOBOTTOM"_f); }, {3, false, false}, "R3      "},
      {"skip past the last", [] { call("DBSKIP"_f, 1); }, {4, false, true}, blank},
      {"skip again past it", [] { call("DBSKIP"_f, 1); }, {4, false, true}, blank},
      {"back from the phantom", [] { call("DBSKIP"_f, -1); }, {3, false, false}, "R3      "},
      {"goto 0", [] { call("DBGOTO"_f, 0); }, {4, true, true}, blank},
      {"goto 2", [] { call("DBGOTO"_f, 2); }, {2, false, false}, "R2      "},
      {"skip many forward", [] { call("DBSKIP"_f, 5); }, {4, false, true}, blank},
      {"skip many back", [] { call("DBSKIP"_f, -10); }, {1, true, false}, "R1      "},
      {"goto beyond the last", [] { call("DBGOTO"_f, 99); }, {4, true, true}, blank},
      {"top", [] { call("DBGOTOP"_f); }, {1, false, false}, "R1      "},
      {"skip a huge count", [] { call("DBSKIP"_f, 1e300); }, {4, false, true}, blank},
      {"skip a huge count back", [] { call("DBSKIP"_f, -1e300); }, {1, true, false}, "R1      "},
  };
  // With no records the phantom is record 1 and movement never leaves it. Only the flags change: a
  // forward skip clears BOF, and the other moves leave both set.
  Step noRecords[] = {
      {"opened", [] {}, {1, true, true}, blank},
      {"skip forward", [] { call("DBSKIP"_f); }, {1, false, true}, blank},
      {"skip back", [] { call("DBSKIP"_f, -1); }, {1, true, true}, blank},
      {"bottom", [] { call("DBGOBOTTOM"_f); }, {1, true, true}, blank},
      {"top", [] { call("DBGOTOP"_f); }, {1, true, true}, blank},
  };
  struct Table {
    std::vector<std::string> records;
    std::span<const Step> steps;
  } tables[] = {{{"R1", "R2", "R3"}, threeRecords}, {{}, noRecords}};
  for (const Table& t : tables) {
    SCOPED_TRACE(t.records.size());
    // The record count in the file name keeps the two tables apart in the test's directory.
    std::string path = tableOf("moves" + std::to_string(t.records.size()), t.records);
    ASSERT_TRUE(use(path));
    ErrorCapture errors;
    for (const Step& s : t.steps) {
      SCOPED_TRACE(s.name);
      s.move();
      expectPosition(s.after);
      EXPECT_EQ(call("FIELDGET"_f, 1).str(), s.name1);
    }
    EXPECT_EQ(errors.count(), 0u);
    call("DBCLOSEAREA"_f);
  }
}

TEST_F(Dbf, WritingThePhantomRecordChangesNothing) {
  std::string path = tableOf("phantom", {"ONE"});
  ASSERT_TRUE(use(path, Item(), true));  // shared, to read the file meanwhile
  std::string before = bytesOf(path);
  call("DBGOBOTTOM"_f);
  // One step past the only record puts the area on phantom record 2.
  call("DBSKIP"_f);
  ASSERT_TRUE(call("EOF"_f).log());
  // The call answers its value as if it had been stored; the field, the record count and the file
  // show that nothing was.
  EXPECT_TRUE(same(call("FIELDPUT"_f, 1, "GHOST"), "GHOST"));
  EXPECT_EQ(call("FIELDGET"_f, 1).str(), "        ");
  EXPECT_EQ(call("RECCOUNT"_f).i64(), 1);
  EXPECT_EQ(bytesOf(path), before);
}

TEST_F(Dbf, BadStructuresRaiseAnArgumentErrorAndCreateNothing) {
  struct Case {
    const char* name;
    // The rows step just over each limit: a name of 11 characters, character width 255, numeric
    // width 21, and as many decimals as the width. Names are compared without regard to case, so
    // "A" and "a" clash.
    Item structure;
    Item driver;
  } cases[] = {
      {"no structure", Item(), Item()},
      {"not an array", "NAME,C,10", Item()},
      {"empty array", Item::array(), Item()},
      {"a field that is not an array", Item::array({"NAME"}), Item()},
      {"a field without a type", Item::array({Item::array({"NAME"})}), Item()},
      {"unknown type", Item::array({field("NAME", "X", 10)}), Item()},
      {"name too long", Item::array({field("ABCDEFGHIJK", "C", 10)}), Item()},
      {"empty name", Item::array({field("", "C", 10)}), Item()},
      {"blank name", Item::array({field("   ", "C", 10)}), Item()},
      {"name with a blank inside", Item::array({field("A B", "C", 10)}), Item()},
      {"name starting with a digit", Item::array({field("1A", "C", 10)}), Item()},
      {"duplicate name in another case", Item::array({field("A", "C", 1), field("a", "N", 2)}),
       Item()},
      {"character width 0", Item::array({field("A", "C", 0)}), Item()},
      {"character width 255", Item::array({field("A", "C", 255)}), Item()},
      {"character with decimals", Item::array({field("A", "C", 10, 1)}), Item()},
      {"negative width", Item::array({field("A", "C", -5)}), Item()},
      {"numeric width 0", Item::array({field("A", "N", 0)}), Item()},
      {"numeric width 21", Item::array({field("A", "N", 21)}), Item()},
      {"decimals equal to the width", Item::array({field("A", "N", 5, 5)}), Item()},
      {"decimals above the width", Item::array({field("A", "N", 5, 6)}), Item()},
      {"another driver", Item::array({field("A", "C", 1)}), "DBFCDX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ErrorCapture errors;
    std::string path = file("bad.dbf");
    EXPECT_FALSE(call("DBCREATE"_f, path, c.structure, c.driver).log());
    ASSERT_EQ(errors.count(), 1u);
    expectError(errors.error(), EG_ARG, "DBCMD", 1014);
    EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "DBCREATE");
    // The structure is checked before the file is made, so a refused one leaves nothing behind.
    EXPECT_FALSE(fs::exists(path));
  }
  ErrorCapture errors;
  EXPECT_FALSE(call("DBCREATE"_f, "", everyType()).log());
  EXPECT_EQ(errors.count(), 1u);
}

TEST_F(Dbf, StructuresAtTheLimitsAreAccepted) {
  // Names are stored in capitals and only the first letter of a type counts, in either case.
  // Logical, date and memo fields get widths 1, 8 and 10 whatever was asked, so "Logical" with 7
  // and 3 becomes L 1,0.
  Item st =
      Item::array({field("abcdefghij", "C", 254), field("_N", "N", 20, 18), field("T", "n", 1),
                   field("B", "Logical", 7, 3), field("D", "D", 0), field("M", "M", 1)});
  ErrorCapture errors;
  ASSERT_TRUE(call("DBCREATE"_f, file("limits"), st, "dbf").log());
  EXPECT_EQ(errors.count(), 0u);
  ASSERT_TRUE(use(file("limits")));
  Item got = call("DBSTRUCT"_f);
  const Item expected[] = {Item::array({"ABCDEFGHIJ", "C", 254, 0}),
                           Item::array({"_N", "N", 20, 18}),
                           Item::array({"T", "N", 1, 0}),
                           Item::array({"B", "L", 1, 0}),
                           Item::array({"D", "D", 8, 0}),
                           Item::array({"M", "M", 10, 0})};
  ASSERT_EQ(got.len(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i)
    for (std::size_t j = 1; j <= 4; ++j)
      EXPECT_TRUE(same(got[i + 1][j], expected[i][j])) << i << "," << j;
}

TEST_F(Dbf, NumbersTooWideOrValuesOfAnotherTypeAreRefused) {
  struct Case {
    const char* name;
    std::size_t field;
    // The width is checked after rounding: 99999.995 becomes 100000.00, nine characters for a
    // field of eight. The sign counts too, so -12345 does not fit five.
    Item value;
    int genCode, subCode;
  } cases[] = {
      {"text into a number", 2, "12", EG_DATATYPE, 1020},
      {"number into text", 1, 12, EG_DATATYPE, 1020},
      {"text into a logical", 4, "T", EG_DATATYPE, 1020},
      {"text into a date", 5, "20240101", EG_DATATYPE, 1020},
      {"number into a memo", 6, 1, EG_DATATYPE, 1020},
      {"integer too wide", 3, 123456, EG_DATAWIDTH, 1021},
      {"negative too wide", 3, -12345, EG_DATAWIDTH, 1021},
      {"too wide once rounded", 2, 99999.995, EG_DATAWIDTH, 1021},
      {"not a number", 2, std::nan(""), EG_DATAWIDTH, 1021},
  };
  std::string path = file("refused.dbf");
  ASSERT_TRUE(call("DBCREATE"_f, path, everyType()).log());
  ASSERT_TRUE(use(path, Item(), true));  // shared, to read the file meanwhile
  call("DBAPPEND"_f);
  std::string before = bytesOf(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler answers false, so the failed call carries on with its default, which for
    // FIELDPUT is NIL.
    ErrorCapture errors(false);
    EXPECT_TRUE(call("FIELDPUT"_f, c.field, c.value).isNil());
    ASSERT_EQ(errors.count(), 1u);
    expectError(errors.error(), c.genCode, "DBF", c.subCode);
    EXPECT_TRUE(errors.error()[ErrorData::CanDefault].log());
  }
  EXPECT_EQ(bytesOf(path), before);
  // The memo file still has only its header block, so the refused number took no space there.
  EXPECT_EQ(bytesOf(file("refused.dbt")).size(), 512u);
}

TEST_F(Dbf, OpeningAMissingTableRaisesAnOpenErrorThatMayBeRetried) {
  std::string path = file("later");
  {
    ErrorCapture errors(false);
    EXPECT_FALSE(use(path));
    ASSERT_EQ(errors.count(), 1u);
    Item e = errors.error();
    expectError(e, EG_OPEN, "DBF", 1001);
    // 2 is the system's code for a file that does not exist, the same on Windows and POSIX
    // systems.
    EXPECT_EQ(e[ErrorData::OsCode].ni(), 2);
    // The error gives the name that was tried, with the extension added.
    EXPECT_EQ(e[ErrorData::FileName].str(), path + ".dbf");
    EXPECT_TRUE(e[ErrorData::CanRetry].log());
    EXPECT_TRUE(e[ErrorData::CanDefault].log());
    EXPECT_FALSE(call("USED"_f).log());
    EXPECT_FALSE(call("NETERR"_f).log());  // not a network failure
  }
  // The handler creates the table and asks for a retry, which opens it.
  Var seen;
  // Answering true makes the open run again, by which time the handler has created the table. The
  // error is kept in seen so it can be examined after the call.
  Item previous = setErrorBlock(block(with(path, seen), [](Item& path, Item& seen, const Item& e) {
    seen = e;
    call("DBCREATE"_f, path, Item::array({field("A", "C", 1)}));
    return true;
  }));
  bool opened = use(path, "LATER");
  // The earlier handler is put back before the checks, so an error raised by them does not end in
  // this block, which would create the table again.
  setErrorBlock(previous);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(call("USED"_f).log());
  EXPECT_EQ(call("ALIAS"_f).str(), "LATER");
  // The handler saw the error of the first attempt, and the second one succeeded.
  EXPECT_EQ((*seen)[ErrorData::Tries].ni(), 1);
}

TEST_F(Dbf, AMissingMemoFileRaisesAnOpenErrorNamingIt) {
  std::string path = file("nomemo.dbf");
  ASSERT_TRUE(call("DBCREATE"_f, path, everyType()).log());
  fs::remove(file("nomemo.dbt"));
  ErrorCapture errors(false);
  EXPECT_FALSE(use(path));
  ASSERT_EQ(errors.count(), 1u);
  // The memo file has subcode 1002 where the table has 1001, and the error names the .dbt. The
  // table itself does not stay open without its memos.
  expectError(errors.error(), EG_OPEN, "DBF", 1002);
  EXPECT_EQ(errors.error()[ErrorData::OsCode].ni(), 2);
  EXPECT_EQ(errors.error()[ErrorData::FileName].str(), file("nomemo.dbt"));
  EXPECT_FALSE(call("USED"_f).log());
}

TEST_F(Dbf, ATableHeldExclusivelyCannotBeOpenedAgainAndSetsNetErr) {
  struct Case {
    // Both openers must ask for shared use; if either wants the table alone, the second open
    // fails.
    bool firstShared, secondShared, opens;
  } cases[] = {
      {false, false, false},
      {false, true, false},
      {true, false, false},
      {true, true, true},
  };
  std::string path = tableOf("held", {"KEPT"});
  // The bytes are taken while the table is closed, since Windows would not let an exclusively held
  // file be read.
  const std::string before = bytesOf(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstShared) + "/" + std::to_string(c.secondShared));
    ASSERT_TRUE(use(path, "FIRST", c.firstShared));
    ErrorCapture errors(false);
    call("NETERR"_f, false);
    EXPECT_EQ(use(path, "SECOND", c.secondShared), c.opens);
    // USED speaks of the selected area. After a refused open that is the new, empty one, although
    // FIRST is still open in its own.
    EXPECT_EQ(call("USED"_f).log(), c.opens);
    EXPECT_EQ(call("NETERR"_f).log(), !c.opens);
    if (!c.opens) {
      ASSERT_EQ(errors.count(), 1u);
      expectError(errors.error(), EG_OPEN, "DBF", 1001);
      // The code for a sharing violation is 32 on every platform here, not only on Windows, where
      // that number comes from.
      EXPECT_EQ(errors.error()[ErrorData::OsCode].ni(), 32);
      EXPECT_TRUE(errors.error()[ErrorData::CanDefault].log());
    } else {
      EXPECT_EQ(errors.count(), 0u);
      EXPECT_EQ(call("FIELDGET"_f, 1).str(), "KEPT    ");
    }
    // Creating it again while it is open fails without touching it.
    EXPECT_FALSE(call("DBCREATE"_f, path, Item::array({field("X", "C", 1)})).log());
    ASSERT_GE(errors.count(), 1u);
    // In the refused cases the failed open already left an error, so the one from DBCREATE is the
    // last, not the first.
    Item e = errors.error(errors.count());
    expectError(e, EG_CREATE, "DBF", 1004);
    EXPECT_EQ(e[ErrorData::OsCode].ni(), 32);
    call("DBCLOSEALL"_f);
    // The table is closed first so that it can be read; the equal bytes show that DBCREATE did not
    // cut the file before it found it in use.
    EXPECT_EQ(bytesOf(path), before);
  }
}

TEST_F(Dbf, NetErrIsAFlagThatOpeningClears) {
  std::string path = tableOf("clear", {});
  call("NETERR"_f, false);
  EXPECT_FALSE(call("NETERR"_f, true).log());  // answers the flag it replaces
  EXPECT_TRUE(call("NETERR"_f).log());
  // An argument that is not logical is ignored: the flag is answered and stays as it was.
  EXPECT_TRUE(call("NETERR"_f, "not logical").log());
  EXPECT_TRUE(call("NETERR"_f).log());
  EXPECT_TRUE(use(path));
  EXPECT_FALSE(call("NETERR"_f).log());
}

TEST_F(Dbf, ReadOnlyTablesRefuseChanges) {
  std::string path = tableOf("readonly", {"ONE"});
  const std::string before = bytesOf(path);
  // Opened exclusively and read-only, which shows that holding the table alone does not give the
  // right to change it.
  ASSERT_TRUE(use(path, Item(), false, true));
  ErrorCapture errors(false);
  EXPECT_TRUE(call("FIELDPUT"_f, 1, "TWO").isNil());
  EXPECT_FALSE(call("DBAPPEND"_f).log());
  ASSERT_EQ(errors.count(), 2u);
  // Writing a field and appending a record are refused with the same error.
  for (std::size_t n = 1; n <= 2; ++n) expectError(errors.error(n), EG_READONLY, "DBF", 1025);
  EXPECT_EQ(call("FIELDGET"_f, 1).str(), "ONE     ");
  EXPECT_EQ(call("RECCOUNT"_f).i64(), 1);
  call("DBCLOSEAREA"_f);
  EXPECT_EQ(bytesOf(path), before);
}

TEST_F(Dbf, SharedTablesAppendWithoutOverwritingEachOther) {
  std::string path = tableOf("shared", {"OLD"});
  // Two areas hold the same file at once and stand in for two programs sharing it.
  ASSERT_TRUE(use(path, "A", true));
  ASSERT_TRUE(use(path, "B", true));
  ErrorCapture errors(false);
  // A record this area did not append is not its own to change.
  call("DBSELECTAREA"_f, "A");
  // In a shared table a record must be locked before it is changed. Record 1 was there before this
  // area opened the table, so the write is refused and answers NIL.
  EXPECT_TRUE(call("FIELDPUT"_f, 1, "MINE").isNil());
  ASSERT_EQ(errors.count(), 1u);
  expectError(errors.error(), EG_UNLOCKED, "DBF", 1022);

  struct Turn {
    const char* alias;
    const char* value;
  } turns[] = {{"A", "FROM A"}, {"B", "FROM B"}, {"A", "A AGAIN"}};
  // A appends again after B, so its record count is out of date by then. It must count B's record
  // first and write record 4, or it would overwrite record 3.
  for (const Turn& t : turns) {
    call("DBSELECTAREA"_f, t.alias);
    ASSERT_TRUE(call("DBAPPEND"_f).log());
    EXPECT_TRUE(same(call("FIELDPUT"_f, 1, t.value), t.value));
  }
  EXPECT_EQ(errors.count(), 1u);
  for (const char* alias : {"A", "B"}) {
    SCOPED_TRACE(alias);
    call("DBSELECTAREA"_f, alias);
    // Each area sees the old record and all three new ones, whichever of them wrote a record.
    EXPECT_EQ(call("LASTREC"_f).i64(), 4);
    const char* expected[] = {"OLD     ", "FROM A  ", "FROM B  ", "A AGAIN "};
    for (int r = 1; r <= 4; ++r) {
      call("DBGOTO"_f, r);
      EXPECT_EQ(call("FIELDGET"_f, 1).str(), expected[r - 1]) << r;
    }
  }
}

// Holds the writers' lock of a table as another program would.
class ForeignAppendLock {
 public:
  explicit ForeignAppendLock(const std::string& path) {
#ifdef _WIN32
    // _SH_DENYNO shares the file fully, so that this handle can exist beside the table's own.
    fd_ = _sopen(path.c_str(), _O_RDWR | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    locked_ =
        fd_ >= 0 && _lseek(fd_, 1000000000L, SEEK_SET) >= 0 && _locking(fd_, _LK_NBLCK, 1) == 0;
#else
    fd_ = ::open(path.c_str(), O_RDWR);
    // The braces set the whole structure to zero; l_pid must be 0 for the kind of lock requested
    // below.
    struct flock region {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    // The lock covers one byte far beyond the data, which both systems allow, so it blocks no
    // reading. It must be the byte that an append locks, or the two would never meet.
    region.l_start = 1000000000;
    region.l_len = 1;
    // An open file description lock conflicts with one taken through another handle of the same
    // process. An ordinary F_SETLK lock belongs to the process and would not get in the append's
    // way.
    locked_ = fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &region) == 0;
#endif
  }
  ~ForeignAppendLock() {
#ifdef _WIN32
    if (fd_ >= 0) _close(fd_);
#else
    // Closing the descriptor gives up the lock, so the end of the object's scope decides when
    // appends work again.
    if (fd_ >= 0) ::close(fd_);
#endif
  }
  bool locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

TEST_F(Dbf, AnAppendLockHeldElsewhereFailsTheAppendAndSetsNetErr) {
  std::string path = tableOf("appendlock", {"ONE"});
  ASSERT_TRUE(use(path, Item(), true));
  std::string before = bytesOf(path);
  {
    ForeignAppendLock lock(path);
    // Without this check a lock that was never taken would look like a fault in DBAPPEND.
    ASSERT_TRUE(lock.locked());
    ErrorCapture errors(false);
    EXPECT_FALSE(call("DBAPPEND"_f).log());
    EXPECT_TRUE(call("NETERR"_f).log());
    ASSERT_EQ(errors.count(), 1u);
    expectError(errors.error(), EG_APPENDLOCK, "DBF", 1024);
    EXPECT_TRUE(errors.error()[ErrorData::CanDefault].log());
    EXPECT_EQ(call("RECCOUNT"_f).i64(), 1);
    EXPECT_EQ(bytesOf(path), before);
  }
  // The foreign lock ended with the block above. The append now succeeds and clears the NETERR
  // flag that the failed one had set.
  EXPECT_TRUE(call("DBAPPEND"_f).log());
  EXPECT_FALSE(call("NETERR"_f).log());
  EXPECT_EQ(call("RECCOUNT"_f).i64(), 2);
}

TEST_F(Dbf, CorruptTablesRaiseACorruptionErrorInsteadOfOpening) {
  std::string good = tableOf("good", {"ONE", "TWO"});
  const std::string b = bytesOf(good);
  ASSERT_TRUE(call("DBCREATE"_f, file("memo"), everyType()).log());
  std::string memoTable = bytesOf(file("memo.dbf"));
  memoTable[0] = '\x03';                      // says it has no memo file
  const std::size_t headerLen = 32 + 32 + 1;  // one field
  // Answers a copy of the sound table with the bytes at one offset replaced and the length
  // unchanged, so each case differs from a valid file in one place.
  auto patched = [&b](std::size_t at, std::string bytes) {
    std::string p = b;
    p.replace(at, bytes.size(), bytes);
    return p;
  };
  struct Case {
    const char* name;
    // The sound file has a 65-byte header, two records of 9 and the end mark. The record count is
    // at offset 4, the header length at 8 and the record length at 10, low byte first: "\xE8\x03"
    // asks for 1000 records. Strings with zero bytes state their length, as they would otherwise
    // end at the first one.
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"short header", b.substr(0, 20)},
      {"cut inside the descriptors", b.substr(0, 40)},
      {"cut before the records", b.substr(0, headerLen)},
      {"cut inside the last record", b.substr(0, headerLen + 9 + 4)},
      {"record count beyond the file", patched(4, std::string("\xE8\x03\0\0", 4))},
      {"record count at the 32-bit limit", patched(4, "\xFF\xFF\xFF\xFF")},
      {"header length beyond the file", patched(8, "\xFF\xFF")},
      {"header length too short", patched(8, std::string("\x28\0", 2))},
      {"header length off the descriptors", patched(8, std::string("\x50\0", 2))},
      {"record length too long", patched(10, std::string("\x0A\0", 2))},
      {"record length too short", patched(10, std::string("\x08\0", 2))},
      {"record length zero", patched(10, std::string("\0\0", 2))},
      {"unknown version", patched(0, "\x30")},
      {"unknown field type", patched(32 + 11, "X")},
      {"field length zero", patched(32 + 16, std::string("\0", 1))},
      {"field without a name", patched(32, std::string("\0", 1))},
      {"no end of the descriptors", patched(headerLen - 1, " ")},
      {"memo field in a table without a memo file", memoTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = file("corrupt.dbf");
    // The same file is written anew for each case, which needs the failed open before it to have
    // let go of the file.
    writeBytes(path, c.bytes);
    ErrorCapture errors(false);
    EXPECT_FALSE(use(path));
    ASSERT_EQ(errors.count(), 1u);
    expectError(errors.error(), EG_CORRUPTION, "DBF", 1012);
    EXPECT_EQ(errors.error()[ErrorData::FileName].str(), path);
    EXPECT_TRUE(errors.error()[ErrorData::CanDefault].log());
    EXPECT_FALSE(call("USED"_f).log());
  }
  // What other writers leave and a reader takes: no end-of-file mark, or
  // bytes after it.
  for (std::string tolerated : {b.substr(0, b.size() - 1), b + "trailing"}) {
    std::string path = file("tolerated.dbf");
    writeBytes(path, tolerated);
    ErrorCapture errors;
    // The record count in the header decides where the records end, so the byte after the last one
    // is not needed.
    ASSERT_TRUE(use(path));
    call("DBGOBOTTOM"_f);
    EXPECT_EQ(call("FIELDGET"_f, 1).str(), "TWO     ");
    EXPECT_EQ(errors.count(), 0u);
    call("DBCLOSEAREA"_f);
  }
}

TEST_F(Dbf, CorruptMemosReadAsEmptyAfterTheirError) {
  std::string path = file("memo.dbf"), memo = file("memo.dbt");
  ASSERT_TRUE(
      call("DBCREATE"_f, path, Item::array({field("NAME", "C", 4), field("NOTES", "M", 10)}))
          .log());
  ASSERT_TRUE(use(path));
  call("DBAPPEND"_f);
  call("FIELDPUT"_f, 1, "KEEP");
  call("FIELDPUT"_f, 2, "the text");
  call("DBCLOSEAREA"_f);
  const std::string table = bytesOf(path), memoBytes = bytesOf(memo);
  // The memo field of the first record is at 102: a 97-byte header, the flag and four characters
  // of NAME.
  const std::size_t blockAt = 32 + 2 * 32 + 1 + 1 + 4;
  struct Case {
    const char* name;
    // The first rows change the block number in the table, the others shorten the memo file. Each
    // replacement is ten characters long, so the records after it would not shift.
    std::string table, memo;
  } cases[] = {
      {"block beyond the memo file", std::string(table).replace(blockAt, 10, "    999999"),
       memoBytes},
      {"block number that is not a number", std::string(table).replace(blockAt, 10, "   12abc  "),
       memoBytes},
      {"negative block number", std::string(table).replace(blockAt, 10, "        -1"), memoBytes},
      {"memo file cut to its header", table, memoBytes.substr(0, 512)},
      {"memo file cut inside its header", table, memoBytes.substr(0, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(path, c.table);
    writeBytes(memo, c.memo);
    ASSERT_TRUE(use(path));
    // The capture starts after the open, as a damaged memo does not stop the table from opening.
    // The error comes when the field is read.
    ErrorCapture errors(false);
    EXPECT_EQ(call("FIELDGET"_f, 2).str(), "");
    ASSERT_EQ(errors.count(), 1u);
    expectError(errors.error(), EG_CORRUPTION, "DBF", 1012);
    EXPECT_EQ(errors.error()[ErrorData::FileName].str(), memo);
    // The rest of the record can still be read.
    EXPECT_EQ(call("FIELDGET"_f, 1).str(), "KEEP");
    call("DBCLOSEAREA"_f);
  }
  // A memo without its end mark runs to the end of the file.
  writeBytes(path, table);
  // Five bytes are left after the header block, so "the text" comes back as "the t".
  writeBytes(memo, memoBytes.substr(0, 512 + 5));
  ASSERT_TRUE(use(path));
  EXPECT_EQ(call("FIELDGET"_f, 2).str(), "the t");
}

#ifndef _WIN32
// Only here can a file be cut while another handle holds it exclusively.
TEST_F(Dbf, ATableCutWhileOpenReadsNothingBeyondItsEnd) {
  for (bool shared : {false, true}) {
    SCOPED_TRACE(shared);
    std::string path = tableOf("cut" + std::to_string(shared), {"ONE", "TWO", "THREE"});
    ASSERT_TRUE(use(path, Item(), shared));
    // The cut at 78 leaves the 65-byte header, one whole record of 9 and four bytes of the second.
    fs::resize_file(path, 32 + 32 + 1 + 9 + 4);
    ErrorCapture errors(false);
    call("DBGOTO"_f, 3);
    // Record 3 is gone, so the area stands on the phantom instead of showing bytes that are no
    // longer there.
    EXPECT_TRUE(call("EOF"_f).log());
    EXPECT_EQ(call("FIELDGET"_f, 1).str(), "        ");
    if (!shared) {  // exclusive: the count it knew is wrong now
      ASSERT_EQ(errors.count(), 1u);
      expectError(errors.error(), EG_CORRUPTION, "DBF", 1012);
    } else {  // shared: the count is read again, within the file
      EXPECT_EQ(errors.count(), 0u);
      EXPECT_EQ(call("RECCOUNT"_f).i64(), 1);
    }
    call("DBCLOSEAREA"_f);
  }
}
#endif

TEST_F(Dbf, WorkAreasAliasesAndSelection) {
  fs::create_directories(dir_ / "sub");
  // The alias taken from this path is ITEMS: no directory, no extension, all capitals.
  std::string items = tableOf("sub/Items", {"I1", "I2"});
  std::string orders = tableOf("orders", {"O1"});
  ErrorCapture errors(false);
  ASSERT_TRUE(use(items));
  ASSERT_TRUE(use(orders, "ord"));
  EXPECT_EQ(call("SELECT"_f).i64(), 2);
  EXPECT_EQ(call("ALIAS"_f).str(), "ORD");
  EXPECT_EQ(call("ALIAS"_f, 1).str(), "ITEMS");
  EXPECT_EQ(call("ALIAS"_f, 3).str(), "");
  EXPECT_EQ(call("SELECT"_f, "items").i64(), 1);
  // SELECT only answers a question, so an unknown alias gives 0 without an error, unlike
  // DBSELECTAREA below.
  EXPECT_EQ(call("SELECT"_f, "none").i64(), 0);

  call("DBSELECTAREA"_f, "Items");
  EXPECT_EQ(call("SELECT"_f).i64(), 1);
  EXPECT_EQ(call("RECCOUNT"_f).i64(), 2);
  call("DBSELECTAREA"_f, 2);
  EXPECT_EQ(call("FIELDGET"_f, 1).str(), "O1      ");
  call("DBSELECTAREA"_f, 0);  // the first free area
  // Areas 1 and 2 are in use, so 0 selects area 3.
  EXPECT_EQ(call("SELECT"_f).i64(), 3);
  EXPECT_FALSE(call("USED"_f).log());
  EXPECT_EQ(errors.count(), 0u);

  // An alias nobody has raises an error that may be retried.
  call("DBSELECTAREA"_f, "nobody");
  ASSERT_EQ(errors.count(), 1u);
  expectError(errors.error(), EG_NOALIAS, "BASE", 1002);
  // The error carries the alias as the caller wrote it, not in capitals.
  EXPECT_EQ(errors.error()[ErrorData::Operation].str(), "nobody");
  EXPECT_TRUE(errors.error()[ErrorData::CanRetry].log());
  EXPECT_EQ(call("SELECT"_f).i64(), 3);

  struct AliasCase {
    const char* name;
    std::string file;
    Item alias;
    int genCode, subCode;
  } aliasCases[] = {
      {"alias in use", orders, "ORD", EG_DUPALIAS, 1011},
      {"alias in use in another case", items, "items", EG_DUPALIAS, 1011},
      {"alias that is not a name", orders, "2nd", EG_BADALIAS, 1010},
      {"file name that is not a name", file("my-table"), Item(), EG_BADALIAS, 1010},
  };
  for (const AliasCase& c : aliasCases) {
    SCOPED_TRACE(c.name);
    // One capture serves all the cases, so each checks that the count grows by one and looks at
    // the latest error.
    std::size_t before = errors.count();
    EXPECT_FALSE(use(c.file, c.alias));
    ASSERT_EQ(errors.count(), before + 1);
    expectError(errors.error(errors.count()), c.genCode, "DBCMD", c.subCode);
    EXPECT_TRUE(errors.error(errors.count())[ErrorData::CanDefault].log());
  }

  // Opening in the current area closes what is open there.
  call("DBSELECTAREA"_f, 1);
  // With false as the first argument the table replaces the one in area 1. Its old alias ITEMS is
  // free afterwards.
  ASSERT_TRUE(call("DBUSEAREA"_f, false, "DBF", items, "AGAIN", true).log());
  EXPECT_EQ(call("SELECT"_f).i64(), 1);
  EXPECT_EQ(call("ALIAS"_f).str(), "AGAIN");
  EXPECT_EQ(call("SELECT"_f, "ITEMS").i64(), 0);

  call("DBCLOSEAREA"_f);
  EXPECT_FALSE(call("USED"_f).log());
  EXPECT_EQ(call("ALIAS"_f, 2).str(), "ORD");
  call("DBSELECTAREA"_f, 2);
  call("DBCLOSEALL"_f);
  // Closing everything also goes back to area 1, although area 2 was selected.
  EXPECT_EQ(call("SELECT"_f).i64(), 1);
  EXPECT_EQ(call("ALIAS"_f, 2).str(), "");
}

TEST_F(Dbf, FieldsByNameAndNumber) {
  ASSERT_TRUE(call("DBCREATE"_f, file("names"), everyType()).log());
  ASSERT_TRUE(use(file("names")));
  EXPECT_EQ(call("FCOUNT"_f).i64(), 6);
  struct Case {
    // A field is asked for by number; 0, 7 and -1 lie outside the six fields, and a string is not
    // taken as a number.
    Item asked;
    const char* name;  // FIELDNAME of the position
    std::int64_t pos;  // FIELDPOS of the name
  } cases[] = {
      {1, "NAME", 1}, {6, "NOTES", 6}, {0, "", 0}, {7, "", 0}, {-1, "", 0}, {"NAME", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked.str() + std::to_string(c.asked.i64()));
    EXPECT_EQ(call("FIELDNAME"_f, c.asked).str(), c.name);
    // Rows without a field have no name to look up, so only the valid ones are checked in both
    // directions.
    if (c.pos) {
      EXPECT_EQ(call("FIELDPOS"_f, c.name).i64(), c.pos);
    }
    // FIELDGET answers NIL for a position that does not exist and raises no error.
    EXPECT_EQ(call("FIELDGET"_f, c.asked).isNil(), c.pos == 0);
  }
  for (const char* spelled : {"amount", " Amount ", "AMOUNT"})
    EXPECT_EQ(call("FIELDPOS"_f, spelled).i64(), 2) << spelled;
  EXPECT_EQ(call("FIELDPOS"_f, "NOPE").i64(), 0);
  EXPECT_TRUE(call("FIELDPUT"_f, 9, "x").isNil());
}

TEST_F(Dbf, AnAreaWithoutATable) {
  // An area can be selected by number without a table in it.
  call("DBSELECTAREA"_f, 7);
  struct Answer {
    const char* function;
    Item expected;
  } answers[] = {
      {"RECNO", 0},  {"RECCOUNT", 0},    {"LASTREC", 0},  {"BOF", true},
      {"EOF", true}, {"DELETED", false}, {"FCOUNT", 0},   {"USED", false},
      {"ALIAS", ""}, {"FIELDNAME", ""},  {"FIELDPOS", 0}, {"INDEXORD", 0},
  };
  ErrorCapture errors(false);
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.function);
    // Every function gets the argument 1, including those such as RECNO that answer without one.
    // For ALIAS it names area 1, which is empty too.
    Item got = callByName(a.function, std::vector<Item>{1});
    // The type is compared as well, so that a function answering NIL would not pass for one
    // answering 0 or an empty text.
    EXPECT_STREQ(got.valType(), a.expected.valType());
    EXPECT_TRUE(same(got, a.expected));
  }
  EXPECT_TRUE(call("FIELDGET"_f, 1).isNil());
  EXPECT_EQ(call("DBSTRUCT"_f).len(), 0u);
  EXPECT_EQ(errors.count(), 0u);
  // Commands that need a table raise an error naming themselves.
  for (const char* command :
       {"DBAPPEND", "DBSKIP", "DBGOTOP", "DBGOBOTTOM", "DBGOTO", "DBCOMMIT", "RDDNAME"}) {
    SCOPED_TRACE(command);
    // The errors of earlier commands stay in the capture, so each command must add exactly one.
    std::size_t before = errors.count();
    callByName(command, std::vector<Item>{1});
    ASSERT_EQ(errors.count(), before + 1);
    Item e = errors.error(errors.count());
    expectError(e, EG_NOTABLE, "DBCMD", 2001);
    EXPECT_EQ(e[ErrorData::Operation].str(), command);
  }
  EXPECT_EQ(call("SELECT"_f).i64(), 7);
}

TEST_F(Dbf, WhatTheErrorReportListsOfTheDriversAndAreas) {
  Item drivers = call("RDDLIST"_f, 1);
  ASSERT_EQ(drivers.len(), 1u);
  EXPECT_EQ(drivers[1].str(), "DBF");
  EXPECT_EQ(call("RDDLIST"_f).len(), 1u);
  EXPECT_EQ(call("RDDLIST"_f, 2).len(), 0u);  // no transfer drivers

  std::string a = tableOf("first", {"A1", "A2", "A3"});
  std::string b = tableOf("second", {});
  call("DBSELECTAREA"_f, 1);
  ASSERT_TRUE(call("DBUSEAREA"_f, false, Item(), a).log());
  // The last record and one step more leave this area on phantom record 4 with EOF set, the state
  // expected for FIRST.
  call("DBGOBOTTOM"_f);
  call("DBSKIP"_f);
  // Area 2 stays empty on purpose of the walk below, which must pass over a gap.
  call("DBSELECTAREA"_f, 3);
  ASSERT_TRUE(call("DBUSEAREA"_f, false, Item(), b).log());

  // The report's walk over the areas: it selects each one in use in turn.
  struct Row {
    std::int64_t area;
    std::string alias;
    std::int64_t recNo, count;
    bool bof, eof;
    bool operator==(const Row&) const = default;
  };
  const std::vector<Row> expected = {{1, "FIRST", 4, 3, false, true},
                                     {3, "SECOND", 1, 0, true, true}};
  std::vector<Row> seen;
  // The walk selects other areas as it goes, so the selection is kept here and put back
  // afterwards.
  std::int64_t selected = call("SELECT"_f).i64();
  for (int n = 1; n <= 255; ++n) {
    std::string alias = call("ALIAS"_f, n).str();
    if (alias.empty()) continue;
    call("DBSELECTAREA"_f, n);
    EXPECT_EQ(call("RDDNAME"_f).str(), "DBF");
    // These tables have no indexes or relations, yet the functions must answer empty values rather
    // than raise errors.
    for (int j = 1; j <= 15; ++j) EXPECT_EQ(call("INDEXKEY"_f, j).str(), "");
    EXPECT_EQ(call("INDEXORD"_f).i64(), 0);
    EXPECT_EQ(call("ORDNAME"_f, 1).str(), "");
    for (int j = 1; j <= 8; ++j) {
      EXPECT_EQ(call("DBRSELECT"_f, j).i64(), 0);
      EXPECT_EQ(call("DBRELATION"_f, j).str(), "");
    }
    seen.push_back({n, alias, call("RECNO"_f).i64(), call("RECCOUNT"_f).i64(), call("BOF"_f).log(),
                    call("EOF"_f).log()});
  }
  call("DBSELECTAREA"_f, selected);
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_TRUE(seen[i] == expected[i])
        << seen[i].area << " " << seen[i].alias << " recno " << seen[i].recNo << " count "
        << seen[i].count << " bof " << seen[i].bof << " eof " << seen[i].eof;
  EXPECT_EQ(call("SELECT"_f).i64(), 3);
}

TEST_F(Dbf, DeletedReadsTheRecordsFlag) {
  std::string path = tableOf("deleted", {"LIVE", "GONE"});
  std::string b = bytesOf(path);
  // Offset 74 is the flag of record 2: a header of 65 bytes and a first record of 9. An asterisk
  // marks a record as deleted.
  b[32 + 32 + 1 + 9] = '*';
  writeBytes(path, b);
  ASSERT_TRUE(use(path));
  EXPECT_FALSE(call("DELETED"_f).log());
  // Skipping does not pass over deleted records: the next one is still visited and its fields can
  // be read.
  call("DBSKIP"_f);
  EXPECT_TRUE(call("DELETED"_f).log());
  EXPECT_EQ(call("FIELDGET"_f, 1).str(), "GONE    ");
  call("DBSKIP"_f);
  EXPECT_FALSE(call("DELETED"_f).log());  // the phantom record
}

#ifndef _WIN32
// The table as another program reads it: pgdbf turns a DBF table and its
// memo file into SQL text.
TEST_F(Dbf, AThirdPartyReaderReadsTheTable) {
  std::string path = file("people.dbf"), memo = file("people.dbt");
  ASSERT_TRUE(
      call("DBCREATE"_f, path,
           Item::array({field("NAME", "C", 10), field("AMOUNT", "N", 10, 2), field("QTY", "N", 5),
                        field("ACTIVE", "L", 1), field("BORN", "D", 8), field("NOTES", "M", 10)}))
          .log());
  ASSERT_TRUE(use(path));
  std::string longMemo;
  // The text comes to 790 characters, more than one block holds, so the reader must follow it into
  // a second.
  for (int i = 0; i < 100; ++i) longMemo += "line " + std::to_string(i) + ";";
  struct Row {
    Item values[6];
    // Columns are separated by tabs, so tabs, line ends and backslashes inside a memo are escaped.
    // Numbers lose their padding, and an empty date becomes \N.
    const char* sql;  // the row as pgdbf copies it
  };
  // rows keeps only a pointer to this text, so the string must live as long as the array.
  std::string longSql = "Carol\t1234567.89\t0\tt\t2000-01-01\t" + longMemo;
  Row rows[] = {
      {{"Alice", -12.5, 42, true, Item::date(julianFromYMD(1990, 5, 17)),
        "first line\r\nsecond\tline \\ end"},
       "Alice\t-12.50\t42\tt\t1990-05-17\tfirst line\\r\\nsecond\\tline \\\\ end"},
      {{"Bob", 0.25, -7, false, Item::date(0), ""}, "Bob\t0.25\t-7\tf\t\\N\t"},
      {{"Carol", 1234567.891, 0, true, Item::date(julianFromYMD(2000, 1, 1)), longMemo},
       longSql.c_str()},
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(call("DBAPPEND"_f).log());
    for (std::size_t n = 0; n < 6; ++n) call("FIELDPUT"_f, n + 1, r.values[n]);
  }
  // Closing ends the exclusive hold before the other program opens the files.
  call("DBCLOSEAREA"_f);

  // Error output joins the normal output, so a failed run shows its reason in the test's message.
  std::string command = "pgdbf -m '" + memo + "' '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  // The output is read to its end before pclose waits for the program, which could otherwise block
  // on a full pipe.
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  ASSERT_EQ(pclose(pipe), 0) << out;

  EXPECT_NE(out.find("CREATE TABLE people (name VARCHAR(10), amount NUMERIC(10, 2), "
                     "qty NUMERIC(5), active BOOLEAN, born DATE, notes TEXT);"),
            std::string::npos)
      << out;
  std::size_t start = out.find("\\COPY people FROM STDIN\n");
  ASSERT_NE(start, std::string::npos) << out;
  // Moves past the COPY line to the first row; the rows run up to the line that holds only a
  // backslash and a dot.
  start = out.find('\n', start) + 1;
  std::size_t end = out.find("\\.\n", start);
  ASSERT_NE(end, std::string::npos) << out;
  std::vector<std::string> lines;
  for (std::size_t at = start; at < end;) {
    // Line ends inside memos are escaped, so each row is one line and every newline found here
    // ends a row.
    std::size_t nl = out.find('\n', at);
    lines.push_back(out.substr(at, nl - at));
    at = nl + 1;
  }
  ASSERT_EQ(lines.size(), std::size(rows));
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], rows[i].sql) << i;
}
#endif

}  // namespace
