// Report output to the printer or the station's report file, with the printer retry, the page
// rule, the suspend and stop keys, and the network print hand-off.
#include "frame/report_output.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "frame/errors.h"
#include "frame/picture.h"
#include "frame/recovery.h"
#include "frame/screen.h"
#include "frame/services.h"
#include "platform/code_page.h"
#include "platform/data_directory_files.h"

namespace kelto::frame {
namespace {

constexpr int SPOOL_FLAGS_BANNER = 232;
constexpr int SPOOL_FLAGS_PLAIN = 104;

int printer_error_number(platform::PrinterFault fault) {
  switch (fault) {
    case platform::PrinterFault::timeout:
      return ERR_DEVICE_TIMEOUT;
    case platform::PrinterFault::out_of_paper:
      return ERR_OUT_OF_PAPER;
    default:
      return ERR_DEVICE_FAULT;
  }
}

// Why the printer is not ready, when the system said why: the disk holding the job is full, or
// the job's file cannot be written. A printer that did not answer in time has no more to say. The
// reason comes whole and short enough for the status row, where the place is left out when it
// would not fit.
struct FaultReason {
  std::string whole;
  std::string status_row;
};
FaultReason fault_reason(const Frame& frame, platform::PrinterFault fault) {
  const auto cause = frame.printer.fault_cause();
  if (!cause || fault == platform::PrinterFault::timeout) return {};
  const auto place = job_place(frame, cause->place);
  const bool full = platform::no_room_left(cause->error);
  FaultReason reason;
  reason.whole = full ? "The disk holding the job is full: " + place + " cannot be written."
                      : place + " cannot be written: " + std::strerror(cause->error) + ".";
  if (reason.whole.size() <= STATUS_LINE_WIDTH) {
    reason.status_row = reason.whole;
  } else {
    reason.status_row = full ? "The disk holding the job is full: the job cannot be written."
                             : "The job's file cannot be written.";
  }
  return reason;
}

// A place inside the data directory by its name there, any other by its whole path.
std::filesystem::path place_in_data_directory(const Frame& frame,
                                              const std::filesystem::path& job) {
  const auto inside = job.lexically_relative(frame.hand_over.common.DataDirectory);
  return inside.empty() || *inside.begin() == ".." ? job : inside;
}

// The printer as the operator set it up: the device, or the folder of job files.
std::string printer_place(const Frame& frame) {
  const auto cause = frame.printer.fault_cause();
  const auto place = cause && !cause->place.empty() ? cause->place : frame.printer.place();
  return place_in_data_directory(frame, place).string();
}

std::string capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

// The decimal text of a 3-character field as a number; blank is 0, -1 when it is not a number.
int field_number(std::string_view text) {
  int value = 0;
  bool digits = false;
  for (const char c : text) {
    if (c == ' ' && !digits) continue;
    if (c < '0' || c > '9') return c == ' ' ? value : -1;
    value = value * 10 + (c - '0');
    digits = true;
  }
  return value;
}

}  // namespace

ReportHeaderLines build_report_header_lines(std::string_view title, int left,
                                            std::string_view module_code, std::string& company,
                                            int width) {
  ReportHeaderLines lines;
  const auto blanks = [](int count) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
  };
  lines.line1 = blanks(left - 1) + "\\     \\  \\   \\" + blanks(width - left - 22) + "Page ####";
  const int title_length = static_cast<int>(title.size());
  int p = (width - title_length) / 2 + 1;
  if (title_length + p <= width - 10 && p >= left + 16) {
    lines.line1.replace(static_cast<std::size_t>(p - 1), title.size(), title);
  }
  lines.line2 = blanks(width);
  const auto code = std::string(module_code.substr(0, 2));
  lines.line2.replace(static_cast<std::size_t>(left - 1), code.size(), code);

  for (auto& c : company) {
    if (c == '\0') c = ' ';
  }
  const auto first = company.find_first_not_of(' ');
  company = first == std::string::npos
                ? ""
                : company.substr(first, company.find_last_not_of(' ') - first + 1);
  const int company_length = static_cast<int>(company.size());
  p = (width - company_length) / 2 + 1;
  if (company_length + p < width && p > left + 3) {
    lines.line2.replace(static_cast<std::size_t>(p - 1), company.size(), company);
  }
  return lines;
}

// Where the lines go: the printer, or the report file that the viewer shows afterwards. The
// report file is written a whole block at a time, the lines that run past a block kept for the
// next: writes that begin and end on the file's pages take them whole, where writes of whole
// lines would begin and end inside pages, and so cost more to write, to read back and to drop.
struct ReportOutput::Sink {
  static constexpr std::size_t BLOCK = 64 * 1024;
  platform::DataFile file;
  std::filesystem::path path;
  std::string gathered;

  bool write(std::string_view text, bool line_end) {
    gathered += text;
    if (line_end) gathered += '\n';
    if (gathered.size() < BLOCK) return true;
    const auto whole = gathered.size() - gathered.size() % BLOCK;
    const bool written = file.write(std::string_view(gathered).substr(0, whole));
    gathered.erase(0, whole);
    return written;
  }
  bool flush() {
    const bool written = file.write(gathered);
    gathered.clear();
    return written;
  }
};

ReportOutput::ReportOutput(Frame& frame, const OutputBlock& block)
    : TimeText(frame.TimeText), frame_(frame), block_(block), sink_(std::make_unique<Sink>()) {
  frame_.output_block = block;
  file_number_ = get_free_file_number(frame_);
  if (block_.to_screen()) {
    sink_->path =
        std::filesystem::path(frame_.common().DataDirectory) / ("REPORT." + frame_.StationCode);
    frame_.report_output_name = platform::shown_in_code_page(sink_->path.string());
    // Written where it stands, never through a link or into anything but a plain file.
    auto opened = platform::open_in_place(sink_->path, platform::InPlace::truncate);
    if (!opened) {
      throw RunTimeError(ERROR_REPORT_FILE,
                         "the report file cannot be written: " +
                             platform::shown_in_code_page(opened.problem->text()),
                         FailedIn::file(sink_->path.string()));
    }
    sink_->file = std::move(opened.file);
  } else {
    frame_.report_output_name = "LPT1:";
    retry_printer([&] { return frame_.printer.open_job(); });
  }
  open_ = true;
}

ReportOutput::~ReportOutput() {
  if (open_) {
    // Left by an error: the recovery has the word. The job did not finish, and is never offered
    // as a finished one.
    (void)sink_->file.close();
    if (!block_.to_screen()) frame_.printer.abandon_job();
    release_file_number(frame_, file_number_);
  }
}

void ReportOutput::retry_printer(const std::function<platform::PrinterFault()>& attempt) {
  for (;;) {
    const auto fault = attempt();
    if (fault == platform::PrinterFault::none) return;
    const int number = printer_error_number(fault);
    // Without the program's printer step, or once an error screen has been shown, a printer
    // that is not ready is an error like any other; so is a file planted in the jobs' way, which
    // no retry mends.
    const auto reason = fault_reason(frame_, fault);
    if (frame_.program.printer_step == PrinterErrorStep::none || frame_.ErrorScreenShown ||
        !frame_.printer.problem().empty()) {
      throw RunTimeError(number,
                         frame_.printer.problem().empty()
                             ? reason.whole
                             : platform::shown_in_code_page(frame_.printer.problem()),
                         FailedIn::printer(printer_place(frame_)));
    }
    show_status_message_and_confirm(frame_, frame_.common().PrinterNotReadyText, reason.status_row);
    if (frame_.LastKey == platform::KEY_ESC) throw PrinterGivenUp(given_up_lines(reason.whole));
    show_print_control_line();
  }
}

// What was not printed, and why. A device keeps the lines it took, as paper would; a job file
// that did not finish is never a printed report.
std::vector<std::string> ReportOutput::given_up_lines(const std::string& reason) const {
  const auto report =
      frame_.program.report.empty() ? std::string("the report") : frame_.program.report;
  return {capitalised(report) + (printed_some_ ? " was not printed in full." : " was not printed."),
          reason.empty() ? "The printer was not ready." : reason};
}

void ReportOutput::write_line(std::string_view text, bool line_end) {
  // Nearly every line holds no control character: it is written as it stands, uncopied.
  if (!platform::first_control_character(text)) return write_piece(text, line_end);
  std::string line(text);
  platform::blank_control_characters(line);
  write_piece(line, line_end);
}

void ReportOutput::write_printer_codes(std::string_view codes, bool line_end) {
  write_piece(codes, line_end);
}

void ReportOutput::write_piece(std::string_view piece, bool line_end) {
  if (block_.to_screen()) {
    errno = 0;  // so that a failed write's reason is its own
    if (!sink_->write(piece, line_end)) fail_report_file();
    return;
  }
  // The printer takes the line and its end in one write, so that a retry never splits them.
  std::string whole(piece);
  if (line_end) whole += '\n';
  // A device may keep the write waiting: no snapshot of the data files is held meanwhile.
  if (frame_.printer.writes_to_device()) frame_.files.end_shared_read();
  retry_printer([&] { return frame_.printer.write(whole); });
  if (frame_.printer.writes_to_device()) printed_some_ = true;
}

void ReportOutput::reserve_page_lines() {
  if (LinesUsed + LinesNeeded > LinesPerPage) {
    if (page_footer) page_footer();
    if (page_heading) page_heading();
  }
  LinesUsed += LinesNeeded;
}

std::string ReportOutput::header_line1(const ReportHeaderLines& header) {
  ++PageNumber;
  return print_using(header.line1, {PrintItem::text_item(DateText), PrintItem::text_item(TimeText),
                                    PrintItem::number_item(PageNumber)});
}

void ReportOutput::begin_page(std::string_view page_start, bool eject_line_end) {
  if (PageNumber > 0) write_printer_codes(frame_.common().PrintEjectString, eject_line_end);
  write_printer_codes(page_start);
}

void ReportOutput::show_print_control_line() {
  clear_status_lines(frame_);
  show_status_message(frame_, SuspendText);
  flush_keyboard(frame_);
  // Shown at once: a printer that takes its time holds the next write, and the operator must
  // see the keys that stop it before then.
  frame_.terminal.refresh();
}

void ReportOutput::poll_print_keys() {
  const auto key = frame_.terminal.read_key(false);
  if (!key) return;
  frame_.LastKey = *key;
  if (*key == platform::KEY_ESC) {
    frame_.CancelFlag = true;
    stopped_ = true;
  } else if (*key == platform::function_key(10)) {
    clear_status_lines(frame_);
    show_status_message(frame_, CONTINUE_TEXT);
    flush_keyboard(frame_);
    // Waits for F10 again. Nobody can press it in an unattended run or once the terminal's input
    // has ended: printing then goes straight on.
    while (frame_.terminal.attended() && !frame_.terminal.input_ended()) {
      const auto next = frame_.terminal.read_key(true);
      if (next && *next == platform::function_key(10)) break;
    }
    show_print_control_line();
  }
}

void ReportOutput::finish_report_output() {
  if (page_footer) page_footer();
  write_printer_codes(frame_.common().PrintEndString, false);
  write_printer_codes(frame_.common().PrintEjectString);
}

void ReportOutput::print_terminated_note(bool with_indent) {
  if (!stopped_) return;
  write_line((with_indent ? std::string(42, ' ') : std::string{}) + std::string(TERMINATED_TEXT));
}

void ReportOutput::close() {
  if (!open_) return;
  open_ = false;
  release_file_number(frame_, file_number_);
  if (block_.to_screen()) {
    errno = 0;
    if (!sink_->flush() || !sink_->file.close()) fail_report_file();
    return;
  }
  // Closed by the error exit: the report was cut short, and its job is never a finished one.
  if (frame_.RecoveryStage > 0) {
    frame_.printer.abandon_job();
    return;
  }
  retry_printer([&] { return frame_.printer.close_job(stopped_); });
  note_finished_job(frame_);
}

void ReportOutput::fail_report_file() {
  const int reason = errno;
  (void)sink_->file.close();
  std::error_code ignored;
  std::filesystem::remove(sink_->path, ignored);
  throw RunTimeError(
      ERROR_REPORT_FILE,
      frame_.report_output_name + (reason != 0 ? ": " + std::string(std::strerror(reason)) : ""),
      FailedIn::file(sink_->path.string()));
}

// A path is UTF-8, as the system gives it; the screens and messages are in the code page.
std::string job_place(const Frame& frame, const std::filesystem::path& job) {
  return platform::shown_in_code_page(place_in_data_directory(frame, job).string());
}

std::string place_within(std::string_view place, std::size_t room) {
  constexpr std::string_view CUT = "...";
  if (place.size() <= room) return std::string(place);
  if (room <= CUT.size()) return std::string(CUT.substr(0, room));
  return std::string(CUT) + std::string(place.substr(place.size() - (room - CUT.size())));
}

std::string job_whereabouts(const std::filesystem::path& job) {
  std::error_code unseen;  // looked at without a throw: the type found says what is there
  const auto status = std::filesystem::symlink_status(job, unseen);
  if (std::filesystem::exists(status)) return "";
  if (status.type() == std::filesystem::file_type::not_found) return " (no longer there)";
  // The reason would cut the menu's line at the screen's edge; V gives it in full.
  return " (cannot be reached)";
}

std::optional<std::string> build_spool_request(const OutputBlock& block) {
  const int copies = field_number(block.copies);
  const int form = field_number(block.form);
  if (copies < 0 || copies > 255 || form < 0 || form > 255) return std::nullopt;
  std::string request(23, '\0');
  request[0] = 21;
  request[2] = 2;
  request[3] = static_cast<char>(block.banner == 'Y' ? SPOOL_FLAGS_BANNER : SPOOL_FLAGS_PLAIN);
  request[4] = 8;
  request[5] = static_cast<char>(block.destination - '0');
  request[6] = static_cast<char>(copies);
  request[7] = static_cast<char>(form);
  if (block.banner == 'Y') request.replace(9, 5, "KELTO");
  return request;
}

void hand_off_network_printing(Frame& frame) {
  if (frame.NetworkType != 1) return;
  frame.printer.end_capture();
  note_finished_job(frame);
  const auto& block = frame.output_block;
  if (!block.to_network_printer()) return;
  const auto request = build_spool_request(block);
  if (!request) {
    throw error_in_nothing(ERR_OVERFLOW, "copies \"" + block.copies + "\" or form \"" + block.form +
                                             "\" is above 255");
  }
  frame.printer.note_spool_settings(
      {block.destination - '0', static_cast<unsigned char>((*request)[6]),
       static_cast<unsigned char>((*request)[7]), block.banner == 'Y'});
}

}  // namespace kelto::frame
