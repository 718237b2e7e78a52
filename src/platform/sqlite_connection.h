// The keyed files' one connection to the data directory's database, and its prepared
// statements. A failed SQLite call becomes a StorageFailure that carries SQLite's code.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kelto::platform {

struct StorageFailure {
  int code = 0;  // SQLite's extended result code
};

class SqliteConnection;

// A statement prepared once and run many times; every run binds its values as blobs, in order,
// and ends with the statement reset, so that no read stays open between two requests.
class Statement {
 public:
  Statement(SqliteConnection& connection, const std::string& sql);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // The first column of the first row as bytes, or nullopt when there is no row.
  std::optional<std::string> fetch_blob(const std::vector<std::string_view>& values);
  std::int64_t fetch_integer();
  // Runs to the end. False when a unique key refused the change (nothing was changed).
  bool run(const std::vector<std::string_view>& values = {});

 private:
  int step(const std::vector<std::string_view>& values);
  sqlite3_stmt* statement_ = nullptr;
};

class SqliteConnection {
 public:
  // Opens (or creates) the database in write-ahead-log mode, with synchronous=NORMAL and no
  // automatic checkpoints. The caller holds the write lock: a new database gets its header here.
  SqliteConnection(const std::filesystem::path& database, std::chrono::milliseconds busy_timeout);
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  // Closes; the last connection checkpoints on close unless forgo_checkpoint_on_close() was said.
  ~SqliteConnection();

  void execute(const std::string& sql);
  void begin_immediate() { execute("BEGIN IMMEDIATE"); }
  void commit() { execute("COMMIT"); }
  // Safe to call when no transaction is open.
  void rollback() noexcept;
  bool in_transaction() const;

  // Pages in the write-ahead log after the last commit.
  int log_pages() const { return log_pages_; }
  // PASSIVE copies what it can; FULL also waits (within the busy time-out) for readers.
  enum class Checkpoint { passive, full };
  void checkpoint(Checkpoint mode);
  void forgo_checkpoint_on_close();

  sqlite3* handle() { return database_; }

 private:
  static int note_log_pages(void* self, sqlite3*, const char*, int pages);
  sqlite3* database_ = nullptr;
  int log_pages_ = 0;
};

// Plain words for an SQLite code, for the error screen ("the disk is full").
std::string describe_storage_code(int code);

}  // namespace kelto::platform
