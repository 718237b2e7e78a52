// Periods, month numbers and activity slots.
#include "ledger_files/period.h"

#include <gtest/gtest.h>

#include <utility>

#include "ledger_files/account_number.h"

namespace kelto::ledger_files {
namespace {

// Pins the rules that turn four-character year-month text into numbers that can be compared.
// Parsing gives back nothing for text that is no period, while month_index and period_display also
// take blank or short text. The slot test builds on parsed periods, and the account number test
// covers a parse of its own.
TEST(Period, MonthNumbersOrderPeriodsWithinACentury) {
  EXPECT_EQ(month_index("0012"), 12);
  EXPECT_EQ(month_index("9901"), 1189);
  // A blank counts as zero here, so year 1 and month 12 give 24.
  EXPECT_EQ(month_index(" 112"), 1 * 12 + 12);
  EXPECT_EQ(month_index("    "), 0);
  EXPECT_EQ(Period::from_yymm("2612")->month_index(), 26 * 12 + 12);
}

TEST(Period, OnlyFourDigitsWithAMonthMakeAPeriod) {
  for (const char* bad : {"2613", "2600", "261", "26 1", "26121", "AB01", ""}) {
    EXPECT_FALSE(Period::from_yymm(bad)) << bad;
  }
  EXPECT_EQ(Period::from_yymm("0001")->yymm(), "0001");
  EXPECT_EQ(Period::from_yymm("2612")->plus_months(1).yymm(), "2701");
  EXPECT_EQ(Period::from_yymm("2601")->plus_months(-1).yymm(), "2512");
  // The year wraps within the century, so the earlier month ends up with the greater month number.
  EXPECT_EQ(Period::from_yymm("0001")->plus_months(-1).yymm(), "9912");
}

TEST(Period, ShownMonthFirstWithBlanksForWhatTheTextLacks) {
  const std::pair<const char*, const char*> cases[] = {
      {"2612", "12-26"}, {"0001", "01-00"}, {"26123", "12-26"}, {"261", "1 -26"},
      {"26", "  -26"},   {"", "  -  "},     {"    ", "  -  "},
  };
  for (const auto& [yymm, shown] : cases) EXPECT_EQ(period_display(yymm), shown) << yymm;
}

TEST(ActivitySlot, TheWindowHoldsTheCurrentMonthAndTwentyThreeBefore) {
  const auto current = *Period::from_yymm("2612");
  struct Case {
    const char* period;
    int slot;  // 0: no slot
  };
  // 2612 is month 324 and 2501 is 301, which gives slot 324 - 301 + 1 = 24. 2412 would need slot
  // 25 and 2701 slot 0.
  const Case cases[] = {{"2612", 1}, {"2611", 2}, {"2501", 24}, {"2412", 0}, {"2701", 0}};
  for (const auto& c : cases) {
    const auto slot = ActivitySlot::of_period(current, *Period::from_yymm(c.period));
    EXPECT_EQ(slot ? slot->number() : 0, c.slot) << c.period;
  }
  EXPECT_FALSE(ActivitySlot::of(0));
  EXPECT_FALSE(ActivitySlot::of(25));
}

TEST(AccountNumber, FourDigitsAPointAndTwoDigits) {
  EXPECT_EQ(AccountNumber::parse("1200.05")->main_number(), "1200");
  for (const char* bad : {"1200.5", "120.005", "1200-05", "12A0.05", ""}) {
    EXPECT_FALSE(AccountNumber::parse(bad)) << bad;
  }
}

}  // namespace
}  // namespace kelto::ledger_files
