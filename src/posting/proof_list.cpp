// The journal entry proof list's road: the request, the list, the flags, and the next program.
#include "posting/proof_list.h"

#include <memory>
#include <optional>
#include <utility>

#include "frame/errors.h"
#include "frame/navigation.h"
#include "frame/screen.h"
#include "ledger_files/journal_file_access.h"
#include "ledger_files/ledger_file_access.h"
#include "ledger_files/required_files.h"
#include "platform/keyed_files.h"
#include "posting/file_requests.h"
#include "posting/journal_list_page.h"
#include "posting/posting_options.h"
#include "posting/proof_list_printing.h"
#include "posting/proof_list_request.h"
#include "posting/proof_listing.h"

namespace kelto::posting {
namespace {

using frame::NextProgram;
using ledger_files::ControlRecord;

struct ProofListState {
  ProofListFiles files;
  std::optional<frame::ReportOutput> output;
  bool printed_to_printer = false;
};

void open_proof_list_files(Frame& frame, ProofListFiles& files) {
  ledger_files::open_required_file(frame, files.lines);
  ledger_files::open_required_file(frame, files.control);
  ledger_files::open_required_file(frame, files.accounts);
  ledger_files::open_required_file(frame, files.headers);
  files.control.record.clear();
  ledger_files::read_control_record(frame, files.control);
  frame.CancelFlag = false;
}

void close_proof_list_files(Frame& frame, ProofListState& state) {
  close_journal_list_files(frame, state.files.headers, state.output ? &*state.output : nullptr,
                           state.files.lines, state.files.control, state.files.accounts);
}

// After printer output the network hand-off; the print requests are emptied. The options stay:
// they carry the reply.
void finish_proof_list_request(Frame& frame, const ProofListState& state) {
  if (state.printed_to_printer) frame::hand_off_network_printing(frame);
  frame.common().PrintRequestText1.clear();
  frame.common().PrintRequestText2.clear();
}

std::string choose_next_after_proof_list(Frame& frame, const ProofListRequest& request,
                                         const ProofListResult& result) {
  auto& block = frame.common();
  if (request.from_posting) {
    block.OptionsString = make_aborted_reply(request.options);
    block.ReturnProgramName = "LDUAPPLY";
  } else {
    block.OptionsString = std::string(1, frame::OPTIONS_RETURN_MARK) + request.options;
    block.ReturnProgramName = std::string(frame::OUTPUT_OPTIONS_PROGRAM);
  }
  // A refused request lists nothing: a posting run hears "A", the form gets its options back.
  if (result.aborted || request.error != ProofListError::none) return block.ReturnProgramName;
  if (!request.from_posting && !request.output_block.to_screen() && request.defaulted) {
    return block.MenuProgramName;
  }
  if (request.output_block.to_screen()) return std::string(frame::REPORT_VIEWER_PROGRAM);
  if (request.from_posting) {
    block.OptionsString = make_completed_reply(request.options, result.error_count);
  }
  return block.ReturnProgramName;
}

// The posting run posts what this list printed clean, and nothing else. The entries are handed
// on, not copied: there is one of them for every entry listed.
void hand_listing_to_posting(Frame& frame, const ProofListRequest& request,
                             ProofListResult& result) {
  const ProofListing listing{request.to_period, frame.common().ProofListStamp,
                             std::move(result.entries)};
  if (const auto problem = write_proof_listing(frame, listing)) {
    throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED,
                              "the station's proof listing could not be written: " + *problem,
                              frame::FailedIn::file(proof_listing_path(frame).string()));
  }
}

}  // namespace

NextProgram run_journal_entry_proof_list(Frame& frame) {
  auto& block = frame.common();
  block.ReturnProgramName = block.MenuProgramName;
  block.ProgramTitle = "Print Journal Entry Proof List";
  frame::clear_screen_with_frame(frame);
  block.HandOverCode = "2";
  ledger_files::require_ledger_module(frame);

  auto state = std::make_shared<ProofListState>();
  frame.close_list = [state](Frame& f) { close_proof_list_files(f, *state); };
  frame.end_of_report_step = [state](Frame& f) { finish_proof_list_request(f, *state); };

  // The list reads the books as they stood at its first read, and again after each flag it
  // writes.
  const auto snapshot = frame.files.hold_snapshot();
  open_proof_list_files(frame, state->files);
  const auto& control = state->files.control.record.text;
  const auto request = read_proof_list_request(block.OptionsString,
                                               field_slice(control, ControlRecord::FirstOpenPeriod),
                                               field_slice(control, ControlRecord::CurrentPeriod));
  ProofListResult result;
  if (request.error != ProofListError::none) {
    frame::show_message_and_wait(frame, proof_list_error_text(request.error),
                                 frame::MessageWaitEnd::keep_going);
    frame::note_outcome(frame, frame::OUTCOME_REFUSED);
  } else {
    // A listing left by an earlier list must never stand for this one, even if this one fails.
    if (const auto problem = request.from_posting ? forget_proof_listing(frame) : std::nullopt) {
      throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED,
                                "the station's proof listing could not be removed: " + *problem,
                                frame::FailedIn::file(proof_listing_path(frame).string()));
    }
    // Posting goes on only after a list printed whole.
    if (request.from_posting) {
      frame.work_done = {"Nothing has been posted: every entry still waits for a posting run."};
    }
    state->output.emplace(frame, request.output_block);
    state->printed_to_printer = !request.output_block.to_screen();
    result = print_journal_entry_proof_list(frame, state->files, *state->output, request);
    if (result.aborted) frame::note_outcome(frame, frame::OUTCOME_REFUSED);
    if (request.from_posting && !result.aborted) hand_listing_to_posting(frame, request, result);
  }
  close_proof_list_files(frame, *state);
  const auto next = choose_next_after_proof_list(frame, request, result);
  finish_proof_list_request(frame, *state);
  return {next};
}

}  // namespace kelto::posting
