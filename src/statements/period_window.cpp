// The period windows of the six statements. Periods are compared as texts and turned into month
// numbers (YY * 12 + MM) for the slot arithmetic.
#include "statements/period_window.h"

#include "ledger_files/period.h"

namespace kelto::statements {
namespace {

using ledger_files::ACTIVITY_SLOT_COUNT;
using ledger_files::month_index;

constexpr int MONTHS = 12;

int two_digit_value(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return value;
}

int bounded_slot(int slot) { return slot < 1 || slot > ACTIVITY_SLOT_COUNT ? 1 : slot; }

// The first month of the fiscal year that holds the period.
int fiscal_year_start(const LedgerPeriods& ledger, std::string_view yymm) {
  const int year = (month_index(yymm) - 1) / MONTHS;
  int start = month_index(std::to_string(year * 100 + ledger.fiscal_year_end_month + 1));
  if (month_index(yymm) < start) start -= MONTHS;
  return start;
}

// The nearest slot at or before the period (counting up from it) that starts a fiscal year,
// or 25 when the window holds none.
int flagged_year_start(const LedgerPeriods& ledger, int from_slot) {
  for (int slot = std::max(from_slot, 1); slot <= ACTIVITY_SLOT_COUNT; ++slot) {
    if (ledger.year_starts_at(slot)) return slot;
  }
  return ACTIVITY_SLOT_COUNT + 1;
}

// The open periods' income statement year: from the first open period with the balance brought
// forward, or, in a fiscal year after one that is still open, from that year's first month.
struct OpenYear {
  bool new_fiscal_year = false;
  int start_month = 0;
};
OpenYear open_year_of(const LedgerPeriods& ledger, std::string_view yymm) {
  const int first_open = month_index(ledger.first_open);
  const int year_start = fiscal_year_start(ledger, yymm);
  if (year_start > first_open) return {true, year_start};
  return {false, first_open};
}

int refusal_of_open_periods(const LedgerPeriods& ledger, std::string_view yymm) {
  if (yymm < std::string_view(ledger.first_open)) return MESSAGE_OUT_OF_RANGE;
  if (yymm > std::string_view(ledger.current)) return MESSAGE_FUTURE_PERIOD;
  return MESSAGE_NONE;
}

// The start of the year to date of a period that may be closed: the fiscal year's first month
// while it is open, else the year start the flags show.
int closed_year_start_slot(const LedgerPeriods& ledger, std::string_view yymm, int period_slot) {
  const int start = ledger.slot_of(fiscal_year_start(ledger, yymm));
  const int first_open_slot = ledger.slot_of(month_index(ledger.first_open));
  return first_open_slot < start ? flagged_year_start(ledger, period_slot) : start;
}

// A period of the comparisons: any one not after the current period, open or closed, with the
// start of its fiscal year's year to date.
struct ComparisonPeriod {
  int message_number = MESSAGE_NONE;
  int period_slot = 1;
  bool is_open = true;
  int year_start_slot = 1;
};
ComparisonPeriod comparison_period(const LedgerPeriods& ledger, std::string_view yymm) {
  if (yymm > std::string_view(ledger.current)) return {MESSAGE_FUTURE_PERIOD};
  const int slot = ledger.slot_of(month_index(yymm));
  return {MESSAGE_NONE, slot, yymm >= std::string_view(ledger.first_open),
          closed_year_start_slot(ledger, yymm, slot)};
}

// The period's slot and openness into a comparison's window; false when it is refused.
template <typename Window>
bool take_comparison_period(Window& window, const ComparisonPeriod& period) {
  window.message_number = period.message_number;
  if (window.message_number != MESSAGE_NONE) return false;
  window.period_slot = period.period_slot;
  window.period_is_open = period.is_open;
  return true;
}

// The balance or year to date at the end of a closed month, told back from the forward balance.
SlotRange told_back_to(const LedgerPeriods& ledger, int period_slot) {
  return {ledger.slot_of(month_index(ledger.first_open)), period_slot, Opening::told_back};
}

// The current year of an income or expense account for a period the comparisons accept.
SlotRange comparison_income_year(const LedgerPeriods& ledger, std::string_view yymm,
                                 int period_slot, int start_slot) {
  if (yymm < std::string_view(ledger.first_open)) {
    // A year that began before the window starts at its oldest slot with the months that have
    // left it; those are held only while no year start lies in the window.
    if (start_slot > ACTIVITY_SLOT_COUNT) {
      return {ACTIVITY_SLOT_COUNT, period_slot, Opening::carried_balance};
    }
    return {start_slot, period_slot, Opening::none};
  }
  const auto year = open_year_of(ledger, yymm);
  if (year.new_fiscal_year) return {ledger.slot_of(year.start_month), period_slot, Opening::none};
  return {ledger.slot_of(month_index(ledger.first_open)), period_slot, Opening::forward_balance};
}

// An income or expense account's year to date and a balance-sheet account's balance at the end
// of a month the comparisons accept: an open month's from the forward balance on, a closed one's
// balance told back from it.
AccountWindows comparison_year(const LedgerPeriods& ledger, std::string_view yymm, int period_slot,
                               int start_slot) {
  const bool open = yymm >= std::string_view(ledger.first_open);
  return {comparison_income_year(ledger, yymm, period_slot, start_slot),
          open ? SlotRange{ledger.slot_of(month_index(ledger.first_open)), period_slot,
                           Opening::forward_balance}
               : told_back_to(ledger, period_slot)};
}

}  // namespace

LedgerPeriods LedgerPeriods::of(const ledger_files::ControlRecord& control) {
  using C = ledger_files::ControlRecord;
  return {std::string(field_slice(control.text, C::FirstOpenPeriod)),
          std::string(field_slice(control.text, C::CurrentPeriod)),
          two_digit_value(field_slice(control.text, C::FiscalYearEndMonth)),
          std::string(field_slice(control.text, C::YearStartFlags))};
}

int LedgerPeriods::slot_of(int index) const { return month_index(current) - index + 1; }

bool LedgerPeriods::year_starts_at(int slot) const {
  return slot >= 1 && static_cast<std::size_t>(slot) <= year_start_flags.size() &&
         year_start_flags[static_cast<std::size_t>(slot - 1)] == '1';
}

IncomeStatementWindow income_statement_window(const LedgerPeriods& ledger, std::string_view yymm) {
  IncomeStatementWindow window;
  window.message_number = refusal_of_open_periods(ledger, yymm);
  if (window.message_number != MESSAGE_NONE) return window;
  window.period_slot = bounded_slot(ledger.slot_of(month_index(yymm)));
  const auto year = open_year_of(ledger, yymm);
  window.new_fiscal_year = year.new_fiscal_year;
  window.year_to_date = {bounded_slot(ledger.slot_of(year.start_month)), window.period_slot,
                         year.new_fiscal_year ? Opening::none : Opening::forward_balance};
  return window;
}

BalanceSheetWindow balance_sheet_window(const LedgerPeriods& ledger, std::string_view yymm) {
  BalanceSheetWindow window;
  window.message_number = refusal_of_open_periods(ledger, yymm);
  if (window.message_number != MESSAGE_NONE) return window;
  window.period_slot = bounded_slot(ledger.slot_of(month_index(yymm)));
  window.first_open_slot = bounded_slot(ledger.slot_of(month_index(ledger.first_open)));
  window.balance = {window.first_open_slot, window.period_slot, Opening::forward_balance};
  // Every unclosed year before the period's own moves its result to retained earnings.
  const auto year = open_year_of(ledger, yymm);
  window.prior_year_open = year.new_fiscal_year;
  window.new_year_first_slot = ledger.slot_of(year.start_month);
  window.unclosed_years = {window.first_open_slot, window.new_year_first_slot + 1,
                           Opening::forward_balance};
  return window;
}

PriorYearWindow prior_year_window(const LedgerPeriods& ledger, std::string_view yymm) {
  PriorYearWindow window;
  const auto period = comparison_period(ledger, yymm);
  if (!take_comparison_period(window, period)) return window;
  window.current_year = comparison_year(ledger, yymm, window.period_slot, period.year_start_slot);
  if (window.period_slot > MONTHS) {
    window.message_number = MESSAGE_OUT_OF_RANGE;
    return window;
  }
  // The same month a year earlier, its year's start found by the flags when it is closed.
  window.previous_period_slot = window.period_slot + MONTHS;
  const auto previous = ledger_files::Period::from_month_index(month_index(yymm) - MONTHS).yymm();
  window.previous_year = comparison_year(ledger, previous, window.previous_period_slot,
                                         flagged_year_start(ledger, window.previous_period_slot));
  return window;
}

BudgetComparisonWindow budget_comparison_window(const LedgerPeriods& ledger,
                                                std::string_view yymm) {
  BudgetComparisonWindow window;
  const auto period = comparison_period(ledger, yymm);
  if (!take_comparison_period(window, period)) return window;
  const int start = period.year_start_slot;
  if (start > ACTIVITY_SLOT_COUNT) {
    window.message_number = MESSAGE_OUT_OF_RANGE;
    return window;
  }
  window.year_to_date = comparison_income_year(ledger, yymm, window.period_slot, start);
  const int first_month = month_index(ledger.current) - start + 1;
  window.budget_start_period = ledger_files::Period::from_month_index(first_month).yymm();
  return window;
}

TwelveMonthWindow twelve_month_window(const LedgerPeriods& ledger, std::string_view yymm) {
  TwelveMonthWindow window;
  if (yymm > std::string_view(ledger.current)) {
    window.message_number = MESSAGE_FUTURE_PERIOD;
    return window;
  }
  window.first_month_slot = ledger.slot_of(month_index(yymm));
  window.last_month_slot = window.first_month_slot + MONTHS - 1;
  if (window.last_month_slot > ACTIVITY_SLOT_COUNT) window.message_number = MESSAGE_OUT_OF_RANGE;
  return window;
}

TwelveMonthBudgetWindow twelve_month_budget_window(const LedgerPeriods& ledger,
                                                   std::string_view yymm) {
  TwelveMonthBudgetWindow window;
  window.beginning_month_index = month_index(yymm);
  window.beginning_slot = ledger.slot_of(window.beginning_month_index);
  if (window.beginning_slot > ACTIVITY_SLOT_COUNT) window.message_number = MESSAGE_OUT_OF_RANGE;
  return window;
}

}  // namespace kelto::statements
