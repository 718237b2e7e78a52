// The work of opening a period: the roll of the activity window with the control record's new
// current period, all in one lock set, and the removal of budgets and posted entries that the
// ledger no longer keeps.
#pragma once

#include <optional>
#include <string>

#include "platform/file_lock.h"
#include "posting/period_files.h"
#include "posting/period_limits.h"

namespace kelto::posting {

enum class RollResult {
  rolled,
  period_moved,  // another station opened a period since the plan was shown: nothing changed
  // the first open period or the months kept changed since the plan: nothing changed, since the
  // plan no longer says what the opening would remove
  control_changed,
  stopped,  // Esc during the roll: nothing changed
};

// Every activity record moves one month on (the month leaving the window goes into the carried
// balance), then the control record takes the new current period and year-start flags. The
// removals it owes are noted in the data directory before the roll commits.
RollResult roll_activity_window(frame::Frame& frame, PeriodFiles& files, const PeriodLimits& limits,
                                const std::string& months_kept);

// The year-start flags after the roll: each moves a slot on with its month, and the month opened
// is marked when it begins a fiscal year, so that the comparisons find the start of every year
// opened here and the roll resets the income side's carried balance when that year leaves the
// window. Nothing else marks a year opened after the books were loaded.
std::string rolled_year_start_flags(std::string_view flags, std::string_view period_to_open,
                                    std::string_view fiscal_year_end_month);

// The carried balance after the roll: the slot-24 amount added, or taking its place for an
// account of the income side whose slot-24 month begins a fiscal year. None when it would reach
// the limit of an activity amount, past which it could not be held to the cent.
std::optional<double> rolled_carried_balance(std::string_view account,
                                             std::string_view last_balance_sheet_account,
                                             char slot_24_year_start, double carried,
                                             double slot_24);

struct RemovalResult {
  bool stopped = false;  // Esc stopped the removals; the next start of the opening finishes them
  bool left_to_another_station = false;  // another station's removal did not end in time
  std::string not_claimed;  // why the removal claim's lock file could not be used, if it could not
};
// Reads every record that the removals will read, changing nothing: each budget, each posted
// header, and the lines of each posted entry old enough to go. A damaged one stops the run
// before a removal begins.
void read_what_removals_read(frame::Frame& frame, PeriodFiles& files, const PeriodLimits& limits);
RemovalResult remove_old_records(frame::Frame& frame, PeriodFiles& files,
                                 const PeriodLimits& limits, const std::string& months_kept);

// Removals run on one station at a time: the one that holds the removal claim, a lock in the
// data directory that goes with its process. `wait` waits a bounded time for another station's
// removal to end, or until Esc; else the claim is tried once. Nullopt when another station
// holds it.
enum class ClaimWait { once, bounded };
std::optional<platform::FileLock> claim_removals(frame::Frame& frame, ClaimWait wait);

// Whether a note of removals owed is in the data directory.
bool removal_noted(const frame::Frame& frame);

// The removals noted by the opening that made the current period current, with its limits and
// months kept; none when there is no note. A note naming another period was left by a roll that
// never committed: it is removed. A note that is not the period, a blank and months kept (two
// digits, or a digit and a blank), or whose months kept are not the control record's, is refused
// and left in place: a removal never goes past what the control record keeps.
struct OwedRemoval {
  PeriodLimits limits;
  std::string months_kept;
};
struct OwedRemovalCheck {
  std::optional<OwedRemoval> owed;
  std::string note_months_kept, control_months_kept;  // of a note refused
  bool refused = false;
  std::string misshapen_note;  // a note refused that is not a period, a blank and two digits
};
OwedRemovalCheck owed_removal(frame::Frame& frame, PeriodFiles& files);
// Removes the note once the removals of the opening of `period_opened` are done whole and on
// disk; a note that another station's opening has written since stays.
void removal_done(frame::Frame& frame, PeriodFiles& files, const std::string& period_opened);

}  // namespace kelto::posting
