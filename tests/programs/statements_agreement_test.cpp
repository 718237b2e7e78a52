// What the statements must agree on: the balance sheet balances in every open period, also in
// January 2027 while 2026 is not yet closed, and the year to date of an income or expense
// account is the same in the income statement and the two comparisons.
#include <gtest/gtest.h>

#include <algorithm>

#include "statements/balance_sheet.h"
#include "statements/budget_comparison.h"
#include "statements/income_statement.h"
#include "statements/prior_year_comparison.h"
#include "statements_books.h"

namespace kelto::testing {
namespace {

using namespace statements;

std::vector<std::string> report(const Books& books, const frame::ProgramDefinition& definition,
                                const frame::ProgramMain& main, const std::string& options,
                                int output_block) {
  StatementRun run;
  write_books(run.frame(), books);
  run.start(definition, main, options_text(options, output_block));
  EXPECT_EQ(run.next.name, "KVXSHOWR") << definition.name;
  return run.report_lines();
}

// The figure in the columns of the line that begins with `start`; "0.00" when the line is not
// there (an account whose amounts are all zero is not listed).
std::string figure(const std::vector<std::string>& lines, const std::string& start,
                   std::size_t column, std::size_t width) {
  const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.starts_with(start) && line.size() > column;
  });
  if (found == lines.end()) return "0.00";
  auto text = found->substr(column - 1, width);
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(StatementAgreementTest, TheBalanceSheetBalances) {
  auto january = tideway_books();
  january.open_january();
  struct Case {
    Books books;
    std::string options;
  };
  for (const auto& c : std::vector<Case>{
           {tideway_books(), "1126YNNN"}, {tideway_books(), "1226YNNN"}, {january, "0127YNNN"}}) {
    const auto lines =
        report(c.books, balance_sheet_definition(), run_balance_sheet, c.options, 69);
    const auto assets = figure(lines, "  TOTAL ASSETS", 60, 17);
    EXPECT_NE(assets, "0.00") << c.options;
    EXPECT_EQ(figure(lines, "  TOTAL LIABILITIES AND EQUITY", 60, 17), assets) << c.options;
  }
  // In January 2027 the unclosed year's earnings of 3,910.00 stand on retained earnings
  // (5,700.00 + 3,910.00), leaving January's 50.00 on current earnings.
  const auto lines = report(january, balance_sheet_definition(), run_balance_sheet, "0127YNNN", 69);
  EXPECT_EQ(figure(lines, "    Retained earnings", 44, 17), "9,610.00");
  EXPECT_EQ(figure(lines, "    Current earnings", 44, 17), "50.00");
  EXPECT_EQ(figure(lines, "  TOTAL ASSETS", 60, 17), "17,550.00");
}

TEST(StatementAgreementTest, TheYearToDateIsTheSameInTheThreeStatementsThatShowIt) {
  auto january = tideway_books();
  january.open_january();
  struct Case {
    Books books;
    std::string period;
    std::vector<std::pair<std::string, std::string>> year_to_date;
  };
  const std::vector<Case> cases{
      {tideway_books(),
       "1226",
       {{"Shop sales", "12,500.00"},
        {"Sundry sales", "250.00"},
        {"Repairs", "4,000.00"},
        {"Materials", "5,300.00"},
        {"Wages", "7,200.00"}}},
      // 2026 is still open: the new year's January alone, without the forward balances.
      {january,
       "0127",
       {{"Shop sales", "1,100.00"},
        {"Sundry sales", "0.00"},
        {"Repairs", "0.00"},
        {"Materials", "450.00"},
        {"Wages", "600.00"}}},
  };
  for (const auto& c : cases) {
    const auto income = report(c.books, income_statement_definition(), run_income_statement,
                               c.period + "Y       YY", 75);
    const auto prior = report(c.books, prior_year_comparison_definition(),
                              run_prior_year_comparison, c.period + "AY       Y", 15);
    const auto budget = report(c.books, budget_comparison_definition(), run_budget_comparison,
                               c.period + "A       Y", 14);
    for (const auto& [account, amount] : c.year_to_date) {
      EXPECT_EQ(figure(income, "  " + account, 57, 17), amount) << c.period << " " << account;
      EXPECT_EQ(figure(prior, " " + account, 44, 15), amount) << c.period << " " << account;
      EXPECT_EQ(figure(budget, " " + account, 82, 15), amount) << c.period << " " << account;
    }
  }
}

}  // namespace
}  // namespace kelto::testing
