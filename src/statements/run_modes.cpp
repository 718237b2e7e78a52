// The main routine of the statements that keep the station's options: the run mode chosen by
// the set-up step and the program that started this one, the options saved or rebuilt, the
// print run, and the hand-back to the output-options program or to the closing run.
#include "frame/errors.h"
#include "ledger_files/required_files.h"
#include "statements/heading_texts.h"
#include "statements/statement_run.h"
#include "statements/station_options.h"
#include "statements/unposted_warnings.h"

namespace kelto::statements {
namespace {

using frame::OPTIONS_RETURN_MARK;
using ledger_files::ReportOptionsRecord;

}  // namespace

frame::NextProgram Statement::run() {
  auto& block = frame_.common();
  block.ReturnProgramName = std::string(STATEMENT_OPTIONS_PROGRAM);
  block.CurrentProgramName = std::string(identity_.name);
  block.ProgramTitle = std::string(identity_.title);
  frame::clear_screen_with_frame(frame_);
  frame::rebuild_stack_from_mirror(block);
  navigation_.CurrentProgramNumber = identity_.number;
  frame::pop_program_stack(frame_, navigation_);
  const int caller = navigation_.CurrentProgramNumber;
  const bool from_closing = identity_.has_closing_run && caller == CLOSING_PROGRAM_NUMBER;
  block.HandOverCode = "2";

  int message = MESSAGE_NONE;
  bool warned = false;
  bool warnings_mode = false;
  if (setup_step(frame_) < SETUP_COMPLETE_STEP) {
    message = save_options();
  } else if (from_closing) {
    closing_run_ = true;
    message = rebuild_options();
  } else {
    // Once the ledger is set up, a run that is not a closing run warns of activity waiting.
    warnings_mode = true;
    frame::clear_screen_with_frame(frame_);
    message = save_options();
    // What a report would leave out means nothing once the request is refused.
    if (message == MESSAGE_NONE) warned = check_unposted_activity(frame_, request_.period);
    if (frame_.LastKey == platform::KEY_ESC) return to_menu();
  }
  if (message == MESSAGE_NONE) {
    warned_ = books_warnings();
    warned = show_books_warnings(frame_, warned_) || warned;
    const auto end = warnings_mode ? WarningsEnd::any_key_or_menu : WarningsEnd::any_key;
    if (warned && wait_after_warnings(frame_, end)) return to_menu();
    // A statement given up, or stopped by an error, goes back to the menu, not to the closing
    // run: the rest of the run is not printed.
    if (closing_run_ && !identity_.closing_run_rest.empty()) {
      frame_.work_done = {std::string(identity_.closing_run_rest)};
    }
    print_report();
  }
  end_of_report_step(frame_);
  if (from_closing) {
    // Back to the closing run, which finds this statement on top of the stack.
    navigation_.TargetProgramNumber = caller;
    navigation_.CurrentProgramNumber = identity_.number;
    return frame::chain_to_next_program(frame_, navigation_);
  }
  return hand_back();
}

frame::NextProgram Statement::to_menu() {
  navigation_.NextProgramName = frame_.common().MenuProgramName;
  return frame::chain_with_stack_reset(frame_, navigation_);
}

frame::NextProgram Statement::hand_back() {
  auto& block = frame_.common();
  block.HandOverCode = "2";
  block.OptionsString =
      std::string(1, OPTIONS_RETURN_MARK) + block.OptionsString +
      std::string(field_slice(options_record_.text, ReportOptionsRecord::SavedOutputBlock));
  return frame::chain_with_stack_reset(frame_, navigation_);
}

int Statement::save_options() {
  const auto& options = frame_.common().OptionsString;
  ledger_files::open_required_file(frame_, options_file_);
  read_station_options(frame_, options_file_);
  keep_options(options_file_.record, options, *identity_.options);
  if (const auto* title = find_option(*identity_.options, Option::title); title) {
    frame_.common().SavedReportTitle = option_text(options, title->text());
  }
  options_record_ = options_file_.record;
  const int message = run_period_step();
  if (message == MESSAGE_NONE || identity_.rewrites_refused_options) {
    rewrite_station_options(frame_, options_file_, [&](ReportOptionsRecord& record) {
      keep_options(record, options, *identity_.options);
    });
    options_record_ = options_file_.record;
  }
  ledger_files::close_data_file(frame_, options_file_);
  return message;
}

int Statement::rebuild_options() {
  auto& block = frame_.common();
  frame::write_parameter(block, frame::parameter::OPTIONS_FORM_CODES, std::string{'\x01', '\x01'});
  ledger_files::open_required_file(frame_, options_file_);
  read_station_options(frame_, options_file_);
  options_record_ = options_file_.record;
  // A closing run prints the whole company, with the title of the last run that printed.
  constexpr std::array whole_company{Option::office, Option::department};
  auto options = options_from_record(options_record_, *identity_.options, whole_company);
  if (const auto* title = find_option(*identity_.options, Option::title)) {
    ledger_files::write_text(options, title->text(), block.SavedReportTitle);
  }
  block.OptionsString = options + std::string(field_slice(options_record_.text,
                                                          ReportOptionsRecord::SavedOutputBlock));
  const int message = run_period_step();
  ledger_files::close_data_file(frame_, options_file_);
  return message;
}

}  // namespace kelto::statements
