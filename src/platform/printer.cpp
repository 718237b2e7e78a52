// The printer stand-in: the --printer path, or one job file per job in the jobs directory.
#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <sstream>
#include <utility>

#include "platform/data_directory_files.h"
#include "platform/terminal.h"

namespace kelto::platform {
namespace {

constexpr std::string_view JOB_EXTENSION = ".txt";
constexpr std::string_view UNFINISHED = ".part";
constexpr int SEQUENCE_DIGITS = 6;
constexpr int NAME_TRIES = 1000;
// A job file is written in pieces of about this size; a device gets every text as it comes.
constexpr std::size_t JOB_FILE_PIECE = 64 * 1024;

PrinterFault fault_of(int error) {
  if (error == ENXIO || error == EPIPE || error == EAGAIN) return PrinterFault::timeout;
  if (no_room_left(error)) return PrinterFault::out_of_paper;
  return PrinterFault::device_fault;
}

// The printer's own path, followed as the operator gave it; made with the creator's umask.
int open_retrying(const std::filesystem::path& path, int flags) {
  int descriptor = -1;
  do {
    descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

// A job file of the data directory, taken over from its opening: -1 with errno when refused, and
// the refusal's words kept when something planted stood there (no retry mends that).
int take_descriptor(OpenedFile opened, std::string& problem) {
  if (!opened) {
    if (opened.problem->kind) problem = opened.problem->text();
    errno = opened.problem->error;
    return -1;
  }
  return opened.file.release();
}

// The size of a plain file, which is where the next appended job begins; nullopt for a FIFO or
// a device.
std::optional<std::uint64_t> plain_file_size(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

// A write to a FIFO whose reader has gone would raise SIGPIPE and end the process: the signal
// is held back for the write and taken away again when it came, so EPIPE is all that remains.
ssize_t write_without_broken_pipe_signal(int descriptor, const char* bytes, std::size_t size) {
  sigset_t pipe_signal, old_mask;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  const bool already_pending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  const ssize_t written = ::write(descriptor, bytes, size);
  const int error = errno;
  if (written < 0 && error == EPIPE && !already_pending) {
    const timespec no_wait{0, 0};
    while (sigtimedwait(&pipe_signal, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  errno = error;
  return written;
}

// Only a pipe or a socket raises SIGPIPE; a plain file or a device is written without the guard,
// which costs three system calls a line.
bool can_break_pipe(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return true;
  return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
}

ssize_t write_to_printer(int descriptor, bool guard_pipe, const char* bytes, std::size_t size) {
  if (guard_pipe) return write_without_broken_pipe_signal(descriptor, bytes, size);
  return ::write(descriptor, bytes, size);
}

// The sequence number of a job file name "PREFIX-NNNNNN.txt" (finished or not), or 0.
int sequence_of(const std::string& file_name, const std::string& prefix) {
  const auto head = prefix + "-";
  if (file_name.rfind(head, 0) != 0) return 0;
  const auto digits = std::string_view(file_name).substr(head.size(), SEQUENCE_DIGITS);
  const auto rest = std::string_view(file_name).substr(head.size() + digits.size());
  if (rest != JOB_EXTENSION && rest != std::string(JOB_EXTENSION) + std::string(UNFINISHED)) {
    return 0;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

std::string sequence_text(int value) {
  auto text = std::to_string(value);
  if (text.size() < SEQUENCE_DIGITS) text.insert(0, SEQUENCE_DIGITS - text.size(), '0');
  return text;
}

}  // namespace

struct Printer::Impl {
  std::optional<std::filesystem::path> device;
  std::filesystem::path jobs_directory;
  std::string prefix;
  std::chrono::milliseconds write_wait{10'000};

  bool job_open = false;
  int descriptor = -1;
  bool guard_pipe = true;          // whether writes to `descriptor` need the SIGPIPE guard
  std::filesystem::path job_file;  // the finished name; it is written as job_file + ".part"
  // Where the printer's plain file stood when the job began: the job's first byte.
  std::optional<std::uint64_t> job_from;
  std::filesystem::path last;
  PrintedJob last_job;
  // A job ended since the last spool note: only a job that printed has settings to note.
  bool ended_unnoted = false;
  // A text whose writing stopped part-way, and how much of it got out. For a job file: the
  // gathered texts being written.
  std::string pending_text, pending_bytes;
  std::size_t pending_done = 0;
  // A job file's texts taken but not yet written: nobody reads the file before the job ends.
  std::string gathered;

  PrinterFault open_device();
  PrinterFault open_job_file();
  std::string planted_in_jobs_place() const;
  PrinterFault reopen_if_closed();
  PrinterFault wait_until_writable();
  PrinterFault finish_pending();
  PrinterFault write_to_device(std::string_view text);
  PrinterFault write_to_job_file(std::string_view text);
  PrinterFault write_gathered();
  PrinterFault end_job(bool stopped);
  // What stood in the way of the last fault, when it was more than its errno.
  std::string problem;
  // The system's reason for the last fault, 0 when it came without one (a wait that ran out).
  int fault_error = 0;

  PrinterFault failed(int error) {
    fault_error = error;
    return fault_of(error);
  }

  PrinterFault opened() {
    if (descriptor < 0) return failed(errno);
    guard_pipe = can_break_pipe(descriptor);
    return PrinterFault::none;
  }
  std::filesystem::path unfinished() const {
    auto path = job_file;
    path += UNFINISHED;
    return path;
  }
};

PrinterFault Printer::Impl::open_device() {
  // Not blocking: a FIFO without a reader answers ENXIO at once instead of hanging.
  descriptor = open_retrying(*device, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK);
  if (descriptor >= 0 && !job_open) job_from = plain_file_size(descriptor);
  return opened();
}

// The jobs go into the data directory's own folder, never through a link, a FIFO or a file
// planted in its place: why not, or empty when nothing stands in the way.
std::string Printer::Impl::planted_in_jobs_place() const {
  struct stat status {};
  if (::lstat(jobs_directory.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return {};
  return jobs_directory.string() +
         (S_ISLNK(status.st_mode) ? " is a symbolic link, which the ledger does not write through"
                                  : " is not a folder");
}

// Reserves the next free sequence number by creating its unfinished file exclusively; a number
// whose finished file is already there is passed over.
PrinterFault Printer::Impl::open_job_file() {
  problem = planted_in_jobs_place();
  if (!problem.empty()) return PrinterFault::device_fault;
  std::error_code error = make_shared_folder(jobs_directory);
  if (error) return failed(error.value());
  int next = 1;
  for (const auto& entry : std::filesystem::directory_iterator(jobs_directory, error)) {
    next = std::max(next, sequence_of(entry.path().filename().string(), prefix) + 1);
  }
  if (error) return failed(error.value());
  for (int tries = 0; tries < NAME_TRIES; ++tries, ++next) {
    job_file = jobs_directory / (prefix + "-" + sequence_text(next) + std::string(JOB_EXTENSION));
    // Made new, never through a link; the name is the job's own only once it is made.
    descriptor = take_descriptor(create_new(unfinished()), problem);
    if (descriptor < 0 && errno == EEXIST) {
      problem.clear();  // whatever holds that name, the next one serves
      continue;
    }
    if (descriptor < 0) return failed(errno);
    if (!std::filesystem::exists(job_file, error)) return opened();
    ::close(descriptor);
    ::unlink(unfinished().c_str());
    descriptor = -1;
  }
  return PrinterFault::device_fault;
}

PrinterFault Printer::Impl::reopen_if_closed() {
  if (descriptor >= 0) return PrinterFault::none;
  if (device) return open_device();
  descriptor = take_descriptor(open_in_place(unfinished(), InPlace::append), problem);
  return opened();
}

PrinterFault Printer::Impl::wait_until_writable() {
  pollfd watch{descriptor, POLLOUT, 0};
  int ready = 0;
  do {
    ready = ::poll(&watch, 1, static_cast<int>(write_wait.count()));
  } while (ready < 0 && errno == EINTR);
  if (ready > 0 && (watch.revents & POLLOUT) != 0) return PrinterFault::none;
  if (ready > 0 && (watch.revents & (POLLERR | POLLHUP)) != 0) {
    ::close(descriptor);
    descriptor = -1;
  }
  return PrinterFault::timeout;
}

PrinterFault Printer::Impl::finish_pending() {
  while (pending_done < pending_bytes.size()) {
    if (const auto fault = reopen_if_closed(); fault != PrinterFault::none) return fault;
    const auto written =
        write_to_printer(descriptor, guard_pipe, pending_bytes.data() + pending_done,
                         pending_bytes.size() - pending_done);
    if (written > 0) {
      pending_done += static_cast<std::size_t>(written);
      continue;
    }
    const int error = errno;
    if (written < 0 && error == EINTR) continue;
    if (written < 0 && error == EAGAIN) {
      if (const auto fault = wait_until_writable(); fault != PrinterFault::none) return fault;
      continue;
    }
    if (written < 0 && error == EPIPE) {
      // The reader went away: the next try opens the device again and goes on from here.
      ::close(descriptor);
      descriptor = -1;
    }
    return written < 0 ? failed(error) : PrinterFault::device_fault;
  }
  pending_text.clear();
  pending_bytes.clear();
  pending_done = 0;
  return PrinterFault::none;
}

// The same text again after a fault finishes it: a retry neither loses nor repeats a line.
PrinterFault Printer::Impl::write_to_device(std::string_view text) {
  if (pending_bytes.empty() || pending_text != text) {
    // A new text: whatever was left of another one was given up by the caller.
    pending_text = std::string(text);
    pending_bytes = cp437_to_utf8(text);
    pending_done = 0;
  }
  return finish_pending();
}

// A text is taken whole or not at all: what was gathered before it goes out first, and a fault
// there leaves the text to the caller's retry. Taken texts are never given up.
PrinterFault Printer::Impl::write_to_job_file(std::string_view text) {
  auto bytes = cp437_to_utf8(text);
  if (!pending_bytes.empty() || gathered.size() + bytes.size() > JOB_FILE_PIECE) {
    if (const auto fault = write_gathered(); fault != PrinterFault::none) return fault;
  }
  gathered += bytes;
  return PrinterFault::none;
}

// Everything taken for the job file, onto the disk; a fault keeps what did not get out.
PrinterFault Printer::Impl::write_gathered() {
  if (pending_bytes.empty()) {
    pending_bytes.swap(gathered);
    pending_done = 0;
  }
  if (const auto fault = finish_pending(); fault != PrinterFault::none) return fault;
  if (gathered.empty()) return PrinterFault::none;
  pending_bytes.swap(gathered);
  return finish_pending();
}

PrinterFault Printer::Impl::end_job(bool stopped) {
  if (device) {
    pending_text.clear();
    pending_bytes.clear();
    pending_done = 0;
  } else if (const auto fault = write_gathered(); fault != PrinterFault::none) {
    return fault;
  }
  PrintedJob job;
  job.place = device ? *device : job_file;
  job.stopped = stopped;
  if (!device) {
    job.kind = PrintedJob::Kind::job_file;
    job.to = descriptor >= 0 ? plain_file_size(descriptor).value_or(0) : 0;
  } else if (const auto size = descriptor >= 0 ? plain_file_size(descriptor) : std::nullopt;
             size && job_from) {
    job.kind = PrintedJob::Kind::appended_file;
    job.from = std::min(*job_from, *size);
    job.to = *size;
  } else {
    job.kind = PrintedJob::Kind::device;
  }
  if (descriptor >= 0) {
    const int result = ::close(descriptor);
    descriptor = -1;
    if (result != 0 && errno != EINTR) return failed(errno);
  }
  if (!device && std::rename(unfinished().c_str(), job_file.c_str()) != 0) return failed(errno);
  job_open = false;
  last = job.place;
  last_job = job;
  job_from.reset();
  ended_unnoted = true;
  return PrinterFault::none;
}

Printer::Printer(std::optional<std::filesystem::path> device, std::filesystem::path jobs_directory,
                 std::string station)
    : impl_(std::make_unique<Impl>()) {
  impl_->device = std::move(device);
  impl_->jobs_directory = std::move(jobs_directory);
  impl_->prefix = station.empty() ? "JOB" : std::move(station);
}

Printer::~Printer() { abandon_job(); }

PrinterFault Printer::open_job() {
  auto& impl = *impl_;
  if (impl.job_open) return PrinterFault::none;
  impl.problem.clear();
  impl.fault_error = 0;
  const auto fault = impl.device ? impl.open_device() : impl.open_job_file();
  if (fault == PrinterFault::none) impl.job_open = true;
  return fault;
}

PrinterFault Printer::write(std::string_view text) {
  auto& impl = *impl_;
  impl.fault_error = 0;
  if (const auto fault = open_job(); fault != PrinterFault::none) return fault;
  return impl.device ? impl.write_to_device(text) : impl.write_to_job_file(text);
}

PrinterFault Printer::close_job(bool stopped) {
  auto& impl = *impl_;
  impl.fault_error = 0;
  if (!impl.job_open) return PrinterFault::none;
  return impl.end_job(stopped);
}

void Printer::abandon_job() {
  auto& impl = *impl_;
  if (!impl.job_open) return;
  if (!impl.device) (void)impl.write_gathered();
  if (impl.descriptor >= 0) ::close(impl.descriptor);
  impl.descriptor = -1;
  impl.pending_text.clear();
  impl.pending_bytes.clear();
  impl.pending_done = 0;
  impl.gathered.clear();
  impl.job_open = false;
  impl.job_from.reset();
}

void Printer::end_capture() { (void)close_job(); }

void Printer::note_spool_settings(const SpoolSettings& settings) {
  auto& impl = *impl_;
  // A job given up before it printed (a printer that was never ready) went nowhere: noted, it
  // would stand in the spool notes as handed over.
  if (!std::exchange(impl.ended_unnoted, false)) return;
  std::filesystem::path path;
  if (impl.device) {
    // Jobs on a device run together; their settings are noted one line per hand-off.
    path = impl.jobs_directory / (impl.device->filename().string() + ".spool");
  } else if (!impl.last.empty()) {
    path = impl.last;
    path.replace_extension(".spool");
  } else {
    return;
  }
  if (!impl.planted_in_jobs_place().empty()) return;
  if (make_shared_folder(path.parent_path())) return;
  const auto line = "printer=" + std::to_string(settings.printer) +
                    " copies=" + std::to_string(settings.copies) +
                    " form=" + std::to_string(settings.form) +
                    " banner=" + (settings.banner ? "yes" : "no") + "\n";
  if (!impl.device) {
    (void)write_whole_file(path, line);
    return;
  }
  if (auto opened = open_in_place(path, InPlace::append)) (void)opened.file.write(line);
}

std::filesystem::path Printer::last_job() const { return impl_->last; }

const std::string& Printer::problem() const { return impl_->problem; }

std::optional<PrinterFaultCause> Printer::fault_cause() const {
  const auto& impl = *impl_;
  if (impl.fault_error == 0) return std::nullopt;
  return PrinterFaultCause{impl.fault_error, impl.device ? *impl.device : impl.job_file};
}

const PrintedJob& Printer::last_printed_job() const { return impl_->last_job; }

bool Printer::writes_to_device() const { return impl_->device.has_value(); }

std::filesystem::path Printer::place() const {
  return impl_->device ? *impl_->device : impl_->jobs_directory;
}

void Printer::set_write_wait(std::chrono::milliseconds wait) { impl_->write_wait = wait; }

namespace {

constexpr std::string_view KIND_WORDS[] = {"none", "file", "appended", "device"};
constexpr std::string_view STOPPED_WORD = "stopped";
constexpr std::size_t LONGEST_JOB_NOTE = 8192;

}  // namespace

bool note_last_job(const std::filesystem::path& note, const PrintedJob& job) {
  std::error_code error;
  const auto absolute = std::filesystem::absolute(job.place, error);
  if (error) return false;
  const auto directory = std::filesystem::absolute(note, error).parent_path();
  if (error) return false;
  auto text = absolute.lexically_relative(directory);
  if (text.empty() || *text.begin() == "..") text = absolute;
  // Put in place whole: a note cut off half-way would name no job at all.
  return !write_whole_file(
      note, text.string() + "\n" + std::string(KIND_WORDS[static_cast<int>(job.kind)]) + " " +
                std::to_string(job.from) + " " + std::to_string(job.to) +
                (job.stopped ? std::string(" ") + std::string(STOPPED_WORD) : std::string{}) +
                "\n");
}

PrintedJob noted_last_job(const std::filesystem::path& note) {
  const auto text = read_whole_file(note, LONGEST_JOB_NOTE);
  if (!text) {
    if (text.problem->missing()) return {};
    throw FileRefused(*text.problem);
  }
  const auto end = text.bytes.find('\n');
  const std::filesystem::path place(text.bytes.substr(0, end));
  if (place.empty()) return {};
  PrintedJob job;
  job.place = place.is_absolute() ? place : note.parent_path() / place;
  // The second line: the kind and the job's bytes. A note without it names a job file.
  job.kind = PrintedJob::Kind::job_file;
  if (end == std::string::npos) return job;
  std::istringstream rest(text.bytes.substr(end + 1));
  std::string word;
  std::uint64_t from = 0, to = 0;
  if (!(rest >> word >> from >> to) || from > to) return job;
  for (std::size_t kind = 1; kind < std::size(KIND_WORDS); ++kind) {
    if (word == KIND_WORDS[kind]) job.kind = static_cast<PrintedJob::Kind>(kind);
  }
  job.from = from;
  job.to = to;
  job.stopped = rest >> word && word == STOPPED_WORD;
  return job;
}

}  // namespace kelto::platform
