// Year-to-date balances of an account from its activity records: the merge of both kinds, and
// the balances of each side of the chart for open and closed months, across fiscal years.
#include "journals/year_to_date_balances.h"

#include <gtest/gtest.h>

namespace kelto::journals {
namespace {

using ledger_files::ActivityRecord;
using ledger_files::ActivitySlot;
using ledger_files::ControlRecord;

// Slot k holds k * 10.00; the forward, carried and year-to-date entries amounts as given.
ActivityRecord activity(double forward, double carried, double year_to_date_entries = 0) {
  ActivityRecord record;
  record.clear_to_zero_bytes();
  record.set(ActivityRecord::Account, "4100.00");
  record.set(ActivityRecord::ActivityKind, "0");
  record.set_number(ActivityRecord::ForwardBalance, forward);
  record.set_number(ActivityRecord::CarriedBalance, carried);
  record.set_number(ActivityRecord::YearToDateEntries, year_to_date_entries);
  for (int k = 1; k <= 24; ++k) record.set_monthly_amount(*ActivitySlot::of(k), k * 10.0);
  return record;
}

PostedReportRequest request(std::string_view current, std::string_view first_open,
                            std::string_view from, std::string_view through) {
  ControlRecord control;
  control.set(ControlRecord::CurrentPeriod, current);
  control.set(ControlRecord::FirstOpenPeriod, first_open);
  control.set(ControlRecord::FiscalYearEndMonth, "12");
  control.set(ControlRecord::PostedMonthsKept, "24");
  control.set(ControlRecord::YearStartFlags, std::string(24, '0'));
  std::string options(107, ' ');
  options.replace(0, 2, from.substr(2, 2));
  options.replace(2, 2, from.substr(0, 2));
  options.replace(4, 2, through.substr(2, 2));
  options.replace(6, 2, through.substr(0, 2));
  auto result = read_posted_report_request(options, control);
  EXPECT_EQ(result.error, PostedReportError::none) << from << "-" << through;
  return result;
}

struct Want {
  std::string opening;
  bool opening_credit;
  std::string closing;
  bool closing_credit;
};

void expect_balances(const YearToDateBalances& got, const Want& want, std::string_view what) {
  EXPECT_EQ(got.opening_text, want.opening) << what;
  EXPECT_EQ(got.opening_credit, want.opening_credit) << what;
  EXPECT_EQ(got.closing_text, want.closing) << what;
  EXPECT_EQ(got.closing_credit, want.closing_credit) << what;
}

TEST(YearToDateBalances, IncomeAccountsTakeTheYearToDateOfTheFromMonthsFiscalYear) {
  struct Case {
    std::string what, current, first_open, from, through;
    double forward, carried, year_to_date_entries;
    Want want;
  };
  const std::vector<Case> cases{
      // Open months of the first open month's year: the forward balance and the open months
      // before the from month (slot 4, November).
      {"old year, open",
       "2702",
       "2611",
       "2612",
       "2612",
       1000,
       0,
       0,
       {"1040.00", false, "1070.00", false}},
      // The new year starts from nothing, without last year's open months (slots 4, 3).
      {"new year, open",
       "2702",
       "2611",
       "2701",
       "2702",
       1000,
       0,
       0,
       {"0.00", false, "30.00", false}},
      {"new year, second month",
       "2702",
       "2611",
       "2702",
       "2702",
       1000,
       0,
       0,
       {"20.00", false, "30.00", false}},
      // A closed month of the first open month's year: told back from the forward balance,
      // which holds the year up to October (slot 5), less the year-to-date entries posted since
      // November opened.
      {"first open month's year, closed",
       "2702",
       "2611",
       "2610",
       "2610",
       1000,
       0,
       12,
       {"938.00", false, "988.00", false}},
      // A closed month of a year a closing has left behind: its year's months from January
      // (slot 14) on.
      {"earlier year, closed",
       "2702",
       "2701",
       "2610",
       "2610",
       1000,
       0,
       0,
       {"900.00", false, "950.00", false}},
      // A closed month whose year began before the window: the carried balance brings it.
      {"carried year, closed",
       "2702",
       "2611",
       "2504",
       "2504",
       1000,
       7,
       0,
       {"247.00", false, "477.00", false}},
      // The first open month begins the year: the forward balance holds the year-to-date
      // entries, taken in from the second month on and added at the close of the first.
      {"year starts open, second month",
       "2603",
       "2601",
       "2602",
       "2603",
       25,
       0,
       25,
       {"55.00", false, "85.00", false}},
      {"year starts open, first month",
       "2603",
       "2601",
       "2601",
       "2603",
       25,
       0,
       25,
       {"0.00", false, "85.00", false}},
  };
  for (const auto& c : cases) {
    const auto got =
        compute_year_to_date_balances(activity(c.forward, c.carried, c.year_to_date_entries), true,
                                      request(c.current, c.first_open, c.from, c.through));
    expect_balances(got, c.want, c.what);
  }
}

TEST(YearToDateBalances, BalanceSheetAccountsRunOnFromOrAreToldBackFromTheForwardBalance) {
  struct Case {
    std::string what, from, through;
    Want want;
  };
  // Current 2702, first open 2611 (slot 4): forward 1000.00, carried 5000.00.
  const std::vector<Case> cases{
      {"first open month", "2611", "2612", {"988.00", false, "1070.00", false}},
      {"later open month", "2701", "2702", {"1070.00", false, "1100.00", false}},
      // Closed: told back from the forward balance, less the year-to-date entries posted since
      // the first open month opened and the closed months after the from month's end (slot 5).
      {"closed", "2610", "2610", {"938.00", false, "988.00", false}},
      // From a closed month into the open ones: the year-to-date entries come in at the first
      // open month, so the close is that of the first open month's own range.
      {"closed into open", "2610", "2612", {"938.00", false, "1070.00", false}},
      // The month before the from month has left the window: every month from slot 24 on.
      {"closed, the oldest month", "2503", "2503", {"1912.00", true, "1672.00", true}},
  };
  for (const auto& c : cases) {
    const auto got = compute_year_to_date_balances(activity(1000, 5000, 12), false,
                                                   request("2702", "2611", c.from, c.through));
    expect_balances(got, c.want, c.what);
  }
}

TEST(YearToDateBalances, CreditBalancesAreMarkedAndRoundedAwayFromZero) {
  auto record = activity(0, 0);
  for (int k = 1; k <= 24; ++k) record.set_monthly_amount(*ActivitySlot::of(k), 0);
  const auto req = request("2612", "2612", "2612", "2612");
  record.set_number(ActivityRecord::ForwardBalance, -0.003);
  // -0.003 moves to -0.008: a credit, though it prints as 0.00; the close starts from 0.00.
  expect_balances(compute_year_to_date_balances(record, false, req), {"0.00", true, "0.00", false},
                  "a tiny credit");
  record.set_number(ActivityRecord::ForwardBalance, -1234.566);
  record.set_monthly_amount(*ActivitySlot::of(1), 34.56);
  expect_balances(compute_year_to_date_balances(record, false, req),
                  {"1234.57", true, "1200.01", true}, "a credit balance");
  // Too wide for its picture, the opening is still the number the close goes on from.
  record.set_number(ActivityRecord::ForwardBalance, -12'345'678'901.20);
  record.set_monthly_amount(*ActivitySlot::of(1), 100);
  expect_balances(compute_year_to_date_balances(record, false, req),
                  {"12345678901.20", true, "12345678801.20", true}, "a wide credit balance");
}

TEST(YearToDateBalances, TheLargestBalancesAreAddedUpToTheCent) {
  // A month of many large lines: added in binary and moved half a cent from zero, the close came
  // out a cent high (10978000052268.23); a balance-sheet account of twenty such months passes
  // what a double holds to the cent.
  auto record = activity(58'608.41, 0);
  for (int k = 1; k <= 24; ++k) record.set_monthly_amount(*ActivitySlot::of(k), 0);
  record.set_monthly_amount(*ActivitySlot::of(1), 10'977'999'993'659.81);
  expect_balances(
      compute_year_to_date_balances(record, false, request("2612", "2612", "2612", "2612")),
      {"58608.41", false, "10978000052268.22", false}, "one large month");
  for (int k = 1; k <= 20; ++k) {
    record.set_monthly_amount(*ActivitySlot::of(k), -70'368'744'177'663.99);
  }
  expect_balances(
      compute_year_to_date_balances(record, false, request("2612", "2501", "2612", "2612")),
      {"1337006139317007.40", true, "1407374883494671.39", true}, "twenty months near the limit");
}

TEST(YearToDateBalances, MergeAddsTheExtraordinaryActivityToTheNormal) {
  auto normal = activity(100, 1000, 40);
  auto extraordinary = activity(5, 50, 0);
  extraordinary.set(ActivityRecord::ActivityKind, "1");
  const auto merged = merge_activity(normal, extraordinary);
  EXPECT_EQ(merged.number(ActivityRecord::ForwardBalance), 105);
  EXPECT_EQ(merged.number(ActivityRecord::CarriedBalance), 1050);
  EXPECT_EQ(merged.number(ActivityRecord::YearToDateEntries), 40);
  EXPECT_EQ(merged.monthly_amount(*ActivitySlot::of(3)), 60);
  EXPECT_EQ(merged.monthly_amount(*ActivitySlot::of(24)), 480);

  // An account with extraordinary activity only keeps it; one with none has zeros.
  const auto alone = merge_activity(std::nullopt, extraordinary);
  EXPECT_EQ(alone.get(ActivityRecord::Account), "4100.00");
  EXPECT_EQ(alone.number(ActivityRecord::ForwardBalance), 5);
  EXPECT_EQ(alone.number(ActivityRecord::CarriedBalance), 50);
  EXPECT_EQ(alone.monthly_amount(*ActivitySlot::of(2)), 20);
  const auto none = merge_activity(std::nullopt, std::nullopt);
  EXPECT_EQ(none.number(ActivityRecord::ForwardBalance), 0);
  EXPECT_EQ(none.monthly_amount(*ActivitySlot::of(1)), 0);
}

}  // namespace
}  // namespace kelto::journals
