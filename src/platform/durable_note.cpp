// One-line notes that outlast a crash: written beside their place, synced, renamed, and the
// directory synced after.
#include "platform/durable_note.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "platform/process.h"

namespace kelto::platform {
namespace {

constexpr std::string_view UNFINISHED = ".part";

bool sync_path(const std::filesystem::path& path, int flags) {
  const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = ::fsync(descriptor) == 0;
  return ::close(descriptor) == 0 && synced;
}

bool sync_directory_of(const std::filesystem::path& note) {
  const auto directory = note.parent_path().empty() ? "." : note.parent_path();
  return sync_path(directory, O_RDONLY | O_DIRECTORY);
}

}  // namespace

bool write_durable_note(const std::filesystem::path& note, const std::string& line) {
  auto unfinished = note;
  unfinished += UNFINISHED;
  const int descriptor = ::open(unfinished.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return false;
  const bool written = write_all(descriptor, line + '\n') && ::fsync(descriptor) == 0;
  if (::close(descriptor) != 0 || !written) {
    ::unlink(unfinished.c_str());
    return false;
  }
  if (std::rename(unfinished.c_str(), note.c_str()) != 0) {
    ::unlink(unfinished.c_str());
    return false;
  }
  return sync_directory_of(note);
}

std::optional<std::string> read_durable_note(const std::filesystem::path& note) {
  std::ifstream file(note, std::ios::binary);
  if (!file) return std::nullopt;
  std::string line;
  std::getline(file, line);
  return line;
}

bool remove_durable_note(const std::filesystem::path& note) {
  if (::unlink(note.c_str()) != 0) return errno == ENOENT;
  return sync_directory_of(note);
}

}  // namespace kelto::platform
