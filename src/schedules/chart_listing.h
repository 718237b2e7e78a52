// The lines of the chart of accounts list: the page header, the column headings the filters
// choose, section and sub-section lines, account lines, and the office and department lists.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ledger_files/ledger_records.h"
#include "schedules/chart_request.h"

namespace kelto::schedules {

inline constexpr int CHART_LINES_PER_PAGE = 61;
// The lines a page header counts before the office and department names.
inline constexpr int CHART_HEADER_LINES = 5;

inline constexpr std::array<std::string_view, 3> CODE_LIST_HEADINGS{
    "                  OFFICE                                DEPARTMENT",
    "   CODE  DESCRIPTION                          CODE  DESCRIPTION",
    "   ----  ------------------------------       ----  -------------------------",
};

struct ChartHeading {
  std::string date_text;  // "30DEC26 "
  std::string time_text;  // "HH:MM"
  std::string company;    // as the control record holds it
  bool office_given = false;
  bool department_given = false;
  std::string office_name;      // 30 characters
  std::string department_name;  // 25 characters
};

// Header lines 1 and 2, then the office and the department name where their filter is given.
std::vector<std::string> chart_header_lines(const ChartHeading& heading, int page);
// The column headings of the account pages, by the filters given.
std::string_view chart_column_heading(bool office_given, bool department_given);

// "  1000 - 1999         Assets": a section's or sub-section's range and title.
std::string chart_section_line(std::string_view first_main, std::string_view last_main,
                               std::string_view title);
// The account with its type word, and the office and department the filters leave open.
std::string chart_account_line(const ChartRequest& request,
                               const ledger_files::AccountRecord& account);
std::string code_list_line(const ledger_files::OfficeRecord& office,
                           const ledger_files::DepartmentRecord& department);

}  // namespace kelto::schedules
