// The asset depreciation program: the request, the schedule computed, and the report.
#include "schedules/asset_depreciation.h"

#include <memory>

#include "frame/errors.h"
#include "frame/hand_over.h"
#include "frame/report_output.h"
#include "frame/screen.h"
#include "ledger_files/ledger_file_access.h"
#include "ledger_files/required_files.h"
#include "schedules/depreciation_report.h"
#include "schedules/depreciation_request.h"
#include "schedules/schedule_program.h"

namespace kelto::schedules {
namespace {

// Runs the depreciation report from request to printout. The main routine reads and checks the
// request, and print_depreciation_schedule then opens the files, computes the schedule and prints
// it page by page. AssetRun carries the request, the open files and the heading between these
// steps, and close_depreciation_files releases the files on the normal path, after an overflow and
// in recovery. A refused request and an overflow each leave by a route of their own.
constexpr int REQUEST_ERROR_ROW = 12;
constexpr std::string_view CALCULATING_STATUS = " CALCULATING DEPRECIATION VALUES ";
constexpr std::string_view PRINTING_STATUS = " PRINTING ASSET DEPRECIATION ";
constexpr std::string_view TOO_LARGE_TEXT =
    "Sorry, These numbers are too large to be represented by this program";
constexpr std::string_view PRESS_A_KEY = "Press a key to continue";

// What a run holds; the recovery's close list reaches it after the main routine has left.
struct AssetRun {
  DepreciationRequest request;
  Navigation navigation;
  ledger_files::ControlFile control;
  // Empty until the schedule has been computed, which tells the closing routine whether there is a
  // report to close.
  std::unique_ptr<frame::ReportOutput> output;
  DepreciationHeading heading;
};

void close_depreciation_files(Frame& frame, AssetRun& run) {
  ledger_files::close_data_file(frame, run.control);
  if (!run.output) return;
  // The output is taken out of the run before it is closed, so a second call, as from recovery
  // after a failed close, finds nothing left to close.
  const auto output = std::move(run.output);
  output->close();
}

void open_depreciation_files(Frame& frame, AssetRun& run) {
  ledger_files::open_required_file(frame, run.control);
  ledger_files::read_control_record(frame, run.control, ledger_files::NameAfter::report_output);
  run.heading.company = run.control.record.get(ledger_files::ControlRecord::CompanyName);
}

void print_depreciation_page_header(Frame& frame, AssetRun& run) {
  auto& output = *run.output;
  output.begin_page(frame.common().PrintEndString, false);
  // The page number goes up before the header is built, since the header prints it. LinesUsed then
  // starts again at the header's own lines, which count towards the page limit.
  ++output.PageNumber;
  for (const auto& line : depreciation_page_header(run.heading, output.PageNumber)) {
    output.write_line(line);
  }
  output.LinesUsed = DEPRECIATION_HEADER_LINES;
}

void print_schedule_rows(Frame& frame, AssetRun& run, const DepreciationSchedule& schedule) {
  auto& output = *run.output;
  // One row more than the years of life: a life of 5 allows 6 rows, fewer if the schedule is
  // shorter.
  const auto rows = static_cast<std::size_t>(run.request.asset.life + 1);
  for (std::size_t i = 0; i < rows && i < schedule.size() && !output.stopped(); ++i) {
    // Tested before a row is written, so a new page starts only when another row is waiting and
    // the last page is not followed by a bare header.
    if (output.LinesUsed + 1 > DEPRECIATION_LINES_PER_PAGE) {
      print_depreciation_page_header(frame, run);
    }
    // A schedule entry that gives no line is passed over and takes no space on the page.
    if (const auto line = depreciation_row_line(schedule[i])) {
      output.write_line(*line);
      ++output.LinesUsed;
    }
    output.poll_print_keys();
  }
  // Kept for the choice of the next program, which is given this navigation.
  run.navigation.PrintingStopped = output.stopped();
}

// Fills the heading from the request and the computed figures before the first page is begun,
// because the page header is built from it.
void print_depreciation_schedule(Frame& frame, AssetRun& run) {
  const auto& request = run.request;
  open_depreciation_files(frame, run);
  show_blinking_status(frame, CALCULATING_STATUS);
  auto& heading = run.heading;
  heading.year_ended = year_ended_text(request, frame.DateOrder);
  heading.acquired = acquisition_text(request);
  heading.kind_of_property = request.kind_of_property;
  heading.new_or_used = request.new_or_used;
  heading.life = request.asset.life;
  heading.investment_credit_year = request.investment_credit_year;
  heading.method_name = std::string(depreciation_method_name(request.asset.method));
  heading.cost = request.asset.cost;
  heading.salvage = request.asset.salvage;
  // Computed before the output is created, so a figure that overflows here ends the run with no
  // report begun.
  const auto schedule = compute_depreciation_schedule(request.asset);
  heading.figures = find_current_year_figures(schedule, request.asset.life, request.year_ended);
  run.output = std::make_unique<frame::ReportOutput>(frame, request.output);

  show_blinking_status(frame, PRINTING_STATUS);
  print_depreciation_page_header(frame, run);
  run.output->show_print_control_line();
  print_schedule_rows(frame, run, schedule);
  run.output->write_printer_codes(frame.common().PrintEjectString, false);
  close_depreciation_files(frame, run);
}

// A figure too large for the program: said plainly on the status lines, then the files closed
// and the menu started, as the recovery's first stage would.
NextProgram leave_after_overflow(Frame& frame, AssetRun& run) {
  // Unfinished file work is given up first, before the operator is asked for a key and the files
  // are closed.
  frame.files.abandon_open_work();
  frame::note_outcome(frame, frame::OUTCOME_ERROR);
  frame::clear_status_lines(frame);
  frame::show_status_message(frame, PRESS_A_KEY);
  frame.terminal.move_cursor(24, 1);
  frame::show_status_message(frame, TOO_LARGE_TEXT);
  frame.terminal.notice(TOO_LARGE_TEXT);
  frame::wait_for_any_key(frame);
  // The stage is raised before the closing, so an error raised while closing finds it already
  // advanced.
  ++frame.RecoveryStage;
  close_depreciation_files(frame, run);
  // The menu is set as the program to return to as well as being the one started next.
  frame.common().ReturnProgramName = frame.common().MenuProgramName;
  frame::choose_next_after_report(frame, run.navigation);
  return {frame.common().MenuProgramName};
}

}  // namespace

frame::ProgramDefinition asset_depreciation_program() {
  return schedule_program_definition("LDRASSET", "the depreciation schedule");
}

frame::NextProgram run_asset_depreciation_report(Frame& frame) {
  start_schedule_program(frame, "Asset Depreciation", "LDRASSET");
  // The closing routine is handed over with the request reader, so the run's files can still be
  // closed if the main routine is left early.
  const auto run = begin_run<AssetRun>(frame, read_depreciation_request, close_depreciation_files);

  // A refused request leaves here, before the control file or the report output is opened.
  if (const auto code = check_depreciation_request(run->request)) {
    show_refusal(frame, depreciation_error_text(*code), REQUEST_ERROR_ROW);
    return return_refused_request(frame, run->navigation);
  }
  try {
    print_depreciation_schedule(frame, *run);
  } catch (const frame::RunTimeError& error) {
    // Only an overflow gets the plain message; any other run-time error goes on to the caller
    // unchanged.
    if (error.number() != frame::ERR_OVERFLOW) throw;
    return leave_after_overflow(frame, *run);
  }
  return next_after_report(frame, run->navigation);
}

}  // namespace kelto::schedules
