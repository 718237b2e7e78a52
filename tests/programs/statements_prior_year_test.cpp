// The previous-year comparison on the Tideway Traders books, December 2026 against December
// 2025. Balance-sheet accounts compare balances: Bank 9,300.00 against 5,100.00 (take-on
// 2,250.00 and 2025's 2,850.00); income and expense accounts their year to date: Shop sales
// 12,500.00 against twelve months of 900.00. Normal activity only (option 14 blank), so
// Materials leave their extraordinary 100.00 out, Creditors what is owed for it, and current
// earnings its result; the Office costs group leaves its memo member Stationery out (10.00 in
// December, 110.00 in the year). A new page follows Equity, code 2.
#include <gtest/gtest.h>

#include <algorithm>

#include "statements/prior_year_comparison.h"
#include "statements_books.h"

namespace kelto::testing {
namespace {

using statements::prior_year_comparison_definition;
using statements::run_prior_year_comparison;

// Four amounts, the two percentages and the two variances, each ending where its column ends.
std::string amounts(int first, std::string_view text, std::array<std::string, 8> columns) {
  constexpr std::array<int, 8> ENDS{42, 57, 72, 87, 94, 109, 116, 131};
  Line line;
  line.at(first, text);
  for (std::size_t i = 0; i < columns.size(); ++i) line.right(ENDS[i], columns[i]);
  return line;
}

std::vector<std::string> page_heading(int page, bool later, std::string_view ending,
                                      bool closed = false) {
  std::vector<std::string> lines;
  if (later) lines.push_back("<EJECT>");
  lines.push_back("<SETUP>");
  lines.push_back(Line()
                      .at(1, "30DEC26  09:15")
                      .at(51, "PREVIOUS YEAR COMPARISON REPORT")
                      .right(131, "Page    " + std::to_string(page)));
  lines.push_back(Line().at(1, "GL").at(57, "Tideway Traders Ltd"));
  lines.push_back(Line().at(61, "ACCRUAL BASIS"));
  lines.push_back(closed ? Line().at(49, "FOR CLOSED PERIOD* ENDING   " + std::string(ending))
                         : Line().at(53, "FOR PERIOD ENDING   " + std::string(ending)));
  lines.push_back("");
  lines.push_back(
      " ACCOUNT                      +------- CURRENT YEAR --------+------- PREVIOUS YEAR -------+"
      "---- VARIANCE FROM PREVIOUS YEAR -----+");
  lines.push_back(Line()
                      .at(38, "DECEMBER YEAR-TO-DATE")
                      .at(68, "DECEMBER YEAR-TO-DATE")
                      .at(94, "%")
                      .at(100, "DECEMBER  $")
                      .at(115, "%  YEAR-TO-DATE  $"));
  if (later) lines.push_back("");
  return lines;
}

void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

TEST(PriorYearComparisonTest, DecemberAgainstTheYearBefore) {
  StatementRun run;
  write_books(run.frame(), tideway_books());
  run.start(prior_year_comparison_definition(), run_prior_year_comparison,
            options_text("1226AY", 15));
  EXPECT_EQ(run.next.name, "KVXSHOWR");

  auto expected = page_heading(1, false, "12/31/26");
  append(expected,
         {
             "ASSETS",
             "CURRENT ASSETS",
             amounts(2, "Bank",
                     {"800.00", "9,300.00", "225.00", "5,100.00", "255.5", "575.00", "82.3",
                      "4,200.00"}),
             amounts(2, "Debtors",
                     {"300.00", "2,200.00", "0.00", "2,000.00", "", "300.00", "10.0", "200.00"}),
             amounts(1, "Total current assets",
                     {"1,100.00", "11,500.00", "225.00", "7,100.00", "388.8", "875.00", "61.9",
                      "4,400.00"}),
             "",
             "FIXED ASSETS",
             amounts(2, "Equipment",
                     {"0.00", "6,000.00", "0.00", "6,000.00", "", "0.00", "0.0", "0.00"}),
             amounts(1, "Net fixed assets",
                     {"0.00", "6,000.00", "0.00", "6,000.00", "", "0.00", "0.0", "0.00"}),
             "",
             amounts(1, "TOTAL ASSETS",
                     {"1,100.00", "17,500.00", "225.00", "13,100.00", "388.8", "875.00", "33.5",
                      "4,400.00"}),
             "",
             "LIABILITIES",
             amounts(2, "Creditors",
                     {"290.00", "2,790.00", "0.00", "2,400.00", "", "290.00", "16.2", "390.00"}),
             amounts(1, "TOTAL LIABILITIES",
                     {"290.00", "2,790.00", "0.00", "2,400.00", "", "290.00", "16.2", "390.00"}),
             "",
             "EQUITY",
             amounts(2, "Share capital",
                     {"0.00", "5,000.00", "0.00", "5,000.00", "", "0.00", "0.0", "0.00"}),
             amounts(2, "Retained earnings",
                     {"0.00", "5,700.00", "0.00", "2,850.00", "", "0.00", "100.0", "2,850.00"}),
             // The year's result without the extraordinary item, as NET INCOME shows it.
             amounts(2, "Current earnings",
                     {"810.00", "4,010.00", "225.00", "2,850.00", "260.0", "585.00", "40.7",
                      "1,160.00"}),
             amounts(1, "TOTAL EQUITY",
                     {"810.00", "14,710.00", "225.00", "10,700.00", "260.0", "585.00", "37.4",
                      "4,010.00"}),
             "",
             // The running total since the assets, its caption cut to 27 characters.
             amounts(1, "TOTAL LIABILITIES AND EQUIT",
                     {"1,100.00", "17,500.00", "225.00", "13,100.00", "388.8", "875.00", "33.5",
                      "4,400.00"}),
             "",
         });
  append(expected, page_heading(2, true, "12/31/26"));
  append(
      expected,
      {
          "SALES",
          "PRODUCT SALES",
          amounts(2, "Shop sales",
                  {"1,500.00", "12,500.00", "900.00", "10,800.00", "66.6", "600.00", "15.7",
                   "1,700.00"}),
          amounts(1, "Total product sales",
                  {"1,500.00", "12,500.00", "900.00", "10,800.00", "66.6", "600.00", "15.7",
                   "1,700.00"}),
          "",
          amounts(2, "Sundry sales",
                  {"50.00", "250.00", "0.00", "150.00", "", "50.00", "66.6", "100.00"}),
          "SERVICE SALES",
          amounts(
              2, "Repairs",
              {"600.00", "4,000.00", "250.00", "3,000.00", "140.0", "350.00", "33.3", "1,000.00"}),
          amounts(
              1, "Total service sales",
              {"600.00", "4,000.00", "250.00", "3,000.00", "140.0", "350.00", "33.3", "1,000.00"}),
          "",
          amounts(1, "NET SALES",
                  {"2,150.00", "16,750.00", "1,150.00", "13,950.00", "86.9", "1,000.00", "20.0",
                   "2,800.00"}),
          "",
          "EXPENSES",
          amounts(
              2, "Materials",
              {"700.00", "5,200.00", "350.00", "4,200.00", "100.0", "350.00", "23.8", "1,000.00"}),
          amounts(2, "Wages",
                  {"600.00", "7,200.00", "550.00", "6,600.00", "9.0", "50.00", "9.0", "600.00"}),
          amounts(2, "Office costs",
                  {"40.00", "340.00", "25.00", "300.00", "60.0", "15.00", "13.3", "40.00"}),
          amounts(1, "TOTAL EXPENSES",
                  {"1,340.00", "12,740.00", "925.00", "11,100.00", "44.8", "415.00", "14.7",
                   "1,640.00"}),
          "",
          amounts(
              1, "NET INCOME",
              {"810.00", "4,010.00", "225.00", "2,850.00", "260.0", "585.00", "40.7", "1,160.00"}),
          "",
          "<END><EJECT>",
      });
  expect_lines(run.report_lines(), expected);
}

// May 2026 lies before the first open period: the year to date runs from January's slot without
// forward balances, balances from the oldest slot with what has left the window, and every page
// is filled to line 60 before the note on historical data.
TEST(PriorYearComparisonTest, AClosedPeriodIsMarkedAsHistory) {
  StatementRun run;
  write_books(run.frame(), tideway_books());
  run.start(prior_year_comparison_definition(), run_prior_year_comparison,
            options_text("0526AY", 15));
  const auto lines = run.report_lines();
  ASSERT_GT(lines.size(), 70u);
  EXPECT_EQ(lines[4], std::string(Line().at(49, "FOR CLOSED PERIOD* ENDING   05/31/26")));
  const auto shop = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with(" Shop sales");
  });
  ASSERT_NE(shop, lines.end());
  // May: 1,000.00; January to May 5,000.00; May 2025 900.00, January to May 2025 4,500.00.
  EXPECT_EQ(*shop, amounts(2, "Shop sales",
                           {"1,000.00", "5,000.00", "900.00", "4,500.00", "11.1", "100.00", "11.1",
                            "500.00"}));
  const auto bank = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.starts_with(" Bank"); });
  // The bank's balance: 2,250.00 + 2,850.00 (2025) + 4 x 270.00 + 270.00 (May) = 6,450.00.
  ASSERT_NE(bank, lines.end());
  EXPECT_EQ(bank->substr(43, 14), "      6,450.00");
  const auto note =
      std::string(35, ' ') + "*REPORT WAS CREATED USING HISTORICAL DATA FROM CLOSED PERIODS.";
  const auto first_note = std::find(lines.begin(), lines.end(), note);
  ASSERT_NE(first_note, lines.end());
  // The setup line, the page's 60 lines from the header on, the blank line of line 60 counted
  // once more, then the note.
  EXPECT_EQ(first_note - lines.begin(), 62);
}

}  // namespace
}  // namespace kelto::testing
