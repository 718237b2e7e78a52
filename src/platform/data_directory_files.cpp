// Opening, reading and writing the files of the data directory without trusting what stands under
// their names.
#include "platform/data_directory_files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include "platform/process.h"

namespace kelto::platform {
namespace {

constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask, as the shell makes files
constexpr int NAME_TRIES = 100;
constexpr std::size_t READ_BLOCK = 64 * 1024;
constexpr std::string_view TEMPORARY_ENDING = ".part";
constexpr std::size_t DRAWN_DIGITS = 16;
// A temporary of a file put in place whole lives for one write and one sync; one older than this
// was left by a program that stopped between making it and renaming it.
constexpr auto LEFT_TEMPORARY_AGE = std::chrono::minutes(10);

std::string kind_of(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link, which the ledger neither reads nor writes through";
  if (S_ISDIR(mode)) return "a folder, not a plain file";
  if (S_ISFIFO(mode)) return "a FIFO, not a plain file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a plain file";
  if (S_ISSOCK(mode)) return "a socket, not a plain file";
  return "not a plain file";
}

FileProblem problem_of(const std::filesystem::path& path, int error) {
  // What stands under the name says more than the errno of a refused open (ELOOP, ENXIO, EISDIR).
  struct stat status {};
  if (error != ENOENT && ::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    return {error, path, kind_of(status.st_mode), true};
  }
  return {error, path, std::strerror(error), false};
}

OpenedFile refused(const std::filesystem::path& path, int error) {
  return {DataFile{}, problem_of(path, error)};
}

int open_retrying(const std::filesystem::path& path, int flags, mode_t mode = 0) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

// Opened without waiting (a FIFO would hold the open until someone came to its other end), then
// checked: only a plain file is kept, and it is read and written blocking, as a file is.
OpenedFile checked_open(const std::filesystem::path& path, int flags, bool single_name) {
  const int descriptor = open_retrying(path, flags | O_NONBLOCK, NEW_FILE_MODE);
  if (descriptor < 0) return refused(path, errno);
  DataFile file(descriptor, path);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return refused(path, errno);
  if (!S_ISREG(status.st_mode)) {
    return {DataFile{}, FileProblem{EINVAL, path, kind_of(status.st_mode), true}};
  }
  if (single_name && status.st_nlink > 1) {
    return {DataFile{}, FileProblem{EMLINK, path,
                                    "a file with other names (a hard link), which the ledger "
                                    "does not write",
                                    true}};
  }
  const int state = ::fcntl(descriptor, F_GETFL);
  if (state < 0 || ::fcntl(descriptor, F_SETFL, state & ~O_NONBLOCK) != 0) {
    return refused(path, errno);
  }
  return {std::move(file), std::nullopt};
}

// Whether `name` is one of the temporaries of `file` that write_whole_file makes: the file's name,
// a dot, the drawn digits and ".part".
bool is_temporary_of(const std::string& name, const std::string& file) {
  const auto length = file.size() + 1 + DRAWN_DIGITS + TEMPORARY_ENDING.size();
  if (name.size() != length || name.compare(0, file.size(), file) != 0 ||
      name[file.size()] != '.' || !name.ends_with(TEMPORARY_ENDING)) {
    return false;
  }
  const auto digits = std::string_view(name).substr(file.size() + 1, DRAWN_DIGITS);
  return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The temporaries of `path` that a program stopped half-way left beside it (a kill, a power cut
// between the write and the rename): removed at the file's next write, once they are old enough
// that no other writer of the same file can still be using one.
void remove_left_temporaries(const std::filesystem::path& path) {
  const auto directory = path.parent_path().empty() ? "." : path.parent_path();
  const auto file = path.filename().string();
  const auto oldest_kept = std::time(nullptr) - std::chrono::seconds(LEFT_TEMPORARY_AGE).count();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (!is_temporary_of(entry.path().filename().string(), file)) continue;
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    if (status.st_mtime < oldest_kept) ::unlink(entry.path().c_str());
  }
}

}  // namespace

bool FileProblem::missing() const { return error == ENOENT; }

std::string FileProblem::text() const { return text(path.string()); }

std::string FileProblem::text(const std::string& name) const {
  return name + (kind ? " is " : ": ") + reason;
}

DataFile::DataFile(int descriptor, std::filesystem::path path)
    : descriptor_(descriptor), path_(std::move(path)) {}

DataFile::~DataFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

DataFile::DataFile(DataFile&& other) noexcept
    : descriptor_(other.descriptor_), path_(std::move(other.path_)) {
  other.descriptor_ = -1;
}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = other.descriptor_;
    path_ = std::move(other.path_);
    other.descriptor_ = -1;
  }
  return *this;
}

std::optional<std::size_t> DataFile::read(char* bytes, std::size_t size) {
  for (;;) {
    const auto got = ::read(descriptor_, bytes, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return std::nullopt;
  }
}

std::optional<std::size_t> DataFile::read_at(std::uint64_t offset, char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const auto got =
        ::pread(descriptor_, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool DataFile::write(std::string_view bytes) { return write_all(descriptor_, bytes); }

bool DataFile::write_at(std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written =
        ::pwrite(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
  }
  return true;
}

std::optional<std::uint64_t> DataFile::size() const {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

std::optional<FileVersion> DataFile::version() const {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) return std::nullopt;
  return FileVersion{
      static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
      static_cast<std::uint64_t>(status.st_size),
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

bool DataFile::truncate(std::uint64_t size) {
  return ::ftruncate(descriptor_, static_cast<off_t>(size)) == 0;
}

bool DataFile::sync() { return ::fsync(descriptor_) == 0; }

bool DataFile::close() {
  if (descriptor_ < 0) return true;
  const int descriptor = release();
  // After EINTR the descriptor is gone all the same; the write's fate is not known to be bad.
  return ::close(descriptor) == 0 || errno == EINTR;
}

int DataFile::release() {
  const int descriptor = descriptor_;
  descriptor_ = -1;
  return descriptor;
}

OpenedFile open_for_reading(const std::filesystem::path& path) {
  return checked_open(path, O_RDONLY | O_NOFOLLOW, false);
}

OpenedFile open_named_for_reading(const std::filesystem::path& path) {
  return checked_open(path, O_RDONLY, false);
}

OpenedFile open_in_place(const std::filesystem::path& path, InPlace how) {
  int flags = O_CREAT | O_NOFOLLOW;
  flags |= how == InPlace::update ? O_RDWR : O_WRONLY;
  if (how == InPlace::append) flags |= O_APPEND;
  // Truncated only once it is known to be the file it should be: O_TRUNC would cut whatever
  // stood there first.
  auto opened = checked_open(path, flags, true);
  const int error = opened ? 0 : opened.problem->error;
  if (how == InPlace::truncate && (error == EMLINK || error == EACCES || error == EPERM)) {
    // Written anew whole, a plain file needs nothing of what it holds: one with other names (a
    // snapshot of the directory made with hard links, say) or one that another login made its own
    // (under a narrower umask) gives its name to a new file, never written through, and the other
    // names keep what they held. A file read or added to where it stands is refused: what it
    // holds is wanted, and may be shared through its other names.
    if (::unlink(path.c_str()) != 0) return refused(path, errno);
    return create_new(path);
  }
  if (opened && how == InPlace::truncate && !opened.file.truncate(0)) return refused(path, errno);
  return opened;
}

OpenedFile create_new(const std::filesystem::path& path) {
  const int descriptor =
      open_retrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, NEW_FILE_MODE);
  if (descriptor < 0) return refused(path, errno);
  return {DataFile(descriptor, path), std::nullopt};
}

FileText read_whole_file(const std::filesystem::path& path, std::size_t longest) {
  auto opened = open_for_reading(path);
  if (!opened) return {{}, opened.problem};
  FileText text;
  std::string block(READ_BLOCK, '\0');
  for (;;) {
    const auto got = opened.file.read(block.data(), block.size());
    if (!got) return {{}, problem_of(path, errno)};
    if (*got == 0) break;
    text.bytes.append(block.data(), *got);
    if (text.bytes.size() > longest) {
      return {{}, FileProblem{EFBIG, path, "longer than the ledger ever writes it", true}};
    }
  }
  return text;
}

std::optional<FileProblem> sync_directory_of(const std::filesystem::path& path) {
  const auto directory = path.parent_path().empty() ? "." : path.parent_path();
  const int descriptor = open_retrying(directory, O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return problem_of(directory, errno);
  const bool synced = ::fsync(descriptor) == 0;
  const int error = errno;
  ::close(descriptor);
  if (!synced) return problem_of(directory, error);
  return std::nullopt;
}

std::optional<FileProblem> remove_file(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return problem_of(path, errno);
  }
  return sync_directory_of(path);
}

std::optional<FileProblem> write_whole_file(const std::filesystem::path& path,
                                            std::string_view bytes) {
  remove_left_temporaries(path);
  OpenedFile temporary;
  for (int tries = 0; tries < NAME_TRIES; ++tries) {
    auto name = path;
    name += "." + drawn_name_part() + std::string(TEMPORARY_ENDING);
    temporary = create_new(name);
    if (temporary || temporary.problem->error != EEXIST) break;
  }
  if (!temporary) return temporary.problem;
  const auto name = temporary.file.path();
  const auto given_up = [&](int error) {
    temporary.file.close();
    ::unlink(name.c_str());
    return problem_of(path, error);
  };
  // What is put in place whole (a definition, a note) is read by every login of the directory.
  if (!let_folder_users(temporary.file.descriptor(), name, 0444)) return given_up(errno);
  if (!temporary.file.write(bytes) || !temporary.file.sync()) return given_up(errno);
  if (!temporary.file.close()) return given_up(errno);
  // The rename replaces whatever stands under the name, a planted link included, and never
  // writes through it.
  if (std::rename(name.c_str(), path.c_str()) != 0) return given_up(errno);
  return sync_directory_of(path);
}

bool let_folder_users(int descriptor, const std::filesystem::path& path, mode_t permissions) {
  const auto above = path.parent_path().empty() ? "." : path.parent_path();
  struct stat folder {
  }, made{};
  return ::stat(above.c_str(), &folder) == 0 && ::fstat(descriptor, &made) == 0 &&
         ::fchmod(descriptor, (made.st_mode & 0666) | (folder.st_mode & permissions & 0666)) == 0;
}

std::error_code make_shared_folder(const std::filesystem::path& folder) {
  const auto failed = [] { return std::error_code(errno, std::generic_category()); };
  const auto above = folder.parent_path().empty() ? "." : folder.parent_path();
  int made = ::mkdir(folder.c_str(), 0777);
  if (made != 0 && errno == ENOENT) {
    std::error_code error;
    std::filesystem::create_directories(above, error);
    if (error) return error;
    made = ::mkdir(folder.c_str(), 0777);
  }
  if (made != 0 && errno != EEXIST) return failed();
  if (made == 0) {
    struct stat directory {};
    if (::stat(above.c_str(), &directory) != 0) return failed();
    // Through a descriptor of the folder itself: a link put in its place since the mkdir is
    // never followed to give its target the directory's permissions.
    const int descriptor = open_retrying(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (descriptor < 0) return failed();
    const bool changed = ::fchmod(descriptor, directory.st_mode & 07777) == 0;
    const int error = errno;
    ::close(descriptor);
    if (!changed) return {error, std::generic_category()};
  }
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) return failed();
  if (S_ISLNK(status.st_mode)) return {ELOOP, std::generic_category()};
  if (!S_ISDIR(status.st_mode)) return {ENOTDIR, std::generic_category()};
  return {};
}

std::optional<FileProblem> planted_in_place(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return std::nullopt;
  return FileProblem{EINVAL, path, kind_of(status.st_mode), true};
}

std::string drawn_name_part() {
  std::uint64_t drawn = 0;
  auto* bytes = reinterpret_cast<char*>(&drawn);
  std::size_t got = 0;
  while (got < sizeof drawn) {
    const auto more = ::getrandom(bytes + got, sizeof drawn - got, 0);
    if (more < 0 && errno == EINTR) continue;
    if (more <= 0) {
      // No kernel source: the device, which every Linux has.
      std::random_device device;
      drawn = (static_cast<std::uint64_t>(device()) << 32) | device();
      break;
    }
    got += static_cast<std::size_t>(more);
  }
  char text[DRAWN_DIGITS + 1];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(drawn));
  return text;
}

bool LineReader::next(std::string& line) {
  for (;;) {
    const auto end = buffer_.find('\n', start_);
    if (end != std::string::npos) {
      line.assign(buffer_, start_, end - start_);
      start_ = end + 1;
      return true;
    }
    if (ended_) {
      if (start_ >= buffer_.size()) return false;
      line.assign(buffer_, start_, std::string::npos);
      start_ = buffer_.size();
      return true;
    }
    buffer_.erase(0, start_);
    start_ = 0;
    const auto kept = buffer_.size();
    buffer_.resize(kept + READ_BLOCK);
    const auto got = file_.read(buffer_.data() + kept, READ_BLOCK);
    if (!got) {
      error_ = errno;
      buffer_.resize(kept);
      return false;
    }
    buffer_.resize(kept + *got);
    if (*got == 0) ended_ = true;
  }
}

}  // namespace kelto::platform
