// The limits of opening the next accounting period: the period to open, the month that leaves
// the 24-month activity window (its budgets go), the last month of posted entries to remove, and
// whether the period may be opened at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelto::posting {

struct PeriodLimits {
  int first = 0;  // month numbers of the first open and the current period
  int last = 0;
  int open_months = 0;
  int months_kept = 0;
  std::string period_to_open;
  // None when the month lies before "0001": nothing is removed then.
  std::optional<std::string> drop_period;
  std::optional<std::string> purge_period;
};

// `months_kept` is the control record's two characters of months of posted data to keep.
PeriodLimits compute_period_limits(std::string_view first_open, std::string_view current,
                                   std::string_view months_kept);

enum class OpeningRefusal {
  none,
  too_few_months_kept,  // the ledger would keep posted data for fewer months than are open
  window_full,          // an open month would leave the activity window
  last_period,          // no period follows 9912
};
OpeningRefusal opening_refusal(const PeriodLimits& limits);

// The period of a month number, four digits; none before "0001".
std::optional<std::string> period_of_month(int month);

}  // namespace kelto::posting
