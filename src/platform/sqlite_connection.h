// The keyed files' one connection to the data directory's database, and its prepared
// statements. A failed SQLite call becomes a StorageFailure that carries SQLite's code.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

namespace kelto::platform {

struct StorageFailure {
  int code = 0;  // SQLite's extended result code
};

class SqliteConnection;

// A statement prepared once and run many times; every run binds its values as blobs, in order,
// and ends with the statement reset, so that no read stays open between two requests. A walk is
// the one exception: its rows are taken one at a time, and it stays open until the connection's
// transaction ends.
class PreparedStatement {
 public:
  PreparedStatement(SqliteConnection& connection, const std::string& sql);
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;
  ~PreparedStatement();

  // The first column of the first row into `bytes`, and its second into `second` when given;
  // false, and both untouched, when there is no row.
  bool fetch_blob(std::span<const std::string_view> values, std::string& bytes,
                  std::string* second = nullptr);
  std::int64_t fetch_integer();
  // Runs to the end. False when a unique key refused the change (nothing was changed).
  bool run(std::span<const std::string_view> values = {});
  // The rows the last run inserted, changed or deleted.
  int changes() const;

  // A walk: the first column of the run's first row in `row`, false at no row. The values are
  // copied, and the run stays open for next_row() until stop_walk() or the end of the
  // transaction, whichever comes first. `row` is SQLite's own copy of the row, good until the
  // walk's next step or its end: a walk through a file copies each record only where it is kept.
  bool start_walk(std::span<const std::string_view> values, std::string_view& row);
  // The next row of the open walk, as start_walk gives it; false, and the walk stopped, after
  // its last row.
  bool next_row(std::string_view& row);
  bool walking() const { return walking_; }
  // The second column of the row the walk gave last, good as long as that row.
  std::string_view second_column() const;
  void stop_walk() noexcept;

  // A pass: the rows the run meets, handed to `take` one by one from inside SQLite's own loop,
  // until take says stop (answers false). The statement tests each row it would give with
  // `NOT pass_row(record, key)`, and gives at most one: a row costs SQLite's loop, where a walk
  // costs a step of its own. `take` has the record and the key it is filed under; it must not
  // use the connection, and what it throws ends the pass and comes out of it as thrown. True
  // when take stopped the pass.
  using RowTake = std::function<bool(std::string_view record, std::string_view key)>;
  bool pass(std::span<const std::string_view> values, const RowTake& take);

 private:
  int step(std::span<const std::string_view> values, bool copy_values = false);
  bool row_of(int code, std::string_view& row);
  SqliteConnection& connection_;
  sqlite3* database_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  bool walking_ = false;
};

// How a database is opened. A read-only one is taken as it stands on the disk: without its
// log it is opened as a file that nothing changes, with its log it is read through it.
enum class DatabaseOpening { existing, create, read_only, read_only_with_log };

class SqliteConnection {
 public:
  // Opens (or, when asked, creates) the database in write-ahead-log mode, with
  // synchronous=NORMAL, a 4 MiB page cache and no automatic checkpoints. The caller holds the
  // write lock: a new database gets its header here.
  SqliteConnection(const std::filesystem::path& database, std::chrono::milliseconds busy_timeout,
                   DatabaseOpening opening);
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  // Closes; the last connection checkpoints on close unless forgo_checkpoint_on_close() was said.
  ~SqliteConnection();

  void execute(const std::string& sql);
  // Prepared once: a transaction's begin and end are made many times a second.
  void begin_immediate();
  // A read transaction: its snapshot is taken by the first read in it.
  void begin_deferred();
  void commit();
  // Safe to call when no transaction is open. A commit or a rollback stops every open walk first.
  void rollback() noexcept;
  bool in_transaction() const;

  // Pages in the write-ahead log after the last commit, and what one takes there.
  int log_pages() const { return log_pages_; }
  std::int64_t frame_bytes();
  // PASSIVE copies what it can; FULL also waits (within the busy time-out) for readers.
  enum class Checkpoint { passive, full };
  struct CheckpointDone {
    std::int64_t log_pages = 0;     // in the log
    std::int64_t copied_pages = 0;  // of them, in the database file now
  };
  CheckpointDone checkpoint(Checkpoint mode);
  // The size the log is cut back to when it starts afresh.
  void limit_log_size(std::int64_t bytes);
  // Makes what is committed in the log durable, without copying it: a sync of the log and of
  // the directory that holds it.
  void sync_log();
  void forgo_checkpoint_on_close();
  // Copies the log into the database file and empties it, without waiting for any reader; false
  // when it could not.
  bool empty_log_now() noexcept;

  sqlite3* handle() { return database_; }

 private:
  friend class PreparedStatement;
  static int note_log_pages(void* self, sqlite3*, const char*, int pages);
  // pass_row(record, key): hands the row to the pass under way; false once it says stop.
  static void pass_row(sqlite3_context* context, int count, sqlite3_value** values);
  void run_prepared(std::unique_ptr<PreparedStatement>& statement, const char* sql);
  void stop_walks() noexcept;
  sqlite3* database_ = nullptr;
  std::vector<PreparedStatement*> walks_;                // the statements whose walk is open
  const PreparedStatement::RowTake* passing_ = nullptr;  // the take of the pass under way
  std::exception_ptr pass_failure_;                      // what it threw
  int log_pages_ = 0;
  std::int64_t page_bytes_ = 0;
  std::filesystem::path path_;
  std::unique_ptr<PreparedStatement> begin_, begin_deferred_, commit_, rollback_;
};

// Plain words for an SQLite code, for the error screen ("the disk is full").
std::string describe_storage_code(int code);

}  // namespace kelto::platform
