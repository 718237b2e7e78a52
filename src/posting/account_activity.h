// Account activity: one posted line's net amount added to the activity record of its account.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ledger_files/journal_records.h"
#include "ledger_files/ledger_file_access.h"
#include "ledger_files/period.h"

namespace kelto::posting {

using frame::Frame;

// Adds debit less credit of the line. A year-to-date entry ("Y") goes to the forward balance and
// the year-to-date entries amount; any other to the month of `slot`, in the records of kind "1"
// for an extraordinary entry ("E") and "0" otherwise. An account without a record gets one, all
// amounts zero, first.
void add_line_to_activity(Frame& frame, ledger_files::ActivityFile& activity,
                          const ledger_files::JournalLineRecord& line, char entry_kind,
                          std::optional<ledger_files::ActivitySlot> slot);

using ledger_files::ACTIVITY_AMOUNT_LIMIT;

// The amounts bound for one activity record, in cents, as they are added one after another:
// where their sum ends and the farthest it stands from nothing on either side on the way. Each
// line is stored as it is added, and a double past the limit keeps no odd cent, so every sum on
// the way must stay below it, not only the last.
struct ActivityReach {
  long long net = 0, highest = 0, lowest = 0;
  void add(long long cents);
};

// Net amounts bound for activity records, by account and the entry kind whose rule places them.
using ActivityNets = std::map<std::pair<std::string, char>, ActivityReach>;
// Each line's debit less credit, in the order the lines are posted.
void add_line_nets(ActivityNets& nets, const std::vector<ledger_files::JournalLineRecord>& lines,
                   char entry_kind);

// The first account whose reach, added to an amount that `add_line_to_activity` would change for
// its account and kind (in the month of `slot`), would take it to the limit or past it at any
// step, and the farthest amount it would reach there, in cents; none when every amount stays
// below it all the way.
struct LimitPassed {
  std::string account;
  long long reached = 0;
};
std::optional<LimitPassed> account_past_activity_limit(
    Frame& frame, ledger_files::ActivityFile& activity, const ActivityNets& nets,
    std::optional<ledger_files::ActivitySlot> slot);

}  // namespace kelto::posting
