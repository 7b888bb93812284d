// dBASE III tables.  Layout of a ".dbf" file:
//   header (32 bytes): version (0x03, 0x83 with a memo file), date of the
//     last update (YY-1900, MM, DD), record count (4 bytes), header length
//     (2), record length (2), 20 reserved bytes;
//   one 32-byte descriptor per field: name (11 bytes, NUL-padded), type,
//     4 reserved, length, decimals, 14 reserved; then 0x0D;
//   the records: a deletion flag (' ', or '*' when deleted) and the fields
//     as text; then 0x1A.
// A memo field holds the number of its first 512-byte block in the ".dbt"
// file (10 digits, or blanks for no memo); block 0 is the memo file's
// header, whose first 4 bytes are the next free block; each memo ends with
// 0x1A 0x1A.  All numbers are little-endian.
#include "corvane/dbf.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "corvane/dates.h"
#include "corvane/errors.h"
#include "corvane/str_val.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <stdlib.h>
#include <sys/locking.h>
#include <sys/stat.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cz {

namespace {

constexpr std::uint32_t kHeaderSize = 32;
constexpr std::uint32_t kDescriptorSize = 32;
constexpr std::uint64_t kMemoBlock = 512;
constexpr unsigned char kVersion = 0x03;
constexpr unsigned char kVersionWithMemo = 0x83;
constexpr char kFieldsEnd = 0x0D;
constexpr char kFileEnd = 0x1A;
constexpr std::string_view kMemoEnd = "\x1A\x1A";
// The byte that writers lock while they append records or memo blocks.
constexpr std::uint64_t kLockPos = 1000000000;

constexpr int kOsSharingViolation = 32;
constexpr int kOsLockViolation = 33;

std::uint32_t get16(const unsigned char* p) { return p[0] | unsigned(p[1]) << 8; }
std::uint32_t get32(const unsigned char* p) {
  return p[0] | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24;
}
void put16(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, std::uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

// Today as the header stores it: years since 1900, month, day.
void stampToday(unsigned char* p) {
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  p[0] = static_cast<unsigned char>(local.tm_year);
  p[1] = static_cast<unsigned char>(local.tm_mon + 1);
  p[2] = static_cast<unsigned char>(local.tm_mday);
}

std::size_t nameStart(const std::string& path) {
  std::size_t sep = path.find_last_of("/\\:");
  return sep == std::string::npos ? 0 : sep + 1;
}

// Where the file name's extension (its last dot) begins; the length of the
// path when it has none.
std::size_t extensionStart(const std::string& path) {
  std::size_t dot = path.rfind('.');
  return dot == std::string::npos || dot < nameStart(path) ? path.size() : dot;
}

std::string memoFileName(const std::string& tablePath) {
  return tablePath.substr(0, extensionStart(tablePath)) + ".dbt";
}

// The block number a memo field holds: 0 for blanks, -1 for anything that
// is not a number.
std::int64_t memoBlock(std::string_view field) {
  std::string_view digits = trimBlanks(field);
  if (digits.empty()) return 0;
  std::int64_t block = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), block);
  if (ec != std::errc() || end != digits.data() + digits.size() || block < 0) return -1;
  return block;
}

std::uint64_t blocksFor(std::uint64_t bytes) { return (bytes + kMemoBlock - 1) / kMemoBlock; }

// A numeric field's text as a number of the field's width and decimals.
Item numberOf(std::string_view text, int len, int dec) {
  Item n = val(text);
  return n.isInteger() && dec == 0 ? Item::integer(n.i64(), len) : Item::number(n.num(), len, dec);
}

DbfFault fault(int genCode, int subCode, const std::string& file, int osCode = 0) {
  return DbfFault{genCode, subCode, osCode, file};
}

}  // namespace

// ---------------------------------------------------------------------------
// A table's or memo's file, opened with a share mode: exclusive (nobody else
// may open it) or shared (others may open it shared).  Failures answer false
// or a DOS-style code and keep the code in error().

class DbfFile {
 public:
  enum class Access { Create, ReadWrite, ReadOnly };

  // 0, or the code of the failure.
  static int open(const std::string& path, Access access, bool shared,
                  std::unique_ptr<DbfFile>& out);
  ~DbfFile();

  const std::string& path() const { return path_; }
  int error() const { return error_; }
  // Reads exactly n bytes; false when the file is shorter (error() is then
  // 0) or the read fails.
  bool read(std::uint64_t pos, void* buf, std::size_t n);
  bool read(std::uint64_t pos, std::string& buf) { return read(pos, buf.data(), buf.size()); }
  bool write(std::uint64_t pos, const void* buf, std::size_t n);
  bool write(std::uint64_t pos, std::string_view s) { return write(pos, s.data(), s.size()); }
  std::uint64_t size();
  bool sync();
  // The writers' lock: one byte at kLockPos, held by one handle at a time.
  bool lock(bool wait);
  void unlock();

 private:
  bool seek(std::uint64_t pos);
  bool fail();  // records the code of the last system error; answers false

  int fd_ = -1;
  int error_ = 0;
  std::string path_;
};

#ifdef _WIN32

int DbfFile::open(const std::string& path, Access access, bool shared,
                  std::unique_ptr<DbfFile>& out) {
  int flags = _O_BINARY | _O_NOINHERIT;
  flags |= access == Access::ReadOnly ? _O_RDONLY
           : access == Access::Create ? _O_RDWR | _O_CREAT | _O_TRUNC
                                      : _O_RDWR;
  int fd = _sopen(path.c_str(), flags, shared ? _SH_DENYNO : _SH_DENYRW, _S_IREAD | _S_IWRITE);
  if (fd < 0) return int(_doserrno ? _doserrno : 5);
  out.reset(new DbfFile);
  out->fd_ = fd;
  out->path_ = path;
  return 0;
}

DbfFile::~DbfFile() {
  if (fd_ >= 0) _close(fd_);
}

bool DbfFile::fail() {
  error_ = int(_doserrno);
  return false;
}

bool DbfFile::seek(std::uint64_t pos) {
  return _lseeki64(fd_, static_cast<__int64>(pos), SEEK_SET) >= 0 || fail();
}

bool DbfFile::read(std::uint64_t pos, void* buf, std::size_t n) {
  error_ = 0;
  if (!seek(pos)) return false;
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    int got = _read(fd_, p, unsigned(std::min<std::size_t>(n, 1u << 30)));
    if (got < 0) return fail();
    if (got == 0) return false;
    p += got;
    n -= std::size_t(got);
  }
  return true;
}

bool DbfFile::write(std::uint64_t pos, const void* buf, std::size_t n) {
  error_ = 0;
  if (!seek(pos)) return false;
  auto* p = static_cast<const char*>(buf);
  while (n > 0) {
    int put = _write(fd_, p, unsigned(std::min<std::size_t>(n, 1u << 30)));
    if (put <= 0) return fail();
    p += put;
    n -= std::size_t(put);
  }
  return true;
}

std::uint64_t DbfFile::size() {
  __int64 n = _filelengthi64(fd_);
  return n < 0 ? 0 : std::uint64_t(n);
}

bool DbfFile::sync() { return _commit(fd_) == 0 || fail(); }

bool DbfFile::lock(bool wait) {
  if (!seek(kLockPos)) return false;
  if (_locking(fd_, wait ? _LK_LOCK : _LK_NBLCK, 1) == 0) return true;
  error_ = kOsLockViolation;
  return false;
}

void DbfFile::unlock() {
  if (seek(kLockPos)) _locking(fd_, _LK_UNLCK, 1);
}

#else

namespace {

int dosCode(int err) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EEXIST: return 80;
    case EINVAL: return 87;
    case ENOSPC: return 112;
    default: return err;
  }
}

}  // namespace

int DbfFile::open(const std::string& path, Access access, bool shared,
                  std::unique_ptr<DbfFile>& out) {
  int flags = O_CLOEXEC;
  flags |= access == Access::ReadOnly ? O_RDONLY
           : access == Access::Create ? O_RDWR | O_CREAT
                                      : O_RDWR;
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return dosCode(errno);
  // Share modes as the system gives them on Windows: a shared open takes a
  // shared lock of the whole file, an exclusive one an exclusive lock.  The
  // locks belong to the open file, so two opens in one process conflict too.
  if (flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    int code = errno == EWOULDBLOCK ? kOsSharingViolation : dosCode(errno);
    ::close(fd);
    return code;
  }
  // Emptied only once nobody else holds it.
  if (access == Access::Create && ftruncate(fd, 0) != 0) {
    int code = dosCode(errno);
    ::close(fd);
    return code;
  }
  out.reset(new DbfFile);
  out->fd_ = fd;
  out->path_ = path;
  return 0;
}

DbfFile::~DbfFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool DbfFile::fail() {
  error_ = dosCode(errno);
  return false;
}

bool DbfFile::seek(std::uint64_t pos) { return lseek(fd_, off_t(pos), SEEK_SET) >= 0 || fail(); }

bool DbfFile::read(std::uint64_t pos, void* buf, std::size_t n) {
  error_ = 0;
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t got = pread(fd_, p, n, off_t(pos));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail();
    if (got == 0) return false;
    p += got;
    pos += std::uint64_t(got);
    n -= std::size_t(got);
  }
  return true;
}

bool DbfFile::write(std::uint64_t pos, const void* buf, std::size_t n) {
  error_ = 0;
  auto* p = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t put = pwrite(fd_, p, n, off_t(pos));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return fail();
    p += put;
    pos += std::uint64_t(put);
    n -= std::size_t(put);
  }
  return true;
}

std::uint64_t DbfFile::size() {
  struct stat st {};
  return fstat(fd_, &st) == 0 ? std::uint64_t(st.st_size) : 0;
}

bool DbfFile::sync() { return fsync(fd_) == 0 || fail(); }

namespace {

// Locks of the open file where the system has them, so that two handles of
// one process exclude each other as two processes do.
#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK, kSetLockWait = F_OFD_SETLKW;
#else
constexpr int kSetLock = F_SETLK, kSetLockWait = F_SETLKW;
#endif

bool lockByte(int fd, short type, int command) {
  struct flock region {};
  region.l_type = type;
  region.l_whence = SEEK_SET;
  region.l_start = off_t(kLockPos);
  region.l_len = 1;
  int rc;
  while ((rc = fcntl(fd, command, &region)) != 0 && errno == EINTR) {
  }
  return rc == 0;
}

}  // namespace

bool DbfFile::lock(bool wait) {
  if (lockByte(fd_, F_WRLCK, wait ? kSetLockWait : kSetLock)) return true;
  error_ = errno == EAGAIN || errno == EACCES ? kOsLockViolation : dosCode(errno);
  return false;
}

void DbfFile::unlock() { lockByte(fd_, F_UNLCK, kSetLock); }

#endif

namespace {

// Holds a file's writers' lock for a scope, when the file is shared.
class WriterLock {
 public:
  WriterLock(DbfFile& file, bool shared, bool wait, const DbfFault& onFailure)
      : file_(shared ? &file : nullptr) {
    if (file_ && !file_->lock(wait)) {
      DbfFault f = onFailure;
      f.osCode = file_->error();
      throw f;
    }
  }
  ~WriterLock() {
    if (file_) file_->unlock();
  }
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

 private:
  DbfFile* file_;
};

}  // namespace

std::string_view trimBlanks(std::string_view s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// ---------------------------------------------------------------------------
// The table.

std::string DbfTable::tableFileName(const std::string& name) {
  return extensionStart(name) == name.size() ? name + ".dbf" : name;
}

std::string DbfTable::tableName(const std::string& path) {
  std::size_t base = nameStart(path);
  return path.substr(base, extensionStart(path) - base);
}

bool DbfTable::validField(const DbfField& f) {
  switch (f.type) {
    case 'C': return f.len >= 1 && f.len <= 254 && f.dec == 0;
    case 'N': return f.len >= 1 && f.len <= 20 && f.dec >= 0 && f.dec < f.len;
    case 'L': return f.len == 1 && f.dec == 0;
    case 'D': return f.len == 8 && f.dec == 0;
    case 'M': return f.len == 10 && f.dec == 0;
    default: return false;
  }
}

void DbfTable::create(const std::string& path, const std::vector<DbfField>& fields) {
  bool withMemo =
      std::any_of(fields.begin(), fields.end(), [](const DbfField& f) { return f.type == 'M'; });
  std::uint32_t recordLen = 1;
  for (const DbfField& f : fields) recordLen += std::uint32_t(f.len);
  std::uint32_t headerLen = kHeaderSize + kDescriptorSize * std::uint32_t(fields.size()) + 1;

  std::string image(headerLen + 1, '\0');
  auto* h = reinterpret_cast<unsigned char*>(image.data());
  h[0] = withMemo ? kVersionWithMemo : kVersion;
  stampToday(h + 1);
  put16(h + 8, headerLen);
  put16(h + 10, recordLen);
  unsigned char* d = h + kHeaderSize;
  for (const DbfField& f : fields) {
    std::memcpy(d, f.name.data(), std::min<std::size_t>(f.name.size(), 10));
    d[11] = static_cast<unsigned char>(f.type);
    d[16] = static_cast<unsigned char>(f.len);
    d[17] = static_cast<unsigned char>(f.dec);
    d += kDescriptorSize;
  }
  image[headerLen - 1] = kFieldsEnd;
  image[headerLen] = kFileEnd;

  std::unique_ptr<DbfFile> file;
  if (int code = DbfFile::open(path, DbfFile::Access::Create, false, file))
    throw fault(EG_CREATE, EDBF_CREATE_DBF, path, code);
  if (!file->write(0, image)) throw fault(EG_WRITE, EDBF_WRITE, path, file->error());
  if (!withMemo) return;

  std::string memoPath = memoFileName(path);
  std::unique_ptr<DbfFile> memo;
  int code = DbfFile::open(memoPath, DbfFile::Access::Create, false, memo);
  std::string header(kMemoBlock, '\0');
  auto* m = reinterpret_cast<unsigned char*>(header.data());
  put32(m, 1);  // the next free block
  m[16] = kVersion;
  if (code == 0 && !memo->write(0, header)) code = memo->error() ? memo->error() : 5;
  if (code != 0) {
    // A table that names a memo file it does not have cannot be opened.
    file.reset();
    std::remove(path.c_str());
    throw fault(EG_CREATE, EDBF_CREATE_DBF, memoPath, code);
  }
}

std::unique_ptr<DbfTable> DbfTable::open(const std::string& path, bool shared, bool readOnly) {
  std::unique_ptr<DbfTable> t(new DbfTable);
  t->path_ = path;
  t->shared_ = shared;
  t->readOnly_ = readOnly;
  auto access = readOnly ? DbfFile::Access::ReadOnly : DbfFile::Access::ReadWrite;
  if (int code = DbfFile::open(path, access, shared, t->file_))
    throw fault(EG_OPEN, EDBF_OPEN_DBF, path, code);

  DbfFault corrupt = fault(EG_CORRUPTION, EDBF_CORRUPT, path);
  std::uint64_t size = t->file_->size();
  unsigned char h[kHeaderSize];
  if (size < kHeaderSize + kDescriptorSize + 1 || !t->file_->read(0, h, sizeof h)) throw corrupt;
  unsigned char version = h[0];
  if (version != kVersion && version != kVersionWithMemo) throw corrupt;
  t->recCount_ = get32(h + 4);
  t->headerLen_ = get16(h + 8);
  t->recordLen_ = get16(h + 10);
  if (t->headerLen_ < kHeaderSize + kDescriptorSize + 1 || t->headerLen_ > size) throw corrupt;

  std::string descriptors(t->headerLen_ - kHeaderSize, '\0');
  if (!t->file_->read(kHeaderSize, descriptors)) throw corrupt;
  std::size_t offset = 1;
  for (std::size_t at = 0;; at += kDescriptorSize) {
    if (at >= descriptors.size()) throw corrupt;  // no end of the descriptors
    if (descriptors[at] == kFieldsEnd) break;
    if (at + kDescriptorSize > descriptors.size()) throw corrupt;
    const char* d = descriptors.data() + at;
    DbfField f;
    f.name.assign(d, strnlen(d, 11));
    f.type = d[11];
    f.len = static_cast<unsigned char>(d[16]);
    f.dec = static_cast<unsigned char>(d[17]);
    if (f.name.empty() || !validField(f)) throw corrupt;
    if (f.type == 'M' && version != kVersionWithMemo) throw corrupt;
    t->fields_.push_back(f);
    t->offsets_.push_back(offset);
    offset += std::size_t(f.len);
  }
  if (t->fields_.empty() || offset != t->recordLen_) throw corrupt;
  if (t->headerLen_ + std::uint64_t(t->recCount_) * t->recordLen_ > size) throw corrupt;

  if (version == kVersionWithMemo) {
    std::string memoPath = memoFileName(path);
    if (int code = DbfFile::open(memoPath, access, shared, t->memo_))
      throw fault(EG_OPEN, EDBF_OPEN_MEMO, memoPath, code);
  }
  t->goTop();
  return t;
}

DbfTable::~DbfTable() = default;

void DbfTable::commit() {
  if (!file_->sync()) throw fault(EG_WRITE, EDBF_WRITE, path_, file_->error());
  if (memo_ && !memo_->sync()) throw fault(EG_WRITE, EDBF_WRITE, memo_->path(), memo_->error());
}

// The first change of a session dates the header.
void DbfTable::markChanged() {
  if (changed_) return;
  changed_ = true;
  unsigned char date[3];
  stampToday(date);
  if (!file_->write(1, date, sizeof date)) throw fault(EG_WRITE, EDBF_WRITE, path_, file_->error());
}

std::uint32_t DbfTable::recCount() {
  if (shared_ && file_) {
    // Others may have appended since.
    unsigned char n[4];
    if (file_->read(4, n, sizeof n)) {
      std::uint64_t held =
          (file_->size() - std::min<std::uint64_t>(file_->size(), headerLen_)) / recordLen_;
      recCount_ = std::uint32_t(std::min<std::uint64_t>(get32(n), held));
    }
  }
  return recCount_;
}

bool DbfTable::deleted() const { return !record_.empty() && record_[0] == '*'; }

std::uint64_t DbfTable::recordPos(std::uint64_t recNo) const {
  return headerLen_ + (recNo - 1) * recordLen_;
}

void DbfTable::toPhantom() {
  recNo_ = std::uint64_t(recCount_) + 1;
  record_.assign(recordLen_, ' ');
  bof_ = eof_ = true;
}

void DbfTable::readRecord() {
  record_.assign(recordLen_, ' ');
  if (!file_->read(recordPos(recNo_), record_)) {
    int code = file_->error();
    toPhantom();
    throw code ? fault(EG_READ, EDBF_READ, path_, code) : fault(EG_CORRUPTION, EDBF_CORRUPT, path_);
  }
}

void DbfTable::goTo(std::int64_t recNo) {
  if (recNo < 1 || recNo > std::int64_t(recCount())) {
    toPhantom();
    return;
  }
  recNo_ = std::uint64_t(recNo);
  bof_ = eof_ = false;
  readRecord();
}

void DbfTable::goTop() { goTo(1); }

void DbfTable::goBottom() { goTo(recCount()); }

void DbfTable::skip(std::int64_t count) {
  if (count == 0) {  // reads the record again
    bool bof = bof_, eof = eof_;
    goTo(std::int64_t(recNo_));
    bof_ = bof;
    eof_ = eof;
    return;
  }
  std::int64_t from = std::int64_t(recNo_);
  if (count > 0) {
    goTo(count > INT64_MAX - from ? INT64_MAX : from + count);
    bof_ = false;
  } else if (from + count < 1) {
    goTop();
    bof_ = true;
  } else {
    goTo(from + count);
  }
}

void DbfTable::append() {
  if (readOnly_) throw fault(EG_READONLY, EDBF_READONLY, path_);
  markChanged();
  {
    WriterLock lock(*file_, shared_, false,
                    fault(EG_APPENDLOCK, EDBF_APPENDLOCK, path_, kOsLockViolation));
    std::uint64_t recNo = std::uint64_t(recCount()) + 1;
    if (recNo > UINT32_MAX) throw fault(EG_LIMIT, EDBF_LIMITEXCEEDED, path_);
    std::string blank(recordLen_, ' ');
    blank += kFileEnd;
    unsigned char count[4];
    put32(count, std::uint32_t(recNo));
    if (!file_->write(recordPos(recNo), blank) || !file_->write(4, count, sizeof count))
      throw fault(EG_WRITE, EDBF_WRITE, path_, file_->error());
    recCount_ = std::uint32_t(recNo);
  }
  recNo_ = appended_ = recCount_;
  record_.assign(recordLen_, ' ');
  bof_ = eof_ = false;
}

Item DbfTable::get(std::size_t field) {
  const DbfField& f = fields_.at(field - 1);
  std::string_view text(record_.data() + offsets_[field - 1], std::size_t(f.len));
  switch (f.type) {
    case 'N': return numberOf(text, f.len, f.dec);
    case 'D': return Item::date(stampToDate(text));
    case 'L': return text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y';
    case 'M': return memoText(text);
    default: return text;
  }
}

void DbfTable::put(std::size_t field, const Item& value) {
  if (readOnly_) throw fault(EG_READONLY, EDBF_READONLY, path_);
  if (eof_) return;
  // A shared table's record is written only by the one who appended it.
  if (shared_ && recNo_ != appended_) throw fault(EG_UNLOCKED, EDBF_UNLOCKED, path_);
  const DbfField& f = fields_.at(field - 1);
  std::size_t offset = offsets_[field - 1];
  DbfFault badType = fault(EG_DATATYPE, EDBF_DATATYPE, path_);
  std::string text;
  switch (f.type) {
    case 'C':
      if (!value.isString()) throw badType;
      text = value.str();
      text.resize(std::size_t(f.len), ' ');
      break;
    case 'N':
      if (!value.isNumeric()) throw badType;
      text = formatNumber(value, f.len, f.dec);
      if (text.find('*') != std::string::npos) throw fault(EG_DATAWIDTH, EDBF_DATAWIDTH, path_);
      break;
    case 'D':
      if (!value.isDate()) throw badType;
      text = dateToStamp(value.julian());
      break;
    case 'L':
      if (!value.isLogical()) throw badType;
      text = value.log() ? "T" : "F";
      break;
    case 'M':
      if (!value.isString()) throw badType;
      text = storeMemo(std::string_view(record_).substr(offset, 10), value.sv());
      break;
  }
  markChanged();
  if (!file_->write(recordPos(recNo_) + offset, text))
    throw fault(EG_WRITE, EDBF_WRITE, path_, file_->error());
  record_.replace(offset, std::size_t(f.len), text);
}

std::string DbfTable::memoText(std::string_view blockField) {
  std::int64_t block = memoBlock(blockField);
  if (block == 0) return {};
  std::uint64_t size = memo_->size();
  if (block < 0 || std::uint64_t(block) >= blocksFor(size))
    throw fault(EG_CORRUPTION, EDBF_CORRUPT, memo_->path());
  std::string text;
  for (std::uint64_t pos = std::uint64_t(block) * kMemoBlock; pos < size; pos += kMemoBlock) {
    std::size_t had = text.size();
    std::size_t n = std::size_t(std::min<std::uint64_t>(kMemoBlock, size - pos));
    text.resize(had + n);
    if (!memo_->read(pos, text.data() + had, n))
      throw fault(EG_READ, EDBF_READ, memo_->path(), memo_->error());
    std::size_t end = text.find(kMemoEnd, had ? had - 1 : 0);
    if (end != std::string::npos) {
      text.resize(end);
      return text;
    }
  }
  return text;  // no end mark: the text runs to the end of the file
}

std::string DbfTable::storeMemo(std::string_view oldBlockField, std::string_view text) {
  if (text.empty()) return std::string(10, ' ');
  std::string data(text);
  data += kMemoEnd;
  std::uint64_t blocks = blocksFor(data.size());
  data.resize(std::size_t(blocks * kMemoBlock), '\0');

  // The new text goes where the old one was when it fits there.
  std::uint64_t at = 0;
  std::int64_t old = memoBlock(oldBlockField);
  if (old > 0) {
    try {
      if (blocksFor(memoText(oldBlockField).size() + kMemoEnd.size()) >= blocks)
        at = std::uint64_t(old);
    } catch (const DbfFault&) {  // the old memo is lost: take new blocks
    }
  }
  bool allocate = at == 0;
  WriterLock lock(*memo_, shared_ && allocate, true, fault(EG_WRITE, EDBF_WRITE, memo_->path()));
  unsigned char next[4];
  if (allocate) {
    // The header's next free block is not trusted: new blocks go at the end
    // of the file, so a header that names a block far past it cannot make
    // this write beyond the file.
    at = std::max<std::uint64_t>(blocksFor(memo_->size()), 1);
    if (at + blocks > UINT32_MAX) throw fault(EG_LIMIT, EDBF_LIMITEXCEEDED, memo_->path());
    put32(next, std::uint32_t(at + blocks));
  }
  if (!memo_->write(at * kMemoBlock, data) || (allocate && !memo_->write(0, next, sizeof next)))
    throw fault(EG_WRITE, EDBF_WRITE, memo_->path(), memo_->error());
  std::string field = std::to_string(at);
  return std::string(10 - field.size(), ' ') + field;
}

}  // namespace cz
