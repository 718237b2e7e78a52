// Advisory file locks with flock: taken whole or not at all, polled with a short sleep.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

namespace kelto::platform {
namespace {

// 0 when taken, EWOULDBLOCK when another holder has it, else the error.
int try_flock(int descriptor) {
  int result = 0;
  do {
    result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

int open_retrying(const std::filesystem::path& path, int flags) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

// A lock file is made as the shell makes a file, with the creator's umask, so that in a directory
// shared by a group every login may lock it. One that this login may only read (another login
// made it under a narrower umask) is opened for reading: flock takes a lock through either. A
// link or anything but a regular file in its place is refused, never followed or waited on.
int open_lock_file(const std::filesystem::path& path, bool close_on_exec) {
  const int common = O_NOFOLLOW | O_NONBLOCK | (close_on_exec ? O_CLOEXEC : 0);
  int descriptor = open_retrying(path, O_RDWR | O_CREAT | common);
  if (descriptor < 0 && (errno == EACCES || errno == EROFS)) {
    const int refused = errno;
    descriptor = open_retrying(path, O_RDONLY | common);
    if (descriptor < 0 && errno == ENOENT) errno = refused;
  }
  if (descriptor < 0) {
    const int reason = errno;
    throw LockFileError(
        reason, path.string() + (reason == ELOOP ? std::string(" is a link, which is not used")
                                                 : ": " + std::string(std::strerror(reason))));
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    throw LockFileError(EINVAL, path.string() + " is not a regular file");
  }
  return descriptor;
}

// The byte of a lock file that readers of the database file mark.
struct flock first_byte(short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  return range;
}

}  // namespace

LockFileError::LockFileError(int code, std::string words)
    : std::system_error(code, std::generic_category()), words_(std::move(words)) {}

std::optional<FileLock> FileLock::try_take(const std::filesystem::path& path, OnExec on_exec) {
  const int descriptor = open_lock_file(path, on_exec == OnExec::close);
  if (const int error = try_flock(descriptor); error != 0) {
    ::close(descriptor);
    if (error == EWOULDBLOCK) return std::nullopt;
    throw LockFileError(error, path.string() + ": " + std::strerror(error));
  }
  return FileLock(descriptor);
}

std::optional<FileLock> FileLock::take_before(const std::filesystem::path& path,
                                              std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (auto lock = try_take(path)) return lock;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(LOCK_POLL_INTERVAL);
  }
}

FileLock::FileLock(FileLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void FileLock::keep_until_process_ends() { descriptor_ = -1; }

ReusableFileLock::~ReusableFileLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void ReusableFileLock::open_for(const std::filesystem::path& path) {
  if (descriptor_ >= 0 && path == path_) return;
  release();
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  descriptor_ = open_lock_file(path, true);
  path_ = path;
}

bool ReusableFileLock::try_take(const std::filesystem::path& path) {
  if (held_ && path == path_) return true;
  open_for(path);
  const int error = try_flock(descriptor_);
  if (error == EWOULDBLOCK) return false;
  if (error != 0) throw LockFileError(error, path.string() + ": " + std::strerror(error));
  held_ = true;
  return true;
}

bool ReusableFileLock::take_before(const std::filesystem::path& path,
                                   std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (try_take(path)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(LOCK_POLL_INTERVAL);
  }
}

void ReusableFileLock::release() noexcept {
  if (!held_) return;
  // Should the unlock fail, closing the descriptor frees the lock all the same.
  if (::flock(descriptor_, LOCK_UN) != 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  held_ = false;
}

// A mark that cannot be looked at counts as one: the caller then leaves the database file alone.
bool ReusableFileLock::read_marked() const {
  if (descriptor_ < 0) return false;
  auto range = first_byte(F_WRLCK);
  if (::fcntl(descriptor_, F_GETLK, &range) != 0) return true;
  return range.l_type != F_UNLCK;
}

ReadMark::ReadMark(const std::filesystem::path& path) {
  descriptor_ = open_lock_file(path, true);
  auto range = first_byte(F_RDLCK);
  int result = 0;
  do {
    result = ::fcntl(descriptor_, F_SETLK, &range);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int reason = errno;
    ::close(descriptor_);
    descriptor_ = -1;
    throw LockFileError(reason, path.string() + ": " + std::strerror(reason));
  }
}

ReadMark::~ReadMark() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace kelto::platform
