// The five depreciation methods and the figures of one year: pure functions from an asset's
// terms to its schedule rows, one row per year from the year of acquisition.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace kelto::schedules {

inline constexpr int SCHEDULE_ROWS = 41;
inline constexpr int LONGEST_LIFE = SCHEDULE_ROWS - 1;

inline constexpr int METHOD_STRAIGHT_LINE = 1;
inline constexpr int METHOD_DECLINING_BALANCE = 2;
inline constexpr int METHOD_DOUBLE_DECLINING_BALANCE = 3;
inline constexpr int METHOD_SUM_OF_YEARS_DIGITS = 4;
inline constexpr int METHOD_ACCELERATED_COST_RECOVERY = 5;

// The printed name of a method; empty for a number that names none.
std::string_view depreciation_method_name(int method);
// The lives the recovery percentages are given for: 3, 5, 10 and 15 years.
bool is_recovery_class_life(int life);

struct Asset {
  double cost = 0;
  double salvage = 0;
  int life = 0;               // years, 1 to LONGEST_LIFE (the recovery method: a class life)
  int first_year_months = 0;  // months claimed in the year of acquisition, 1 to 12
  int acquisition_year = 0;   // two digits
  int method = 0;
};

struct DepreciationRow {
  int year = 0;  // four digits
  double depreciation = 0;
  double book_value = 0;
  double accumulated = 0;
};

// Rows 1 to SCHEDULE_ROWS (index 0 is row 1); those no method filled are all zero.
using DepreciationSchedule = std::array<DepreciationRow, SCHEDULE_ROWS>;

// The year of row 1: acquisition years 52 to 99 are 1952 to 1999, 00 to 51 are 2000 to 2051.
int first_schedule_year(int acquisition_year);

// Each method gives rows 1 to life, or 1 to life + 1 where the first year was a part year.
std::vector<DepreciationRow> depreciate_straight_line(const Asset& asset);
std::vector<DepreciationRow> depreciate_declining_balance(const Asset& asset);
std::vector<DepreciationRow> depreciate_double_declining_balance(const Asset& asset);
std::vector<DepreciationRow> depreciate_sum_of_years_digits(const Asset& asset);
std::vector<DepreciationRow> depreciate_acrs(const Asset& asset);

// The method the asset names, its rows in the whole cents they print: each row's accumulated
// depreciation is the method's total rounded to the cent, its depreciation that less the row
// before's and its book value the cost less it; a method that ends on the salvage value ends on
// it to the cent. A method number that names none gives no rows. A figure too large to compute
// is ERR_OVERFLOW.
DepreciationSchedule compute_depreciation_schedule(const Asset& asset);

struct CurrentYearFigures {
  double prior_years = 0;
  double current_year = 0;
  double reserve = 0;
};

// The figures of the first row among rows 1 to life + 1 whose year ends in `year_ended` (two
// digits): the row before's accumulated depreciation, the row's depreciation and its accumulated
// depreciation, as the rows hold them; all zero when no filled row is of that year.
CurrentYearFigures find_current_year_figures(const DepreciationSchedule& schedule, int life,
                                             int year_ended);

}  // namespace kelto::schedules
