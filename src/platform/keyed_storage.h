// The data directory's database and the turns its writers take. Every write, every checkpoint
// and the closing of the connection are done under one advisory lock (an SQLite before 3.51.3
// can lose a commit that races another process's checkpoint); a writer waits for its turn up to
// the lock time-out. Readers never wait. The database is the file that was opened: one removed
// or replaced under a running program fails its next write, commit or open of a file, so that no
// work goes into a file the ledger no longer has.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_lock.h"
#include "platform/sqlite_connection.h"

namespace kelto::platform {

// A request that ends with an error number for the program to raise.
struct RequestFailure {
  std::int16_t error_number = 0;
  int detail_code = 0;
  std::string words;
};
RequestFailure from_storage(const StorageFailure& failure);

// Which file a path names: its device and inode.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

class KeyedStorage {
 public:
  // Without `may_create`, a directory that holds no database is an error.
  KeyedStorage(std::filesystem::path directory, std::chrono::milliseconds lock_timeout,
               bool may_create);
  KeyedStorage(const KeyedStorage&) = delete;
  KeyedStorage& operator=(const KeyedStorage&) = delete;
  // Rolls back unfinished work and closes; never waits for another station to do so.
  ~KeyedStorage();

  // Opened at first use. Throws RequestFailure or StorageFailure.
  SqliteConnection& database();
  // Throws RequestFailure when the database's name is gone or leads to another file than the one
  // opened; a name that cannot be looked up (a failing disk) is not taken for either.
  void check_database_in_place() const;

  // A lock set is one transaction, held from its first piece of work to its commit.
  void begin_lock_set();
  void commit_lock_set();
  void roll_back_lock_set() noexcept;
  bool lock_set_open() const { return lock_set_open_; }

  // Reads outside a lock set share one read transaction, from the first read until the
  // program's next write, lock set or sync, its next wait for a key, or its end: the reads in
  // between see the books as they stood at one moment, whatever other stations commit meanwhile.
  // A reader never waits for a writer nor a writer for a reader; a snapshot held keeps the log
  // from being copied past it or started afresh, so it is let go before a wait for a key.
  void begin_shared_read();
  // Ends the read transaction (before any work of the program's own).
  void end_shared_read() noexcept;
  // Ends it before a wait, unless a snapshot is held.
  void end_idle_read() noexcept;
  bool shared_read_open() const { return shared_read_open_; }
  // A report holds its snapshot through its waits for a key (a question, a printer that is not
  // ready), so that it reads one state of the books from its first read to its last. Holds nest;
  // the last one released lets the snapshot go.
  void hold_snapshot();
  void release_snapshot() noexcept;
  bool snapshot_held() const { return snapshot_holds_ > 0; }

  // Makes committed work durable: a full checkpoint. Throws as database() does.
  void sync_to_disk();

  // One write: inside the open lock set's transaction, or a transaction of its own under the
  // write lock. Left without commit(), its own transaction is rolled back.
  class Write {
   public:
    explicit Write(KeyedStorage& storage);
    Write(const Write&) = delete;
    Write& operator=(const Write&) = delete;
    ~Write();
    void commit();

   private:
    KeyedStorage& storage_;
    bool own_ = false;
  };

 private:
  void take_write_lock();
  void begin_under_lock();
  void checkpoint_when_log_is_long();
  void set_log_bound();

  std::filesystem::path directory_;
  std::chrono::milliseconds lock_timeout_;
  bool may_create_ = false;
  bool read_only_ = false;  // the data directory, or the database in it, cannot be written
  std::string read_only_reason_;
  // Held while the database file is read without its log, by a login that may not write it.
  std::optional<ReadMark> read_mark_;
  FileIdentity opened_{};
  std::unique_ptr<SqliteConnection> connection_;
  ReusableFileLock write_lock_;
  bool lock_set_open_ = false;
  bool shared_read_open_ = false;
  int snapshot_holds_ = 0;
  std::int64_t log_bound_bytes_ = 0;  // 0 until the first commit sets it
  std::int64_t last_log_pages_ = 0;
  std::int64_t retry_at_pages_ = 0;  // a reader held the last checkpoint back
};

}  // namespace kelto::platform
