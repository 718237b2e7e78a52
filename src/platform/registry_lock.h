// An exclusive lock on a small file beside the station registry, so that each registry request
// runs whole before another station's begins.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace kelto::platform {

class RegistryLock {
 public:
  // Waits up to `timeout` for the lock on `path` (created when missing); none when it could not
  // be had in that time or the file could not be opened.
  static std::optional<RegistryLock> acquire(const std::filesystem::path& path,
                                             std::chrono::milliseconds timeout);
  RegistryLock(RegistryLock&& other) noexcept;
  RegistryLock& operator=(RegistryLock&& other) noexcept;
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;
  ~RegistryLock();

 private:
  explicit RegistryLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_ = -1;
};

}  // namespace kelto::platform
