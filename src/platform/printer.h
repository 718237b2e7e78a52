// The printer: a path that is appended to (a file, a FIFO or a device), or by default one text
// file per job in DATA/printed/, which appears under its name only when the job closes whole.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelto::platform {

// A device that cannot be reached is a timeout (a FIFO nobody reads), a full disk is out of
// paper, and anything else a device fault.
enum class PrinterFault { none, timeout, device_fault, out_of_paper };

// Where a finished job went. A job file holds the job alone; a plain file named as the printer
// gathers job after job, and the job is the bytes from `from` to `to` of it; a FIFO or a device
// keeps nothing that could be read back. A job the operator stopped is finished all the same
// (what got out stays), but is never a whole report.
struct PrintedJob {
  enum class Kind { none, job_file, appended_file, device };
  Kind kind = Kind::none;
  std::filesystem::path place;
  std::uint64_t from = 0, to = 0;
  bool stopped = false;
  bool operator==(const PrintedJob&) const = default;
};

// Why the last fault came, as the system said it, and what was being written then: the printer's
// path, or the job file under its finished name.
struct PrinterFaultCause {
  int error = 0;
  std::filesystem::path place;
};

// Copies, form and banner of a network hand-off, noted beside the job.
struct SpoolSettings {
  int printer = 0;
  int copies = 0;
  int form = 0;
  bool banner = false;
};

class Printer {
 public:
  // `device` empty: one job file in `jobs_directory` per job, named after `station` and a
  // sequence number, so that stations sharing the directory never clash.
  Printer(std::optional<std::filesystem::path> device, std::filesystem::path jobs_directory,
          std::string station = {});
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  PrinterFault open_job();
  // Writes `text` (code page 437; the printer receives UTF-8) whole, or says why not; a retry
  // with the same text neither loses nor repeats a line. A device gets the text at once, and
  // what got out before a fault is remembered: writing the same text again finishes it. A job
  // file gathers the texts and takes them in pieces of 64 KiB: a fault while a piece goes out
  // leaves the new text untaken, and writing it again first finishes the piece. Without an open
  // job, one is opened first.
  PrinterFault write(std::string_view text);
  // Ends the job, after the texts still gathered; a job file appears under its name only now. A
  // fault leaves the job open with nothing lost, and closing again retries. `stopped`: the
  // operator stopped the job before the report's end.
  PrinterFault close_job(bool stopped = false);
  // Ends a job that was cut short. A device keeps what it printed, as paper would; a job file
  // keeps what got out under its unfinished name, so that nobody takes it for a whole report.
  void abandon_job();
  // The network hand-off: ends the current job, so the next output starts a new one.
  void end_capture();
  // Writes the settings of the job that last ended beside it (JOB.spool); a failure here is
  // not examined, as no failure of the network print services is.
  void note_spool_settings(const SpoolSettings& settings);
  // Where the last finished job went, for the menu.
  std::filesystem::path last_job() const;
  const PrintedJob& last_printed_job() const;
  // What refused the job when the fault was a file of the data directory in the way (a link
  // planted for the jobs' folder, say); empty otherwise.
  const std::string& problem() const;
  // The system's reason for the last fault, when it gave one; nullopt for a printer that did not
  // answer in time.
  std::optional<PrinterFaultCause> fault_cause() const;

  // True when the printer is a device (or a file or FIFO named as one), which a write may wait
  // for, rather than the job files.
  bool writes_to_device() const;
  // The device, or the folder of the job files.
  std::filesystem::path place() const;
  // How long a write waits for a printer that takes nothing before it reports a timeout.
  void set_write_wait(std::chrono::milliseconds wait);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A station's last finished job, noted in a small file of the station's in the data directory so
// that it is known again when the ledger starts anew: its place, and on the next line its kind
// and the bytes that are its own. A job inside that directory is noted by its place in it, so
// that the note holds when the directory is copied elsewhere; a job the operator stopped says so
// after its bytes. False when the note could not be written.
bool note_last_job(const std::filesystem::path& note, const PrintedJob& job);
// The job the note names; kind none when there is no note. A note that is there but cannot be
// taken (a link, a FIFO) throws FileRefused naming it.
PrintedJob noted_last_job(const std::filesystem::path& note);

}  // namespace kelto::platform
