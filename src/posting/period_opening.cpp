// Opening a period: the plan or the refusal, the roll of the activity window under the period
// lock set, and the removal of old budgets and posted entries.
#include "posting/period_opening.h"

#include <memory>
#include <string>
#include <vector>

#include "frame/errors.h"
#include "frame/screen.h"
#include "ledger_files/period.h"
#include "ledger_files/required_files.h"
#include "platform/keyed_files.h"
#include "platform/terminal.h"
#include "posting/file_requests.h"
#include "posting/period_files.h"
#include "posting/period_limits.h"
#include "posting/period_screens.h"
#include "posting/period_window.h"
#include "posting/posting_screens.h"

namespace kelto::posting {
namespace {

using ledger_files::ControlRecord;

struct OpeningState {
  PeriodFiles files;
};

void show_completion(frame::Frame& frame, const PeriodLimits& limits,
                     const RemovalResult& removal) {
  frame::clear_screen(frame);
  frame::clear_screen_with_frame(frame);
  const auto text =
      "ACCOUNTING PERIOD " + ledger_files::period_display(limits.period_to_open) + " IS NOW OPEN";
  frame.terminal.move_cursor(11, 1);
  frame::show_status_message(frame, text);
  frame.terminal.notice(text);
  show_lines(frame, 13, removal_outcome_lines(removal));
  frame::clear_and_show_status_message(frame, frame::PRESS_ANY_KEY);
  frame.terminal.beep();
  frame::wait_for_any_key(frame);
}

// What stands for good while the removals of the opening of `period_opened` run: an error there
// leaves the period open and the rest of its removals owed.
std::vector<std::string> removals_unfinished(const std::string& period_opened) {
  return {"Accounting period " + ledger_files::period_display(period_opened) +
              " is open: every activity record is rolled and the control record holds it.",
          "Its removal of old budgets and posted entries is not finished; the next opening of a "
          "period finishes it before anything else."};
}

void sync_or_fail(frame::Frame& frame) {
  if (!frame.files.sync_to_disk()) {
    throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED, frame::file_failure(frame));
  }
}

// The removals, on disk, by the station that holds the removal claim; the note of them goes
// once they are done whole.
RemovalResult finish_removal(frame::Frame& frame, PeriodFiles& files, const PeriodLimits& limits,
                             const std::string& months_kept) {
  const auto removal = remove_old_records(frame, files, limits, months_kept);
  sync_or_fail(frame);
  if (!removal.stopped) removal_done(frame, files, limits.period_to_open);
  return removal;
}

// The removals of the period just opened: after another station's removal, which may still run.
RemovalResult remove_for_period_opened(frame::Frame& frame, PeriodFiles& files,
                                       const PeriodLimits& limits, const std::string& months_kept) {
  std::optional<platform::FileLock> claim;
  try {
    claim = claim_removals(frame, ClaimWait::once);
    if (!claim) {
      frame::show_text_at(frame, 5, 6,
                          "Waiting for another station to finish removing old records (Esc stops)");
      claim = claim_removals(frame, ClaimWait::bounded);
    }
  } catch (const frame::RunTimeError& error) {
    // The period is open all the same; its removal stays owed, and the screen says why.
    RemovalResult left;
    left.not_claimed = error.detail();
    return left;
  }
  if (!claim) return {.left_to_another_station = true, .not_claimed = {}};
  return finish_removal(frame, files, limits, months_kept);
}

// The removals of the opening that made the current period current, when they were stopped or
// cut off: done first, whether or not another period can be opened, unless another station is
// doing them. What was done is said on the screen that follows.
std::vector<std::string> finish_earlier_removals(frame::Frame& frame, PeriodFiles& files) {
  if (!removal_noted(frame)) return {};
  const auto claim = claim_removals(frame, ClaimWait::once);
  if (!claim) return {std::string(REMOVAL_ELSEWHERE_TEXT)};
  const auto check = owed_removal(frame, files);
  if (check.refused) return refused_removal_note_lines(check);
  if (!check.owed) return {};
  frame::clear_screen(frame);
  frame::clear_screen_with_frame(frame);
  frame.work_done = removals_unfinished(check.owed->limits.period_to_open);
  read_what_removals_read(frame, files, check.owed->limits);
  const auto removal = finish_removal(frame, files, check.owed->limits, check.owed->months_kept);
  // A removal stopped part way stays owed, as the lines already say; one done whole stands.
  if (!removal.stopped) {
    frame.work_done = {"Old budgets and posted entries left by the opening of " +
                       ledger_files::period_display(check.owed->limits.period_to_open) +
                       " were removed."};
  }
  return owed_removal_lines(check.owed->limits, removal);
}

}  // namespace

frame::NextProgram run_period_opening(frame::Frame& frame) {
  auto& block = frame.common();
  block.ReturnProgramName = block.MenuProgramName;
  block.ProgramTitle = "Open Accounting Period";
  block.CurrentProgramName = "LDUNEWPD";
  ledger_files::require_ledger_module(frame);

  auto state = std::make_shared<OpeningState>();
  frame.close_list = [state](frame::Frame& f) { close_period_files(f, state->files); };
  auto& files = state->files;
  open_period_files(frame, files);
  const auto earlier_removals = finish_earlier_removals(frame, files);
  const auto& control = files.control.record;
  const auto limits =
      compute_period_limits(field_slice(control.text, ControlRecord::FirstOpenPeriod),
                            field_slice(control.text, ControlRecord::CurrentPeriod),
                            field_slice(control.text, ControlRecord::PostedMonthsKept));
  const auto months_kept = std::string(field_slice(control.text, ControlRecord::PostedMonthsKept));
  const auto refusal = opening_refusal(limits);
  const bool confirmed = confirm_period_opening(frame, control, limits, refusal, earlier_removals);
  if (refusal == OpeningRefusal::none && confirmed) {
    frame::clear_screen(frame);
    frame::clear_screen_with_frame(frame);
    // An error in the roll undoes it whole; what this run did before it stands.
    const auto not_open = "accounting period " +
                          ledger_files::period_display(limits.period_to_open) + " is not open.";
    if (frame.work_done.empty()) {
      frame.work_done = {"Nothing has been changed: " + not_open};
    } else {
      frame.work_done.push_back("Nothing else has been changed: " + not_open);
    }
    const auto roll = roll_activity_window(frame, files, limits, months_kept);
    if (roll == RollResult::rolled) {
      frame.work_done = removals_unfinished(limits.period_to_open);
      const auto removal = remove_for_period_opened(frame, files, limits, months_kept);
      frame.work_done.clear();
      show_completion(frame, limits, removal);
    } else {
      show_roll_not_done(frame, roll);
      frame::note_outcome(frame, frame::OUTCOME_REFUSED);
    }
  } else {
    frame::note_outcome(frame, frame::OUTCOME_REFUSED);
  }
  close_period_files(frame, files);
  return {block.MenuProgramName};
}

}  // namespace kelto::posting
