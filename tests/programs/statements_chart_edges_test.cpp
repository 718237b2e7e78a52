// The edges of a chart of accounts, in all six statements: however the listing ends (an account
// that ends the statement inside the open section's range, or the end of the chart), the open
// section closes with its totals. Each statement's closing lines on the Tideway Traders books
// are those worked by hand in its own cases: net income 710.00 / 3,910.00 for December, the
// shop's 1,460.00 / 12,160.00 against its budget, 810.00 / 4,010.00 of normal activity against
// 225.00 / 2,850.00 a year earlier, and liabilities and equity of 17,500.00.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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
using ledger_files::AccountRecord;
using ledger_files::StatementLayoutRecord;

std::string income_line(std::string_view caption, std::string period, std::string period_pct,
                        std::string year, std::string year_pct) {
  return Line()
      .at(2, caption)
      .right(46, period)
      .right(55, period_pct)
      .right(70, year)
      .right(79, year_pct);
}

std::string budget_line(std::string_view caption, std::array<std::string, 8> c) {
  return Line()
      .at(1, caption)
      .right(45, c[0])
      .right(60, c[1])
      .at(62, c[2])
      .right(c[3].ends_with(')') ? 81 : 80, c[3])
      .right(95, c[4])
      .right(110, c[5])
      .at(112, c[6])
      .right(c[7].ends_with(')') ? 131 : 130, c[7]);
}

std::string prior_line(std::string_view caption, std::array<std::string, 8> columns) {
  constexpr std::array<int, 8> ENDS{42, 57, 72, 87, 94, 109, 116, 131};
  Line line;
  line.at(1, caption);
  for (std::size_t i = 0; i < columns.size(); ++i) line.right(ENDS[i], columns[i]);
  return line;
}

std::string month_line(std::string_view caption, std::string first, int count,
                       std::vector<std::string> rest) {
  std::vector<std::string> cells(static_cast<std::size_t>(count), first);
  cells.insert(cells.end(), rest.begin(), rest.end());
  Line line;
  line.at(1, caption);
  for (std::size_t c = 0; c < cells.size(); ++c) line.right(38 + 8 * static_cast<int>(c), cells[c]);
  return line;
}

struct Program {
  std::string name;
  frame::ProgramDefinition definition;
  frame::ProgramMain main;
  std::string options;
  int output_block;
  std::vector<std::string> closing;  // the statement's last lines, in this order
  std::string negative_style = " ";
};

const std::string INCOME_SINGLE =
    "                                 --------------  ------  --------------  ------";
const std::string INCOME_DOUBLE =
    "                                 ==============  ======  ==============  ======";

const std::vector<Program> INCOME_SIDE{
    {"income statement",
     income_statement_definition(),
     run_income_statement,
     "1226Y       YY",
     75,
     {INCOME_SINGLE, income_line("TOTAL EXPENSES", "1,440.00", "66.98", "12,840.00", "76.66"), "",
      INCOME_DOUBLE, income_line("NET INCOME", "710.00", "33.02", "3,910.00", "23.34"), ""}},
    {"budget comparison",
     budget_comparison_definition(),
     run_budget_comparison,
     "1226A0002   ",
     14,
     {budget_line("TOTAL EXPENSES",
                  {"40.00", "35.00", " 14.2 ", "5.00", "340.00", "420.00", "(19.0)", "(80.00)"}),
      "",
      budget_line("NET INCOME", {"1,460.00", "965.00", " 51.2 ", "495.00", "12,160.00", "11,580.00",
                                 "  5.0 ", "580.00"}),
      ""},
     "B"},
    {"previous-year comparison",
     prior_year_comparison_definition(),
     run_prior_year_comparison,
     "1226AY",
     15,
     {prior_line("TOTAL EXPENSES", {"1,340.00", "12,740.00", "925.00", "11,100.00", "44.8",
                                    "415.00", "14.7", "1,640.00"}),
      "",
      prior_line("NET INCOME", {"810.00", "4,010.00", "225.00", "2,850.00", "260.0", "585.00",
                                "40.7", "1,160.00"}),
      ""}},
    {"twelve-month activity",
     twelve_month_activity_definition(),
     run_twelve_month_activity,
     "1226AN       YY",
     16,
     {month_line("TOTAL EXPENSES", "1030", 10, {"1100", "1440"}), "",
      month_line("NET INCOME", "270", 7, {"470", "270", "270", "300", "710"}), ""}},
    {"twelve-month budget",
     twelve_month_budget_definition(),
     run_twelve_month_budget,
     "0726",
     5,
     {month_line("TOTAL EXPENSES", "1085", 6, {"1050", "1050", "1050", "1050", "1050", "1050"}), "",
      month_line("NET INCOME", "215", 6, {"250", "250", "250", "250", "250", "250"}), ""}},
};

const Program BALANCE_SHEET{
    "balance sheet",
    balance_sheet_definition(),
    run_balance_sheet,
    "1226YYNY",
    69,
    {Line().at(3, "TOTAL EQUITY").at(44, std::string(15, '-')).right(73, "14,610.00"),
     std::string(59, ' ') + std::string(15, '-'),
     Line().at(3, "TOTAL LIABILITIES AND EQUITY").right(73, "17,500.00"),
     std::string(59, ' ') + std::string(15, '=')}};

struct Edge {
  std::string what;
  std::function<void(Books&)> change;
};

void remove_accounts(Books& books, const std::function<bool(const std::string&)>& which) {
  std::erase_if(books.chart, [&](const AccountRecord& record) {
    return which(std::string(field_slice(record.text, AccountRecord::Account)));
  });
}

const std::vector<Edge> INCOME_EDGES{
    {"a chart without 9999.00",
     [](Books& books) {
       remove_accounts(books, [](const std::string& number) { return number == "9999.00"; });
     }},
    {"9999.00 inside the last section's range",
     [](Books& books) { books.layout.back().set(StatementLayoutRecord::LastMainAccount, "9999"); }},
};

const std::vector<Edge> BALANCE_SHEET_EDGES{
    {"a chart that ends with the last balance-sheet account",
     [](Books& books) {
       remove_accounts(books, [](const std::string& number) { return number > "3900.00"; });
     }},
};

// True when the lines hold `run` one after the other.
bool holds_in_a_row(const std::vector<std::string>& lines, const std::vector<std::string>& run) {
  return std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
}

void expect_closing_lines(const Program& program, const Edge& edge) {
  auto books = tideway_books();
  books.negative_style = program.negative_style;
  edge.change(books);
  StatementRun run;
  write_books(run.frame(), books);
  run.start(program.definition, program.main, options_text(program.options, program.output_block));
  EXPECT_EQ(run.next.name, "KVXSHOWR") << program.name << ", " << edge.what;
  EXPECT_TRUE(holds_in_a_row(run.report_lines(), program.closing))
      << program.name << ", " << edge.what;
}

TEST(StatementChartEdgesTest, TheLastSectionOfIncomeAndExpenseKeepsItsTotals) {
  for (const auto& program : INCOME_SIDE) {
    for (const auto& edge : INCOME_EDGES) expect_closing_lines(program, edge);
  }
}

TEST(StatementChartEdgesTest, TheBalanceSheetKeepsItsEquityTotals) {
  for (const auto& edge : BALANCE_SHEET_EDGES) expect_closing_lines(BALANCE_SHEET, edge);
}

// An account after the last balance-sheet account that still lies in equity's range is on
// neither the balance sheet nor a statement of income and expense: with a balance of 500.00 the
// balance sheet left it out, its assets 500.00 short of liabilities and equity, and said nothing,
// and the previous-year comparison totalled it into equity. Every statement refuses, naming it,
// whether or not it holds a balance, and prints nothing; the very next main number too (an
// account of the last balance-sheet account's own main number is the balance sheet's).
TEST(StatementChartEdgesTest, AnAccountBetweenTheBalanceSheetAndIncomeIsRefusedByEveryStatement) {
  struct Case {
    std::string number;
    std::string description;
    double balance;
  };
  std::vector<Program> programs = INCOME_SIDE;
  programs.push_back(BALANCE_SHEET);
  for (const auto& c : std::vector<Case>{{"3950.00", "Drawings", 500},
                                         {"3950.00", "Drawings", 0},
                                         {"3901.00", "Earnings memo", 500}}) {
    for (const auto& program : programs) {
      SCOPED_TRACE(program.name + ", " + c.number + " holding " + std::to_string(c.balance));
      auto books = tideway_books();
      AccountRecord account;
      account.set(AccountRecord::Account, c.number);
      account.set(AccountRecord::Description, c.description);
      account.set(AccountRecord::AccountType, "N");
      books.chart.push_back(account);
      std::sort(books.chart.begin(), books.chart.end(), [](const auto& a, const auto& b) {
        return a.get(AccountRecord::Account) < b.get(AccountRecord::Account);
      });
      books.activity_of(c.number).take_on = c.balance;
      books.activity_of("1010.00").take_on -= c.balance;
      StatementRun run;
      write_books(run.frame(), books);
      run.start(program.definition, program.main,
                options_text(program.options, program.output_block));
      EXPECT_EQ(run.next.name, "KVXOUTPT");
      const auto& notices = run.fixture.terminal.notices;
      EXPECT_NE(std::find(notices.begin(), notices.end(),
                          "Account " + c.number + " " + c.description +
                              " comes after the last balance-sheet account, 3900.00, but lies in "
                              "EQUITY (3000 to 3999), the section coded 2: neither the balance "
                              "sheet nor a statement of income and expense lists it."),
                notices.end());
      EXPECT_TRUE(run.report_lines().empty());
    }
  }
}

// An office or a department that neither its own file nor any account of the chart holds
// matches no account: the statement printed every figure as 0 under "OFFICE: 0003". Each
// statement that filters refuses it, naming the code, as the chart of accounts list does; the
// department's words stand when both are unknown. The office and department files are kept
// outside the ledger, so a code the chart's accounts carry is the books' own even where those
// files lack it: its statement prints, headed by the code.
TEST(StatementChartEdgesTest, AnOfficeOrDepartmentNotOnFileIsRefused) {
  struct Filtered {
    const testing::Program* program;
    std::string before_filters;
    std::string after_filters;
  };
  const std::vector<Filtered> statements{{&INCOME, "1226Y", "YY"},
                                         {&BUDGET, "1226A", "Y"},
                                         {&PRIOR, "1226AY", "Y"},
                                         {&MONTHS, "1226AY", "YY"}};
  struct Case {
    bool codes_on_file;  // ZNOFFICE and ZNDEPT hold 0001/PRD and 0002/SAL
    std::string office, department, refusal, heading;
  };
  const std::vector<Case> cases{
      {true, "0003", "   ", "The office you requested (0003) cannot be found.", ""},
      {true, "    ", "XYZ", "The department you requested (XYZ) cannot be found.", ""},
      {true, "0003", "XYZ", "The department you requested (XYZ) cannot be found.", ""},
      {true, "0002", "SAL", "", "OFFICE: High Street Shop DEPARTMENT: Sales"},
      {false, "0002", "SAL", "", "OFFICE: 0002 DEPARTMENT: SAL"},
      {false, "    ", "PRD", "", "DEPARTMENT: PRD"},
      {false, "0003", "   ", "The office you requested (0003) cannot be found.", ""},
      {false, "0002", "XYZ", "The department you requested (XYZ) cannot be found.", ""},
  };
  for (const auto& statement : statements) {
    for (const auto& c : cases) {
      SCOPED_TRACE(statement.program->definition.name + " " + c.office + c.department +
                   (c.codes_on_file ? " on file" : " on the chart alone"));
      StatementRun run;
      auto books = tideway_books();
      if (!c.codes_on_file) books.offices = books.departments = {};
      write_books(run.frame(), books);
      run.start(
          statement.program->definition, statement.program->main,
          options_text(statement.before_filters + c.office + c.department + statement.after_filters,
                       statement.program->output_block));
      const auto& notices = run.fixture.terminal.notices;
      if (c.refusal.empty()) {
        EXPECT_EQ(run.next.name, "KVXSHOWR");
        const auto lines = run.report_lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
          return line.find(c.heading) != std::string::npos;
        }));
        continue;
      }
      EXPECT_EQ(run.next.name, "KVXOUTPT");
      EXPECT_NE(std::find(notices.begin(), notices.end(), c.refusal), notices.end());
      EXPECT_TRUE(run.report_lines().empty());
      EXPECT_EQ(run.frame().station().outcome, frame::OUTCOME_REFUSED);
    }
  }
}

}  // namespace
}  // namespace kelto::testing
