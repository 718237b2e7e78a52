// The lines of the depreciation schedule report: the page header with the asset's terms and the
// figures of the year asked for, and one line per year of the schedule.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "schedules/depreciation.h"

namespace kelto::schedules {

inline constexpr int DEPRECIATION_LINES_PER_PAGE = 61;
// The lines a page header counts (the page-start line is not among them).
inline constexpr int DEPRECIATION_HEADER_LINES = 15;

struct DepreciationHeading {
  std::string company;  // without trailing blanks
  std::string year_ended;
  std::string kind_of_property;
  std::string acquired;
  std::string new_or_used;
  int life = 0;
  std::string investment_credit_year;
  std::string method_name;
  double cost = 0;
  double salvage = 0;
  CurrentYearFigures figures;
};

// From the company line to the rule over the rows, for page `page`.
std::vector<std::string> depreciation_page_header(const DepreciationHeading& heading, int page);
// A year's line; none for a year without depreciation.
std::optional<std::string> depreciation_row_line(const DepreciationRow& row);

}  // namespace kelto::schedules
