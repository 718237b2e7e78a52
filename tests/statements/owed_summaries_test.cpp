// Which balances a summary still owed would change, on a ledger whose open periods are September
// to December 2026 (slot 1 = December, slot 4 = September).
#include "statements/owed_summaries.h"

#include <gtest/gtest.h>

namespace kelto::statements {
namespace {

TEST(OwedSummariesTest, APeriodsSummaryChangesTheBalancesThatTakeInItsMonth) {
  const LedgerPeriods ledger{"2609", "2612", 12, "000000000001000000000001"};
  const SlotRange september{4, 4, Opening::forward_balance};
  const SlotRange december{4, 1, Opening::forward_balance};
  const SlotRange june_closed{24, 7, Opening::carried_balance};
  const SlotRange a_year_before{24, 13, Opening::carried_balance};
  struct Case {
    OwedSummary owed;
    SlotRange range;
    bool changes;
  };
  const std::vector<Case> cases{
      {{false, "2609"}, september, true},
      {{false, "2610"}, september, false},  // after the period
      {{false, "2610"}, december, true},
      {{false, "2608"}, december, false},  // a closed month: the open balances start after it
      {{false, "2605"}, june_closed, true},
      {{false, "2609"}, june_closed, false},
      {{false, "2512"}, a_year_before, true},
      {{false, "    "}, december, false},  // no month at all
      // The year-to-date summary goes to the forward balance, and only that.
      {{true, ""}, september, true},
      {{true, ""}, june_closed, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(changes_balance(c.owed, ledger, c.range), c.changes)
        << (c.owed.year_to_date ? "year to date" : c.owed.period) << " over " << c.range.from << "-"
        << c.range.to;
  }
}

}  // namespace
}  // namespace kelto::statements
