// The posting program's road: the first pass checks the request and hands over to the proof
// list; the second confirms, posts, advances the set-up step and ends.
#include "posting/journal_posting.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "frame/errors.h"
#include "frame/navigation.h"
#include "frame/report_output.h"
#include "frame/screen.h"
#include "ledger_files/required_files.h"
#include "platform/keyed_files.h"
#include "posting/file_requests.h"
#include "posting/number_value.h"
#include "posting/posting_files.h"
#include "posting/posting_loop.h"
#include "posting/posting_options.h"
#include "posting/posting_screens.h"
#include "posting/proof_listing.h"
#include "posting/summary_entries.h"

namespace kelto::posting {
namespace {

using frame::NextProgram;
using ledger_files::ControlRecord;
using ledger_files::JournalHeaderRecord;

constexpr std::string_view PROOF_LIST_PROGRAM = "LDRCHECK";
constexpr int OWN_PROGRAM_NUMBER = 3;
constexpr int SETUP_STEP_BEFORE_POSTING = 4;
constexpr int CONFLICT_RETRIES = 100;

struct PostingRun {
  PostingRequest request;
  bool handled = false;
  bool refused = false;
  bool no_entries = false;
  bool proceed = true;
  bool back_to_options = false;
  bool view_proof_list = false;
  PostingOutcome outcome;
};

std::string stack_mirror(const frame::CommonBlock& block) {
  return frame::read_parameter(block, frame::parameter::STACK_MIRROR, 5);
}

// True when a waiting header lies at or before the post-through period, or a summary is owed.
bool anything_to_post(Frame& frame, PostingFiles& files, std::string_view post_through) {
  files.work_headers.record.clear();
  for (bool more = found(frame, files.work_headers, platform::OP_GET_FIRST); more;
       more = found(frame, files.work_headers, platform::OP_GET_NEXT)) {
    const auto period =
        field_slice(files.work_headers.record.text, JournalHeaderRecord::EntryPeriod);
    if (period <= post_through) return true;
  }
  return summaries_owed(frame, files);
}

void check_first_pass(Frame& frame, PostingFiles& files, PostingRun& run) {
  const auto& control = files.control.record.text;
  if (run.request.output_block.to_screen()) run.handled = run.refused = true;
  const auto period = run.request.post_through;
  if (period < field_slice(control, ControlRecord::FirstOpenPeriod) ||
      period > field_slice(control, ControlRecord::CurrentPeriod)) {
    run.handled = run.refused = true;
    return;
  }
  if (!anything_to_post(frame, files, period)) {
    run.handled = run.refused = run.no_entries = true;
  }
}

RefusalCode refusal_code(const PostingRun& run) {
  auto code = RefusalCode::list_aborted;
  if (run.refused) code = RefusalCode::period_not_open;
  if (run.no_entries) code = RefusalCode::no_entries;
  if (run.request.pass == PostingRequest::Pass::first && run.request.output_block.to_screen()) {
    code = RefusalCode::screen_output;
  }
  return code;
}

// The ledger's set-up step moves from 4 to 5 with its first posting; the parameter string
// mirrors the step as the control record holds it. Unlike the other rewrites of the control
// record, any answer but a conflict ends the loop quietly: the entries are posted by then, and
// a step left at 4 moves with the next posting.
void advance_setup_step(Frame& frame, PostingFiles& files) {
  auto& block = frame.common();
  if (whole_value(frame::read_parameter(block, frame::parameter::SETUP_STEP, 2)) !=
      SETUP_STEP_BEFORE_POSTING) {
    return;
  }
  for (int attempt = 0; attempt < CONFLICT_RETRIES; ++attempt) {
    files.control.record.clear();
    if (request(frame, files.control, platform::OP_GET_FIRST) != platform::STATUS_OK) return;
    auto& record = files.control.record;
    frame::write_parameter(block, frame::parameter::SETUP_STEP,
                           field_slice(record.text, ControlRecord::LedgerSetupStep));
    if (whole_value(record.get(ControlRecord::LedgerSetupStep)) != SETUP_STEP_BEFORE_POSTING)
      return;
    record.set(ControlRecord::LedgerSetupStep, "5");
    frame::write_parameter(block, frame::parameter::SETUP_STEP,
                           field_slice(record.text, ControlRecord::LedgerSetupStep));
    if (request(frame, files.control, platform::OP_UPDATE) != platform::STATUS_CONFLICT) return;
  }
}

// The job the proof list went to, as the operator finds it under the data directory, or the
// printer's file; none when it went to a FIFO or a device, which cannot be read back.
ProofListJob proof_list_job(const Frame& frame) {
  const auto job = frame::last_printed_job(frame.hand_over.station);
  const bool appended = job.kind == platform::PrintedJob::Kind::appended_file;
  if (job.kind != platform::PrintedJob::Kind::job_file && !appended) return {};
  return {frame::job_place(frame, job.place), appended};
}

// The entries the proof list of this posting listed; none when the listing on hand is another
// list's, so that nothing is posted that this run's list did not show.
ListedEntries proof_listed_entries(const Frame& frame, const PostingRequest& request) {
  auto listing = read_proof_listing(frame);
  if (!listing || listing->post_through != request.post_through ||
      listing->stamp != frame.hand_over.common.ProofListStamp) {
    return {};
  }
  return std::move(listing->entries);
}

// The entries the proof list found in error. The reply's count stops at what its field holds;
// the listing on hand counts them all.
long long errors_on_list(const PostingRequest& request, const ListedEntries& listed) {
  if (listed.empty()) return request.errors_in_list;
  long long errors = 0;
  listed.for_each([&](std::string_view, const ListedEntry& entry) { errors += !entry.clean; });
  return errors;
}

void run_posting_pass(Frame& frame, PostingFiles& files, PostingRun& run) {
  open_posting_files(frame, files);
  const auto listed = proof_listed_entries(frame, run.request);
  // Said before anything is posted: a summary owed that has no place stays owed.
  const auto control = read_ledger_control(frame, files);
  run.outcome.unplaced_summaries =
      unplaced_summary_lines(owed_summaries(frame, files, control), control);
  const auto answer = confirm_posting(frame, errors_on_list(run.request, listed),
                                      proof_list_job(frame), run.outcome.unplaced_summaries);
  run.proceed = answer == ConfirmAnswer::post;
  run.view_proof_list = answer == ConfirmAnswer::view_proof_list;
  if (run.proceed) {
    show_posting_counter(frame);
    auto unplaced = std::move(run.outcome.unplaced_summaries);
    run.outcome = post_work_entries(frame, files, run.request.post_through, listed);
    run.outcome.unplaced_summaries = std::move(unplaced);
    advance_setup_step(frame, files);
    // The operator is told the posting is complete only once it is safe on disk.
    if (!frame.files.sync_to_disk()) {
      throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED, frame::file_failure(frame));
    }
  }
  // The listing served this posting alone; the viewer brings the same question back. One that
  // cannot be removed does no harm: the next posting's proof list replaces it before its run.
  if (!run.view_proof_list) forget_proof_listing(frame);
  close_posting_files(frame, files);
}

NextProgram end_of_run(Frame& frame, PostingRun& run) {
  auto& block = frame.common();
  if (!run.proceed || run.refused || run.request.pass == PostingRequest::Pass::list_aborted ||
      run.outcome.bad > 0 || run.outcome.stopped || !run.outcome.unplaced_summaries.empty()) {
    frame::note_outcome(frame, frame::OUTCOME_REFUSED);
  }
  frame::Navigation navigation;
  if (run.proceed || stack_mirror(block) != "     ") {
    navigation.CurrentProgramNumber = OWN_PROGRAM_NUMBER;
    frame::pop_program_stack(frame, navigation);
    // With a program queued after it, the run says what it did only when it left entries
    // waiting or was stopped: nothing is passed over in silence.
    const bool untold = run.proceed && (run.outcome.bad > 0 || run.outcome.stopped ||
                                        !run.outcome.unplaced_summaries.empty());
    if (navigation.CurrentProgramNumber == 0 || untold) show_posting_complete(frame, run.outcome);
    if (run.request.errors_in_list == 0) {
      navigation.TargetProgramNumber = navigation.CurrentProgramNumber;
      navigation.CurrentProgramNumber = OWN_PROGRAM_NUMBER;
      return frame::chain_to_next_program(frame, navigation);
    }
  }
  navigation.NextProgramName = block.MenuProgramName;
  if (run.back_to_options) {
    navigation.NextProgramName = frame::OUTPUT_OPTIONS_PROGRAM;
    block.OptionsString = std::string(1, frame::OPTIONS_RETURN_MARK) + run.request.posting_options;
    block.ReturnProgramName = "LDUAPPLY";
    block.HandOverCode = "2";
  }
  return frame::chain_with_stack_reset(frame, navigation);
}

}  // namespace

NextProgram run_journal_posting(Frame& frame) {
  auto& block = frame.common();
  frame::rebuild_stack_from_mirror(block);
  block.ReturnProgramName = block.MenuProgramName;
  block.ProgramTitle = "Post Journal Entries";
  frame::clear_screen_with_frame(frame);
  ledger_files::require_ledger_module(frame);

  auto files = std::make_shared<PostingFiles>();
  frame.close_list = [files](Frame& f) {
    close_posting_files(f, *files);
    f.handles.set_file_handle_count(0);
  };
  frame.end_of_report_step = [](Frame& f) {
    f.common().PrintRequestText1.clear();
    f.common().PrintRequestText2.clear();
  };
  if (frame.handles.set_file_handle_count(frame::HANDLE_COUNT_REPORTS) != frame::HANDLES_OK) {
    throw frame::error_in_nothing(frame::ERROR_HANDLE_TABLE);
  }
  open_first_pass_files(frame, *files);
  files->control.record.clear();
  ledger_files::read_control_record(frame, files->control);

  PostingRun run;
  run.request = read_posting_request(block.OptionsString);
  run.handled = run.request.pass != PostingRequest::Pass::first;
  if (!run.handled) check_first_pass(frame, *files, run);

  if (!run.handled) {
    close_posting_files(frame, *files);
    block.OptionsString = make_proof_request(run.request.posting_options);
    block.HandOverCode = "2";
    frame.handles.set_file_handle_count(0);
    return {std::string(PROOF_LIST_PROGRAM)};
  }
  if (run.request.pass == PostingRequest::Pass::list_completed) {
    run_posting_pass(frame, *files, run);
    if (run.view_proof_list) {
      // The viewer comes back here with the same request, to the same question.
      frame.handles.set_file_handle_count(0);
      frame.station().view_report = frame.station().last_report;
      block.ReturnProgramName = "LDUAPPLY";
      return {std::string(frame::REPORT_VIEWER_PROGRAM)};
    }
  } else {
    const auto& control = files->control.record;
    show_posting_refusal(frame, refusal_code(run),
                         std::string(field_slice(control.text, ControlRecord::FirstOpenPeriod)),
                         std::string(field_slice(control.text, ControlRecord::CurrentPeriod)));
    close_posting_files(frame, *files);
    run.proceed = false;
    run.back_to_options = stack_mirror(block) == "     ";
  }
  frame.handles.set_file_handle_count(0);
  return end_of_run(frame, run);
}

}  // namespace kelto::posting
