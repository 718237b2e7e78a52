// The work of opening a period: the roll of the activity window with the control record's new
// current period, all in one lock set, and the removal of budgets and posted entries that the
// ledger no longer keeps.
#pragma once

#include <optional>
#include <string>

#include "posting/period_files.h"
#include "posting/period_limits.h"

namespace kelto::posting {

enum class RollResult {
  rolled,
  period_moved,  // another station opened a period since the plan was shown: nothing changed
  stopped,       // Esc during the roll: nothing changed
};

// Every activity record moves one month on (the month leaving the window goes into the carried
// balance), then the control record takes the new current period and year-start flags. The
// removals it owes are noted in the data directory before the roll commits.
RollResult roll_activity_window(frame::Frame& frame, PeriodFiles& files, const PeriodLimits& limits,
                                const std::string& months_kept);

// The carried balance after the roll: the slot-24 amount added, or taking its place for an
// account of the income side whose slot-24 month begins a fiscal year.
double rolled_carried_balance(std::string_view account, std::string_view last_balance_sheet_account,
                              char slot_24_year_start, double carried, double slot_24);

struct RemovalResult {
  bool stopped = false;  // Esc stopped the removals; the next opening finishes them
};
RemovalResult remove_old_records(frame::Frame& frame, PeriodFiles& files,
                                 const PeriodLimits& limits, const std::string& months_kept);

// The removals noted by the opening that made the current period current, with its limits and
// months kept; none when there is no note. A note naming another period was left by a roll that
// never committed: it is removed.
struct OwedRemoval {
  PeriodLimits limits;
  std::string months_kept;
};
std::optional<OwedRemoval> owed_removal(frame::Frame& frame, PeriodFiles& files);
// Removes the note once the removals it names are done whole and on disk.
void removal_done(frame::Frame& frame);

}  // namespace kelto::posting
