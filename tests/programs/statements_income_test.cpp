// The income statement on the Tideway Traders books, December 2026. Hand-worked figures:
// sales are Shop 1,500.00 / 12,500.00 (fwd -10,000 + Nov -1,000 + Dec -1,500), Sundry 50.00 /
// 250.00, Repairs 600.00 / 4,000.00, so the bases are 2,150.00 and 16,750.00. Materials take
// their extraordinary 100.00 too: 800.00 / 5,300.00; Wages 600.00 / 7,200.00; the Office costs
// group folds in Telephone (40.00 / 340.00) but not the memo Stationery. Net income is
// 710.00 / 3,910.00.
#include <gtest/gtest.h>

#include <algorithm>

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
  expect_lines(run.report_lines(), december_statement());
}

}  // namespace
}  // namespace kelto::testing

namespace kelto::testing {
namespace {

using statements::income_statement_definition;
using statements::run_income_statement;

// The shop alone (office 0002), with a debit of 80.00 in the credit section of sales: Returns,
// which lies in the gap after the last sub-section of sales. The bases are the shop's sales:
// 1,500.00 - 80.00 = 1,420.00 and 12,500.00 - 80.00 = 12,420.00. Memo accounts are left out.
TEST(IncomeStatementTest, OneOfficeWithATitleAndADebitInACreditSection) {
  auto books = tideway_books();
  ledger_files::AccountRecord returns;
  returns.set(ledger_files::AccountRecord::Account, "4900.00");
  returns.set(ledger_files::AccountRecord::Description, "Returns");
  returns.set(ledger_files::AccountRecord::AccountType, "N");
  returns.set(ledger_files::AccountRecord::OfficeCode, "0002");
  returns.set(ledger_files::AccountRecord::DepartmentCode, "SAL");
  books.chart.push_back(returns);
  books.activity_of("4900.00").months["2612"] = 80;
  books.activity_of("1010.00").months["2612"] -= 80;

  StatementRun run;
  write_books(run.frame(), books);
  auto options = std::string("1226Y0002   NN") + "SHOP RESULTS";
  run.start(income_statement_definition(), run_income_statement, options_text(options, 75));
  std::vector<std::string> expected{
      "<END>",
      Line().at(32, "Tideway Traders Ltd"),
      Line().at(33, "Shop and repairs"),
      Line().at(27, "FOR PERIOD ENDING   12/31/26"),
      Line().at(29, "OFFICE: High Street Shop"),
      Line().at(34, "SHOP RESULTS"),
      "",
      " SALES",
      " PRODUCT SALES",
      amounts(3, "Shop sales", "1,500.00", "105.63", "12,500.00", "100.64"),
      amounts(2, "Total product sales", "1,500.00", "105.63", "12,500.00", "100.64"),
      " SERVICE SALES",
      "",
      Line()
          .at(3, "Returns")
          .right(47, "80.00-")
          .right(55, "5.63")
          .right(71, "80.00-")
          .right(79, "0.64"),
      Line()
          .at(2, "Total service sales")
          .right(47, "80.00-")
          .right(55, "5.63")
          .right(71, "80.00-")
          .right(79, "0.64"),
      SINGLE_RULE,
      amounts(2, "NET SALES", "1,420.00", "100.00", "12,420.00", "100.00"),
      "",
      " EXPENSES",
      amounts(3, "Office costs", "40.00", "2.82", "340.00", "2.74"),
      SINGLE_RULE,
      amounts(2, "TOTAL EXPENSES", "40.00", "2.82", "340.00", "2.74"),
      "",
      DOUBLE_RULE,
      amounts(2, "NET INCOME", "1,380.00", "97.18", "12,080.00", "97.26"),
      "",
  };
  // 25 lines used of 60: no footer line asked for.
  const auto filler = blank_lines(60 - 25 + 1);
  expected.insert(expected.end(), filler.begin(), filler.end());
  expected.push_back(Line().at(3, "Printed 30DEC26   09:15").right(76, "GL Page  1"));
  expected.push_back("<END><EJECT>");
  expect_lines(run.report_lines(), expected);
}

// Forty more expense accounts fill the first page: it ends with its footer at line 59 and the
// next page begins with the eject and the heading again.
TEST(IncomeStatementTest, ASecondPage) {
  auto books = tideway_books();
  for (int i = 1; i <= 40; ++i) {
    const auto number = "52" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".00";
    ledger_files::AccountRecord filler;
    filler.set(ledger_files::AccountRecord::Account, number);
    filler.set(ledger_files::AccountRecord::Description, "Sundry cost " + std::to_string(i));
    filler.set(ledger_files::AccountRecord::AccountType, "N");
    books.chart.push_back(filler);
    books.activity_of(number).months["2612"] = 1;
  }
  StatementRun run;
  write_books(run.frame(), books);
  run.start(income_statement_definition(), run_income_statement,
            options_text("1226Y       YY", 75));
  const auto lines = run.report_lines();
  const auto eject = std::find(lines.begin(), lines.end(), "<EJECT>");
  ASSERT_NE(eject, lines.end());
  // Page one: the heading's "<END>" and 4 lines, then body lines up to line 59, one blank line
  // for line 59 itself, the footer line, the "Printed" line.
  const auto page_one = eject - lines.begin();
  EXPECT_EQ(page_one, 1 + 59 + 1 + 2);
  EXPECT_EQ(lines[static_cast<std::size_t>(page_one - 1)],
            std::string(Line().at(3, "Printed 30DEC26   09:15").right(76, "GL Page  1")));
  EXPECT_EQ(lines[static_cast<std::size_t>(page_one - 2)],
            std::string(Line().at(31, "Management accounts")));
  EXPECT_EQ(lines[static_cast<std::size_t>(page_one + 1)], "<END>");
  EXPECT_EQ(lines[static_cast<std::size_t>(page_one + 2)],
            std::string(Line().at(32, "Tideway Traders Ltd")));
  // Office costs is the 55th line of the body and fills page one; the section's three total
  // lines are kept together and open page two.
  EXPECT_EQ(lines[static_cast<std::size_t>(page_one - 4)].substr(0, 14), "  Office costs");
  EXPECT_EQ(lines[static_cast<std::size_t>(page_one + 6)], SINGLE_RULE);
  EXPECT_EQ(lines[static_cast<std::size_t>(page_one + 7)].substr(0, 15), " TOTAL EXPENSES");
  EXPECT_EQ(lines[lines.size() - 2],
            std::string(Line().at(3, "Printed 30DEC26   09:15").right(76, "GL Page  2")));
}

}  // namespace
}  // namespace kelto::testing

namespace kelto::testing {
namespace {

// Activity of 5.00 in December on 5500.30, which has no chart record: a member of the Office
// costs group of no office, folded in for the whole company but not for the shop.
TEST(IncomeStatementTest, AGroupMemberWithoutAChartRecordHasNoOffice) {
  auto books = tideway_books();
  books.activity_of("5500.30").months["2612"] = 5;
  const auto office_costs = [&](const std::string& office) {
    StatementRun run;
    write_books(run.frame(), books);
    run.start(statements::income_statement_definition(), statements::run_income_statement,
              options_text("1226Y" + office + "   YY", 75));
    const auto lines = run.report_lines();
    const auto found = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with("  Office costs");
    });
    return found == lines.end() ? std::string() : found->substr(32, 14);
  };
  EXPECT_EQ(office_costs("    "), "         45.00");
  EXPECT_EQ(office_costs("0002"), "         40.00");
}

}  // namespace
}  // namespace kelto::testing
