// Rolling the activity window and removing old records.
#include "posting/period_window.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>

#include "frame/errors.h"
#include "frame/screen.h"
#include "ledger_files/account_number.h"
#include "ledger_files/period.h"
#include "ledger_files/required_files.h"
#include "platform/code_page.h"
#include "platform/durable_note.h"
#include "platform/keyed_files.h"
#include "platform/terminal.h"
#include "posting/entry_lines.h"
#include "posting/file_requests.h"
#include "posting/number_value.h"
#include "posting/progress_display.h"

namespace kelto::posting {
namespace {

using ledger_files::ActivityRecord;
using ledger_files::BudgetRecord;
using ledger_files::ControlRecord;
using ledger_files::JournalHeaderFields;

// The step text starts at column 6 and the account or entry number in hand is written at column 68
// of the same row, so where a step shows one, its text has 62 columns before it is overwritten.
constexpr int STEP_ROW = 5;
constexpr int STEP_COLUMN = 6;
constexpr int RECORD_COLUMN = 68;
// One line: the period opened (YYMM), a blank, and the two characters of months kept.
constexpr std::string_view REMOVAL_DUE_NOTE = "REMOVAL.DUE";
constexpr std::size_t NOTE_PERIOD_LENGTH = 4;
// Four for the period, one for the blank and two for the months kept, as in "9503 12";
// owed_removal refuses a note of any other length that names the current period.
constexpr std::size_t NOTE_LENGTH = 7;
constexpr std::string_view REMOVAL_LOCK = "removal.lock";
// Long enough for another station's removal of many old records.
constexpr auto REMOVAL_CLAIM_WAIT = std::chrono::seconds(120);

std::filesystem::path removal_due_note(const frame::Frame& frame) {
  return std::filesystem::path(frame.hand_over.common.DataDirectory) / REMOVAL_DUE_NOTE;
}

// Both callers hold the roll's lock set here, so the note cannot be one that another station's
// roll is writing at that moment. A failure is thrown, so that no caller goes on as if the note
// were gone.
void remove_note(frame::Frame& frame) {
  const auto note = removal_due_note(frame);
  if (!platform::remove_durable_note(note)) {
    throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED,
                              "The note of the removals owed (" +
                                  platform::shown_in_code_page(note.string()) +
                                  ") could not be removed.",
                              frame::FailedIn::file(note.string()));
  }
}

// Months kept as the control record holds them: two digits, or one digit and a blank as a load
// of "6" leaves it (the opening notes them as they stand).
bool is_months_kept(std::string_view text) {
  // The size is tested first, so both characters exist when they are read. The casts matter
  // because isdigit is undefined for a negative char, which a code page letter can be. "12" and "6
  // " pass; "6" and " 6" do not.
  return text.size() == 2 && std::isdigit(static_cast<unsigned char>(text[0])) &&
         (std::isdigit(static_cast<unsigned char>(text[1])) || text[1] == ' ');
}

// For period 9503 and months kept "12" the line is "9503 12". The months kept go in exactly as
// given, so "6 " keeps its blank and still matches the control record's text when owed_removal
// compares the two.
void note_removal_due(frame::Frame& frame, const PeriodLimits& limits,
                      const std::string& months_kept) {
  const auto note = removal_due_note(frame);
  if (!platform::write_durable_note(note, limits.period_to_open + " " + months_kept)) {
    throw frame::RunTimeError(platform::ERROR_STORAGE_FAILED,
                              "The note of the removals owed (" +
                                  platform::shown_in_code_page(note.string()) +
                                  ") could not be written.");
  }
}

// Each call takes at most one key and drops it unless it is Esc, so keys typed ahead of an Esc are
// used up one per call.
bool escape_pressed(frame::Frame& frame) {
  const auto key = frame.terminal.read_key(false);
  return key && *key == platform::KEY_ESC;
}

void show_step(frame::Frame& frame, std::string_view text) {
  // Blanking the row first clears the end of a longer earlier text and the record number left at
  // column 68.
  frame::show_text_at(frame, STEP_ROW, 1, std::string(79, ' '));
  frame::show_text_at(frame, STEP_ROW, STEP_COLUMN, text);
}

void blank_last_row(frame::Frame& frame) {
  frame::show_text_at(frame, platform::SCREEN_ROWS, 1, std::string(80, ' '));
}

// The roll takes the period lock set; each removal of a posted entry takes the removal set.
enum class LockSetUse { roll, removal };

// The begin and the end of one set must name the same use, since the members to release are listed
// again from it.
void take_lock_set(frame::Frame& frame, PeriodFiles& files, LockSetUse use, bool begin) {
  const auto members = use == LockSetUse::roll ? files.period_lock_set() : files.removal_lock_set();
  if (begin) {
    ledger_files::begin_lock_set(frame, files.registry, members);
  } else {
    ledger_files::end_lock_set(frame, files.registry, members);
  }
}

void read_control(frame::Frame& frame, PeriodFiles& files) {
  // Cleared so that nothing of an earlier read stays in the buffer. The buffer is shared: any
  // reference into files.control.record sees the new contents after this call.
  files.control.record.clear();
  ledger_files::read_control_record(frame, files.control, ledger_files::NameAfter::report_output);
}

// Changes the record in memory only; the caller writes it back. The control record must be the one
// from before the roll, because its 24th flag belongs to the month now in the last slot, which is
// about to leave.
void roll_record(ActivityRecord& record, const ControlRecord& control) {
  const auto flags = field_slice(control.text, ControlRecord::YearStartFlags);
  const auto last_slot = *ledger_files::ActivitySlot::of(ledger_files::ACTIVITY_SLOT_COUNT);
  const auto account = field_slice(record.text, ActivityRecord::Account);
  // Worked out before the months shift, while the last slot still holds the leaving month. Fewer
  // than 24 flags count as no year start, so the month is then added to the balance.
  const auto carried = rolled_carried_balance(
      account, field_slice(control.text, ControlRecord::LastBalanceSheetAccount),
      flags.size() >= 24 ? flags[23] : ' ', record.number(ActivityRecord::CarriedBalance),
      record.monthly_amount(last_slot));
  // The error undoes the roll whole: no account is left carrying a balance off by a cent.
  if (!carried) {
    throw frame::RunTimeError(frame::ERR_OVERFLOW,
                              "Account " + std::string(account) +
                                  ": its balance carried forward would pass " +
                                  std::string(ledger_files::LARGEST_ACTIVITY_AMOUNT) +
                                  ", the largest the ledger keeps to the cent.");
  }
  record.set_number(ActivityRecord::CarriedBalance, *carried);
  // Goes from the oldest slot down, so each amount is copied before it is overwritten; counting up
  // would spread slot 1 over all of them. With 10, 20, 30 in slots 1 to 3, slots 2 and 3 become 10
  // and 20.
  for (int k = ledger_files::ACTIVITY_SLOT_COUNT; k >= 2; --k) {
    record.set_monthly_amount(*ledger_files::ActivitySlot::of(k),
                              record.monthly_amount(*ledger_files::ActivitySlot::of(k - 1)));
  }
  record.set_monthly_amount(*ledger_files::ActivitySlot::of(1), 0.0);
}

// The new current period; the year-start flags move one slot on with the months.
void advance_current_period(frame::Frame& frame, PeriodFiles& files, const PeriodLimits& limits) {
  // Both fields change in one rewrite, so the new period is never current beside flags that still
  // belong to the old slots.
  rewrite_control_record(
      frame, files.control,
      [&](ControlRecord& control) {
        control.set(ControlRecord::CurrentPeriod, limits.period_to_open);
        control.set(
            ControlRecord::YearStartFlags,
            rolled_year_start_flags(field_slice(control.text, ControlRecord::YearStartFlags),
                                    limits.period_to_open,
                                    field_slice(control.text, ControlRecord::FiscalYearEndMonth)));
      },
      "the current period");
}

// Without a drop period no budget is old. The periods are compared as text and the limit itself is
// included: with "9302", a budget of "9302" goes and one of "9303" stays.
bool is_old_budget(const ledger_files::BudgetRecord& record, const PeriodLimits& limits) {
  return limits.drop_period &&
         field_slice(record.text, BudgetRecord::BudgetPeriod) <= *limits.drop_period;
}

// The reading before the roll and the removal share this test, so the entries whose lines are read
// in advance are chosen by the same rule as those removed.
bool is_old_posted_entry(const ledger_files::PostedHeaderRecord& record,
                         const PeriodLimits& limits) {
  return limits.purge_period &&
         field_slice(record.text, JournalHeaderFields::EntryPeriod) <= *limits.purge_period;
}

// Returns true when Esc stopped it. Budgets already deleted stay deleted, and a later call starts
// again from the first record, so it can finish what was left.
bool remove_old_budgets(frame::Frame& frame, PeriodFiles& files, const PeriodLimits& limits) {
  show_step(frame, "Removing budgets greater than 24 months old for account");
  ProgressDisplay progress(frame, files.budgets.record_count());
  blank_last_row(frame);
  auto& record = files.budgets.record;
  record.clear();
  for (bool more = found(frame, files.budgets, platform::OP_GET_FIRST); more;) {
    if (escape_pressed(frame)) return true;
    progress.count_record();
    frame::show_text_at(frame, STEP_ROW, RECORD_COLUMN,
                        field_slice(record.text, BudgetRecord::Account));
    // Either branch leaves the next budget in the record. A plain read-next after the delete would
    // pass over one, since delete_and_read_on has already moved on.
    more = is_old_budget(record, limits) ? delete_and_read_on(frame, files.budgets, "an old budget")
                                         : found(frame, files.budgets, platform::OP_GET_NEXT);
  }
  frame::show_text_at(frame, 17, 10, "Budgets greater than 24 months old removed.");
  return false;
}

// One posted entry, its lines and its header, removed in one unit. False when the header is not
// found again by its own key.
bool remove_posted_entry(frame::Frame& frame, PeriodFiles& files,
                         const ledger_files::PostedHeaderRecord& header) {
  // The walk read this header before the lock set began, so it is sought again by key inside it;
  // another station may have removed it meanwhile. The argument must be a copy, since the read
  // overwrites files.posted_headers.record.
  take_lock_set(frame, files, LockSetUse::removal, true);
  files.posted_headers.record = header;
  const bool removed = found(frame, files.posted_headers, platform::OP_GET_EQUAL);
  if (removed) {
    const auto key = entry_key(header);
    // Stops at the first line that belongs to another entry. An entry without lines skips the loop
    // and loses only its header.
    for (bool more = find_first_entry_line(frame, files.posted_lines, header);
         more && entry_key(files.posted_lines.record) == key;
         more = delete_and_read_on(frame, files.posted_lines, "an old posted line")) {
    }
    // The header can still be deleted as read, because the loop above moved only the position in
    // the lines file.
    delete_as_read(frame, files.posted_headers, "an old posted entry");
  }
  take_lock_set(frame, files, LockSetUse::removal, false);
  return removed;
}

bool remove_old_posted_entries(frame::Frame& frame, PeriodFiles& files, const PeriodLimits& limits,
                               const std::string& months_kept) {
  show_step(frame, "Removing posted entries greater than " + months_kept + " months old");
  auto& record = files.posted_headers.record;
  record.clear();
  for (bool more = found(frame, files.posted_headers, platform::OP_GET_FIRST); more;) {
    // Esc is looked for between entries only, so it never leaves an entry with some of its lines
    // gone.
    if (escape_pressed(frame)) return true;
    if (is_old_posted_entry(record, limits)) {
      // A copy, because record is the file's own buffer and remove_posted_entry reads into it.
      const auto image = record;
      frame::show_text_at(frame, STEP_ROW, RECORD_COLUMN,
                          field_slice(image.text, JournalHeaderFields::EntryNumber));
      const bool removed = remove_posted_entry(frame, files, image);
      // Puts the entry's key back for the next read. Once the entry is gone, greater-or-equal on
      // its key lands on the entry that followed it.
      record = image;
      // A header that was not removed would be found again where the walk stands: step past it.
      more = found(frame, files.posted_headers,
                   removed ? platform::OP_GET_GREATER_OR_EQUAL : platform::OP_GET_NEXT);
    } else {
      more = found(frame, files.posted_headers, platform::OP_GET_NEXT);
    }
  }
  frame::show_text_at(frame, 18, 10,
                      "Posted entries greater than " + months_kept + " months old removed");
  return false;
}

}  // namespace

// Inside the roll's lock set, the damaged record is found before the opening's first change,
// which the error then undoes whole.
void read_what_removals_read(frame::Frame& frame, PeriodFiles& files, const PeriodLimits& limits) {
  show_step(frame, "Reading the budgets and posted entries before the period is opened");
  files.budgets.record.clear();
  // The body is empty because the read itself is the check. Old and new budgets alike are read, as
  // the removal walks through them all.
  for (bool more = found(frame, files.budgets, platform::OP_GET_FIRST); more;
       more = found(frame, files.budgets, platform::OP_GET_NEXT)) {
  }
  auto& header = files.posted_headers.record;
  header.clear();
  for (bool more = found(frame, files.posted_headers, platform::OP_GET_FIRST); more;
       more = found(frame, files.posted_headers, platform::OP_GET_NEXT)) {
    // Entries that stay have only their header read, since the removal never touches their lines.
    if (!is_old_posted_entry(header, limits)) continue;
    const auto key = entry_key(header);
    for (bool line = find_first_entry_line(frame, files.posted_lines, header);
         line && entry_key(files.posted_lines.record) == key;
         line = found(frame, files.posted_lines, platform::OP_GET_NEXT)) {
    }
  }
}

std::string rolled_year_start_flags(std::string_view flags, std::string_view period_to_open,
                                    std::string_view fiscal_year_end_month) {
  // A blank or unreadable year-end month marks nothing: the year's start is then unknown.
  const auto month = ledger_files::Period::from_yymm(period_to_open);
  // The "00" only fills the year's place so that the month can be parsed as a period; nothing but
  // its month is used.
  const auto year_end = ledger_files::Period::from_yymm("00" + std::string(fiscal_year_end_month));
  // The year starts in the month after the year end. Year end 06 gives 6 % 12 + 1 = 7, so opening
  // 9507 is marked; year end 12 gives 0 + 1 = 1, so January is.
  const bool starts_year = month && year_end && month->month() == year_end->month() % 12 + 1;
  // The new flag goes in front and the first 23 follow, which drops the flag of the month leaving
  // the window. A shorter text is kept whole behind the new flag.
  return (starts_year ? "1" : "0") + std::string(flags.substr(0, 23));
}

std::optional<double> rolled_carried_balance(std::string_view account,
                                             std::string_view last_balance_sheet_account,
                                             char slot_24_year_start, double carried,
                                             double slot_24) {
  // With 500.00 carried and 40.00 in slot 24, a balance sheet account goes to 540.00. So does an
  // income account, unless slot 24 begins a year: then it restarts at 40.00.
  const bool balance_sheet_side =
      ledger_files::on_balance_sheet(account, last_balance_sheet_account);
  // Added in whole cents, as posting adds to the months, so that no binary fraction builds up.
  const double rolled = balance_sheet_side || slot_24_year_start != '1'
                            ? amount_of_cents(whole_cents(carried) + whole_cents(slot_24))
                            : slot_24;
  // The absolute value holds credit and debit balances to the same limit, and an amount exactly at
  // the limit is already refused.
  if (std::abs(rolled) >= ledger_files::ACTIVITY_AMOUNT_LIMIT) return std::nullopt;
  return rolled;
}

RollResult roll_activity_window(frame::Frame& frame, PeriodFiles& files, const PeriodLimits& limits,
                                const std::string& months_kept) {
  take_lock_set(frame, files, LockSetUse::roll, true);
  // Read again under the lock: another station may have opened a period since the plan was shown.
  read_control(frame, files);
  const auto& now = files.control.record.text;
  // Nothing has been written yet, so the lock set can simply be ended. This test comes first so
  // that an opening by another station is reported as such and not as a changed control record.
  if (ledger_files::month_index(field_slice(now, ControlRecord::CurrentPeriod)) != limits.last) {
    take_lock_set(frame, files, LockSetUse::roll, false);
    return RollResult::period_moved;
  }
  // The months kept are compared as text, so "6 " and "06" count as a change.
  if (ledger_files::month_index(field_slice(now, ControlRecord::FirstOpenPeriod)) != limits.first ||
      field_slice(now, ControlRecord::PostedMonthsKept) != months_kept) {
    take_lock_set(frame, files, LockSetUse::roll, false);
    return RollResult::control_changed;
  }
  // A copy of the record just checked, so every account is rolled with the same flags and the same
  // last balance sheet account.
  const auto control = files.control.record;
  read_what_removals_read(frame, files, limits);
  ProgressDisplay progress(frame, files.activity.record_count());
  blank_last_row(frame);
  show_step(frame, "Adding accounting period " +
                       ledger_files::period_display(limits.period_to_open) +
                       " to activity record for account");
  auto& record = files.activity.record;
  record.clear_to_zero_bytes();
  for (bool more = found(frame, files.activity, platform::OP_GET_FIRST); more;
       more = found(frame, files.activity, platform::OP_GET_NEXT)) {
    if (escape_pressed(frame)) {
      // The updates made so far are undone before the lock set ends, since ending it is what
      // commits them.
      frame.files.abandon_open_work();
      take_lock_set(frame, files, LockSetUse::roll, false);
      return RollResult::stopped;
    }
    progress.count_record();
    frame::show_text_at(frame, STEP_ROW, RECORD_COLUMN,
                        field_slice(record.text, ActivityRecord::Account));
    roll_record(record, control);
    // Written back before the next read replaces the record in the buffer.
    write_or_fail(frame, files.activity, platform::OP_UPDATE, "an activity record");
  }
  frame::show_text_at(frame, 16, 10,
                      "Accounting period " + ledger_files::period_display(limits.period_to_open) +
                          " added to activity records");
  advance_current_period(frame, files, limits);
  // On disk before the roll commits: whenever the new period is current, its removals are owed
  // until they are done whole.
  note_removal_due(frame, limits, months_kept);
  // Commits the activity records and the control record together. A run that ends between the note
  // and this line leaves a note for a period that is not current, which owed_removal clears away.
  take_lock_set(frame, files, LockSetUse::roll, false);
  return RollResult::rolled;
}

// Nullopt covers a claim held elsewhere, a wait that ran out and an Esc alike; trouble with the
// lock file itself is thrown.
std::optional<platform::FileLock> claim_removals(frame::Frame& frame, ClaimWait wait) {
  const auto lock = std::filesystem::path(frame.hand_over.common.DataDirectory) / REMOVAL_LOCK;
  // The steady clock keeps the wait at its length even if the system time is changed meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + REMOVAL_CLAIM_WAIT;
  try {
    for (;;) {
      auto claim = platform::FileLock::try_take(lock);
      // The deadline is tested after the try, so a claim freed at the last moment is still taken.
      // With ClaimWait::once the first try is returned whatever it gave.
      if (claim || wait == ClaimWait::once || std::chrono::steady_clock::now() > deadline) {
        return claim;
      }
      // The operator may stop waiting: the removal stays owed.
      if (escape_pressed(frame)) return std::nullopt;
      std::this_thread::sleep_for(platform::LOCK_POLL_INTERVAL);
    }
  } catch (const std::system_error& error) {
    throw frame::RunTimeError(
        platform::ERROR_STORAGE_FAILED,
        // The lock file's error names its path.
        platform::shown_in_code_page(std::string("the removal claim could not be taken: ") +
                                     error.what()),
        frame::FailedIn::file(lock.string()));
  }
}

// Taken without the lock set, so it tells only that a note exists; whether its removals are really
// owed is for owed_removal to judge.
bool removal_noted(const frame::Frame& frame) {
  return platform::read_durable_note(removal_due_note(frame)).has_value();
}

OwedRemovalCheck owed_removal(frame::Frame& frame, PeriodFiles& files) {
  // Judged under the roll's lock set, so that a roll about to commit is waited for.
  take_lock_set(frame, files, LockSetUse::roll, true);
  const auto line = platform::read_durable_note(removal_due_note(frame));
  read_control(frame, files);
  const auto& control = files.control.record;
  const auto current = std::string(field_slice(control.text, ControlRecord::CurrentPeriod));
  // The period that was current before the opening, from which the limits are worked out again:
  // 9503 gives 9502.
  const auto previous = period_of_month(ledger_files::month_index(current) - 1);
  OwedRemovalCheck check;
  // The note counts only if its first four characters are the current period; a shorter one cannot
  // name it and is removed as well.
  if (line && (line->size() < NOTE_PERIOD_LENGTH ||
               line->substr(0, NOTE_PERIOD_LENGTH) != current || !previous)) {
    // Left by a roll that never committed.
    remove_note(frame);
  } else if (line) {
    // After the period, a blank and the two digits of the months kept.
    const auto rest = std::string_view(*line).substr(NOTE_PERIOD_LENGTH);
    // A note of just "9503" leaves nothing after the period; the min keeps substr within range,
    // and the months kept come out empty.
    check.note_months_kept = std::string(rest.substr(std::min<std::size_t>(rest.size(), 1)));
    check.control_months_kept =
        std::string(field_slice(control.text, ControlRecord::PostedMonthsKept));
    // The length is tested first, so rest has three characters when front() is called.
    const bool shaped = line->size() == NOTE_LENGTH && rest.front() == ' ' &&
                        is_months_kept(check.note_months_kept);
    // Set for a bad shape only, so a refused note with this empty is one whose months kept differ
    // from the control record's.
    if (!shaped) check.misshapen_note = *line;
    check.refused = !shaped || check.note_months_kept != check.control_months_kept;
    if (!check.refused) {
      // The note holds no limits, so they are computed afresh from the control record read under
      // this lock set.
      check.owed = OwedRemoval{
          compute_period_limits(field_slice(control.text, ControlRecord::FirstOpenPeriod),
                                *previous, check.control_months_kept),
          check.control_months_kept};
    }
  }
  take_lock_set(frame, files, LockSetUse::roll, false);
  return check;
}

void removal_done(frame::Frame& frame, PeriodFiles& files, const std::string& period_opened) {
  // Under the roll's lock set: a roll of another station writes its own note under it.
  take_lock_set(frame, files, LockSetUse::roll, true);
  const auto line = platform::read_durable_note(removal_due_note(frame));
  // Only the period is compared. If 9503 was cleared here while another station opened 9504, the
  // note begins with 9504 and stays.
  if (line && line->substr(0, std::min(line->size(), NOTE_PERIOD_LENGTH)) == period_opened) {
    remove_note(frame);
  }
  take_lock_set(frame, files, LockSetUse::roll, false);
}

RemovalResult remove_old_records(frame::Frame& frame, PeriodFiles& files,
                                 const PeriodLimits& limits, const std::string& months_kept) {
  RemovalResult result;
  // Esc during the budgets skips the posted entries altogether. Neither the claim nor the note is
  // handled here: claim_removals takes the one and removal_done clears the other.
  result.stopped = remove_old_budgets(frame, files, limits) ||
                   remove_old_posted_entries(frame, files, limits, months_kept);
  return result;
}

}  // namespace kelto::posting
