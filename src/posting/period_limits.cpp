// The limits of opening a period.
#include "posting/period_limits.h"

#include "ledger_files/period.h"
#include "posting/number_value.h"

namespace kelto::posting {
namespace {

constexpr int WINDOW_MONTHS = 24;

}  // namespace

std::optional<std::string> period_of_month(int month) {
  if (month < 1) return std::nullopt;
  // Month 1 is 0001 and month 13 is 0101; for month 1200, 1199 / 12 gives year 99 and 1199 % 12 +
  // 1 gives month 12.
  const int value = ((month - 1) / 12) * 100 + (month - 1) % 12 + 1;
  // Month 1201 gives 10001; the remainder cuts it to four digits, without which the padding length
  // would wrap around.
  auto text = std::to_string(value % 10000);
  return std::string(4 - text.size(), '0') + text;
}

PeriodLimits compute_period_limits(std::string_view first_open, std::string_view current,
                                   std::string_view months_kept) {
  PeriodLimits limits;
  limits.last = ledger_files::month_index(current);
  limits.first = ledger_files::month_index(first_open);
  limits.open_months = limits.last - limits.first + 1;
  limits.months_kept = static_cast<int>(whole_value(months_kept));
  limits.period_to_open = period_of_month(limits.last + 1).value_or("0000");
  // With last at 100 and 12 months kept this is month 89, which leaves 90 to 101 once month 101 is
  // open.
  limits.purge_period = period_of_month(limits.last - (limits.months_kept - 1));
  limits.drop_period = period_of_month(limits.last - (WINDOW_MONTHS - 1));
  return limits;
}

OpeningRefusal opening_refusal(const PeriodLimits& limits) {
  // Equal counts are refused too: with 6 kept and 6 open, the roll would make 7 open. This also
  // keeps the purge month before the first open one.
  if (limits.months_kept <= limits.open_months) return OpeningRefusal::too_few_months_kept;
  if (limits.last >= ledger_files::LAST_MONTH_INDEX) return OpeningRefusal::last_period;
  // After the roll the window holds the months from last - 22 to last + 1.
  if (limits.first <= limits.last - (WINDOW_MONTHS - 1)) return OpeningRefusal::window_full;
  return OpeningRefusal::none;
}

}  // namespace kelto::posting
