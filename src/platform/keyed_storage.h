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
  // Throws RequestFailure when the database file is no longer the one that was opened.
  void check_database_in_place() const;

  // A lock set is one transaction, held from its first piece of work to its commit.
  void begin_lock_set();
  void commit_lock_set();
  void roll_back_lock_set() noexcept;

  // Reads outside a lock set share one read transaction while they follow each other closely, so
  // that a walk through a file does not begin and end a transaction for every record. None reads
  // from a snapshot older than a few milliseconds; any other work, and every wait for a key, ends
  // the transaction first (a reader that holds one keeps the log from being started afresh).
  void begin_shared_read();
  void end_shared_read() noexcept;
  bool shared_read_open() const { return shared_read_open_; }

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

  std::filesystem::path directory_;
  std::chrono::milliseconds lock_timeout_;
  bool may_create_ = false;
  bool read_only_ = false;  // the data directory cannot be written
  FileIdentity opened_{};
  std::unique_ptr<SqliteConnection> connection_;
  ReusableFileLock write_lock_;
  bool lock_set_open_ = false;
  bool shared_read_open_ = false;
  std::chrono::steady_clock::time_point shared_read_start_{};
};

}  // namespace kelto::platform
