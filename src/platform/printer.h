// The printer: a path that is appended to (a file, a FIFO or a device), or by default one text
// file per job in DATA/printed/, completed when the job closes.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelto::platform {

enum class PrinterFault { none, timeout, device_fault, out_of_paper };

// Copies, form and banner of a network hand-off, noted beside the job.
struct SpoolSettings {
  int printer = 0;
  int copies = 0;
  int form = 0;
  bool banner = false;
};

class Printer {
 public:
  // `device` empty: one job file in `jobs_directory` per job.
  Printer(std::optional<std::filesystem::path> device, std::filesystem::path jobs_directory);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Each call either writes all of `text` or none of it and says why; a retry is safe.
  PrinterFault open_job();
  PrinterFault write(std::string_view text);
  PrinterFault close_job();
  // The network hand-off: ends the current job and starts capturing a new one.
  void end_capture();
  void note_spool_settings(const SpoolSettings& settings);
  // Where the last finished job went, for the menu.
  std::filesystem::path last_job() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelto::platform
