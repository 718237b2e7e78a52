// A file of scratch bytes that no other process can see and that goes with the process: made in
// the system's temporary directory and removed from it at once, so that nothing is left behind
// whatever way the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelto::platform {

struct ScratchFailure {
  std::string what;  // why the file could not be made, written or read, in plain words
};

class ScratchFile {
 public:
  // Throws ScratchFailure when the file cannot be made.
  ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile();

  // Appends every byte; throws ScratchFailure when it could not (a full disk).
  void append(std::string_view bytes);
  std::uint64_t size() const { return size_; }
  // Reads up to `count` bytes from `offset` into `into`, which it resizes to what was read; throws
  // ScratchFailure when the read failed.
  void read_at(std::uint64_t offset, std::size_t count, std::string& into) const;

 private:
  int descriptor_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace kelto::platform
