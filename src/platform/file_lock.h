// An advisory lock (flock) on a file in the data directory, held through one open descriptor:
// the lock goes when the descriptor closes, so it never outlives its process.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace kelto::platform {

// A lock file that cannot be opened or locked; what() names it and the reason
// ("/books/stations/001.lock: Permission denied").
class LockFileError : public std::system_error {
 public:
  LockFileError(int code, std::string words);
  const char* what() const noexcept override { return words_.c_str(); }

 private:
  std::string words_;
};

// Lock files are made with the creator's umask and opened for reading where this login may not
// write them; a link or anything but a regular file in a lock file's place is refused.
class FileLock {
 public:
  // Whether the descriptor survives starting the next program (only the station's claim does).
  enum class OnExec { close, keep };

  // One try; nullopt when another holder has the lock. Throws LockFileError when the lock file
  // cannot be opened or created.
  static std::optional<FileLock> try_take(const std::filesystem::path& path,
                                          OnExec on_exec = OnExec::close);
  // Tries with a short sleep between tries until the deadline; nullopt when it passed.
  static std::optional<FileLock> take_before(const std::filesystem::path& path,
                                             std::chrono::steady_clock::time_point deadline);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Leaves the descriptor open for the rest of the process chain: the lock dies with it.
  void keep_until_process_ends();

 private:
  explicit FileLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_ = -1;
};

// A lock that is taken and let go many times, as the writers' turns are: the lock file stays open
// between turns, so a turn costs one flock to take and one to let go. The descriptor closes with
// the object, and before the next program starts.
class ReusableFileLock {
 public:
  ReusableFileLock() = default;
  ReusableFileLock(const ReusableFileLock&) = delete;
  ReusableFileLock& operator=(const ReusableFileLock&) = delete;
  ~ReusableFileLock();

  // One try. False when another holder has the lock. Throws LockFileError when the lock file
  // cannot be opened or created.
  bool try_take(const std::filesystem::path& path);
  // Tries with a short sleep between tries until the deadline; false when it passed.
  bool take_before(const std::filesystem::path& path,
                   std::chrono::steady_clock::time_point deadline);
  void release() noexcept;
  bool held() const { return held_; }
  // Whether another process holds a ReadMark on the file (once it has been opened).
  bool read_marked() const;

 private:
  void open_for(const std::filesystem::path& path);
  std::filesystem::path path_;
  int descriptor_ = -1;
  bool held_ = false;
};

// A reader's mark on a lock file: an fcntl read lock on its first byte, which any number of
// readers share and which never stops the flock of a writer's turn. It goes with the object, or
// with the process. Throws LockFileError when the file cannot be opened or marked.
class ReadMark {
 public:
  explicit ReadMark(const std::filesystem::path& path);
  ReadMark(const ReadMark&) = delete;
  ReadMark& operator=(const ReadMark&) = delete;
  ~ReadMark();

 private:
  int descriptor_ = -1;
};

// The pause between two tries of a lock that someone else holds.
inline constexpr std::chrono::milliseconds LOCK_POLL_INTERVAL{5};

}  // namespace kelto::platform
