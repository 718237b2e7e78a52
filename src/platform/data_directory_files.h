// Files in the data directory. Anyone who may write the directory may put a link, a FIFO or a
// folder under a file's name, so nothing here is read or written through a link, no open waits
// on a FIFO, and only a plain file is taken. A file is made as the shell would make it: mode
// 0666 less the creator's umask, so that a group-shared directory stays shared.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace kelto::platform {

// Whether a failed call's errno says the disk (or the login's share of it) has no room left.
inline bool no_room_left(int error) { return error == ENOSPC || error == EDQUOT; }

// Why a file could not be opened, read or written, naming it: "DATA/REPORT.001 is a symbolic
// link, which the ledger neither reads nor writes through".
struct FileProblem {
  int error = 0;  // the errno; ENOENT when the file is not there
  std::filesystem::path path;
  std::string reason;  // "a FIFO, not a plain file", or the system's words for the errno
  bool kind = false;   // the reason says what stands under the name

  bool missing() const;
  // The reason after the file's whole path, or after `name` (its name alone, say).
  std::string text() const;
  std::string text(const std::string& name) const;
};

// Thrown where a file of the data directory is there but cannot be taken; its text names it.
class FileRefused : public std::runtime_error {
 public:
  explicit FileRefused(FileProblem problem)
      : std::runtime_error(problem.text()), problem_(std::move(problem)) {}
  const FileProblem& problem() const { return problem_; }

 private:
  FileProblem problem_;
};

// Which file, as it stood: another put under its name since, or its bytes changed, differ.
struct FileVersion {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t changed_ns = 0;  // the last change of its bytes
  bool operator==(const FileVersion&) const = default;
};

// An open file of the data directory; closed with its owner.
class DataFile {
 public:
  DataFile() = default;
  DataFile(int descriptor, std::filesystem::path path);
  ~DataFile();
  DataFile(DataFile&& other) noexcept;
  DataFile& operator=(DataFile&& other) noexcept;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  bool is_open() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }
  const std::filesystem::path& path() const { return path_; }

  // Bytes read, 0 at the end; nullopt on a fault (errno says which).
  std::optional<std::size_t> read(char* bytes, std::size_t size);
  std::optional<std::size_t> read_at(std::uint64_t offset, char* bytes, std::size_t size);
  // Every byte written, or false with errno.
  bool write(std::string_view bytes);
  bool write_at(std::uint64_t offset, std::string_view bytes);
  std::optional<std::uint64_t> size() const;
  std::optional<FileVersion> version() const;
  bool truncate(std::uint64_t size);
  bool sync();
  // False with errno when the close reported a fault (a write that never reached the disk).
  bool close();
  // The descriptor, which the caller now closes.
  int release();

 private:
  int descriptor_ = -1;
  std::filesystem::path path_;
};

// A file opened, or why not.
struct OpenedFile {
  DataFile file;
  std::optional<FileProblem> problem;
  explicit operator bool() const { return !problem; }
};

// A plain file of the data directory for reading, never through a link.
OpenedFile open_for_reading(const std::filesystem::path& path);
// A plain file the operator named, for reading: a link is followed, as the operator chose it, but
// a FIFO or a device is still refused.
OpenedFile open_named_for_reading(const std::filesystem::path& path);

enum class InPlace {
  truncate,  // written anew from its start: a printed job, the station's report file
  append,    // added to at its end: the spool notes of a printer
  update,    // read and written where it stands: the station registry
};
// A plain file of the data directory written where it stands, made when it is not there. A link,
// or anything but a plain file, is refused untouched; so is a file with other names (a hard link)
// or one this login may not write that is added to or updated, while one written anew gets a new
// file of its own under its name.
OpenedFile open_in_place(const std::filesystem::path& path, InPlace how);
// A new file that must not be there yet (EEXIST when it is), made without following a link.
OpenedFile create_new(const std::filesystem::path& path);

// The whole of a plain file of the data directory; refused past `longest` bytes.
struct FileText {
  std::string bytes;
  std::optional<FileProblem> problem;
  explicit operator bool() const { return !problem; }
};
FileText read_whole_file(const std::filesystem::path& path, std::size_t longest);

// Puts `bytes` in place as the whole file, durably: written to a file of a name nobody can guess
// beside it, synced, renamed over the file and the directory synced. On a problem the file is
// the old one, never a part of the new.
std::optional<FileProblem> write_whole_file(const std::filesystem::path& path,
                                            std::string_view bytes);
// Syncs the directory that holds `path`, so that a rename or removal in it outlasts a power cut.
std::optional<FileProblem> sync_directory_of(const std::filesystem::path& path);
// Removes a file of the data directory and syncs the directory, so that it stays gone after a
// power cut; nullopt when it is gone, also when it never was.
std::optional<FileProblem> remove_file(const std::filesystem::path& path);

// Gives a file just made those of `permissions` that the folder it stands in grants, beside the
// ones the umask left it: for files that every login of a shared directory must read (a lock file,
// a file's definition, a note: 0444) or write (the station registry: 0666), and that hold nothing
// the books do not. False with errno when it could not.
bool let_folder_users(int descriptor, const std::filesystem::path& path, mode_t permissions);

// A folder of the data directory that every station uses (stations/, locks/, printed/). Made
// where it is not there with the data directory's own permissions, not the maker's umask: the
// first login to make it under umask 077 would otherwise shut every other login out of it for
// good. Taken only when it is a folder of its own, never a link; the error otherwise.
std::error_code make_shared_folder(const std::filesystem::path& folder);

// What stands under the name when it is something other than a plain file (a link, a FIFO, a
// folder, a device), for files that another layer opens by their path; nullopt when a plain file
// or nothing is there.
std::optional<FileProblem> planted_in_place(const std::filesystem::path& path);

// Sixteen hexadecimal digits drawn at random, for names nobody can guess.
std::string drawn_name_part();

// Lines of an open file, read a block at a time.
class LineReader {
 public:
  explicit LineReader(DataFile& file) : file_(file) {}
  // The next line without its '\n'; false at the end, or on a fault (then `error()` is its errno).
  bool next(std::string& line);
  int error() const { return error_; }

 private:
  DataFile& file_;
  std::string buffer_;
  std::size_t start_ = 0;
  bool ended_ = false;
  int error_ = 0;
};

}  // namespace kelto::platform
