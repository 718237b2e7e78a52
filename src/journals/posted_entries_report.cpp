// The posted entries report's main routine.
#include "journals/posted_entries_report.h"

#include <memory>

#include "frame/hand_over.h"
#include "frame/navigation.h"
#include "frame/report_output.h"
#include "frame/screen.h"
#include "journals/posted_report_files.h"
#include "journals/posted_report_listing.h"
#include "ledger_files/required_files.h"

namespace kelto::journals {
namespace {

struct PostedReport {
  PostedReportFiles files;
  PostedReportRequest request;
};

// With one account asked for, it must be in the chart and of a type the report lists: else the
// report would print its headings and nothing under them.
void check_requested_account(frame::Frame& frame, PostedReport& report) {
  auto& request = report.request;
  if (!request.one_account || request.error != PostedReportError::none) return;
  auto& accounts = report.files.accounts;
  accounts.record.clear();
  accounts.record.set(ledger_files::AccountRecord::Account, request.account);
  frame.request.Operation = platform::OP_GET_EQUAL;
  ledger_files::access_chart_account(frame, accounts);
  if (frame.request.Status != platform::STATUS_OK) {
    request.error = PostedReportError::no_such_account;
    return;
  }
  const auto type = accounts.record.get(ledger_files::AccountRecord::AccountType);
  if (request.leaves_out_type(type)) {
    request.error =
        type == "G" ? PostedReportError::group_account : PostedReportError::memo_left_out;
  }
}

}  // namespace

frame::ProgramDefinition posted_entries_report_program() {
  return {"LDRAPPLD", 0, frame::RecoveryForm::stack_kept, frame::PrinterErrorStep::retry_or_give_up,
          "the posted entries report"};
}

frame::NextProgram run_posted_entries_report(frame::Frame& frame) {
  auto& common = frame.common();
  common.CurrentProgramName = "LDRAPPLD";
  common.ReturnProgramName = common.MenuProgramName;
  common.ProgramTitle = "General Ledger Posted Entries Report";
  frame::clear_screen_with_frame(frame);
  common.HandOverCode = "2";
  // The report reads the books as they stood at its first read, whatever other stations write.
  const auto snapshot = frame.files.hold_snapshot();

  // The recovery closes the files and finishes the request after this routine has been left.
  auto report = std::make_shared<PostedReport>();
  frame.close_list = [report](frame::Frame& f) { report->files.close(f); };
  frame.end_of_report_step = [report](frame::Frame& f) {
    finish_posted_report_request(f, report->request);
  };

  ledger_files::require_ledger_module(frame);
  report->files.open(frame);
  report->request = read_posted_report_request(common.OptionsString, report->files.control.record);
  check_requested_account(frame, *report);

  const auto& request = report->request;
  bool terminated = false;
  if (request.error != PostedReportError::none) {
    frame::show_message_and_wait(frame, posted_report_message(request.error),
                                 frame::MessageWaitEnd::keep_going);
    frame::note_outcome(frame, frame::OUTCOME_REFUSED);
  } else {
    terminated = print_posted_entries_report(frame, report->files, request);
    if (terminated) frame::note_outcome(frame, frame::OUTCOME_REFUSED);
  }
  report->files.close(frame);

  auto next = choose_next_after_posted_report(frame, request, terminated);
  finish_posted_report_request(frame, request);
  return next;
}

frame::NextProgram choose_next_after_posted_report(frame::Frame& frame,
                                                   const PostedReportRequest& request,
                                                   bool terminated) {
  auto& common = frame.common();
  common.ReturnProgramName = frame::OUTPUT_OPTIONS_PROGRAM;
  if (terminated) return {common.ReturnProgramName};
  if (request.defaulted && !request.output.to_screen()) return {common.MenuProgramName};
  // A refused request printed nothing: the viewer would show an earlier report.
  const bool refused = request.error != PostedReportError::none;
  if (request.output.to_screen() && !refused) return {std::string(frame::REPORT_VIEWER_PROGRAM)};
  return {common.ReturnProgramName};
}

void finish_posted_report_request(frame::Frame& frame, const PostedReportRequest& request) {
  if (request.defaulted && !request.output.to_screen()) {
    frame.output_block = request.output;
    frame::hand_off_network_printing(frame);
  }
  auto& common = frame.common();
  common.OptionsString = frame::OPTIONS_RETURN_MARK + common.OptionsString;
  common.PrintRequestText1.clear();
  common.PrintRequestText2.clear();
}

}  // namespace kelto::journals
