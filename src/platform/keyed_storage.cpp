// The database behind the keyed files, its write lock, its transactions and its checkpoints.
#include "platform/keyed_storage.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/keyed_files.h"

namespace kelto::platform {
namespace {

constexpr const char* DATABASE_NAME = "kelto.db";
constexpr const char* WRITE_LOCK_NAME = "kelto.lock";
// A checkpoint once the log holds this many pages (about 470 MB at most) keeps the log bounded
// between syncs. Each checkpoint costs two syncs, and a page rewritten many times between two of
// them reaches the database file once: fewer, longer checkpoints write much less, and large books
// (whose indexes are rewritten all over) gain most. The last station to close empties the log.
constexpr int CHECKPOINT_PAGES = 120000;
// How long the reads outside a lock set may go on in one snapshot.
constexpr auto SHARED_READ_SPAN = std::chrono::milliseconds(5);

}  // namespace

RequestFailure from_storage(const StorageFailure& failure) {
  const int primary = failure.code & 0xFF;
  const bool busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
  return {busy ? ERROR_STORAGE_BUSY : ERROR_STORAGE_FAILED, failure.code,
          describe_storage_code(failure.code)};
}

KeyedStorage::KeyedStorage(std::filesystem::path directory, std::chrono::milliseconds lock_timeout)
    : directory_(std::move(directory)), lock_timeout_(lock_timeout) {}

// The last connection to close checkpoints: that too is done under the write lock, or not at all;
// without the lock the log stays for the next station.
KeyedStorage::~KeyedStorage() {
  roll_back_lock_set();
  if (!connection_) return;
  try {
    write_lock_.try_take(directory_ / WRITE_LOCK_NAME);
  } catch (const std::system_error&) {
  }
  if (!write_lock_.held()) connection_->forgo_checkpoint_on_close();
  connection_.reset();
  write_lock_.release();
}

void KeyedStorage::take_write_lock() {
  if (write_lock_.held()) return;
  const auto deadline = std::chrono::steady_clock::now() + lock_timeout_;
  bool taken = false;
  try {
    taken = write_lock_.take_before(directory_ / WRITE_LOCK_NAME, deadline);
  } catch (const std::system_error&) {
    throw RequestFailure{ERROR_STORAGE_FAILED, 0, "the data directory cannot be written"};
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
  const bool take_lock = is_new && !write_lock_.held();
  if (take_lock) take_write_lock();
  try {
    connection_ = std::make_unique<SqliteConnection>(path, lock_timeout_);
  } catch (...) {
    if (take_lock) write_lock_.release();
    throw;
  }
  if (take_lock) write_lock_.release();
  return *connection_;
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
  storage_.connection_->commit();
  storage_.checkpoint_when_log_is_long();
}

}  // namespace kelto::platform
