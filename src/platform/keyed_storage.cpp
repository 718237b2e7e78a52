// The database behind the keyed files, its write lock, its transactions and its checkpoints.
#include "platform/keyed_storage.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <system_error>

#include "platform/keyed_files.h"

namespace kelto::platform {
namespace {

constexpr const char* DATABASE_NAME = DATABASE_FILE_NAME.data();
constexpr const char* WRITE_LOCK_NAME = "kelto.lock";
// A checkpoint once the log holds this many pages (about 470 MB at most) keeps the log bounded
// between syncs. Each checkpoint costs two syncs, and a page rewritten many times between two of
// them reaches the database file once: fewer, longer checkpoints write much less, and large books
// (whose indexes are rewritten all over) gain most. The last station to close empties the log.
constexpr int CHECKPOINT_PAGES = 120000;
// How long the reads outside a lock set may go on in one snapshot.
constexpr auto SHARED_READ_SPAN = std::chrono::milliseconds(5);

constexpr const char* CANNOT_BE_WRITTEN = "the data directory cannot be written";
constexpr const char* REMOVED = "the database was removed or replaced while the program ran";

std::optional<FileIdentity> identity_of(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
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
  if (!in_place && write_lock_.held()) connection_->empty_log_now();
  if (!in_place || !write_lock_.held()) connection_->forgo_checkpoint_on_close();
  connection_.reset();
  write_lock_.release();
}

void KeyedStorage::take_write_lock() {
  if (write_lock_.held()) return;
  if (read_only_) throw RequestFailure{ERROR_STORAGE_FAILED, 0, CANNOT_BE_WRITTEN};
  const auto deadline = std::chrono::steady_clock::now() + lock_timeout_;
  bool taken = false;
  try {
    taken = write_lock_.take_before(directory_ / WRITE_LOCK_NAME, deadline);
  } catch (const std::system_error&) {
    throw RequestFailure{ERROR_STORAGE_FAILED, 0, CANNOT_BE_WRITTEN};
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
  if (is_new && !may_create_) {
    throw RequestFailure{
        ERROR_STORAGE_FAILED, SQLITE_CANTOPEN,
        "the data directory holds no database (" + std::string(DATABASE_NAME) + ")"};
  }
  read_only_ = ::access(directory_.c_str(), W_OK) != 0;
  if (read_only_ && is_new) throw RequestFailure{ERROR_STORAGE_FAILED, 0, CANNOT_BE_WRITTEN};
  auto opening = DatabaseOpening::existing;
  if (is_new) opening = DatabaseOpening::create;
  if (read_only_) {
    // A log left by a station that was still working holds committed work: it is read through
    // its index, which cannot be made afresh here.
    auto log = path, index = path;
    log += "-wal";
    index += "-shm";
    const bool has_log = std::filesystem::file_size(log, error) > 0 && !error;
    if (has_log && !std::filesystem::exists(index, error)) {
      throw RequestFailure{ERROR_STORAGE_FAILED, SQLITE_CANTOPEN,
                           std::string(CANNOT_BE_WRITTEN) + " and its kelto.db-wal cannot be " +
                               "read without its kelto.db-shm"};
    }
    opening = has_log ? DatabaseOpening::read_only_with_log : DatabaseOpening::read_only;
  }
  const bool take_lock = is_new && !write_lock_.held();
  if (take_lock) take_write_lock();
  try {
    // A log and its index left without their database would be read into the new one.
    if (is_new) remove_log_files(path);
    connection_ = std::make_unique<SqliteConnection>(path, lock_timeout_, opening);
    const auto opened = identity_of(path);
    if (!opened) throw RequestFailure{ERROR_STORAGE_FAILED, 0, REMOVED};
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
  if (identity_of(directory_ / DATABASE_NAME) != opened_) {
    throw RequestFailure{ERROR_STORAGE_FAILED, 0, REMOVED};
  }
}

void KeyedStorage::begin_shared_read() {
  if (lock_set_open_) return;
  const auto now = std::chrono::steady_clock::now();
  if (shared_read_open_) {
    if (now - shared_read_start_ < SHARED_READ_SPAN) return;
    end_shared_read();
  }
  database().begin_deferred();
  shared_read_open_ = true;
  shared_read_start_ = now;
}

void KeyedStorage::end_shared_read() noexcept {
  if (!shared_read_open_) return;
  shared_read_open_ = false;
  // Nothing was written in it: rolling back only lets the snapshot go.
  connection_->rollback();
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

// Under the write lock, after a commit. A checkpoint that fails leaves the log longer; the work
// is safe in it, and sync_to_disk() reports what keeps it from the database file.
void KeyedStorage::checkpoint_when_log_is_long() {
  if (connection_->log_pages() < CHECKPOINT_PAGES) return;
  try {
    connection_->checkpoint(SqliteConnection::Checkpoint::passive);
  } catch (const StorageFailure&) {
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
    connection_->checkpoint(SqliteConnection::Checkpoint::full);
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
