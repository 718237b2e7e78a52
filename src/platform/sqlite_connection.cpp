// The SQLite connection and statements behind the keyed files.
#include "platform/sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>
#include <utility>

#include "platform/data_directory_files.h"
#include "platform/gathered_log.h"
#include "platform/scoped_value.h"

namespace kelto::platform {
namespace {

[[noreturn]] void fail(int code) { throw StorageFailure{code}; }

// A failure of the connection's: an I/O error that a full disk caused (the log's index or the
// log could not grow) is the disk being full, and is said so.
[[noreturn]] void fail_on(sqlite3* database, int code) {
  const int error = database != nullptr ? sqlite3_system_errno(database) : 0;
  if ((code & 0xFF) == SQLITE_IOERR && no_room_left(error)) fail(SQLITE_FULL);
  fail(code);
}

// Pages kept in memory between transactions: the posting's working set (the account activity,
// the ends of the journal files and their indexes) stays there for a whole run. No larger: a
// report reading a file through takes each page into the buffer the cache used longest ago, and
// a larger cache's buffers are no longer in the processor's caches when their turn comes again.
constexpr int CACHE_KIB = 4 * 1024;

// Settings SQLite takes only before its first use. Without the memory statistics every
// allocation goes without taking a global lock; nothing here reads them.
void configure_library() {
  static const bool configured = [] {
    (void)sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

// A path as an SQLite file URI: every byte but the plain ones written as %XX ('%', '?' and '#'
// among them). An absolute path follows an empty authority, so that one that starts with "//" is
// never read as naming a host.
std::string file_uri(const std::filesystem::path& path) {
  constexpr char HEX[] = "0123456789ABCDEF";
  std::string uri = path.is_absolute() ? "file://" : "file:";
  for (const unsigned char c : path.native()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += HEX[c >> 4];
      uri += HEX[c & 0x0F];
    }
  }
  return uri;
}

// A file that is not there has nothing to sync.
void sync_file(const std::filesystem::path& path, int flags) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    if (errno == ENOENT) return;
    fail(SQLITE_IOERR_FSYNC);
  }
  const int result = ::fsync(descriptor);
  const int error = errno;
  ::close(descriptor);
  if (result != 0) fail(no_room_left(error) ? SQLITE_FULL : SQLITE_IOERR_FSYNC);
}

// A column of the row a step gave, as SQLite holds it until the statement's next step or reset.
std::string_view column(sqlite3_stmt* statement, int index) {
  // The pointer first, then the size: the order in which SQLite keeps the pointer good.
  const auto* found = static_cast<const char*>(sqlite3_column_blob(statement, index));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, index));
  return found ? std::string_view(found, size) : std::string_view();
}

}  // namespace

PreparedStatement::PreparedStatement(SqliteConnection& connection, const std::string& sql)
    : connection_(connection), database_(connection.handle()) {
  const int code = sqlite3_prepare_v3(database_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                                      &statement_, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_finalize(statement_);
    fail_on(database_, code);
  }
}

PreparedStatement::~PreparedStatement() {
  stop_walk();
  sqlite3_finalize(statement_);
}

int PreparedStatement::step(std::span<const std::string_view> values, bool copy_values) {
  int index = 1;
  for (const auto value : values) {
    // An empty key is still a value, never NULL: bind a zero-length blob.
    const int code =
        sqlite3_bind_blob64(statement_, index++, value.empty() ? "" : value.data(), value.size(),
                            copy_values ? SQLITE_TRANSIENT : SQLITE_STATIC);
    if (code != SQLITE_OK) {
      sqlite3_reset(statement_);
      fail(code);
    }
  }
  return sqlite3_step(statement_);
}

// The first column of the row a step gave, as SQLite holds it until the statement's next step or
// reset; false, and the statement reset, when it gave none.
bool PreparedStatement::row_of(int code, std::string_view& row) {
  if (code != SQLITE_ROW) {
    sqlite3_reset(statement_);
    if (code == SQLITE_DONE) return false;
    fail_on(database_, code);
  }
  row = column(statement_, 0);
  return true;
}

bool PreparedStatement::fetch_blob(std::span<const std::string_view> values, std::string& bytes,
                                   std::string* second) {
  std::string_view row;
  if (!row_of(step(values), row)) return false;
  bytes.assign(row);
  if (second) second->assign(second_column());
  sqlite3_reset(statement_);
  return true;
}

std::string_view PreparedStatement::second_column() const { return column(statement_, 1); }

bool PreparedStatement::start_walk(std::span<const std::string_view> values,
                                   std::string_view& row) {
  stop_walk();
  if (!row_of(step(values, true), row)) return false;
  walking_ = true;
  connection_.walks_.push_back(this);
  return true;
}

bool PreparedStatement::next_row(std::string_view& row) {
  if (!walking_) return false;
  bool found = false;
  try {
    found = row_of(sqlite3_step(statement_), row);
  } catch (const StorageFailure&) {
    stop_walk();
    throw;
  }
  if (!found) stop_walk();
  return found;
}

void PreparedStatement::stop_walk() noexcept {
  if (!walking_) return;
  walking_ = false;
  sqlite3_reset(statement_);
  std::erase(connection_.walks_, this);
}

bool PreparedStatement::pass(std::span<const std::string_view> values, const RowTake& take) {
  stop_walk();
  int code = SQLITE_OK;
  {
    // The connection's pass is this one while the statement runs, and the one before it after.
    const ScopedValue passing(connection_.passing_, &take);
    code = step(values);
  }
  sqlite3_reset(statement_);
  if (auto failure = std::exchange(connection_.pass_failure_, nullptr)) {
    std::rethrow_exception(failure);
  }
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  fail_on(database_, code);
}

void SqliteConnection::pass_row(sqlite3_context* context, int, sqlite3_value** values) {
  auto& connection = *static_cast<SqliteConnection*>(sqlite3_user_data(context));
  // The pointer first, then the size, as for a column.
  const auto bytes_of = [](sqlite3_value* value) -> std::string_view {
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
    const auto size = static_cast<std::size_t>(sqlite3_value_bytes(value));
    if (!bytes && size > 0) fail(SQLITE_NOMEM);
    return bytes ? std::string_view(bytes, size) : std::string_view();
  };
  try {
    if (!connection.passing_) fail(SQLITE_MISUSE);
    const auto record = bytes_of(values[0]);
    const auto key = bytes_of(values[1]);
    const bool more = (*connection.passing_)(record, key);
    sqlite3_result_int(context, more ? 1 : 0);
  } catch (...) {
    connection.pass_failure_ = std::current_exception();
    sqlite3_result_error(context, "the pass was stopped", -1);
  }
}

std::int64_t PreparedStatement::fetch_integer() {
  const int code = step({});
  if (code != SQLITE_ROW) {
    sqlite3_reset(statement_);
    fail_on(database_, code == SQLITE_DONE ? SQLITE_MISMATCH : code);
  }
  const auto value = sqlite3_column_int64(statement_, 0);
  sqlite3_reset(statement_);
  return value;
}

bool PreparedStatement::run(std::span<const std::string_view> values) {
  const int code = step(values);
  sqlite3_reset(statement_);
  if (code == SQLITE_DONE || code == SQLITE_ROW) return true;
  if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE) return false;
  fail_on(database_, code);
}

int PreparedStatement::changes() const { return sqlite3_changes(database_); }

SqliteConnection::SqliteConnection(const std::filesystem::path& database,
                                   std::chrono::milliseconds busy_timeout, DatabaseOpening opening)
    : path_(database) {
  configure_library();
  const bool read_only =
      opening == DatabaseOpening::read_only || opening == DatabaseOpening::read_only_with_log;
  int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  flags |= read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (opening == DatabaseOpening::create) flags |= SQLITE_OPEN_CREATE;
  // Without its log, a database in a directory that cannot be written has nowhere to keep the
  // log's index: it is opened as one that nothing changes.
  const auto name =
      file_uri(database) + (opening == DatabaseOpening::read_only ? "?immutable=1" : "");
  const int code = sqlite3_open_v2(name.c_str(), &database_, flags, gathered_log_layer());
  if (code != SQLITE_OK) {
    const int extended = database_ ? sqlite3_extended_errcode(database_) : code;
    sqlite3_close_v2(database_);
    fail(extended);
  }
  sqlite3_extended_result_codes(database_, 1);
  sqlite3_busy_timeout(database_, static_cast<int>(busy_timeout.count()));
  try {
    if (!read_only) {
      // The journal mode answers with a row: run it as a query and look at the answer.
      PreparedStatement mode(*this, "PRAGMA journal_mode=WAL");
      std::string answer;
      if (!mode.fetch_blob({}, answer) || answer != "wal") fail(SQLITE_CANTOPEN);
      execute("PRAGMA synchronous=NORMAL");
    }
    execute("PRAGMA cache_size=-" + std::to_string(CACHE_KIB));
  } catch (const StorageFailure&) {
    sqlite3_close_v2(database_);
    throw;
  }
  if (read_only) forgo_checkpoint_on_close();
  // Only a statement of the connection's own can call it; none stored in the database can.
  const int made =
      sqlite3_create_function_v2(database_, "pass_row", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, this,
                                 &SqliteConnection::pass_row, nullptr, nullptr, nullptr);
  if (made != SQLITE_OK) {
    sqlite3_close_v2(database_);
    fail(made);
  }
  // Checkpoints are made by the keyed files themselves, under the write lock.
  sqlite3_wal_autocheckpoint(database_, 0);
  sqlite3_wal_hook(database_, &SqliteConnection::note_log_pages, this);
}

SqliteConnection::~SqliteConnection() {
  rollback();
  begin_.reset();
  begin_deferred_.reset();
  commit_.reset();
  rollback_.reset();
  sqlite3_close_v2(database_);
}

int SqliteConnection::note_log_pages(void* self, sqlite3*, const char*, int pages) {
  static_cast<SqliteConnection*>(self)->log_pages_ = pages;
  return SQLITE_OK;
}

void SqliteConnection::execute(const std::string& sql) {
  const int code = sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) fail_on(database_, sqlite3_extended_errcode(database_));
}

void SqliteConnection::run_prepared(std::unique_ptr<PreparedStatement>& statement,
                                    const char* sql) {
  if (!statement) statement = std::make_unique<PreparedStatement>(*this, sql);
  statement->run();
}

void SqliteConnection::begin_immediate() { run_prepared(begin_, "BEGIN IMMEDIATE"); }

void SqliteConnection::begin_deferred() { run_prepared(begin_deferred_, "BEGIN DEFERRED"); }

void SqliteConnection::commit() {
  stop_walks();
  run_prepared(commit_, "COMMIT");
}

void SqliteConnection::stop_walks() noexcept {
  while (!walks_.empty()) walks_.back()->stop_walk();
}

void SqliteConnection::rollback() noexcept {
  stop_walks();
  if (!in_transaction()) return;
  try {
    run_prepared(rollback_, "ROLLBACK");
  } catch (const StorageFailure&) {
    // Should even that fail, the connection's close rolls the transaction back.
  } catch (const std::bad_alloc&) {
  }
}

bool SqliteConnection::in_transaction() const { return sqlite3_get_autocommit(database_) == 0; }

SqliteConnection::CheckpointDone SqliteConnection::checkpoint(Checkpoint mode) {
  int log = 0, copied = 0;
  const int code = sqlite3_wal_checkpoint_v2(
      database_, nullptr,
      mode == Checkpoint::full ? SQLITE_CHECKPOINT_FULL : SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
  if (code != SQLITE_OK) fail_on(database_, code);
  return {log, copied};
}

std::int64_t SqliteConnection::frame_bytes() {
  constexpr int FRAME_HEADER_BYTES = 24;
  if (page_bytes_ == 0) {
    PreparedStatement size(*this, "PRAGMA page_size");
    page_bytes_ = size.fetch_integer();
  }
  return page_bytes_ + FRAME_HEADER_BYTES;
}

void SqliteConnection::limit_log_size(std::int64_t bytes) {
  execute("PRAGMA journal_size_limit=" + std::to_string(bytes));
}

void SqliteConnection::sync_log() {
  auto log = path_;
  log += "-wal";
  sync_file(log, O_RDONLY | O_NOFOLLOW);
  sync_file(path_.parent_path().empty() ? std::filesystem::path(".") : path_.parent_path(),
            O_RDONLY | O_DIRECTORY);
}

bool SqliteConnection::empty_log_now() noexcept {
  sqlite3_busy_timeout(database_, 0);
  return sqlite3_wal_checkpoint_v2(database_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                   nullptr) == SQLITE_OK;
}

void SqliteConnection::forgo_checkpoint_on_close() {
  sqlite3_db_config(database_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

std::string describe_storage_code(int code) {
  switch (code & 0xFF) {
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "the database is damaged";
    case SQLITE_IOERR:
      return "the disk could not be read or written";
    case SQLITE_CANTOPEN:
      return "the database could not be opened";
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return "the database may not be written";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another station held the data files too long";
    case SQLITE_NOMEM:
      return "there is not enough memory";
    default:
      return sqlite3_errstr(code);
  }
}

}  // namespace kelto::platform
