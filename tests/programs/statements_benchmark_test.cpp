// A benchmark, not a timed test: each statement over 2,000 accounts with 24 months of activity
// and of budgets, with the time it took and the process's peak memory. Run with
// --gtest_also_run_disabled_tests.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <iostream>

#include "statements/balance_sheet.h"
#include "statements/budget_comparison.h"
#include "statements/income_statement.h"
#include "statements/prior_year_comparison.h"
#include "statements/twelve_month_activity.h"
#include "statements/twelve_month_budget.h"
#include "statements_books.h"

namespace kelto::testing {
namespace {

using namespace statements;

// The Tideway layout with 1,000 balance-sheet and 1,000 income and expense accounts, each with
// an amount in every month of the window, and a budget for each month of each income account.
Books large_books() {
  auto books = tideway_books();
  // The layout and the settings stay; the small chart, its activity and its budgets go, since the
  // generated numbers meet some of them, 3800.00 for one.
  books.chart.clear();
  books.activity.clear();
  books.budgets.clear();
  for (int i = 0; i < 2000; ++i) {
    const bool balance = i < 1000;
    // Balance-sheet accounts come in fours: i = 0 to 3 gives 1000.00, 1000.01, 3000.00 and
    // 3000.01, and i = 999 ends at 3996.01. Income and expense go up by 2, from 4000.00 to
    // 5998.01. No number comes twice, and all lie inside the layout's sections.
    const int main =
        balance ? 1000 + i / 4 % 250 * 4 + (i % 4 < 2 ? 0 : 2000) : 4000 + (i - 1000) * 2;
    char number[16];
    std::snprintf(number, sizeof number, "%04d.%02d", main, i % 2);
    ledger_files::AccountRecord account;
    account.set(ledger_files::AccountRecord::Account, number);
    account.set(ledger_files::AccountRecord::Description, std::string("Account ") + number);
    account.set(ledger_files::AccountRecord::AccountType, "N");
    books.chart.push_back(account);
    // The reference stays valid through the month loop because nothing is added to books.activity
    // there; the budgets go to their own list.
    auto& activity = books.activity_of(number);
    for (int m = 0; m < 24; ++m) {
      char period[8];
      std::snprintf(period, sizeof period, "%02d%02d", 25 + m / 12, m % 12 + 1);
      activity.months[period] = (i % 7 - 3) * 10.25 + m;
      if (!balance) {
        ledger_files::BudgetRecord budget;
        budget.set(ledger_files::BudgetRecord::Account, number);
        budget.set(ledger_files::BudgetRecord::BudgetPeriod, period);
        budget.set(ledger_files::BudgetRecord::BudgetAmount, std::to_string(100 + m) + ".00");
        books.budgets.push_back(budget);
      }
    }
  }
  ledger_files::AccountRecord end;
  end.set(ledger_files::AccountRecord::Account, "9999.00");
  books.chart.push_back(end);
  // The loop hands out numbers from 1000 and 3000 by turns, so the chart is put in order of its
  // record text before it is written.
  std::sort(books.chart.begin(), books.chart.end(),
            [](const auto& a, const auto& b) { return a.text < b.text; });
  return books;
}

TEST(StatementsBenchmark, DISABLED_EachStatementOverLargeBooks) {
  StatementRun run;
  write_books(run.frame(), large_books());
  struct Statement {
    frame::ProgramDefinition definition;
    frame::ProgramMain main;
    std::string options;
    int output_block;
  };
  const std::vector<Statement> statements{
      {income_statement_definition(), run_income_statement, "1226Y       YY", 75},
      {balance_sheet_definition(), run_balance_sheet, "1226YYNY", 69},
      {prior_year_comparison_definition(), run_prior_year_comparison, "1226AY       Y", 15},
      {budget_comparison_definition(), run_budget_comparison, "1226A       Y", 14},
      {twelve_month_activity_definition(), run_twelve_month_activity, "1226AY       YY", 16},
      {twelve_month_budget_definition(), run_twelve_month_budget, "0126", 5},
  };
  for (const auto& statement : statements) {
    // A new frame for each statement, so that the one before leaves only its hand-over behind; the
    // books are written once and serve them all.
    run.restart();
    const auto start = std::chrono::steady_clock::now();
    run.start(statement.definition, statement.main,
              options_text(statement.options, statement.output_block));
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    // ru_maxrss is the highest the whole process has reached, in KiB on Linux, so it never falls
    // from one statement to the next and includes the building of the books. The clock has already
    // stopped, and the report is read back after both.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << statement.definition.name << ": " << taken.count() << " s, "
              << run.report_lines().size() << " lines, peak " << usage.ru_maxrss / 1024 << " MiB\n";
    EXPECT_EQ(run.next.name, "KVXSHOWR");
  }
}

}  // namespace
}  // namespace kelto::testing
