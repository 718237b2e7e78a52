// The two twelve-month statements on the Tideway Traders books: activity January to December
// 2026 in whole dollars (Shop sales 1,000 a month and 1,500 in December, Repairs 300 a month,
// 400 and 600 at the end; Sundry 200 in August, 50 in December), and the budgets of July 2026
// to June 2027 (Telephone has budgets only to December).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "statements/twelve_month_activity.h"
#include "statements/twelve_month_budget.h"
#include "statements_books.h"

namespace kelto::testing {
namespace {

using statements::run_twelve_month_activity;
using statements::run_twelve_month_budget;
using statements::twelve_month_activity_definition;
using statements::twelve_month_budget_definition;

// A month line: the caption from column 1 (or a blank and the description), and the twelve
// months, each ending one before its column's last position.
std::string months(std::string_view caption, const std::vector<std::string>& cells) {
  Line line;
  line.at(1, caption);
  for (std::size_t c = 0; c < cells.size(); ++c) line.right(38 + 8 * static_cast<int>(c), cells[c]);
  return line;
}
std::vector<std::string> repeat(const std::string& value, int count,
                                std::vector<std::string> rest) {
  std::vector<std::string> cells(static_cast<std::size_t>(count), value);
  cells.insert(cells.end(), rest.begin(), rest.end());
  return cells;
}

// Groups left out: Telephone and the memo account Stationery are listed on their own; the memo
// account adds to no total.
TEST(TwelveMonthTest, ActivityOfTheYearToDecember) {
  StatementRun run;
  write_books(run.frame(), tideway_books());
  run.start(twelve_month_activity_definition(), run_twelve_month_activity,
            options_text("1226AN       YY", 16));
  EXPECT_EQ(run.next.name, "KVXSHOWR");
  expect_lines(
      run.report_lines(),
      {
          "<SETUP>",
          Line()
              .at(3, "Printed 30DEC26   09:15")
              .at(58, "Tideway Traders Ltd")
              .right(130, "GL Page  1"),
          "                                                  12 MONTH INCOME & EXPENSE REPORT",
          Line().at(61, "ACCRUAL BASIS"),
          Line().at(53, "FOR PERIOD ENDING   12/31/26"),
          "",
          " ACCOUNT                           JAN     FEB     MAR     APR     MAY     JUN     JUL"
          "     AUG     SEP     OCT     NOV     DEC",
          "",
          "SALES",
          "PRODUCT SALES",
          months(" Shop sales", repeat("1000", 11, {"1500"})),
          months("Total product sales", repeat("1000", 11, {"1500"})),
          "",
          months(" Sundry sales", repeat("0", 7, {"200", "0", "0", "0", "50"})),
          "SERVICE SALES",
          months(" Repairs", repeat("300", 10, {"400", "600"})),
          months("Total service sales", repeat("300", 10, {"400", "600"})),
          "",
          months("NET SALES", repeat("1300", 7, {"1500", "1300", "1300", "1400", "2150"})),
          "",
          "EXPENSES",
          months(" Materials", repeat("400", 10, {"500", "800"})),
          months(" Wages", repeat("600", 12, {})),
          months(" Telephone", repeat("30", 10, {"0", "40"})),
          months(" Stationery", repeat("10", 10, {"0", "10"})),
          months("TOTAL EXPENSES", repeat("1030", 10, {"1100", "1440"})),
          "",
          months("NET INCOME", repeat("270", 7, {"470", "270", "270", "300", "710"})),
          "",
          "<END><EJECT>",
      });
}

// A month too wide for its column: the line so far prints at once and the figure ends where its
// column ends on a line of its own. The memo account shows its cents dropped, not rounded, and
// leaves the totals as they were.
TEST(TwelveMonthTest, AFigureTooWideForItsColumnGoesOnALineOfItsOwn) {
  auto books = tideway_books();
  ledger_files::AccountRecord plant;
  plant.set(ledger_files::AccountRecord::Account, "5600.00");
  plant.set(ledger_files::AccountRecord::Description, "Plant on order");
  plant.set(ledger_files::AccountRecord::AccountType, "M");
  books.chart.push_back(plant);
  books.activity_of("5600.00").months["2612"] = 123456789.75;
  StatementRun run;
  write_books(run.frame(), books);
  run.start(twelve_month_activity_definition(), run_twelve_month_activity,
            options_text("1226AN       YY", 16));
  const auto lines = run.report_lines();
  const auto stationery = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with(" Stationery");
  });
  ASSERT_LT(stationery + 4, lines.end());
  EXPECT_EQ(stationery[1], std::string(months(" Plant on order", repeat("0", 11, {}))));
  EXPECT_EQ(stationery[2], std::string(Line().right(127, "123456789")));
  EXPECT_EQ(stationery[3],
            std::string(months("TOTAL EXPENSES", repeat("1030", 10, {"1100", "1440"}))));
}

// Many accounts whose months are too wide for their columns, on both statements: every line a
// figure of its own takes counts on the page, so that no page runs past its last line, and an
// account's lines stay on one page.
TEST(TwelveMonthTest, LinesOfFiguresTooWideCountOnTheirPage) {
  constexpr int WIDE_ACCOUNTS = 40;
  constexpr int LINES_A_PAGE = 60;
  auto books = tideway_books();
  for (int i = 0; i < WIDE_ACCOUNTS; ++i) {
    const auto number = "57" + std::to_string(10 + i) + ".00";
    ledger_files::AccountRecord account;
    account.set(ledger_files::AccountRecord::Account, number);
    account.set(ledger_files::AccountRecord::Description, "Plant " + std::to_string(i));
    account.set(ledger_files::AccountRecord::AccountType, "N");
    books.chart.push_back(account);
    // Three months of each statement's twelve too wide: four lines for the account.
    for (const auto* period : {"2608", "2610", "2612"}) {
      books.activity_of(number).months[period] = 123456789.75;
      ledger_files::BudgetRecord budget;
      budget.set(ledger_files::BudgetRecord::Account, number);
      budget.set(ledger_files::BudgetRecord::BudgetPeriod, period);
      budget.set(ledger_files::BudgetRecord::BudgetAmount, "123456789.75");
      books.budgets.push_back(budget);
    }
  }
  for (const auto& [program, options] : {std::pair{MONTHS, std::string("1226AN       YY")},
                                         std::pair{BUDGET_YEAR, std::string("0726")}}) {
    StatementRun run;
    write_books(run.frame(), books);
    run.start(program.definition, program.main, options_text(options, program.output_block));
    const auto lines = run.report_lines();
    std::vector<int> pages;
    int wide = 0;
    for (const auto& line : lines) {
      // Each page begins with its start string and ends with the eject, on lines of their own.
      if (line == "<SETUP>") {
        pages.push_back(0);
      } else if (!pages.empty() && !line.ends_with("<EJECT>")) {
        ++pages.back();
      }
      if (line.find("123456790") != std::string::npos) ++wide;
    }
    EXPECT_EQ(wide, 3 * WIDE_ACCOUNTS) << program.definition.name;
    EXPECT_GE(pages.size(), 3U) << program.definition.name;
    for (std::size_t page = 0; page < pages.size(); ++page) {
      EXPECT_LE(pages[page], LINES_A_PAGE) << program.definition.name << " page " << page + 1;
    }
    // An account's lines begin on the page its own first line stands on.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].starts_with(" Plant ")) {
        EXPECT_EQ(lines[i + 1].find("<SETUP>"), std::string::npos) << lines[i];
      }
    }
  }
}

TEST(TwelveMonthTest, BudgetsFromJulyToScreenAndToThePrinter) {
  const std::vector<std::string> expected{
      "<SETUP>",
      Line().at(1, "30DEC26  09:15").at(57, "Twelve Month Budget").right(131, "Page    1"),
      Line().at(1, "GL").at(56, "Harbour Lane Joinery"),
      Line().at(52, "FOR PERIOD BEGINNING  07/31/26"),
      "",
      " ACCOUNT                           JUL     AUG     SEP     OCT     NOV     DEC     JAN"
      "     FEB     MAR     APR     MAY     JUN",
      "",
      "SALES",
      "PRODUCT SALES",
      months(" Shop sales", repeat("1000", 12, {})),
      months("Total product sales", repeat("1000", 12, {})),
      "",
      "SERVICE SALES",
      months(" Repairs", repeat("300", 12, {})),
      months("Total service sales", repeat("300", 12, {})),
      "",
      months("NET SALES", repeat("1300", 12, {})),
      "",
      "EXPENSES",
      months(" Materials", repeat("450", 12, {})),
      months(" Wages", repeat("600", 12, {})),
      months(" Telephone", repeat("35", 6, {"0", "0", "0", "0", "0", "0"})),
      months("TOTAL EXPENSES", repeat("1085", 6, {"1050", "1050", "1050", "1050", "1050", "1050"})),
      "",
      months("NET INCOME", repeat("215", 6, {"250", "250", "250", "250", "250", "250"})),
      "",
      "<END><EJECT>",
  };
  StatementRun screen;
  write_books(screen.frame(), tideway_books());
  screen.start(twelve_month_budget_definition(), run_twelve_month_budget, options_text("0726", 5));
  EXPECT_EQ(screen.next.name, "KVXSHOWR");
  expect_lines(screen.report_lines(), expected);

  // After the printer the request is done: the menu follows with nothing but the mark.
  StatementRun printer;
  write_books(printer.frame(), tideway_books());
  printer.start(twelve_month_budget_definition(), run_twelve_month_budget,
                options_text("0726", 5, 'L'));
  EXPECT_EQ(printer.next.name, "GLMENU");
  EXPECT_EQ(printer.frame().common().OptionsString, "\xff");
}

// Where no account listed has a budget in the twelve months the report says so above its zeros:
// books without budgets, budgets that end before the months begin, and a budget held only by a
// group account, which the report never lists.
TEST(TwelveMonthTest, WithoutABudgetInItsMonthsTheReportSaysSoAboveItsZeros) {
  struct Case {
    std::string what;
    std::string options;
    std::function<void(Books&)> change;
  };
  const std::vector<Case> cases{
      {"no budgets", "0726", [](Books& books) { books.budgets.clear(); }},
      {"budgets that end before the months", "0128", [](Books&) {}},
      {"a group account's budget alone", "0126",
       [](Books& books) {
         std::erase_if(books.budgets, [](const ledger_files::BudgetRecord& record) {
           return record.get(ledger_files::BudgetRecord::Account) != "5500.00";
         });
       }},
      // The report lists income and expense alone, so a budget of the balance sheet is not one of
      // its figures: the note must not say that no account has a budget.
      {"a balance-sheet account's budget alone", "0126",
       [](Books& books) {
         books.budgets.clear();
         ledger_files::BudgetRecord record;
         record.set(ledger_files::BudgetRecord::Account, "1010.00");
         record.set(ledger_files::BudgetRecord::BudgetPeriod, "2603");
         record.set(ledger_files::BudgetRecord::BudgetAmount, "500.00");
         books.budgets.push_back(record);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto books = tideway_books();
    c.change(books);
    StatementRun run;
    write_books(run.frame(), books);
    run.start(twelve_month_budget_definition(), run_twelve_month_budget,
              options_text(c.options, 5));
    EXPECT_EQ(run.next.name, "KVXSHOWR");
    const auto lines = run.report_lines();
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + 7, lines.begin() + 10),
        (std::vector<std::string>{
            " No account of income or expense has a budget in these twelve months.", "", "SALES"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), months("NET INCOME", repeat("0", 12, {}))),
              lines.end());
  }
}

}  // namespace
}  // namespace kelto::testing
