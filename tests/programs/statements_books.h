// A small set of books for the statements' whole-program cases: Tideway Traders, a calendar-year
// shop with nine income and expense accounts, two groups and two memo accounts. The amounts are
// kept by month; writing the books for a current period works out the 24 slots, the carried and
// the forward balances, so that one set of books serves any period that is opened.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "frame/navigation.h"
#include "ledger_files/ledger_records.h"
#include "statements/balance_sheet.h"
#include "statements/budget_comparison.h"
#include "statements/income_statement.h"
#include "statements/prior_year_comparison.h"
#include "statements/twelve_month_activity.h"
#include "statements/twelve_month_budget.h"
#include "support/frame_fixture.h"

namespace kelto::testing {

struct BookActivity {
  std::string account;
  char kind = '0';
  double take_on = 0;                    // the carried balance before the first month kept
  std::map<std::string, double> months;  // YYMM -> net amount (debit positive)
};

struct Books {
  std::string company = "Tideway Traders Ltd";
  std::string first_open = "2611";
  std::string current = "2612";
  int year_end_month = 12;
  std::string last_balance_sheet = "3900.00";
  std::string current_earnings = "3900.00";
  std::string retained_earnings = "3800.00";
  std::string negative_style = " ";
  std::string footer1 = "Management accounts";
  std::string footer2 = "Closing copy";
  std::string subtitle = "Shop and repairs";
  std::vector<ledger_files::AccountRecord> chart;
  std::vector<ledger_files::StatementLayoutRecord> layout;
  std::vector<BookActivity> activity;
  std::vector<ledger_files::BudgetRecord> budgets;
  // Records of files the books leave empty otherwise (waiting entries, other modules).
  std::map<std::string, std::vector<std::string>> more_records;
  bool station_options = true;  // station 001's report options file, with its empty record
  std::vector<std::pair<std::string, std::string>> offices{{"0001", "Harbour Workshop"},
                                                           {"0002", "High Street Shop"}};
  std::vector<std::pair<std::string, std::string>> departments{{"PRD", "Production"},
                                                               {"SAL", "Sales"}};

  BookActivity& activity_of(const std::string& account, char kind = '0');
  bool is_balance_sheet(const std::string& account) const { return account <= last_balance_sheet; }
  // January 2027 posted and opened as the current period; 2026 stays open (not closed).
  void open_january();
};

Books tideway_books();

// Makes every data file of the ledger (and the station's report options file) in the frame's
// data directory and writes the books into them.
void write_books(frame::Frame& frame, const Books& books);

// The options text of a statement for station 001: the options, padded to the output block's
// position, and the output block with its destination.
std::string options_text(std::string options, int output_block_base, char destination = 'S');

// A report line put together by columns (1-based), for expected lines that show where each
// item stands.
class Line {
 public:
  Line& at(int column, std::string_view text);
  // The text ends in column `last`.
  Line& right(int last, std::string_view text) {
    return at(last - static_cast<int>(text.size()) + 1, text);
  }
  operator std::string() const;

 private:
  std::string text_;
};
std::vector<std::string> blank_lines(int count);
// A waiting entry's header of the serial and period given (YYMM), as the entry programs leave it.
std::string waiting_header(const std::string& serial, const std::string& period);
// The report line by line against the lines expected, each difference named by its line.
void expect_lines(const std::vector<std::string>& lines, const std::vector<std::string>& expected);

// A statement run as KVXOUTPT starts it, with the set-up step and the program stack given.
struct StatementRun {
  FrameFixture fixture;
  frame::Frame& frame() { return *fixture.frame; }
  // The next program's frame over the same data, with the hand-over as this run left it.
  void restart();
  void start(const frame::ProgramDefinition& definition, const frame::ProgramMain& main,
             const std::string& options, std::string setup_step = "98", std::string stack = "");
  // The report file's lines, trailing blanks removed, and the next program.
  std::vector<std::string> report_lines() const;
  frame::NextProgram next;
  std::string hand_over_code = "0";
};

// A statement program as a test starts it, with where its options' output block stands.
struct Program {
  frame::ProgramDefinition definition;
  frame::ProgramMain main;
  int output_block;
};
inline const Program INCOME{statements::income_statement_definition(),
                            statements::run_income_statement, 75};
inline const Program BALANCE{statements::balance_sheet_definition(), statements::run_balance_sheet,
                             69};
inline const Program PRIOR{statements::prior_year_comparison_definition(),
                           statements::run_prior_year_comparison, 15};
inline const Program BUDGET{statements::budget_comparison_definition(),
                            statements::run_budget_comparison, 14};
inline const Program MONTHS{statements::twelve_month_activity_definition(),
                            statements::run_twelve_month_activity, 16};
inline const Program BUDGET_YEAR{statements::twelve_month_budget_definition(),
                                 statements::run_twelve_month_budget, 5};

}  // namespace kelto::testing
