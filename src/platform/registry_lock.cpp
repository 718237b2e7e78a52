// The registry's request lock: flock on a lock file, polled until a time-out.
#include "platform/registry_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace kelto::platform {
namespace {

// Takes an exclusive lock on a file by trying without blocking, sleeping between tries until a
// deadline, and ties the lock to one descriptor whose ownership moves with the object.
constexpr std::chrono::milliseconds POLL_INTERVAL{5};

}  // namespace

std::optional<RegistryLock> RegistryLock::acquire(const std::filesystem::path& path,
                                                  std::chrono::milliseconds timeout) {
  // Close-on-exec keeps the lock from passing to a program started later.
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    // The deadline is checked after a failed try, so a timeout of zero still tries once. With 12
    // ms, tries fall at about 0, 5, 10 and 15 ms.
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      ::close(descriptor);
      return std::nullopt;
    }
    std::this_thread::sleep_for(POLL_INTERVAL);
  }
  return RegistryLock(descriptor);
}

RegistryLock::RegistryLock(RegistryLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

RegistryLock& RegistryLock::operator=(RegistryLock&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    // The source is left with -1, so its destructor does not close the descriptor now held here.
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

// Closing the descriptor frees the lock.
RegistryLock::~RegistryLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace kelto::platform
