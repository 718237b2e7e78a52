// The database behind the keyed files, its write lock, its transactions and its checkpoints.
#include "platform/keyed_storage.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/data_directory_files.h"
#include "platform/keyed_files.h"

namespace kelto::platform {
namespace {

constexpr const char* DATABASE_NAME = DATABASE_FILE_NAME.data();
constexpr const char* WRITE_LOCK_NAME = "kelto.lock";
// The log is copied into the database once it holds this many bytes, or this many times the
// database's size when that is more, and is then cut back to that size when it starts afresh. Each
// checkpoint costs two syncs, and a page rewritten many times between two of them reaches the
// database file once: a bound that grows with the books keeps the checkpoints few where the
// indexes are rewritten all over, and keeps the log a small multiple of the database. The last
// station to close empties the log.
constexpr std::int64_t LEAST_LOG_BOUND_BYTES = 48LL * 1024 * 1024;
constexpr std::int64_t LOG_BOUND_TIMES_DATABASE = 3;
// On a disk with less room than that, the log is kept to half the room it may take (what is free
// and what it holds already), so that the run does not fill the disk.
constexpr std::int64_t LEAST_ROOM_BOUND_BYTES = 1024 * 1024;
// While a reader's snapshot keeps a checkpoint from reaching the end of the log, the next one is
// tried after this share of the bound more, rather than after every commit.
constexpr std::int64_t RETRY_SHARE_OF_BOUND = 4;

constexpr const char* CANNOT_BE_WRITTEN = "the data directory cannot be written";
constexpr const char* REMOVED = "the database was removed or replaced while the program ran";

std::optional<FileIdentity> identity_of(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

// Whether the look-up that just failed (its errno still standing) found the name gone. One that
// failed otherwise (a disk going bad, a directory that may not be searched) shows nothing of what
// stands there.
bool name_gone() { return errno == ENOENT || errno == ENOTDIR; }

// Why a database that was opened cannot be looked up at its name, though it may still be there.
RequestFailure lookup_failed() {
  return {ERROR_STORAGE_FAILED, SQLITE_IOERR,
          std::string(DATABASE_NAME) + " cannot be looked up (" + std::strerror(errno) + ")"};
}

// Made as any file of the data directory is: never through a link, nor by waiting on a FIFO.
void make_empty_file(const std::filesystem::path& path) {
  auto made = open_in_place(path, InPlace::update);
  if (made && !made.file.close()) made.problem = FileProblem{errno, path, std::strerror(errno)};
  if (!made) {
    throw RequestFailure{
        ERROR_STORAGE_FAILED, SQLITE_CANTOPEN,
        path.filename().string() + " cannot be made (" + made.problem->reason + ")"};
  }
}

void remove_log_files(const std::filesystem::path& database) {
  for (const char* ending : {"-wal", "-shm"}) {
    auto file = database;
    file += ending;
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) throw RequestFailure{ERROR_STORAGE_FAILED, 0, CANNOT_BE_WRITTEN};
  }
}

// SQLite opens the database's log, index and journal by their names; what was planted under one
// is named here rather than left to its open, which says only that the database could not be
// opened.
void refuse_planted_beside(const std::filesystem::path& database) {
  for (const char* ending : {"", "-wal", "-shm", "-journal"}) {
    auto file = database;
    file += ending;
    if (const auto planted = planted_in_place(file)) {
      throw RequestFailure{ERROR_STORAGE_FAILED, SQLITE_CANTOPEN,
                           planted->text(file.filename().string())};
    }
  }
}

// Why this login may only read the books, or nullopt when it may write them. Another login's
// database, or its log, that this one may read but not write is read as a directory that cannot
// be written is: nothing is made beside it that its owner could not write in turn.
std::optional<std::string> why_read_only(const std::filesystem::path& directory, bool is_new) {
  if (::access(directory.c_str(), W_OK) != 0) return CANNOT_BE_WRITTEN;
  if (is_new) return std::nullopt;
  for (const char* ending : {"", "-wal", "-shm"}) {
    auto file = directory / DATABASE_NAME;
    file += ending;
    if (::access(file.c_str(), W_OK) == 0 || errno == ENOENT) continue;
    return file.filename().string() + " may not be written by this login (" + std::strerror(errno) +
           ")";
  }
  return std::nullopt;
}

}  // namespace

bool holds_database(const std::filesystem::path& data_directory) {
  std::error_code error;
  const auto size = std::filesystem::file_size(data_directory / DATABASE_NAME, error);
  return !error && size > 0;
}

RequestFailure from_storage(const StorageFailure& failure) {
  const int primary = failure.code & 0xFF;
  const bool busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  return {busy ? ERROR_STORAGE_BUSY : ERROR_STORAGE_FAILED, failure.code,
          describe_storage_code(failure.code)};
}

KeyedStorage::KeyedStorage(std::filesystem::path directory, std::chrono::milliseconds lock_timeout,
                           bool may_create)
    : directory_(std::move(directory)), lock_timeout_(lock_timeout), may_create_(may_create) {}

// The last connection to close checkpoints: that too is done under the write lock, or not at all;
// without the lock the log stays for the next station. The log of a database that was removed or
// replaced is emptied into the old file, so that it is never read into whatever stands at its
// name now.
KeyedStorage::~KeyedStorage() {
  roll_back_lock_set();
  if (!connection_) return;
  try {
    if (!read_only_) write_lock_.try_take(directory_ / WRITE_LOCK_NAME);
  } catch (const std::system_error&) {
  }
  const bool in_place = identity_of(directory_ / DATABASE_NAME) == opened_;
  // A reader of the database file itself keeps it as it stands until it is done.
  const bool may_copy = write_lock_.held() && !write_lock_.read_marked();
  if (!in_place && may_copy) connection_->empty_log_now();
  if (!in_place || !may_copy) connection_->forgo_checkpoint_on_close();
  connection_.reset();
  write_lock_.release();
}

void KeyedStorage::take_write_lock() {
  if (write_lock_.held()) return;
  if (read_only_) throw RequestFailure{ERROR_STORAGE_FAILED, 0, read_only_reason_};
  const auto deadline = std::chrono::steady_clock::now() + lock_timeout_;
  bool taken = false;
  try {
    taken = write_lock_.take_before(directory_ / WRITE_LOCK_NAME, deadline);
  } catch (const std::system_error& failure) {
    throw RequestFailure{ERROR_STORAGE_FAILED, 0, failure.what()};
  }
  if (!taken) {
    throw RequestFailure{ERROR_STORAGE_BUSY, SQLITE_BUSY,
                         "another station held the data files too long"};
  }
}

SqliteConnection& KeyedStorage::database() {
  if (connection_) return *connection_;
  const auto path = directory_ / DATABASE_NAME;
  // Only a new database is written to on opening (its header and its log mode), so only then is
  // the write lock needed; an existing one opens without waiting for any writer.
  std::error_code error;
  const bool is_new =
      !std::filesystem::exists(path, error) || std::filesystem::file_size(path, error) == 0;
  const auto no_database = [] {
    return RequestFailure{
        ERROR_STORAGE_FAILED, SQLITE_CANTOPEN,
        "the data directory holds no database (" + std::string(DATABASE_NAME) + ")"};
  };
  if (is_new && !may_create_) throw no_database();
  auto log = path, index = path;
  log += "-wal";
  index += "-shm";
  refuse_planted_beside(path);
  const auto read_only = why_read_only(directory_, is_new);
  read_only_ = read_only.has_value();
  read_only_reason_ = read_only.value_or(CANNOT_BE_WRITTEN);
  if (read_only_ && is_new) throw RequestFailure{ERROR_STORAGE_FAILED, 0, CANNOT_BE_WRITTEN};
  if (!is_new && ::access(path.c_str(), R_OK) != 0) {
    // Removed since it was looked for: it is not there, which is all there is to say.
    if (errno == ENOENT) throw no_database();
    throw RequestFailure{
        ERROR_STORAGE_FAILED, SQLITE_CANTOPEN,
        std::string(DATABASE_NAME) + " cannot be read (" + std::strerror(errno) + ")"};
  }
  auto opening = DatabaseOpening::existing;
  if (is_new) opening = DatabaseOpening::create;
  if (read_only_) {
    // Marked before the log is looked at: from here on no station copies its log into the
    // database file, which may then be read as it stands.
    try {
      read_mark_.emplace(directory_ / WRITE_LOCK_NAME);
    } catch (const std::system_error&) {
      // No writer has ever locked a directory without its lock file, nor can one here.
    }
    // A log left by a station that was still working holds committed work: it is read through
    // its index, which cannot be made afresh here.
    const bool has_log = std::filesystem::file_size(log, error) > 0 && !error;
    if (has_log && !std::filesystem::exists(index, error)) {
      throw RequestFailure{
          ERROR_STORAGE_FAILED, SQLITE_CANTOPEN,
          read_only_reason_ + " and its kelto.db-wal cannot be " + "read without its kelto.db-shm"};
    }
    opening = has_log ? DatabaseOpening::read_only_with_log : DatabaseOpening::read_only;
  }
  const bool take_lock = is_new && !write_lock_.held();
  if (take_lock) take_write_lock();
  try {
    // A log and its index left without their database would be read into the new one. The
    // database is made here as the shell makes a file, with the creator's umask; its log and
    // index take its mode when they are made.
    if (is_new) {
      remove_log_files(path);
      make_empty_file(path);
    }
    try {
      connection_ = std::make_unique<SqliteConnection>(path, lock_timeout_, opening);
    } catch (const StorageFailure&) {
      // A database removed while it was being opened fails as a failing disk would.
      if (!identity_of(path) && name_gone()) {
        throw RequestFailure{ERROR_STORAGE_FAILED, 0, REMOVED};
      }
      throw;
    }
    const auto opened = identity_of(path);
    if (!opened && name_gone()) throw RequestFailure{ERROR_STORAGE_FAILED, 0, REMOVED};
    if (!opened) throw lookup_failed();
    opened_ = *opened;
  } catch (...) {
    connection_.reset();
    if (take_lock) write_lock_.release();
    throw;
  }
  if (take_lock) write_lock_.release();
  return *connection_;
}

void KeyedStorage::check_database_in_place() const {
  if (!connection_) return;
  // A name that cannot be looked up says nothing of the file: the request that follows, or the
  // one that failed, tells what did.
  const auto now = identity_of(directory_ / DATABASE_NAME);
  if (now ? *now != opened_ : name_gone()) throw RequestFailure{ERROR_STORAGE_FAILED, 0, REMOVED};
}

void KeyedStorage::begin_shared_read() {
  if (lock_set_open_ || shared_read_open_) return;
  database().begin_deferred();
  shared_read_open_ = true;
}

void KeyedStorage::end_shared_read() noexcept {
  if (!shared_read_open_) return;
  shared_read_open_ = false;
  // Nothing was written in it: rolling back only lets the snapshot go.
  connection_->rollback();
}

void KeyedStorage::end_idle_read() noexcept {
  if (snapshot_holds_ == 0) end_shared_read();
}

void KeyedStorage::hold_snapshot() { ++snapshot_holds_; }

void KeyedStorage::release_snapshot() noexcept {
  if (snapshot_holds_ == 0) return;
  if (--snapshot_holds_ == 0) end_shared_read();
}

void KeyedStorage::begin_under_lock() {
  auto& database_connection = database();
  end_shared_read();
  take_write_lock();
  try {
    check_database_in_place();
    database_connection.begin_immediate();
  } catch (...) {
    write_lock_.release();
    throw;
  }
}

// The bound follows the database as it grows; the log is cut back to it whenever it starts
// afresh, so that a log that once grew past it (beside a long reader) gives the room back.
void KeyedStorage::set_log_bound() {
  const auto size_of = [](const std::filesystem::path& path) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    return error ? std::int64_t{0} : static_cast<std::int64_t>(bytes);
  };
  const auto database = directory_ / DATABASE_NAME;
  auto log = database;
  log += "-wal";
  auto bound = std::max(LEAST_LOG_BOUND_BYTES, LOG_BOUND_TIMES_DATABASE * size_of(database));
  struct statvfs disk {};
  if (::statvfs(directory_.c_str(), &disk) == 0) {
    const auto free_bytes =
        static_cast<std::int64_t>(disk.f_bavail) * static_cast<std::int64_t>(disk.f_frsize);
    bound = std::min(bound, std::max(LEAST_ROOM_BOUND_BYTES, (free_bytes + size_of(log)) / 2));
  }
  if (bound == log_bound_bytes_) return;
  log_bound_bytes_ = bound;
  connection_->limit_log_size(bound);
}

// Under the write lock, after a commit. A passive checkpoint never waits: it copies the log up to
// the oldest snapshot a reader still holds, and the log starts afresh at the next commit once it
// was copied whole and no reader is still in it. A checkpoint that fails leaves the log longer;
// the work is safe in it, and sync_to_disk() reports what keeps it from the database file.
void KeyedStorage::checkpoint_when_log_is_long() {
  const std::int64_t pages = connection_->log_pages();
  if (pages < last_log_pages_) retry_at_pages_ = 0;  // the log started afresh
  last_log_pages_ = pages;
  if (log_bound_bytes_ == 0) set_log_bound();
  const auto bound_pages = log_bound_bytes_ / connection_->frame_bytes();
  if (pages < bound_pages || pages < retry_at_pages_) return;
  if (write_lock_.read_marked()) {
    retry_at_pages_ = pages + bound_pages / RETRY_SHARE_OF_BOUND;
    return;
  }
  try {
    const auto done = connection_->checkpoint(SqliteConnection::Checkpoint::passive);
    retry_at_pages_ = done.copied_pages < done.log_pages
                          ? done.log_pages + bound_pages / RETRY_SHARE_OF_BOUND
                          : 0;
    set_log_bound();
  } catch (const StorageFailure&) {
    retry_at_pages_ = pages + bound_pages / RETRY_SHARE_OF_BOUND;
  }
}

void KeyedStorage::begin_lock_set() {
  if (lock_set_open_) return;
  begin_under_lock();
  lock_set_open_ = true;
}

void KeyedStorage::commit_lock_set() {
  if (!lock_set_open_) return;
  check_database_in_place();
  connection_->commit();
  lock_set_open_ = false;
  checkpoint_when_log_is_long();
  write_lock_.release();
}

void KeyedStorage::roll_back_lock_set() noexcept {
  end_shared_read();
  if (lock_set_open_ && connection_) connection_->rollback();
  lock_set_open_ = false;
  write_lock_.release();
}

void KeyedStorage::sync_to_disk() {
  if (!connection_) return;
  if (lock_set_open_) throw RequestFailure{ERROR_STORAGE_FAILED, 0, "a lock set is still open"};
  end_shared_read();
  take_write_lock();
  try {
    check_database_in_place();
    // What a reader's snapshot keeps from the database file is made durable in the log instead:
    // the sync never waits for a reader.
    if (!write_lock_.read_marked()) connection_->checkpoint(SqliteConnection::Checkpoint::passive);
    connection_->sync_log();
  } catch (...) {
    write_lock_.release();
    throw;
  }
  write_lock_.release();
}

KeyedStorage::Write::Write(KeyedStorage& storage) : storage_(storage) {
  if (storage_.lock_set_open_) return;
  storage_.begin_under_lock();
  own_ = true;
}

KeyedStorage::Write::~Write() {
  if (!own_) return;
  storage_.connection_->rollback();
  storage_.write_lock_.release();
}

void KeyedStorage::Write::commit() {
  if (!own_) return;
  storage_.check_database_in_place();
  storage_.connection_->commit();
  storage_.checkpoint_when_log_is_long();
}

}  // namespace kelto::platform
