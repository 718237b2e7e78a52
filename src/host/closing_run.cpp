// LDUCLSPD: prints the income statement and then the balance sheet as a closing run, from the
// station's saved report options, showing each screen report before the next one replaces it.
// It closes no period; that is the year end's work.
#include <filesystem>
#include <system_error>

#include "frame/errors.h"
#include "frame/hand_over.h"
#include "frame/navigation.h"
#include "frame/report_output.h"
#include "frame/screen.h"
#include "host/ledger_summary.h"
#include "host/option_values.h"
#include "host/report_viewer.h"
#include "host/road.h"
#include "host/siblings.h"
#include "ledger_files/ledger_file_access.h"
#include "platform/code_page.h"
#include "platform/process.h"

namespace kelto::host {
namespace {

using ledger_files::ReportOptionsRecord;

constexpr int CLOSING_PROGRAM_NUMBER = 2;
constexpr int BALANCE_SHEET_NUMBER = 10;
constexpr int INCOME_STATEMENT_NUMBER = 11;

std::optional<ReportOptionsRecord> saved_report_options(frame::Frame& frame) {
  const auto name = "GLRPO" + frame.StationCode;
  if (frame.common().LedgerModuleFlag == 0 ||
      !data_file_exists(frame.common().DataDirectory, name)) {
    return std::nullopt;
  }
  ledger_files::ReportOptionsFile file;
  frame.request.Operation = platform::OP_OPEN;
  ledger_files::access_with_key(frame, file, 0);
  if (frame.request.Status != platform::STATUS_OK) return std::nullopt;
  frame.request.Operation = platform::OP_GET_FIRST;
  ledger_files::access_with_key(frame, file, 0);
  const bool found = frame.request.Status == platform::STATUS_OK;
  ledger_files::close_data_file(frame, file);
  // A statement's form makes the record blank when it opens; only a statement that ran gives
  // it a period.
  if (!found || file.record.get(ReportOptionsRecord::OptionsMonth).empty()) return std::nullopt;
  return file.record;
}

// The statement's options as the station last used them, and the output block saved with them.
std::string statement_options(std::string_view program, const ReportOptionsRecord& saved) {
  const auto& layout = *options_layout(program);
  std::string options(static_cast<std::size_t>(layout.fields_width()), ' ');
  for (const auto& field : layout.fields) {
    if (field.report_option == ledger_files::ReportOption::period) {
      place_option(options, field,
                   saved.get(ReportOptionsRecord::OptionsMonth) +
                       saved.get(ReportOptionsRecord::OptionsYear));
    } else if (const auto kept = ledger_files::kept_option(field.report_option)) {
      const auto value = saved.get(kept->field);
      place_option(options, field, value.empty() ? kept->default_value : value);
    }
  }
  return options +
         std::string(ledger_files::field_slice(saved.text, ReportOptionsRecord::SavedOutputBlock));
}

frame::NextProgram start_statement(frame::Frame& frame, int number,
                                   const ReportOptionsRecord& saved) {
  const auto program = frame::program_table_name(number);
  // A statement that refuses its period writes no report: the one left from an earlier run must
  // not be shown in its place.
  std::error_code error;
  std::filesystem::remove(station_report_path(frame), error);
  if (error) {
    const auto report = station_report_path(frame).string();
    throw frame::RunTimeError(frame::ERR_INTERNAL,
                              "the report file " + platform::shown_in_code_page(report) +
                                  " cannot be removed: " + error.message(),
                              frame::FailedIn::file(report));
  }
  // What comes back names this statement's job, or none when it printed nothing.
  frame.station().last_report.clear();
  frame.common().OptionsString = statement_options(program, saved);
  frame.common().HandOverCode = "2";
  frame::Navigation navigation;
  navigation.CurrentProgramNumber = CLOSING_PROGRAM_NUMBER;
  navigation.TargetProgramNumber = number;
  return frame::chain_to_next_program(frame, navigation);
}

// The report of the statement that came back: on the screen when it went there, else the job
// it went to, named, and said to be cut short when the operator stopped it (the report on the
// screen ends on its own note). `next` is what a key goes on to.
void show_statement(frame::Frame& frame, std::string_view title, const ReportOptionsRecord& saved,
                    std::string_view next) {
  const auto destination =
      ledger_files::field_slice(saved.text, ReportOptionsRecord::SavedOutputBlock);
  const auto not_printed = std::string(title) + " was not printed.";
  if (!destination.empty() && destination[0] == 'S') {
    std::error_code error;
    if (std::filesystem::exists(station_report_path(frame), error)) {
      show_report(frame, station_report_path(frame), title);
    } else {
      frame.terminal.notice(not_printed);
    }
    return;
  }
  const auto job = frame::last_printed_job(frame.station());
  std::string said = not_printed;
  if (!job.place.empty()) {
    said = std::string(title) + (job.stopped ? " was stopped part way: " : " printed: ") +
           frame::job_place(frame, job.place) + ".";
  }
  frame::show_message_and_wait(frame, said + (next.empty() ? "" : "  ") + std::string(next),
                               frame::MessageWaitEnd::keep_going);
}

}  // namespace

frame::NextProgram run_closing_statements(frame::Frame& frame) {
  frame.common().ProgramTitle = "Closing Statements";
  refresh_ledger_summary(frame);
  frame::Navigation navigation;
  navigation.CurrentProgramNumber = CLOSING_PROGRAM_NUMBER;
  frame::pop_program_stack(frame, navigation);
  const auto saved = saved_report_options(frame);
  if (!saved) {
    frame::show_message_and_wait(
        frame,
        "Station " + frame.StationCode +
            " has no saved report options yet: print an income statement first.",
        frame::MessageWaitEnd::keep_going);
    note_outcome(frame, frame::OUTCOME_REFUSED);
    return back_to_menu(frame);
  }
  if (navigation.CurrentProgramNumber == INCOME_STATEMENT_NUMBER) {
    show_statement(frame, "The closing income statement", *saved, "The balance sheet prints next.");
    return start_statement(frame, BALANCE_SHEET_NUMBER, *saved);
  }
  if (navigation.CurrentProgramNumber == BALANCE_SHEET_NUMBER) {
    show_statement(frame, "The closing balance sheet", *saved, "");
    frame::show_message_and_wait(
        frame, "The closing run is over.  No period was closed: that is the year end's.",
        frame::MessageWaitEnd::keep_going);
    return back_to_menu(frame);
  }
  // Both statements are checked before the first prints, so that a run is never half done.
  for (const int number : {INCOME_STATEMENT_NUMBER, BALANCE_SHEET_NUMBER}) {
    const auto program = frame::program_table_name(number);
    if (platform::program_installed(program)) continue;
    frame::show_message_and_wait(
        frame, "The closing run cannot start: " + std::string(program) + " is not installed.",
        frame::MessageWaitEnd::keep_going);
    note_outcome(frame, frame::OUTCOME_ERROR);
    return back_to_menu(frame);
  }
  return start_statement(frame, INCOME_STATEMENT_NUMBER, *saved);
}

}  // namespace kelto::host
