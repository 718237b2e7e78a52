// Printing the stored unposted entries report and confirming it.
#include "journals/unposted_entries_list.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "frame/errors.h"
#include "frame/report_output.h"
#include "frame/screen.h"
#include "frame/services.h"
#include "journals/journal_screen.h"
#include "platform/code_page.h"
#include "platform/data_directory_files.h"
#include "posting/number_value.h"

namespace kelto::journals {
namespace {

using frame::RunTimeError;

constexpr std::string_view END_MARK = "$$END";
constexpr std::string_view PAGE_WORD = "Page";
constexpr std::size_t PAGE_WORD_FROM = 59;  // column 60
constexpr std::string_view BANNER = " PRINTING UNPOSTED JOURNAL ENTRIES ";
constexpr std::string_view SUSPEND_TEXT = "Press <F10> to suspend printing.";
constexpr int QUESTION_ROW_WIDTH = 79;
constexpr std::string_view ANSWERS =
    "Y printed correctly: delete it.  N print it again.  Esc keep it.";

struct UnpostedPrintout {
  std::filesystem::path report_file;
  std::string report_place;  // the report file's path in the code page, as the screens name it
  frame::OutputBlock block;
  platform::DataFile input;
  // The report as it was printed: only that one is deleted.
  std::optional<platform::FileVersion> printed;
  std::optional<platform::LineReader> lines;
  int input_number = 0;
  std::unique_ptr<frame::ReportOutput> output;
  EndedJob job;  // where the last printing went
  bool print_again = true;
};

void open_unposted_report_file(frame::Frame& frame, UnpostedPrintout& printout) {
  printout.input_number = frame::get_free_file_number(frame);
  // Never through a link, nor waiting on a FIFO: only the plain file the load put there.
  auto opened = platform::open_for_reading(printout.report_file);
  if (!opened) {
    const bool missing = opened.problem->missing();
    throw RunTimeError(
        missing ? frame::ERR_FILE_NOT_FOUND : frame::ERR_FILE_ACCESS,
        missing ? printout.report_place : platform::shown_in_code_page(opened.problem->text()),
        frame::FailedIn::file(printout.report_file.string()));
  }
  printout.input = std::move(opened.file);
  printout.printed = printout.input.version();
  printout.lines.emplace(printout.input);
  frame.CancelFlag = false;
}

// A line of the report file without its line end (CR LF or LF); past the last line is an error.
std::string read_report_line(UnpostedPrintout& printout) {
  std::string line;
  if (!printout.lines->next(line)) {
    if (printout.lines->error() != 0) {
      throw RunTimeError(frame::ERR_FILE_ACCESS,
                         printout.report_place + ": " + std::strerror(printout.lines->error()),
                         frame::FailedIn::file(printout.report_file.string()));
    }
    throw RunTimeError(frame::ERR_INPUT_PAST_END,
                       printout.report_place + " ends without a \"$$END\" line",
                       frame::FailedIn::file(printout.report_file.string()));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void close_unposted_report_files(frame::Frame& frame, UnpostedPrintout& printout) {
  if (printout.output) {
    auto closing = std::move(printout.output);
    closing->close();
  }
  printout.lines.reset();
  (void)printout.input.close();
  if (printout.input_number != 0) {
    frame::release_file_number(frame, printout.input_number);
    printout.input_number = 0;
  }
}

// The tests made before a line is printed: the printing keys, the end mark, a page start.
// Returns true when the copy is done.
bool examine_before_printing(frame::Frame& frame, UnpostedPrintout& printout,
                             std::string_view line) {
  auto& output = *printout.output;
  frame.CancelFlag = false;
  output.poll_print_keys();
  if (frame.CancelFlag) return true;
  const auto marks = examine_report_line(line);
  if (marks.page_start) {
    if (marks.page_number > 1) output.write_printer_codes(frame.common().PrintEjectString);
    output.write_printer_codes(frame.common().PrintEndString);
  }
  return marks.end;
}

void print_stored_report(frame::Frame& frame, UnpostedPrintout& printout) {
  printout.job = {};
  open_unposted_report_file(frame, printout);
  // Always the printer: the destination serves only the network hand-off.
  auto printer_block = printout.block;
  if (printer_block.to_screen()) printer_block.destination = 'L';
  printout.output = std::make_unique<frame::ReportOutput>(frame, printer_block);
  auto& output = *printout.output;
  output.SuspendText = SUSPEND_TEXT;
  frame::show_printing_banner(frame, BANNER);
  output.show_print_control_line();

  auto line = read_report_line(printout);
  while (!examine_before_printing(frame, printout, line)) {
    output.write_line(line);
    line = read_report_line(printout);
  }
  if (output.stopped()) frame::note_outcome(frame, frame::OUTCOME_REFUSED);
  const auto& common = frame.common();
  output.write_printer_codes(common.PrintEndString + common.PrintEjectString);
  close_unposted_report_files(frame, printout);
  printout.job = printed_job(frame);
}

// A report that Y cannot delete is said to be kept, and why, in a message and not on an error
// screen (the outcome is still an error): after the list's own error screen (a report this login
// may not read, say) the question is the last step, and a further error screen would only wait
// for a key with nothing said.
void keep_report(frame::Frame& frame, const std::string& why) {
  frame::note_outcome(frame, frame::OUTCOME_ERROR);
  frame::show_message_and_wait(frame, why + "; it is kept.", frame::MessageWaitEnd::keep_going);
}

// Y deletes the report that was printed and no other: a load may have put a new one in its
// place while the question waited, and that one waits for a printing of its own.
void delete_printed_report(frame::Frame& frame, const UnpostedPrintout& printout) {
  const auto name = printout.report_file.filename().string();
  {
    auto now = platform::open_for_reading(printout.report_file);
    if (!now) {
      if (!now.problem->missing()) {
        keep_report(frame, platform::shown_in_code_page(now.problem->text(name)));
      }
      return;
    }
    if (!printout.printed || now.file.version() != printout.printed) {
      frame::note_outcome(frame, frame::OUTCOME_REFUSED);
      frame::show_message_and_wait(frame, name + " changed while the question waited: it is kept.",
                                   frame::MessageWaitEnd::keep_going);
      return;
    }
  }
  std::error_code error;
  std::filesystem::remove(printout.report_file, error);
  if (error) keep_report(frame, name + " cannot be deleted: " + error.message());
}

bool stored_report_there(const UnpostedPrintout& printout) {
  std::error_code unseen;
  return std::filesystem::exists(std::filesystem::symlink_status(printout.report_file, unseen));
}

// No report waits: the last was confirmed and deleted, or no other module has left one yet. That
// is no failure of the list's, and nothing is printed.
void say_nothing_to_list(frame::Frame& frame, const UnpostedPrintout& printout) {
  frame::note_outcome(frame, frame::OUTCOME_REFUSED);
  frame::show_message_and_wait(
      frame,
      "There is nothing to list: no unposted entries report waits for station " +
          frame.StationCode + " (" + printout.report_file.filename().string() +
          ").  A report is deleted once it is confirmed as printed; the next comes when the "
          "other modules leave one.",
      frame::MessageWaitEnd::keep_going);
}

// After every printing, and after an error: the print job handed off, then the question. Only
// "Y" deletes the report file, whether the printing went well or not.
void confirm_printout_and_delete(frame::Frame& frame, UnpostedPrintout& printout) {
  frame::hand_off_network_printing(frame);
  auto& common = frame.common();
  common.OptionsString.clear();
  common.PrintRequestText1.clear();
  common.PrintRequestText2.clear();
  printout.print_again = false;
  // With no stored report (the error was that it is not there) there is nothing to ask about.
  if (!stored_report_there(printout)) return;
  // A job stopped part way or cut short holds only the report's beginning: what the report held
  // after it goes with it.
  const bool whole = !printout.job.place.empty() && !printout.job.stopped;
  const PrintedQuestion question{printout.job,
                                 "Y deletes the stored report " +
                                     printout.report_file.filename().string() + " for good" +
                                     (whole ? "." : ", the part not printed too."),
                                 ANSWERS};
  switch (ask_report_printed_correctly(frame, QUESTION_ROW_WIDTH, question)) {
    case PrintedAnswer::yes:
      delete_printed_report(frame, printout);
      break;
    case PrintedAnswer::no:
      printout.print_again = true;
      break;
    case PrintedAnswer::escape:
      // The report is kept: the job was not done in full.
      frame::note_outcome(frame, frame::OUTCOME_REFUSED);
      break;
  }
}

}  // namespace

ReportLineMarks examine_report_line(std::string_view line) {
  ReportLineMarks marks;
  marks.end = line.starts_with(END_MARK);
  if (line.size() > PAGE_WORD_FROM && line.find(PAGE_WORD, PAGE_WORD_FROM) != line.npos) {
    marks.page_start = true;
    // The number follows the word, however many figures it has: read from a fixed column, page
    // 100 would be 0 and go out without its eject.
    marks.page_number = posting::whole_value(line.substr(line.rfind(PAGE_WORD) + PAGE_WORD.size()));
  }
  return marks;
}

frame::ProgramDefinition unposted_entries_list_program() {
  return {"LDRPENDG", 8, frame::RecoveryForm::stack_kept, frame::PrinterErrorStep::retry_or_give_up,
          "the unposted entries list"};
}

frame::NextProgram run_unposted_entries_printout(frame::Frame& frame) {
  auto& common = frame.common();
  common.ReturnProgramName = common.MenuProgramName;
  common.ProgramTitle = "Unposted Journal Entries List";
  frame::clear_screen_with_frame(frame);
  common.HandOverCode = "2";

  auto printout = std::make_shared<UnpostedPrintout>();
  printout->report_file =
      std::filesystem::path(common.DataDirectory) / ("UNPST" + frame.StationCode + ".RPT");
  printout->report_place = platform::shown_in_code_page(printout->report_file.string());
  printout->block = frame::read_output_block(common.OptionsString, 1);
  frame.output_block = printout->block;
  // After an error the files are closed and the question is still asked.
  frame.close_list = [printout](frame::Frame& f) { close_unposted_report_files(f, *printout); };
  frame.end_of_report_step = [printout](frame::Frame& f) {
    confirm_printout_and_delete(f, *printout);
  };

  while (printout->print_again) {
    if (!stored_report_there(*printout)) {
      say_nothing_to_list(frame, *printout);
      confirm_printout_and_delete(frame, *printout);
      break;
    }
    {
      // Each printout reads the books as they stood at its first read.
      const auto snapshot = frame.files.hold_snapshot();
      print_stored_report(frame, *printout);
    }
    confirm_printout_and_delete(frame, *printout);
  }
  return {common.ReturnProgramName};
}

}  // namespace kelto::journals
