// DBF tables: dBASE III data files (".dbf") with dBASE III memo files
// (".dbt", 512-byte blocks).  The work areas and their xBase functions
// (workarea.cpp) drive a table through DbfTable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/item.h"

namespace cz {

struct DbfField {
  std::string name;  // upper case, 1 to 10 characters
  char type = 'C';   // 'C' character, 'N' numeric, 'L' logical, 'D' date, 'M' memo
  int len = 0;
  int dec = 0;
};

// Sub-codes of the driver's errors.
enum DbfSubCode : int {
  EDBF_OPEN_DBF = 1001,
  EDBF_OPEN_MEMO = 1002,
  EDBF_CREATE_DBF = 1004,
  EDBF_READ = 1010,
  EDBF_WRITE = 1011,
  EDBF_CORRUPT = 1012,
  EDBF_DATATYPE = 1020,
  EDBF_DATAWIDTH = 1021,
  EDBF_UNLOCKED = 1022,
  EDBF_APPENDLOCK = 1024,
  EDBF_READONLY = 1025,
  EDBF_LIMITEXCEEDED = 1027,
};

// A failed table operation, thrown by DbfTable: what the run-time error
// raised for it reports.  osCode is the DOS-style code of the failed system
// call (2 not found, 5 access denied, 32 sharing violation, 33 lock
// violation).
struct DbfFault {
  int genCode = 0;
  int subCode = 0;
  int osCode = 0;
  std::string fileName;
};

// s without the blanks at either end, as names and numbers are read.
std::string_view trimBlanks(std::string_view s);

class DbfFile;

class DbfTable {
 public:
  // "name" becomes "name.dbf" when it has no extension.
  static std::string tableFileName(const std::string& name);
  // The file's name without its directory and extension: "data/Items.dbf"
  // is "Items".
  static std::string tableName(const std::string& path);

  // Whether a field's type, length and decimals can be stored: C 1-254
  // characters, N 1-20 digits with fewer decimals, L 1, D 8, M 10; only N
  // has decimals.
  static bool validField(const DbfField& f);

  // Creates the table, or empties an existing one, and its memo file when a
  // field is a memo.  The fields are valid (the caller checks them).
  static void create(const std::string& path, const std::vector<DbfField>& fields);
  // Opens a table and its memo file, positioned on the first record.  A
  // shared table lets others open it shared; an exclusive one lets nobody.
  static std::unique_ptr<DbfTable> open(const std::string& path, bool shared, bool readOnly);

  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;
  // Closes the files.  Every change is written when it is made.
  ~DbfTable();

  // Asks the system to put what was written on the disk.
  void commit();

  const std::vector<DbfField>& fields() const { return fields_; }
  const std::string& path() const { return path_; }
  std::uint32_t recCount();  // read again from the file when shared
  std::uint64_t recNo() const { return recNo_; }
  bool bof() const { return bof_; }
  bool eof() const { return eof_; }
  bool deleted() const;

  // Beyond the last record is the phantom record LASTREC()+1, whose fields
  // read as empty values.
  void goTo(std::int64_t recNo);
  void goTop();
  void goBottom();
  void skip(std::int64_t count);
  void append();

  // Fields count from 1.  At the phantom record put() changes nothing.
  Item get(std::size_t field);
  void put(std::size_t field, const Item& value);

 private:
  DbfTable() = default;
  std::uint64_t recordPos(std::uint64_t recNo) const;
  void readRecord();
  void toPhantom();
  void markChanged();
  std::string memoText(std::string_view blockField);
  std::string storeMemo(std::string_view oldBlockField, std::string_view text);

  std::string path_;
  std::unique_ptr<DbfFile> file_;
  std::unique_ptr<DbfFile> memo_;
  std::vector<DbfField> fields_;
  std::vector<std::size_t> offsets_;  // of each field in the record
  std::uint32_t headerLen_ = 0;
  std::uint32_t recordLen_ = 0;
  std::uint32_t recCount_ = 0;
  std::uint64_t recNo_ = 0;
  std::uint64_t appended_ = 0;  // the record this table appended last
  bool bof_ = true, eof_ = true;
  bool shared_ = false, readOnly_ = false;
  bool changed_ = false;  // the header carries today's date
  std::string record_;    // the current record as read
};

}  // namespace cz
