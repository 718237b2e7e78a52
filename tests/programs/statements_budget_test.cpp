// The budget comparison on the Tideway Traders books, December 2026, for the High Street Shop
// (office 0002) with negative amounts in parentheses. Only Shop sales and Telephone belong to
// the shop. Shop sales: 1,500.00 against a budget of 1,000.00 in December, 12,500.00 against
// 12 x 1,000.00 in the year; Telephone: 40.00 against 35.00, 340.00 against 12 x 35.00, so
// its year runs 80.00 under budget, (19.0) percent.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "statements/budget_comparison.h"
#include "statements_books.h"

namespace kelto::testing {
namespace {

using ledger_files::BudgetRecord;
using statements::budget_comparison_definition;
using statements::run_budget_comparison;

// The eight columns: amounts end where their column's last free position begins, percentages
// are given as their six characters.
std::string amounts(int first, std::string_view text, std::array<std::string, 8> c) {
  return Line()
      .at(first, text)
      .right(45, c[0])
      .right(60, c[1])
      .at(62, c[2])
      .right(c[3].ends_with(')') || c[3].ends_with('-') ? 81 : 80, c[3])
      .right(95, c[4])
      .right(110, c[5])
      .at(112, c[6])
      .right(c[7].ends_with(')') || c[7].ends_with('-') ? 131 : 130, c[7]);
}

std::vector<std::string> run_report(const Books& books, const std::string& options) {
  StatementRun run;
  write_books(run.frame(), books);
  run.start(budget_comparison_definition(), run_budget_comparison, options_text(options, 14));
  EXPECT_EQ(run.next.name, "KVXSHOWR");
  return run.report_lines();
}

TEST(BudgetComparisonTest, OneOfficeWithParentheses) {
  auto books = tideway_books();
  books.negative_style = "B";
  const std::vector<std::string> expected{
      "<SETUP>",
      Line().at(1, "30DEC26  09:15").at(54, "BUDGET COMPARISON REPORT").right(131, "Page    1"),
      Line().at(1, "GL").at(57, "Tideway Traders Ltd"),
      Line().at(61, "ACCRUAL BASIS"),
      Line().at(53, "FOR PERIOD ENDING   12/31/26"),
      Line().at(53, "OFFICE: High Street Shop"),
      "",
      " ACCOUNT                       +----------------- CURRENT MONTH -----------------+----------"
      "------- YEAR-TO-DATE -----------------+",
      "                                       ACTUAL         BUDGET     %   VARIANCE  $         ACT"
      "UAL         BUDGET     %   VARIANCE  $",
      " SALES",
      " PRODUCT SALES",
      amounts(2, "Shop sales",
              {"1,500.00", "1,000.00", " 50.0 ", "500.00", "12,500.00", "12,000.00", "  4.1 ",
               "500.00"}),
      amounts(1, "Total product sales",
              {"1,500.00", "1,000.00", " 50.0 ", "500.00", "12,500.00", "12,000.00", "  4.1 ",
               "500.00"}),
      "",
      amounts(1, "NET SALES",
              {"1,500.00", "1,000.00", " 50.0 ", "500.00", "12,500.00", "12,000.00", "  4.1 ",
               "500.00"}),
      "",
      " EXPENSES",
      amounts(2, "Telephone",
              {"40.00", "35.00", " 14.2 ", "5.00", "340.00", "420.00", "(19.0)", "(80.00)"}),
      amounts(1, "TOTAL EXPENSES",
              {"40.00", "35.00", " 14.2 ", "5.00", "340.00", "420.00", "(19.0)", "(80.00)"}),
      "",
      // Sales and expenses together, the signs turned: 1,460.00 against 965.00.
      amounts(
          1, "NET INCOME",
          {"1,460.00", "965.00", " 51.2 ", "495.00", "12,160.00", "11,580.00", "  5.0 ", "580.00"}),
      "",
      "<END><EJECT>",
  };
  expect_lines(run_report(books, "1226A0002   "), expected);
}

// An account with only extraordinary activity shows none of it unless every kind is asked for.
TEST(BudgetComparisonTest, OnlyNormalActivityCountsUnlessEveryKindIsAsked) {
  auto books = tideway_books();
  ledger_files::AccountRecord storm;
  storm.set(ledger_files::AccountRecord::Account, "5300.00");
  storm.set(ledger_files::AccountRecord::Description, "Storm repairs");
  storm.set(ledger_files::AccountRecord::AccountType, "N");
  books.chart.push_back(storm);
  books.activity_of("5300.00", '1').months["2612"] = 250;
  ledger_files::BudgetRecord budget;
  budget.set(ledger_files::BudgetRecord::Account, "5300.00");
  budget.set(ledger_files::BudgetRecord::BudgetPeriod, "2612");
  budget.set(ledger_files::BudgetRecord::BudgetAmount, "100.00");
  books.budgets.push_back(budget);

  const auto storm_line = [](const std::vector<std::string>& lines) {
    const auto found = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with(" Storm repairs");
    });
    return found == lines.end() ? std::string() : *found;
  };
  EXPECT_EQ(
      storm_line(run_report(books, "1226A       N")),
      amounts(2, "Storm repairs",
              {"0.00", "100.00", "100.0-", "100.00-", "0.00", "100.00", "100.0-", "100.00-"}));
  EXPECT_EQ(
      storm_line(run_report(books, "1226A       Y")),
      amounts(2, "Storm repairs",
              {"250.00", "100.00", "150.0 ", "150.00", "250.00", "100.00", "150.0 ", "150.00"}));
}

// Where no account listed has a budget for the month or the year to date the report says so
// above its figures, which compare the actuals with budgets of 0: books without budgets, budgets
// that begin after the year compared, and budgets only of an account the office filter leaves
// out. With a budget for any account listed there is no note.
TEST(BudgetComparisonTest, WithoutABudgetInItsMonthsTheReportSaysSoAboveItsFigures) {
  const std::string note =
      " No account this report lists has a budget for this month or the year to date.";
  const auto keep_budgets_of = [](Books& books,
                                  const std::function<bool(const BudgetRecord&)>& keep) {
    std::erase_if(books.budgets, [&](const BudgetRecord& record) { return !keep(record); });
  };
  struct Case {
    std::string what;
    std::string options;
    std::function<void(Books&)> change;
    bool noted;
  };
  const std::vector<Case> cases{
      {"no budgets", "1226A       ", [](Books& books) { books.budgets.clear(); }, true},
      {"budgets from the next year on", "1226A       ",
       [&](Books& books) {
         keep_budgets_of(books, [](const BudgetRecord& record) {
           return record.get(BudgetRecord::BudgetPeriod) >= "2701";
         });
       },
       true},
      {"the workshop's repairs alone budgeted, the shop asked for", "1226A0002   ",
       [&](Books& books) {
         keep_budgets_of(books, [](const BudgetRecord& record) {
           return record.get(BudgetRecord::Account) == "4210.00";
         });
       },
       true},
      {"the shop's telephone alone budgeted", "1226A0002   ",
       [&](Books& books) {
         keep_budgets_of(books, [](const BudgetRecord& record) {
           return record.get(BudgetRecord::Account) == "5500.10";
         });
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto books = tideway_books();
    c.change(books);
    const auto lines = run_report(books, c.options);
    const auto at = std::find(lines.begin(), lines.end(), note);
    const auto sales = std::find(lines.begin(), lines.end(), " SALES");
    ASSERT_NE(sales, lines.end());
    if (!c.noted) {
      EXPECT_EQ(at, lines.end());
      continue;
    }
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(at + 2, sales);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), note), 1);
  }
}

}  // namespace
}  // namespace kelto::testing
