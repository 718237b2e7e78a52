// Report output: the printer or the station's report file, the two standard page header lines,
// the page reservation rule, the suspend and stop keys, and the network print hand-off.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"
#include "frame/navigation.h"
#include "frame/output_block.h"

namespace kelto::frame {

inline constexpr std::string_view TERMINATED_TEXT =
    "*****  PRINTING TERMINATED BY THE OPERATOR *****";
inline constexpr std::string_view SUSPEND_TEXT =
    "Press <F10> to suspend printing.  Press <Esc> to terminate printing.";
inline constexpr std::string_view CONTINUE_TEXT = "Press <F10> to continue printing.";

struct ReportHeaderLines {
  std::string line1;  // a picture: date field, time field, title, "Page ####"
  std::string line2;
};
// `company` is cleaned in place: code 0 becomes a blank, surrounding blanks go.
ReportHeaderLines build_report_header_lines(std::string_view title, int left,
                                            std::string_view module_code, std::string& company,
                                            int width);

class ReportOutput {
 public:
  // Opens the printer or the report file DATA/REPORT.<station>, as the block's destination says.
  ReportOutput(Frame& frame, const OutputBlock& block);
  ~ReportOutput();
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;

  // Writes one line (and its line end unless `line_end` is false). A printer that is not ready
  // goes through the program's printer-error step: the same line is tried again, or given up.
  // A control character in the text (codes 0 to 31 and 127) is written as a blank: a record that
  // holds one must not act on the printer or the terminal, nor split the line.
  void write_line(std::string_view text, bool line_end = true);
  // Writes the printer control strings of the CommonBlock (eject, set-up, end) as they are.
  void write_printer_codes(std::string_view codes, bool line_end = true);

  // The page reservation rule, calling the program's footer and heading when the page is full.
  std::function<void()> page_footer;
  std::function<void()> page_heading;
  void reserve_page_lines();
  // Line 1 of the header filled with the date, the time and the next page number.
  std::string header_line1(const ReportHeaderLines& header);

  // The page heading's opening: the eject string from the second page on, then `page_start`, a
  // printer control string.
  void begin_page(std::string_view page_start, bool eject_line_end = true);

  // The status line while printing: SuspendText, which a program may shorten.
  void show_print_control_line();
  // One look at the keyboard: Esc stops the printing, F10 suspends it until F10 again.
  void poll_print_keys();
  // The page footer, then the end and eject strings.
  void finish_report_output();
  void print_terminated_note(bool with_indent);
  // Closes the output; a report file that could not be written in full is an error. Closed by
  // the error exit, a printed job is given up as cut short.
  void close();

  const OutputBlock& block() const { return block_; }
  bool stopped() const { return stopped_; }

  std::string_view SuspendText = SUSPEND_TEXT;
  int LinesPerPage = 60;
  int LinesUsed = 0;
  int LinesNeeded = 0;
  int PageNumber = 0;
  std::string DateText;  // 7 characters for the header, "30DEC26"
  std::string TimeText;  // "HH:MM"

 private:
  void write_piece(std::string_view piece, bool line_end);
  // Runs a printer step until it succeeds, through the program's printer-error step.
  void retry_printer(const std::function<platform::PrinterFault()>& attempt);
  // A report file that could not be written in full is taken away, so that no one views it as a
  // finished report, and the error raised.
  [[noreturn]] void fail_report_file();
  std::vector<std::string> given_up_lines(const std::string& reason) const;

  Frame& frame_;
  OutputBlock block_;
  int file_number_ = 0;
  bool stopped_ = false;
  bool open_ = false;
  bool printed_some_ = false;  // a device has taken lines of this job
  struct Sink;
  std::unique_ptr<Sink> sink_;
};

// Where a printed job went, as the operator finds it: a job file by its place in the data
// directory ("printed/JOB-000005.txt"), a printer by its path; in the code page, for a screen.
std::string job_place(const Frame& frame, const std::filesystem::path& job);
// A place shown where only `room` characters are left on its row: whole when it fits, else as
// much of its end as fits after "...", so that the file's name is there and what is shown is
// plainly not the whole path.
std::string place_within(std::string_view place, std::size_t room);
// What is said beside a printed job's place: nothing while it is there, " (no longer there)" when
// it is gone, and " (cannot be reached)" when this login cannot reach it (a folder of another
// login's on its way), for which V says why.
std::string job_whereabouts(const std::filesystem::path& job);

// The network hand-off of the printed job of frame.output_block (only on network type 1): the
// job is closed and handed to the queue, and a digit destination gets its spool settings.
void hand_off_network_printing(Frame& frame);
// The spool-settings request of the hand-off, 23 bytes; nullopt when copies or form do not fit
// their byte (above 255), which is refused rather than wrapped.
std::optional<std::string> build_spool_request(const OutputBlock& block);

}  // namespace kelto::frame
