// Work areas: the numbered places in which tables are open, the selected
// area, aliases and NETERR, and the database functions of the run time's one
// driver, "DBF".  The tables have no indexes and no relations.
#include <cctype>
#include <map>

#include "corvane/dbf.h"
#include "corvane/runtime.h"
#include "corvane/text.h"

namespace cz {
namespace {

constexpr const char* kDriver = "DBF";
constexpr std::int64_t kMaxArea = 65534;

// Sub-codes of the database commands' own errors.
enum : int {
  EDBCMD_NOALIAS = 1002,
  EDBCMD_NOVAR = 1003,
  EDBCMD_USE_BADPARAMETER = 1005,
  EDBCMD_BADALIAS = 1010,
  EDBCMD_DUPALIAS = 1011,
  EDBCMD_DBCMDBADPARAMETER = 1014,
  EDBCMD_NOTABLE = 2001,
};

struct WorkArea {
  std::unique_ptr<DbfTable> table;
  std::string alias;
};

struct Areas {
  std::map<std::int64_t, WorkArea> open;  // by area number, in order
  std::int64_t current = 1;
  bool netErr = false;
};

Areas& areas() {
  static Areas a;
  return a;
}

// An alias or a field name: a letter or "_", then letters, digits and "_".
bool isName(std::string_view s, std::size_t maxLen) {
  if (s.empty() || s.size() > maxLen || std::isdigit(static_cast<unsigned char>(s[0])))
    return false;
  for (char c : s)
    if (c != '_' && !std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

DbfTable* tableIn(std::int64_t area) {
  auto it = areas().open.find(area);
  return it == areas().open.end() ? nullptr : it->second.table.get();
}

DbfTable* currentTable() { return tableIn(areas().current); }

std::int64_t areaOf(std::string_view alias) {
  std::string name = upperCase(trimBlanks(alias));
  for (const auto& [n, area] : areas().open)
    if (area.alias == name) return n;
  return 0;
}

std::int64_t firstFreeArea() {
  std::int64_t n = 1;
  for (const auto& entry : areas().open) {
    if (entry.first != n) break;
    ++n;
  }
  return n;
}

// An error of the database commands themselves, raised once.
void commandError(int genCode, int subCode, std::string operation, bool canDefault = false) {
  ErrorInfo info;
  info.genCode = genCode;
  info.subCode = subCode;
  info.subSystem = "DBCMD";
  info.operation = std::move(operation);
  info.canDefault = canDefault;
  evalErrorBlock(makeError(info));
}

ErrorInfo driverError(const DbfFault& fault) {
  ErrorInfo info;
  info.genCode = fault.genCode;
  info.subCode = fault.subCode;
  info.osCode = fault.osCode;
  info.fileName = fault.fileName;
  info.subSystem = kDriver;
  info.canRetry = fault.genCode == EG_OPEN || fault.genCode == EG_CREATE;
  info.canDefault = info.canRetry || fault.genCode == EG_CORRUPTION ||
                    fault.genCode == EG_DATATYPE || fault.genCode == EG_DATAWIDTH ||
                    fault.genCode == EG_APPENDLOCK;
  return info;
}

// A failure of the network: a table that somebody else holds, or an append
// lock that cannot be had.  Taking the default sets NETERR.
bool isNetworkFailure(const DbfFault& fault) {
  return (fault.genCode == EG_OPEN && (fault.osCode == 32 || fault.osCode == 5)) ||
         fault.genCode == EG_APPENDLOCK;
}

// Runs a table operation.  A fault goes through the error block; the
// operation runs again while the handler asks for a retry that the error
// allows.  Answers whether it succeeded.
template <class Op>
bool attempt(Op&& op) {
  Item err;
  for (;;) {
    try {
      op();
      return true;
    } catch (const DbfFault& fault) {
      Item next = retryableError(driverError(fault));
      if (!err.isNil()) next[ErrorData::Tries] = err[ErrorData::Tries];
      err = next;
      if (raiseRetry(err)) continue;
      if (isNetworkFailure(fault)) areas().netErr = true;
      return false;
    }
  }
}

// The table of the current area, or an error for a command that needs one.
DbfTable* tableFor(const char* function) {
  DbfTable* t = currentTable();
  if (!t) commandError(EG_NOTABLE, EDBCMD_NOTABLE, function);
  return t;
}

// A driver argument: none (the default driver) or "DBF".
bool isThisDriver(const Item& name) {
  std::string driver = upperCase(trimBlanks(name.sv()));
  return driver.empty() || driver == kDriver;
}

// The fields of a DBCREATE structure {{cName, cType, nLen, nDec}, ...};
// false when one cannot be stored.  L, D and M take their own lengths.
bool structureFields(const Item& structure, std::vector<DbfField>& fields) {
  if (!structure.isArray() || structure.len() == 0) return false;
  for (std::size_t i = 1; i <= structure.len(); ++i) {
    const Item& row = structure[i];
    if (!row.isArray() || row.len() < 2 || !row[1].isString() || !row[2].isString()) return false;
    auto number = [&row](std::size_t n) {
      std::int64_t v = row.len() >= n ? row[n].i64() : 0;
      return v < 0 || v > 255 ? -1 : int(v);
    };
    DbfField field;
    field.name = upperCase(trimBlanks(row[1].sv()));
    std::string_view type = trimBlanks(row[2].sv());
    field.type = type.empty() ? '\0' : upperCase(type.substr(0, 1))[0];
    field.len = number(3);
    field.dec = number(4);
    switch (field.type) {
      case 'L': field.len = 1, field.dec = 0; break;
      case 'D': field.len = 8, field.dec = 0; break;
      case 'M': field.len = 10, field.dec = 0; break;
    }
    if (!isName(field.name, 10) || !DbfTable::validField(field)) return false;
    for (const DbfField& earlier : fields)
      if (earlier.name == field.name) return false;
    fields.push_back(field);
  }
  return true;
}

std::size_t fieldIndex(DbfTable* t, const Item& n) {
  if (!t || !n.isNumeric()) return 0;
  std::int64_t i = n.i64();
  return i >= 1 && std::uint64_t(i) <= t->fields().size() ? std::size_t(i) : 0;
}

}  // namespace

// DBCREATE(cFile, aStruct [, cDriver]): creates the table (".dbf" when the
// name has no extension) and its memo file when a field is a memo.
CZ_FUNCTION(DBCREATE) {
  std::vector<DbfField> fields;
  if (!f[1].isString() || f[1].sv().empty() || !structureFields(f[2], fields) ||
      !isThisDriver(f[3])) {
    commandError(EG_ARG, EDBCMD_DBCMDBADPARAMETER, "DBCREATE");
    return false;
  }
  std::string path = DbfTable::tableFileName(f[1].str());
  return attempt([&] { DbfTable::create(path, fields); });
}

// DBUSEAREA(lNewArea, cDriver, cFile, cAlias, lShared, lReadOnly): opens a
// table in the first free area, or in the current one after closing it.
// The alias is the file's name unless given; tables open exclusive unless
// lShared.
CZ_FUNCTION(DBUSEAREA) {
  Areas& a = areas();
  a.netErr = false;
  if (!f[3].isString() || trimBlanks(f[3].sv()).empty() || !isThisDriver(f[2])) {
    commandError(EG_ARG, EDBCMD_USE_BADPARAMETER, "DBUSEAREA");
    return false;
  }
  if (f[1].log())
    a.current = firstFreeArea();
  else
    a.open.erase(a.current);
  std::string path = DbfTable::tableFileName(f[3].str());
  std::string alias = upperCase(trimBlanks(f[4].isString() && !trimBlanks(f[4].sv()).empty()
                                               ? f[4].sv()
                                               : std::string_view(DbfTable::tableName(path))));
  if (!isName(alias, 63)) {
    commandError(EG_BADALIAS, EDBCMD_BADALIAS, alias, true);
    return false;
  }
  if (areaOf(alias)) {
    commandError(EG_DUPALIAS, EDBCMD_DUPALIAS, alias, true);
    return false;
  }
  // The handler of an open error may select another area meanwhile.
  std::int64_t area = a.current;
  std::unique_ptr<DbfTable> table;
  if (!attempt([&] { table = DbfTable::open(path, f[5].log(), f[6].log()); })) return false;
  a.open[area] = WorkArea{std::move(table), alias};
  a.current = area;
  return true;
}

CZ_FUNCTION(DBCLOSEAREA) {
  areas().open.erase(areas().current);
  return Item();
}

CZ_FUNCTION(DBCLOSEALL) {
  areas().open.clear();
  areas().current = 1;
  return Item();
}

// DBSELECTAREA(nArea | cAlias): 0 selects the first free area.
CZ_FUNCTION(DBSELECTAREA) {
  Areas& a = areas();
  if (f[1].isNumeric()) {
    std::int64_t n = f[1].i64();
    if (n == 0)
      a.current = firstFreeArea();
    else if (n >= 1 && n <= kMaxArea)
      a.current = n;
  } else if (f[1].isString()) {
    ErrorInfo info;
    info.genCode = EG_NOALIAS;
    info.subCode = EDBCMD_NOALIAS;
    info.operation = std::string(trimBlanks(f[1].sv()));
    info.canRetry = true;
    Item err = retryableError(info);
    for (;;) {
      if (std::int64_t n = areaOf(f[1].sv())) {
        a.current = n;
        break;
      }
      if (!raiseRetry(err)) break;
    }
  }
  return Item();
}

// SELECT([cAlias]): the area of an alias (0 when none has it), else the
// selected area.
CZ_FUNCTION(SELECT) { return f[1].isString() ? areaOf(f[1].sv()) : areas().current; }

CZ_FUNCTION(ALIAS) {
  std::int64_t n = f[1].i64() ? f[1].i64() : areas().current;
  auto it = areas().open.find(n);
  return it == areas().open.end() ? std::string() : it->second.alias;
}

CZ_FUNCTION(USED) { return currentTable() != nullptr; }

// NETERR([lNew]): whether the last open or append failed because somebody
// else holds the table; answers the flag before lNew is set.
CZ_FUNCTION(NETERR) {
  bool previous = areas().netErr;
  if (f[1].isLogical()) areas().netErr = f[1].log();
  return previous;
}

// RDDLIST([nType]): the drivers linked in; all of them are full table
// drivers (type 1).
CZ_FUNCTION(RDDLIST) {
  std::int64_t type = f[1].i64();
  return type == 0 || type == 1 ? Item::array({kDriver}) : Item::array();
}

CZ_FUNCTION(RDDNAME) { return tableFor("RDDNAME") ? kDriver : ""; }

// Record position and state; with no table, as Harbour answers.
CZ_FUNCTION(RECNO) {
  DbfTable* t = currentTable();
  return t ? std::int64_t(t->recNo()) : 0;
}

namespace {
std::int64_t recordCount() {
  DbfTable* t = currentTable();
  return t ? std::int64_t(t->recCount()) : 0;
}
}  // namespace

CZ_FUNCTION(RECCOUNT) { return recordCount(); }
CZ_FUNCTION(LASTREC) { return recordCount(); }

CZ_FUNCTION(BOF) {
  DbfTable* t = currentTable();
  return t ? t->bof() : true;
}

CZ_FUNCTION(EOF) {
  DbfTable* t = currentTable();
  return t ? t->eof() : true;
}

CZ_FUNCTION(DELETED) {
  DbfTable* t = currentTable();
  return t && t->deleted();
}

// Tables without indexes or relations.
CZ_FUNCTION(INDEXKEY) { return ""; }
CZ_FUNCTION(INDEXORD) { return 0; }
CZ_FUNCTION(ORDNAME) { return ""; }
CZ_FUNCTION(DBRSELECT) { return 0; }
CZ_FUNCTION(DBRELATION) { return ""; }

// Moving.
CZ_FUNCTION(DBGOTOP) {
  if (DbfTable* t = tableFor("DBGOTOP")) attempt([t] { t->goTop(); });
  return Item();
}

CZ_FUNCTION(DBGOBOTTOM) {
  if (DbfTable* t = tableFor("DBGOBOTTOM")) attempt([t] { t->goBottom(); });
  return Item();
}

CZ_FUNCTION(DBGOTO) {
  DbfTable* t = tableFor("DBGOTO");
  if (!t) return Item();
  if (!f[1].isNumeric()) {
    commandError(EG_ARG, EDBCMD_NOVAR, "DBGOTO");
    return Item();
  }
  std::int64_t n = f[1].i64();
  attempt([t, n] { t->goTo(n); });
  return Item();
}

// DBSKIP([nRecords]): 1 by default.
CZ_FUNCTION(DBSKIP) {
  DbfTable* t = tableFor("DBSKIP");
  if (!t) return Item();
  std::int64_t n = f[1].isNumeric() ? f[1].i64() : 1;
  attempt([t, n] { t->skip(n); });
  return Item();
}

// DBAPPEND(): a new blank record, which becomes the current one.
CZ_FUNCTION(DBAPPEND) {
  DbfTable* t = tableFor("DBAPPEND");
  if (!t) return false;
  areas().netErr = false;
  return attempt([t] { t->append(); });
}

CZ_FUNCTION(DBCOMMIT) {
  if (DbfTable* t = tableFor("DBCOMMIT")) attempt([t] { t->commit(); });
  return Item();
}

// Fields.
CZ_FUNCTION(FCOUNT) {
  DbfTable* t = currentTable();
  return t ? std::int64_t(t->fields().size()) : 0;
}

CZ_FUNCTION(FIELDNAME) {
  DbfTable* t = currentTable();
  std::size_t n = fieldIndex(t, f[1]);
  return n ? t->fields()[n - 1].name : std::string();
}

CZ_FUNCTION(FIELDPOS) {
  DbfTable* t = currentTable();
  if (!t || !f[1].isString()) return 0;
  std::string name = upperCase(trimBlanks(f[1].sv()));
  const std::vector<DbfField>& fields = t->fields();
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name) return std::int64_t(i + 1);
  return 0;
}

// FIELDGET(nField): NIL for a field the table does not have.  A memo that
// cannot be read raises its error and reads as "".
CZ_FUNCTION(FIELDGET) {
  DbfTable* t = currentTable();
  std::size_t n = fieldIndex(t, f[1]);
  if (!n) return Item();
  Item value;
  if (!attempt([&] { value = t->get(n); })) value = "";
  return value;
}

// FIELDPUT(nField, xValue): answers xValue once it is stored, else NIL.
CZ_FUNCTION(FIELDPUT) {
  DbfTable* t = currentTable();
  std::size_t n = fieldIndex(t, f[1]);
  Item value = f[2];
  if (!n || value.isNil()) return Item();
  return attempt([&] { t->put(n, value); }) ? value : Item();
}

CZ_FUNCTION(DBSTRUCT) {
  Item structure = Item::array();
  if (DbfTable* t = currentTable())
    for (const DbfField& field : t->fields())
      structure.push(Item::array({field.name, std::string(1, field.type), field.len, field.dec}));
  return structure;
}

}  // namespace cz
