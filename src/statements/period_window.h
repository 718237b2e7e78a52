// The reporting period of a statement turned into the monthly slots of the activity window that
// its amounts are summed over, or refused. Slot 1 is the ledger's current period, slot k the
// month k - 1 months earlier. Pure rules: the control record's periods go in, a window comes out.
#pragma once

#include <string>
#include <string_view>

#include "ledger_files/ledger_records.h"

namespace kelto::statements {

// The control record's periods, as the windows need them.
struct LedgerPeriods {
  std::string first_open;  // YYMM
  std::string current;     // YYMM, the last open period, held in slot 1
  int fiscal_year_end_month = 12;
  std::string year_start_flags;  // character k is "1" when slot k starts a fiscal year

  static LedgerPeriods of(const ledger_files::ControlRecord& control);
  int slot_of(int month_index) const;
  bool year_starts_at(int slot) const;
};

// What an amount starts from before its months are added. `told_back`: the amount at the end of
// a closed month, slot `to`, told back from the forward balance of the first open period, slot
// `from` (the balance of a balance-sheet account, an income or expense account's year to date).
enum class Opening { none, forward_balance, carried_balance, told_back };

// An amount over the slots from `from` down to `to` (none when `from` is below `to`).
struct SlotRange {
  int from = 1;
  int to = 1;
  Opening opening = Opening::none;
  bool operator==(const SlotRange&) const = default;
};

inline constexpr int MESSAGE_NONE = 0;
inline constexpr int MESSAGE_FUTURE_PERIOD = 1;
inline constexpr int MESSAGE_OUT_OF_RANGE = 2;  // closed, or no longer in the window

// The income statement: the open periods only.
struct IncomeStatementWindow {
  int message_number = MESSAGE_NONE;
  int period_slot = 1;
  bool new_fiscal_year = false;
  SlotRange year_to_date;
};
IncomeStatementWindow income_statement_window(const LedgerPeriods& ledger, std::string_view yymm);

// The balance sheet: balances at the end of an open period, and, while the fiscal year before
// the period is not closed, the months whose result moves to retained earnings.
struct BalanceSheetWindow {
  int message_number = MESSAGE_NONE;
  int period_slot = 1;
  int first_open_slot = 1;
  bool prior_year_open = false;
  int new_year_first_slot = 1;
  SlotRange balance;
  SlotRange unclosed_years;  // up to the month before the period's fiscal year
};
BalanceSheetWindow balance_sheet_window(const LedgerPeriods& ledger, std::string_view yymm);

// The year to date of an income or expense account, and the balance of a balance-sheet account.
struct AccountWindows {
  SlotRange income;
  SlotRange balance;
  const SlotRange& for_account(bool balance_sheet) const {
    return balance_sheet ? balance : income;
  }
};

// The previous-year comparison: closed periods too, and the same month a year earlier.
struct PriorYearWindow {
  int message_number = MESSAGE_NONE;
  int period_slot = 1;
  bool period_is_open = true;
  AccountWindows current_year;
  int previous_period_slot = 13;
  AccountWindows previous_year;
};
PriorYearWindow prior_year_window(const LedgerPeriods& ledger, std::string_view yymm);

// The budget comparison: the actuals' year to date and the first month of budgets summed.
struct BudgetComparisonWindow {
  int message_number = MESSAGE_NONE;
  int period_slot = 1;
  bool period_is_open = true;
  SlotRange year_to_date;
  std::string budget_start_period;  // YYMM
};
BudgetComparisonWindow budget_comparison_window(const LedgerPeriods& ledger, std::string_view yymm);

// Twelve months of activity ending with the period: slots `last_month_slot` (the oldest) down
// to `first_month_slot`.
struct TwelveMonthWindow {
  int message_number = MESSAGE_NONE;
  int first_month_slot = 1;
  int last_month_slot = 12;
};
TwelveMonthWindow twelve_month_window(const LedgerPeriods& ledger, std::string_view yymm);

// Twelve months of budgets from a beginning month, which may lie ahead of the ledger.
struct TwelveMonthBudgetWindow {
  int message_number = MESSAGE_NONE;
  int beginning_month_index = 0;
  int beginning_slot = 1;
};
TwelveMonthBudgetWindow twelve_month_budget_window(const LedgerPeriods& ledger,
                                                   std::string_view yymm);

using ledger_files::period_ending_date;

}  // namespace kelto::statements
