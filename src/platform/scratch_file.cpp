// The scratch file: mkstemp in the temporary directory, unlinked as soon as it is open.
#include "platform/scratch_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kelto::platform {

ScratchFile::ScratchFile() {
  std::error_code error;
  const auto directory = std::filesystem::temp_directory_path(error);
  if (error) throw ScratchFailure{"no temporary directory: " + error.message()};
  const auto pattern = (directory / "kelto-scratch-XXXXXX").string();
  // mkstemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer;
  // the unlink below then uses that same name.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  descriptor_ = ::mkstemp(name.data());
  if (descriptor_ < 0) {
    throw ScratchFailure{"a scratch file cannot be made in " + directory.string() + ": " +
                         std::strerror(errno)};
  }
  ::unlink(name.data());
}

// The name is already gone, so closing the last descriptor is what gives the disk space back.
ScratchFile::~ScratchFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

// Each write goes at size_, which moves on by what was taken: with size_ at 100 and 4 of 10 bytes
// written, the other 6 go at 104. After a throw, size_ still counts the bytes that went in.
void ScratchFile::append(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written =
        ::pwrite(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(size_));
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so it is reported as a full disk rather than retried
    // forever.
    if (written <= 0) {
      throw ScratchFailure{std::string("the scratch file cannot be written: ") +
                           std::strerror(written < 0 ? errno : ENOSPC)};
    }
    size_ += static_cast<std::uint64_t>(written);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void ScratchFile::read_at(std::uint64_t offset, std::size_t count, std::string& into) const {
  into.resize(count);
  std::size_t done = 0;
  while (done < count) {
    const auto got =
        ::pread(descriptor_, into.data() + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      throw ScratchFailure{std::string("the scratch file cannot be read: ") + std::strerror(errno)};
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  // Reading 20 bytes from offset 90 of a 100-byte file leaves 10; from the end on, none.
  into.resize(done);
}

}  // namespace kelto::platform
