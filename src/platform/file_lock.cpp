// Advisory file locks with flock: taken whole or not at all, polled with a short sleep.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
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

int open_lock_file(const std::filesystem::path& path, int flags) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), flags, 0644);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) throw std::system_error(errno, std::generic_category(), path.string());
  return descriptor;
}

}  // namespace

std::optional<FileLock> FileLock::try_take(const std::filesystem::path& path, OnExec on_exec) {
  const int flags = O_RDWR | O_CREAT | (on_exec == OnExec::close ? O_CLOEXEC : 0);
  const int descriptor = open_lock_file(path, flags);
  if (const int error = try_flock(descriptor); error != 0) {
    ::close(descriptor);
    if (error == EWOULDBLOCK) return std::nullopt;
    throw std::system_error(error, std::generic_category(), path.string());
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
  descriptor_ = open_lock_file(path, O_RDWR | O_CREAT | O_CLOEXEC);
  path_ = path;
}

bool ReusableFileLock::try_take(const std::filesystem::path& path) {
  if (held_ && path == path_) return true;
  open_for(path);
  const int error = try_flock(descriptor_);
  if (error == EWOULDBLOCK) return false;
  if (error != 0) throw std::system_error(error, std::generic_category(), path.string());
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

}  // namespace kelto::platform
