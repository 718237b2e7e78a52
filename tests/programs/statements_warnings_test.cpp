// What the books hold that a statement would print short, said before it prints, in every run:
// summaries a posting run still owes, which change the balances of their month and later (a
// period's summary) or every balance over the forward balance (the year-to-date summary); and
// a control-record earnings account missing from the chart, where the balance sheet keeps an
// unclosed year's result on current earnings.
#include <gtest/gtest.h>

#include <algorithm>

#include "ledger_files/summary_records.h"
#include "platform/keyed_files.h"
#include "statements/balance_sheet.h"
#include "statements/income_statement.h"
#include "statements/prior_year_comparison.h"
#include "statements_books.h"

namespace kelto::testing {
namespace {

using namespace statements;
using ledger_files::SummaryDueRecord;

bool written(const ScriptedTerminal& terminal, std::string_view at) {
  return std::find(terminal.writes.begin(), terminal.writes.end(), at) != terminal.writes.end();
}

// The rows from 10 down that hold warning lines of the books.
std::vector<std::string> books_warning_rows(const ScriptedTerminal& terminal) {
  std::vector<std::string> rows;
  for (int row = 10; row <= 14; ++row) {
    const auto prefix = std::to_string(row) + ",1:      ";
    const auto found = std::find_if(terminal.writes.begin(), terminal.writes.end(),
                                    [&](const std::string& w) { return w.starts_with(prefix); });
    if (found == terminal.writes.end()) break;
    rows.push_back(found->substr(prefix.size()));
  }
  return rows;
}

std::string owed(char kind, std::string period) {
  SummaryDueRecord record;
  record.set(SummaryDueRecord::SummaryKind, std::string(1, kind));
  record.set(SummaryDueRecord::SummaryPeriod, period);
  record.set(SummaryDueRecord::BalanceSheetCredits, "120.00");
  record.set(SummaryDueRecord::OtherDebits, "120.00");
  return record.text;
}

struct Printed {
  StatementRun run;
  Printed(const Books& books, const Program& program, const std::string& options) {
    write_books(run.frame(), books);
    run.fixture.terminal.keys = {"x"};
    run.start(program.definition, program.main, options_text(options, program.output_block));
  }
  const ScriptedTerminal& terminal() const { return run.fixture.terminal; }
};

// November's and December's summaries are owed, and the year-to-date one. The open periods are
// November and December 2026.
TEST(StatementWarningsTest, SummariesOwedWarnTheStatementsWhoseBalancesTheyChange) {
  auto books = tideway_books();
  books.more_records["GLSUMDUE"] = {owed('N', "2611"), owed('N', "2612"), owed('Y', "")};
  struct Case {
    const Program* program;
    std::string options;
    std::vector<std::string> warning;
  };
  const std::vector<Case> cases{
      {&BALANCE,
       "1226YYNY",
       {"A posting run was cut short or is still running: its summaries for 11-26",
        "to 12-26 and the year to date are not on this report. Unless a posting is",
        "running now, post journal entries again."}},
      // December's summary lies after November's balances.
      {&BALANCE,
       "1126YYNY",
       {"A posting run was cut short or is still running: its summaries for 11-26",
        "and the year to date are not on this report. Unless a posting is running",
        "now, post journal entries again."}},
      {&PRIOR,
       "1226AY",
       {"A posting run was cut short or is still running: its summaries for 11-26",
        "to 12-26 and the year to date are not on this report. Unless a posting is",
        "running now, post journal entries again."}},
      // A closed period's balances end before the open months and take no forward balance.
      {&PRIOR, "0626AY", {}},
      // Income and expense take no summary: its lines go to current earnings and 9999.00.
      {&INCOME, "1226Y       YY", {}},
  };
  for (const auto& c : cases) {
    Printed statement(books, *c.program, c.options);
    const auto& name = c.program->definition.name;
    EXPECT_EQ(statement.run.next.name, "KVXSHOWR") << name << " " << c.options;
    EXPECT_EQ(books_warning_rows(statement.terminal()), c.warning) << name << " " << c.options;
    // The warning waits for a key; without one, nothing waits.
    EXPECT_EQ(statement.terminal().keys.empty(), !c.warning.empty()) << name << " " << c.options;
    EXPECT_FALSE(statement.run.report_lines().empty()) << name << " " << c.options;
  }
}

// Another station's posting begins while the operator reads the warning of an entry waiting:
// its first entry leaves December's summary owed. The report reads the books after that, so it
// says so and waits again before it prints.
TEST(StatementWarningsTest, APostingBegunWhileTheWarningsWaitIsWarnedOfBeforeThePrint) {
  auto books = tideway_books();
  books.more_records["GLWRKJE"] = {waiting_header("000300", "2612")};
  for (const auto* program : {&BALANCE, &PRIOR}) {
    StatementRun run;
    write_books(run.frame(), books);
    int waits = 0;
    run.fixture.terminal.on_wait = [&] {
      if (++waits != 1) return;
      platform::KeyedFileManager other({run.fixture.directory, std::chrono::milliseconds(2000)});
      platform::FileRequest request;
      request.FileName = "GLSUMDUE";
      auto record = owed('N', "2612");
      for (const auto operation : {platform::OP_OPEN, platform::OP_INSERT, platform::OP_CLOSE}) {
        request.Operation = operation;
        other.perform_file_request(request, record, {});
        ASSERT_EQ(request.Status, platform::STATUS_OK);
      }
    };
    run.fixture.terminal.keys = {"x", "x"};
    const auto options = program == &BALANCE ? "1226YYNY" : "1226AY";
    run.start(program->definition, program->main, options_text(options, program->output_block),
              "99");
    const auto& name = program->definition.name;
    EXPECT_EQ(waits, 2) << name;
    EXPECT_TRUE(run.fixture.terminal.keys.empty()) << name;
    EXPECT_EQ(books_warning_rows(run.fixture.terminal),
              (std::vector<std::string>{
                  "A posting run was cut short or is still running: its summaries for 12-26",
                  "are not on this report. Unless a posting is running now, post journal",
                  "entries again."}))
        << name;
    EXPECT_EQ(run.next.name, "KVXSHOWR") << name;
    EXPECT_FALSE(run.report_lines().empty()) << name;
  }
}

std::string figure(const std::vector<std::string>& lines, const std::string& start) {
  const auto found = std::find_if(lines.begin(), lines.end(),
                                  [&](const std::string& line) { return line.starts_with(start); });
  if (found == lines.end()) return "(none)";
  auto text = found->substr(start.size());
  text.erase(0, text.find_first_not_of(" -"));
  return text;
}

// January 2027 with 2026 not closed: the year's 3,910.00 would move from current earnings to
// retained earnings. With either account missing from the chart nothing moves: retained
// earnings keeps its 5,700.00, current earnings 3,910.00 + January's 50.00 = 3,960.00.
TEST(StatementWarningsTest, AnEarningsAccountMissingFromTheChartKeepsTheResultWhereItIs) {
  auto retained_missing = tideway_books();
  retained_missing.open_january();
  retained_missing.retained_earnings = "3870.00";
  {
    Printed sheet(retained_missing, BALANCE, "0127YNNN");
    EXPECT_EQ(books_warning_rows(sheet.terminal()),
              (std::vector<std::string>{
                  "Retained earnings 3870.00 is not on the chart: last year's result, not",
                  "yet closed, stays on current earnings."}));
    EXPECT_TRUE(written(sheet.terminal(), "25,1:Press any key to continue."));
    const auto lines = sheet.run.report_lines();
    EXPECT_EQ(figure(lines, "    Retained earnings"), "5,700.00");
    EXPECT_EQ(figure(lines, "    Current earnings"), "3,960.00");
    EXPECT_EQ(figure(lines, "  TOTAL ASSETS"), "17,550.00");
    EXPECT_EQ(figure(lines, "  TOTAL LIABILITIES AND EQUITY"), "17,550.00");
  }
  // Without the current-earnings account its 3,960.00 is nowhere: equity is 5,000.00 + 5,700.00,
  // and with the creditors' 2,890.00 the other side comes to 13,590.00.
  auto current_missing = tideway_books();
  current_missing.open_january();
  std::erase_if(current_missing.chart, [](const ledger_files::AccountRecord& record) {
    return record.get(ledger_files::AccountRecord::Account) == "3900.00";
  });
  Printed sheet(current_missing, BALANCE, "0127YNNN");
  EXPECT_EQ(books_warning_rows(sheet.terminal()),
            (std::vector<std::string>{
                "Current earnings 3900.00 is not on the chart: this balance sheet leaves",
                "out its balance, the result of the years not yet closed."}));
  const auto lines = sheet.run.report_lines();
  EXPECT_EQ(figure(lines, "    Retained earnings"), "5,700.00");
  EXPECT_EQ(figure(lines, "  TOTAL EQUITY"), "10,700.00");
  EXPECT_EQ(figure(lines, "  TOTAL LIABILITIES AND EQUITY"), "13,590.00");
}

}  // namespace
}  // namespace kelto::testing
