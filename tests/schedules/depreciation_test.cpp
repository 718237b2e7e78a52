// The five depreciation methods, the rows' years and the figures of the year asked for.
#include "schedules/depreciation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelto::schedules {
namespace {

struct ExpectedRow {
  int year;
  double depreciation;
  double book_value;
};

void expect_rows(const std::vector<DepreciationRow>& rows,
                 const std::vector<ExpectedRow>& expected) {
  ASSERT_EQ(rows.size(), expected.size());
  double accumulated = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    accumulated += expected[i].depreciation;
    EXPECT_EQ(rows[i].year, expected[i].year) << "row " << i + 1;
    EXPECT_NEAR(rows[i].depreciation, expected[i].depreciation, 1e-9) << "row " << i + 1;
    EXPECT_NEAR(rows[i].book_value, expected[i].book_value, 1e-9) << "row " << i + 1;
    EXPECT_NEAR(rows[i].accumulated, accumulated, 1e-9) << "row " << i + 1;
  }
}

Asset asset(double cost, double salvage, int life, int months, int year, int method) {
  return {cost, salvage, life, months, year, method};
}

TEST(DepreciationMethodsTest, WorkedSchedules) {
  // Straight line: (10000 - 1000) / 5 = 1800 a year, half of it in the first and the last year.
  expect_rows(depreciate_straight_line(asset(10000, 1000, 5, 6, 87, METHOD_STRAIGHT_LINE)),
              {{1987, 900, 9100},
               {1988, 1800, 7300},
               {1989, 1800, 5500},
               {1990, 1800, 3700},
               {1991, 1800, 1900},
               {1992, 900, 1000}});
  // A whole first year leaves no part year at the end.
  expect_rows(depreciate_straight_line(asset(1200, 0, 3, 12, 90, METHOD_STRAIGHT_LINE)),
              {{1990, 400, 800}, {1991, 400, 400}, {1992, 400, 0}});
  // Declining balance at 1/4 on the value left, salvage ignored; the year after the life is 0.
  expect_rows(depreciate_declining_balance(asset(1000, 900, 4, 12, 95, METHOD_DECLINING_BALANCE)),
              {{1995, 250, 750},
               {1996, 187.5, 562.5},
               {1997, 140.625, 421.875},
               {1998, 105.46875, 316.40625},
               {1999, 0, 316.40625}});
  // Double declining at 2/4, a half first year: each later year takes the rest of the year before
  // (0.5 x 0.5 x value) and then its own half on what is left.
  expect_rows(
      depreciate_double_declining_balance(asset(1000, 0, 4, 6, 0, METHOD_DOUBLE_DECLINING_BALANCE)),
      {{2000, 250, 750},
       {2001, 187.5 + 140.625, 421.875},
       {2002, 105.46875 + 79.1015625, 237.3046875},
       {2003, 59.326171875 + 44.49462890625, 133.48388671875},
       {2004, 33.3709716796875, 100.1129150390625}});
  // Sum of the years' digits, 15 for 5 years, half years: 2500, 2000 + 2500, ...
  expect_rows(depreciate_sum_of_years_digits(asset(15000, 0, 5, 6, 51, METHOD_SUM_OF_YEARS_DIGITS)),
              {{2051, 2500, 12500},
               {2052, 4500, 8000},
               {2053, 3500, 4500},
               {2054, 2500, 2000},
               {2055, 1500, 500},
               {2056, 500, 0}});
  // Accelerated cost recovery, 5-year class: 15, 22, 21, 21, 21 percent.
  expect_rows(depreciate_acrs(asset(10000, 0, 5, 0, 52, METHOD_ACCELERATED_COST_RECOVERY)),
              {{1952, 1500, 8500},
               {1953, 2200, 6300},
               {1954, 2100, 4200},
               {1955, 2100, 2100},
               {1956, 2100, 0}});
}

TEST(DepreciationMethodsTest, DoubleDecliningNeverTakesTheBookValueBelowZero) {
  // A life of 1 has the rate 2: the first year alone would write off twice the cost.
  expect_rows(depreciate_double_declining_balance(
                  asset(1000, 0, 1, 12, 90, METHOD_DOUBLE_DECLINING_BALANCE)),
              {{1990, 1000, 0}, {1991, 0, 0}});
  // A quarter first year takes 500; the year after would take 2 x 0.75 x 500 = 750.
  expect_rows(depreciate_double_declining_balance(
                  asset(1000, 0, 1, 3, 90, METHOD_DOUBLE_DECLINING_BALANCE)),
              {{1990, 500, 500}, {1991, 500, 0}});
}

TEST(DepreciationMethodsTest, AccumulatedPlusBookValueIsTheCostForEveryRow) {
  for (int method = METHOD_STRAIGHT_LINE; method <= METHOD_ACCELERATED_COST_RECOVERY; ++method) {
    for (const int life : {1, 2, 3, 5, 7, 10, 15, 25, 40}) {
      if (method == METHOD_ACCELERATED_COST_RECOVERY && !is_recovery_class_life(life)) continue;
      for (const int months : {1, 6, 11, 12}) {
        const Asset terms = asset(98765.43, 4321.09, life, months, 88, method);
        const auto schedule = compute_depreciation_schedule(terms);
        double book_value = terms.cost;
        for (const auto& row : schedule) {
          if (row.year == 0) break;
          EXPECT_NEAR(row.accumulated + row.book_value, terms.cost, 1e-6);
          EXPECT_GE(row.book_value, -1e-9);
          book_value = row.book_value;
        }
        // The methods that use the salvage value end on it.
        if (method == METHOD_STRAIGHT_LINE || method == METHOD_SUM_OF_YEARS_DIGITS ||
            method == METHOD_ACCELERATED_COST_RECOVERY) {
          EXPECT_NEAR(book_value, terms.salvage, 1e-6) << method << " " << life << " " << months;
        }
      }
    }
  }
}

// The whole cents of a figure the schedule holds; the test fails unless it holds whole cents.
long long whole_cents(double value) {
  const double cents = value * 100;
  EXPECT_NEAR(cents, std::round(cents), 1e-6) << value;
  return std::llround(cents);
}

TEST(DepreciationScheduleTest, EveryRowFootsToTheCentAndStaysWithinHalfACentOfTheMethod) {
  // The methods by number, as they compute in doubles.
  std::vector<DepreciationRow> (*const METHODS[])(const Asset&) = {
      depreciate_straight_line, depreciate_declining_balance, depreciate_double_declining_balance,
      depreciate_sum_of_years_digits, depreciate_acrs};
  const struct {
    double cost, salvage;
  } terms[] = {{1000.01, 0}, {999.99, 0}, {98765.43, 4321.09}, {7.77, 0.05}, {100.01, 200.03}};
  for (int method = METHOD_STRAIGHT_LINE; method <= METHOD_ACCELERATED_COST_RECOVERY; ++method) {
    const bool recovery = method == METHOD_ACCELERATED_COST_RECOVERY;
    for (const auto& t : terms) {
      for (int life = 1; life <= LONGEST_LIFE; ++life) {
        if (recovery && !is_recovery_class_life(life)) continue;
        for (int months = recovery ? 0 : 1; months <= (recovery ? 0 : 12); ++months) {
          const Asset terms_of = asset(t.cost, t.salvage, life, months, 26, method);
          const auto schedule = compute_depreciation_schedule(terms_of);
          const auto raw = METHODS[method - 1](terms_of);
          const std::string where = std::to_string(method) + " " + std::to_string(t.cost) + " " +
                                    std::to_string(life) + " " + std::to_string(months);
          ASSERT_EQ(schedule[raw.size() - 1].year, raw.back().year) << where;
          const long long cost = whole_cents(t.cost);
          long long before = 0;
          for (std::size_t i = 0; i < raw.size(); ++i) {
            const long long accumulated = whole_cents(schedule[i].accumulated);
            EXPECT_EQ(whole_cents(schedule[i].depreciation), accumulated - before) << where;
            EXPECT_EQ(whole_cents(schedule[i].book_value), cost - accumulated) << where;
            EXPECT_LE(std::fabs(schedule[i].accumulated - raw[i].accumulated), 0.005 + 1e-9)
                << where << " row " << i + 1;
            before = accumulated;
          }
          if (method != METHOD_DECLINING_BALANCE && method != METHOD_DOUBLE_DECLINING_BALANCE) {
            EXPECT_EQ(before, cost - whole_cents(t.salvage)) << where;
          }
        }
      }
    }
  }
}

TEST(DepreciationScheduleTest, TheRowsPrintedCentsAreSettledByDifferences) {
  // 1,000.01 over three years, half a year first: 166.668..., then 333.336... a year. Each
  // rounded alone, 1992 would show a book value of 500.01 (500.00 less than cost after 500.01)
  // and 1993 an accumulated 833.34 against 500.01 + 333.34.
  const auto straight = compute_depreciation_schedule(asset(1000.01, 0, 3, 6, 91, 1));
  const std::vector<DepreciationRow> expected = {{1991, 166.67, 833.34, 166.67},
                                                 {1992, 333.34, 500.00, 500.01},
                                                 {1993, 333.33, 166.67, 833.34},
                                                 {1994, 166.67, 0.00, 1000.01}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(straight[i].year, expected[i].year);
    EXPECT_EQ(straight[i].depreciation, expected[i].depreciation) << expected[i].year;
    EXPECT_EQ(straight[i].book_value, expected[i].book_value) << expected[i].year;
    EXPECT_EQ(straight[i].accumulated, expected[i].accumulated) << expected[i].year;
  }
  // Costs of a fraction of a cent print as 0.04 and 0.01 of salvage: the total the rounding
  // would take to 0.04 is held at 0.03, and the book value never goes below the salvage value.
  const auto small = compute_depreciation_schedule(asset(0.044, 0.005, 10, 12, 91, 1));
  for (int i = 0; i < 10; ++i) {
    EXPECT_LE(small[static_cast<std::size_t>(i)].accumulated, 0.03) << i;
    EXPECT_GE(small[static_cast<std::size_t>(i)].book_value, 0.01) << i;
  }
  EXPECT_EQ(small[9].accumulated, 0.03);
  EXPECT_EQ(small[9].book_value, 0.01);
}

TEST(DepreciationScheduleTest, ATotalOnAnExactHalfCentRoundsAwayFromZero) {
  // Each total is exactly half a cent: 999.99 x 25 / 30 is 833.325, which the sum of 25 doubles
  // holds a hair below. The year after takes the cent back, so both years are checked.
  struct Case {
    Asset asset;
    std::size_t row;
    double depreciation, accumulated, next_depreciation;
  };
  const std::vector<Case> cases{
      {asset(999.99, 0, 30, 12, 26, METHOD_STRAIGHT_LINE), 24, 33.34, 833.33, 33.33},
      {asset(1000.01, 0, 33, 6, 26, METHOD_STRAIGHT_LINE), 31, 30.31, 954.56, 30.30},
      {asset(98765.43, 4321.09, 37, 9, 26, METHOD_STRAIGHT_LINE), 27, 2552.55, 70833.26, 2552.54},
      // 0.50 x 25 %: 12.5 cents.
      {asset(0.50, 0, 3, 12, 26, METHOD_ACCELERATED_COST_RECOVERY), 0, 0.13, 0.13, 0.19},
  };
  for (const auto& c : cases) {
    const auto schedule = compute_depreciation_schedule(c.asset);
    EXPECT_EQ(schedule[c.row].depreciation, c.depreciation) << c.asset.cost;
    EXPECT_EQ(schedule[c.row].accumulated, c.accumulated) << c.asset.cost;
    EXPECT_EQ(schedule[c.row + 1].depreciation, c.next_depreciation) << c.asset.cost;
  }
}

TEST(DepreciationScheduleTest, UnknownMethodGivesNoRowsAndRefusedLivesAreNotComputed) {
  for (const auto& row : compute_depreciation_schedule(asset(1000, 0, 5, 12, 90, 7))) {
    EXPECT_EQ(row.depreciation, 0);
  }
  EXPECT_THROW(compute_depreciation_schedule(asset(1000, 0, 0, 12, 90, METHOD_STRAIGHT_LINE)),
               std::invalid_argument);
  EXPECT_THROW(compute_depreciation_schedule(asset(1000, 0, 41, 12, 90, METHOD_STRAIGHT_LINE)),
               std::invalid_argument);
  EXPECT_THROW(
      compute_depreciation_schedule(asset(1000, 0, 7, 12, 90, METHOD_ACCELERATED_COST_RECOVERY)),
      std::invalid_argument);
  // Forty years and a part year fill all 41 rows.
  const auto longest = compute_depreciation_schedule(asset(4100, 0, 40, 6, 60, 1));
  EXPECT_EQ(longest.back().year, 2000);
  EXPECT_NEAR(longest.back().book_value, 0, 1e-9);
}

TEST(CurrentYearFiguresTest, TheYearAskedForAndTheYearsBeforeIt) {
  const Asset half_years = asset(10000, 1000, 5, 6, 87, METHOD_STRAIGHT_LINE);
  // With twelve months no row follows 1991, and the recovery method never fills a row after its
  // life: the empty row after the last is no year 2000.
  const Asset whole_years = asset(10000, 1000, 5, 12, 87, METHOD_STRAIGHT_LINE);
  const Asset recovery = asset(10000, 0, 3, 0, 90, METHOD_ACCELERATED_COST_RECOVERY);
  const struct {
    Asset asset;
    int year_ended;
    double prior, current, reserve;
  } cases[] = {
      {half_years, 87, 0, 900, 900},
      {half_years, 89, 2700, 1800, 4500},
      {half_years, 92, 8100, 900, 9000},
      {half_years, 93, 0, 0, 0},  // outside the schedule
      {half_years, 86, 0, 0, 0},
      {whole_years, 0, 0, 0, 0},
      {recovery, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto schedule = compute_depreciation_schedule(c.asset);
    const auto figures = find_current_year_figures(schedule, c.asset.life, c.year_ended);
    EXPECT_EQ(figures.prior_years, c.prior) << c.year_ended;
    EXPECT_EQ(figures.current_year, c.current) << c.year_ended;
    EXPECT_EQ(figures.reserve, c.reserve) << c.year_ended;
  }
}

TEST(CurrentYearFiguresTest, FiguresAreTheRowsOwn) {
  // 1000 / 3 a year: the rows print 333.33 and an accumulated 666.67 for 1991, and so must the
  // header, which prints the same figures with the same rounding.
  const auto schedule =
      compute_depreciation_schedule(asset(1000, 0, 3, 12, 90, METHOD_STRAIGHT_LINE));
  const auto figures = find_current_year_figures(schedule, 3, 91);
  EXPECT_EQ(figures.prior_years, schedule[0].accumulated);
  EXPECT_EQ(figures.current_year, schedule[1].depreciation);
  EXPECT_EQ(figures.reserve, schedule[0].accumulated + schedule[1].depreciation);
  EXPECT_NEAR(figures.reserve, 666.67, 0.005);
}

}  // namespace
}  // namespace kelto::schedules
