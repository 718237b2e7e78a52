// The income statement on the Tideway Traders books, December 2026. Hand-worked figures:
// sales are Shop 1,500.00 / 12,500.00 (fwd -10,000 + Nov -1,000 + Dec -1,500), Sundry 50.00 /
// 250.00, Repairs 600.00 / 4,000.00, so the bases are 2,150.00 and 16,750.00. Materials take
// their extraordinary 100.00 too: 800.00 / 5,300.00; Wages 600.00 / 7,200.00; the Office costs
// group folds in Telephone (40.00 / 340.00) but not the memo Stationery. Net income is
// 710.00 / 3,910.00.
#include <gtest/gtest.h>

#include "statements/income_statement.h"
#include "statements_books.h"

namespace kelto::testing {
namespace {

using statements::income_statement_definition;
using statements::run_income_statement;

// An amount line: caption or description from `first`, the four columns where they end.
std::string amounts(int first, std::string_view text, std::string period, std::string period_pct,
                    std::string year, std::string year_pct) {
  return Line()
      .at(first, text)
      .right(46, period)
      .right(55, period_pct)
      .right(70, year)
      .right(79, year_pct);
}

const std::string SINGLE_RULE =
    "                                 --------------  ------  --------------  ------";
const std::string DOUBLE_RULE =
    "                                 ==============  ======  ==============  ======";

std::vector<std::string> december_statement() {
  std::vector<std::string> lines{
      "<END>",
      Line().at(32, "Tideway Traders Ltd"),
      Line().at(33, "Shop and repairs"),
      Line().at(27, "FOR PERIOD ENDING   12/31/26"),
      "",
      " SALES",
      " PRODUCT SALES",
      amounts(3, "Shop sales", "1,500.00", "69.77", "12,500.00", "74.63"),
      amounts(2, "Total product sales", "1,500.00", "69.77", "12,500.00", "74.63"),
      amounts(3, "Sundry sales", "50.00", "2.33", "250.00", "1.49"),
      " SERVICE SALES",
      amounts(3, "Repairs", "600.00", "27.91", "4,000.00", "23.88"),
      amounts(2, "Total service sales", "600.00", "27.91", "4,000.00", "23.88"),
      SINGLE_RULE,
      amounts(2, "NET SALES", "2,150.00", "100.00", "16,750.00", "100.00"),
      "",
      " EXPENSES",
      amounts(3, "Materials", "800.00", "37.21", "5,300.00", "31.64"),
      amounts(3, "Wages", "600.00", "27.91", "7,200.00", "42.99"),
      amounts(3, "Office costs", "40.00", "1.86", "340.00", "2.03"),
      SINGLE_RULE,
      amounts(2, "TOTAL EXPENSES", "1,440.00", "66.98", "12,840.00", "76.66"),
      "",
      DOUBLE_RULE,
      amounts(2, "NET INCOME", "710.00", "33.02", "3,910.00", "23.34"),
      "",
  };
  // 25 lines used of 59; the page is filled with blank lines up to the last one.
  const auto filler = blank_lines(59 - 25 + 1);
  lines.insert(lines.end(), filler.begin(), filler.end());
  lines.push_back(Line().at(31, "Management accounts"));
  lines.push_back(Line().at(3, "Printed 30DEC26   09:15").right(76, "GL Page  1"));
  lines.push_back("<END><EJECT>");
  return lines;
}

TEST(IncomeStatementTest, DecemberWithGroupsAndMemoAccounts) {
  StatementRun run;
  write_books(run.frame(), tideway_books());
  run.start(income_statement_definition(), run_income_statement,
            options_text("1226Y       YY", 75));
  EXPECT_EQ(run.next.name, "KVXSHOWR");
  const auto lines = run.report_lines();
  if (getenv("SHOW_REPORT"))
    for (const auto& l : lines) std::cout << l << "\n";
  const auto expected = december_statement();
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

}  // namespace
}  // namespace kelto::testing
