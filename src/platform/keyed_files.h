// The keyed file manager: one SQLite database in the data directory, a table per data file, and
// beside it NAME.IDX holding that file's definition (its 256-byte create block).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelto::platform {

// Operation codes of a request.
inline constexpr std::int16_t OP_OPEN = 0;
inline constexpr std::int16_t OP_CLOSE = 1;
inline constexpr std::int16_t OP_INSERT = 2;
inline constexpr std::int16_t OP_UPDATE = 3;
inline constexpr std::int16_t OP_DELETE = 4;
inline constexpr std::int16_t OP_GET_EQUAL = 5;
inline constexpr std::int16_t OP_GET_NEXT = 6;
inline constexpr std::int16_t OP_GET_PREVIOUS = 7;
inline constexpr std::int16_t OP_GET_GREATER_OR_EQUAL = 9;
inline constexpr std::int16_t OP_GET_FIRST = 12;
inline constexpr std::int16_t OP_GET_LAST = 13;
inline constexpr std::int16_t OP_CREATE = 14;
inline constexpr std::int16_t OP_BEGIN_LOCK = 19;
inline constexpr std::int16_t OP_END_LOCK = 20;

// Status codes. Callers test 0, STATUS_CONFLICT and "anything else".
inline constexpr std::int16_t STATUS_OK = 0;
inline constexpr std::int16_t STATUS_NO_RECORD = 1;  // the station registry's local handler
inline constexpr std::int16_t STATUS_NOT_FOUND = 10;
inline constexpr std::int16_t STATUS_END_OF_FILE = 11;
inline constexpr std::int16_t STATUS_DUPLICATE_KEY = 12;
inline constexpr std::int16_t STATUS_NOT_OPEN = 13;
inline constexpr std::int16_t STATUS_NO_CURRENT_RECORD = 14;
inline constexpr std::int16_t STATUS_FILE_MISSING = 15;
inline constexpr std::int16_t STATUS_BAD_RECORD_LENGTH = 16;
inline constexpr std::int16_t STATUS_CONFLICT = 80;

// Error numbers the manager asks the program to raise. The detail code carries SQLite's code.
inline constexpr std::int16_t ERROR_STORAGE_FAILED =
    201;  // the database could not be read or written
inline constexpr std::int16_t ERROR_STORAGE_BUSY = 202;  // another station held the files too long
inline constexpr std::int16_t ERROR_BAD_DEFINITION =
    203;                                                  // a .IDX file or create block is unusable
inline constexpr std::int16_t ERROR_BAD_FILE_NAME = 204;  // a file name that is not a plain name
inline constexpr std::int16_t ERROR_BAD_REQUEST = 205;    // an operation the manager does not know

using CreateBlock = std::array<std::uint8_t, 256>;

// The sixteen values of one request, in the order the manager takes them.
struct FileRequest {
  std::string FileName;
  std::int16_t Operation = 0;
  std::int16_t StateWord1 = 0;
  std::int16_t StateWord2 = 0;
  std::int16_t KeyNumber = 0;
  std::int16_t Status = 0;
  std::int16_t DetailCode = 0;
  std::int16_t ErrorNumber = 0;
  std::int16_t NetworkType = 0;
  std::int16_t LockState = 0;
  std::int16_t BufferFileNumber = 0;
  std::int64_t RecordCount = 0;  // wide enough for any file
  std::int16_t RecordLength = 0;
  std::int32_t SpareLong = 0;
  std::string KeyText;
  std::int16_t SpareWord = 0;
};

// One key of a file: its segments as (1-based position, length) pairs.
struct KeySegment {
  int position = 0;
  int length = 0;
  bool operator==(const KeySegment&) const = default;
};
struct FileDefinition {
  int record_length = 0;
  std::vector<std::vector<KeySegment>> keys;  // key 0 unique; later keys allow duplicates
  bool operator==(const FileDefinition&) const = default;
};
// A key's segments with those that follow one another in the record joined into one: the runs of
// bytes that a comparison by the key compares, each at once.
std::vector<KeySegment> joined_segments(std::span<const KeySegment> key);

// Reads a create block into a definition; nullopt when it is unusable.
std::optional<FileDefinition> read_create_block(const CreateBlock& block);
// Throws std::invalid_argument when the definition is unusable or does not fit the block.
CreateBlock write_create_block(const FileDefinition& definition, bool flag_y = true);

// Answers of log_logical_record and lock_logical_record_set.
inline constexpr int LOGICAL_RECORD_DONE = 0;
inline constexpr int LOGICAL_RECORD_FAILED = 253;     // the lock file could not be made
inline constexpr int LOGICAL_RECORD_TIMED_OUT = 254;  // another station held one of the set
inline constexpr int LOGICAL_RECORD_BAD_NAME = 255;   // not a plain file name

struct FileManagerSettings {
  std::filesystem::path data_directory;
  std::chrono::milliseconds lock_timeout{59'340};  // 1080 timer ticks
  // Only a load makes a new database; every other use finds one there or fails.
  bool may_create_database = false;
  // A record that holds another key than the one it is filed under is damage to every get; a
  // dump takes it as it stands instead, so that its CSV holds every record and loads each under
  // its own key.
  bool take_misfiled_records = false;
};

// The database's file in the data directory, and whether one stands there (a file of no bytes
// is none: it is made afresh on opening).
inline constexpr std::string_view DATABASE_FILE_NAME = "kelto.db";
bool holds_database(const std::filesystem::path& data_directory);

// A data file name is a plain name: upper-case letters and digits, 1 to 11 characters.
bool is_plain_file_name(std::string_view name);

// Every request is checked and answered in its FileRequest; nothing is thrown. A write outside
// a lock set is a transaction of its own. A lock set is one transaction: it begins with the first
// request made with LockState 1 and is committed by the first OP_END_LOCK made with LockState 1;
// a close, an error, abandon_open_work() or the end of the process before that rolls it back.
// Writers take turns under one advisory lock, waiting up to the lock time-out; readers never
// wait for writers. A database removed or replaced under the manager fails every later open,
// write and commit; a data directory that cannot be written is read, and every write is refused.
class KeyedFileManager {
 public:
  explicit KeyedFileManager(FileManagerSettings settings);
  ~KeyedFileManager();
  KeyedFileManager(const KeyedFileManager&) = delete;
  KeyedFileManager& operator=(const KeyedFileManager&) = delete;

  // Performs one request. `record` is the buffer of the request's file: gets fill it, inserts and
  // updates write it, and a failed get leaves it as it was. OP_CREATE takes the create block.
  void perform_file_request(FileRequest& request, std::string& record, const CreateBlock& create);
  // One OP_GET_NEXT after another on the file and key of `request`, each record found handed to
  // `take` in `record` until `take` answers false or a get finds none: the same records,
  // statuses and failures as the requests one by one, each read in a snapshot as fresh as theirs,
  // without the cost of a request for each record. The last record found stays the current one.
  // `take` makes no request of the manager: one made meanwhile fails with ERROR_BAD_REQUEST.
  void read_onward(FileRequest& request, std::string& record,
                   const std::function<bool(std::string&)>& take);

  // Rolls back a lock set's unfinished work and frees every lock this process holds. Run before
  // an error screen waits for its key, and before the next program starts.
  void abandon_open_work();
  // Closes every open file at once, as the recovery's second stage does.
  void close_all_files();
  // Lets go of the snapshot that reads outside a lock set share, before a wait for a key; a
  // snapshot held is kept.
  void end_shared_read();
  // Reads outside a lock set see the books as they stood at one moment, from the first read
  // until the program's next write, lock set or sync, its next wait for a key, or its end. A
  // report holds that snapshot through its waits as well, until the hold is dropped: it then
  // reads one state of the books from its first read to its last, while other stations write.
  // A write of its own lets the snapshot go; the reads after it see the books anew, held again.
  class SnapshotHold {
   public:
    explicit SnapshotHold(KeyedFileManager& manager);
    SnapshotHold(const SnapshotHold&) = delete;
    SnapshotHold& operator=(const SnapshotHold&) = delete;
    ~SnapshotHold();

   private:
    KeyedFileManager& manager_;
  };
  [[nodiscard]] SnapshotHold hold_snapshot() { return SnapshotHold(*this); }
  // For tests: a request for which `fail` answers true fails with ERROR_STORAGE_FAILED before
  // it does anything.
  void inject_failure(std::function<bool(const FileRequest&)> fail);
  // Logical records: an advisory file lock in the data directory for each name. A name is logged
  // first; the set of logged names is then locked all at once, or none of it, within the time-out.
  // OP_END_LOCK on a file releases the logical record of its name. Both answer 0 when done.
  int log_logical_record(std::string_view name);
  int lock_logical_record_set();
  // Why the last set could not be locked, when lock_logical_record_set answered
  // LOGICAL_RECORD_FAILED.
  const std::string& logical_record_problem() const;

  // Makes every committed change durable on disk (a full checkpoint). False when it could not;
  // last_failure() then says why. Run outside a lock set, before the operator is told that
  // work is done.
  bool sync_to_disk();
  // Plain words for the error screen about the last failure, empty when there was none.
  const std::string& last_failure() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelto::platform
