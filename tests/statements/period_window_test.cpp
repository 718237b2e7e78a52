// The period windows and refusals of the six statements, worked out by hand on a calendar-year
// ledger whose open periods are September to December 2026 (slot 1 = December 2026).
#include "statements/period_window.h"

#include <gtest/gtest.h>

namespace kelto::statements {
namespace {

constexpr auto FWD = Opening::forward_balance;
constexpr auto CAR = Opening::carried_balance;
constexpr auto NONE = Opening::none;
constexpr auto TOLD = Opening::told_back;

// January 2026 is slot 12 and January 2025 slot 24.
LedgerPeriods ledger(std::string first_open = "2609", std::string current = "2612",
                     std::string flags = "000000000001000000000001", int year_end = 12) {
  return {std::move(first_open), std::move(current), year_end, std::move(flags)};
}

TEST(PeriodWindowTest, IncomeStatementAcceptsOnlyOpenPeriods) {
  struct Case {
    LedgerPeriods books;
    std::string period;
    int message;
    bool new_year;
    SlotRange year_to_date;
  };
  const std::vector<Case> cases{
      {ledger(), "2609", 0, false, {4, 4, FWD}},
      {ledger(), "2612", 0, false, {4, 1, FWD}},
      {ledger(), "2608", MESSAGE_OUT_OF_RANGE, false, {}},
      {ledger(), "2701", MESSAGE_FUTURE_PERIOD, false, {}},
      // First open November 2025, current February 2026: January alone without the forward
      // balance, December as November and December with it.
      {ledger("2511", "2602"), "2601", 0, true, {2, 2, NONE}},
      {ledger("2511", "2602"), "2512", 0, false, {4, 3, FWD}},
      // Two year ends among the open periods: the year that holds the period.
      {ledger("2511", "2702"), "2702", 0, true, {2, 1, NONE}},
  };
  for (const auto& c : cases) {
    const auto window = income_statement_window(c.books, c.period);
    EXPECT_EQ(window.message_number, c.message) << c.period;
    if (c.message != 0) continue;
    EXPECT_EQ(window.new_fiscal_year, c.new_year) << c.period;
    EXPECT_EQ(window.year_to_date, c.year_to_date) << c.period;
  }
}

TEST(PeriodWindowTest, BalanceSheetMovesEveryUnclosedYearBeforeThePeriods) {
  const auto plain = balance_sheet_window(ledger(), "2612");
  EXPECT_EQ(plain.balance, (SlotRange{4, 1, FWD}));
  EXPECT_FALSE(plain.prior_year_open);

  // 2026 still open in January 2027: September to December 2026 move.
  const auto next_year = balance_sheet_window(ledger("2609", "2701"), "2701");
  EXPECT_TRUE(next_year.prior_year_open);
  EXPECT_EQ(next_year.new_year_first_slot, 1);
  EXPECT_EQ(next_year.balance, (SlotRange{5, 1, FWD}));
  EXPECT_EQ(next_year.unclosed_years, (SlotRange{5, 2, FWD}));

  // November 2025 to December 2026 are all unclosed by February 2027.
  const auto two_years = balance_sheet_window(ledger("2511", "2702"), "2702");
  EXPECT_EQ(two_years.unclosed_years, (SlotRange{16, 3, FWD}));
  EXPECT_EQ(balance_sheet_window(ledger(), "2608").message_number, MESSAGE_OUT_OF_RANGE);
}

TEST(PeriodWindowTest, PriorYearComparisonWindows) {
  struct Case {
    LedgerPeriods books;
    std::string period;
    int message;
    AccountWindows current, previous;
  };
  const std::vector<Case> cases{
      // A closed month's balance is told back from the first open period's forward balance
      // (slot 4); the year to date of income and expense is its year's months, from January
      // 2026 (slot 12) or January 2025 (slot 24).
      {ledger(), "2612", 0, {{4, 1, FWD}, {4, 1, FWD}}, {{24, 13, NONE}, {4, 13, TOLD}}},
      // Closed May 2026: from January (slot 12).
      {ledger(), "2605", 0, {{12, 8, NONE}, {4, 8, TOLD}}, {{24, 20, NONE}, {4, 20, TOLD}}},
      {ledger(), "2601", 0, {{12, 12, NONE}, {4, 12, TOLD}}, {{24, 24, NONE}, {4, 24, TOLD}}},
      // No year start in the window: 2025 from its oldest slot with what has left the window.
      {ledger("2609", "2612", std::string(24, '0')),
       "2605",
       0,
       {{24, 8, CAR}, {4, 8, TOLD}},
       {{24, 20, CAR}, {4, 20, TOLD}}},
      // A new year after an open one: income and expense from January 2027 only.
      {ledger("2609", "2702", "010000000000010000000000"),
       "2702",
       0,
       {{2, 1, NONE}, {6, 1, FWD}},
       {{14, 13, NONE}, {6, 13, TOLD}}},
      // Fifteen months open: December 2025 is open as well, from the forward balance on.
      {ledger("2510", "2612"),
       "2612",
       0,
       {{12, 1, NONE}, {15, 1, FWD}},
       {{15, 13, FWD}, {15, 13, FWD}}},
      {ledger(), "2512", MESSAGE_OUT_OF_RANGE, {}, {}},
      {ledger(), "2701", MESSAGE_FUTURE_PERIOD, {}, {}},
  };
  for (const auto& c : cases) {
    const auto window = prior_year_window(c.books, c.period);
    EXPECT_EQ(window.message_number, c.message) << c.period;
    if (c.message != 0) continue;
    EXPECT_EQ(window.current_year.income, c.current.income) << c.period;
    EXPECT_EQ(window.current_year.balance, c.current.balance) << c.period;
    EXPECT_EQ(window.previous_year.income, c.previous.income) << c.period;
    EXPECT_EQ(window.previous_year.balance, c.previous.balance) << c.period;
  }
}

TEST(PeriodWindowTest, BudgetComparisonWindowsAndTheFirstBudgetMonth) {
  struct Case {
    LedgerPeriods books;
    std::string period;
    int message;
    SlotRange year_to_date;
    std::string budget_start;
  };
  const std::vector<Case> cases{
      {ledger(), "2612", 0, {4, 1, FWD}, "2601"},
      {ledger(), "2605", 0, {12, 8, NONE}, "2601"},
      {ledger(), "2512", 0, {24, 13, NONE}, "2501"},
      {ledger("2609", "2612", std::string(24, '0')), "2605", MESSAGE_OUT_OF_RANGE, {}, ""},
      {ledger(), "2701", MESSAGE_FUTURE_PERIOD, {}, ""},
      // A fiscal year from December: December's budget of the same year.
      {ledger("2609", "2612", std::string(24, '0'), 11), "2612", 0, {1, 1, NONE}, "2612"},
      // Years 00 to 09 keep their leading zero.
      {ledger("0509", "0512", "000000000001000000000001"), "0512", 0, {4, 1, FWD}, "0501"},
  };
  for (const auto& c : cases) {
    const auto window = budget_comparison_window(c.books, c.period);
    EXPECT_EQ(window.message_number, c.message) << c.period;
    if (c.message != 0) continue;
    EXPECT_EQ(window.year_to_date, c.year_to_date) << c.period;
    EXPECT_EQ(window.budget_start_period, c.budget_start) << c.period;
  }
}

TEST(PeriodWindowTest, TwelveMonthWindows) {
  EXPECT_EQ(twelve_month_window(ledger(), "2612").last_month_slot, 12);
  const auto oldest = twelve_month_window(ledger(), "2512");
  EXPECT_EQ(oldest.message_number, 0);
  EXPECT_EQ(oldest.first_month_slot, 13);
  EXPECT_EQ(oldest.last_month_slot, 24);
  EXPECT_EQ(twelve_month_window(ledger(), "2511").message_number, MESSAGE_OUT_OF_RANGE);
  EXPECT_EQ(twelve_month_window(ledger(), "2701").message_number, MESSAGE_FUTURE_PERIOD);

  EXPECT_EQ(twelve_month_budget_window(ledger(), "2501").beginning_slot, 24);
  EXPECT_EQ(twelve_month_budget_window(ledger(), "2501").message_number, 0);
  EXPECT_EQ(twelve_month_budget_window(ledger(), "2412").message_number, MESSAGE_OUT_OF_RANGE);
  const auto ahead = twelve_month_budget_window(ledger(), "2703");
  EXPECT_EQ(ahead.message_number, 0);
  EXPECT_EQ(ahead.beginning_slot, -2);
}

TEST(PeriodWindowTest, PeriodEndingDates) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"2601", "01/31/26"}, {"2602", "02/28/26"}, {"2802", "02/29/28"}, {"8802", "02/29/88"},
      {"2604", "04/30/26"}, {"2606", "06/30/26"}, {"2607", "07/31/26"}, {"2608", "08/31/26"},
      {"2609", "09/30/26"}, {"2611", "11/30/26"}, {"2612", "12/31/26"}};
  for (const auto& [period, date] : cases) EXPECT_EQ(period_ending_date(period), date) << period;
}

}  // namespace
}  // namespace kelto::statements
