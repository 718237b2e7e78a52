// How the statements run: refusals and what they hand back, the options kept for the station,
// the closing run's hand-over, the unposted-activity warnings, Esc at a message and while
// printing, the report options program that prepares a statement's options, amounts too wide
// for their columns, and layouts without a statement's starting record.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "frame/common_block.h"
#include "frame/report_output.h"
#include "ledger_files/journal_records.h"
#include "ledger_files/ledger_file_access.h"
#include "ledger_files/other_module_records.h"
#include "platform/terminal.h"
#include "statements/balance_sheet.h"
#include "statements/budget_comparison.h"
#include "statements/income_statement.h"
#include "statements/prior_year_comparison.h"
#include "statements/report_options_program.h"
#include "statements/twelve_month_activity.h"
#include "statements/twelve_month_budget.h"
#include "statements_books.h"

namespace kelto::testing {
namespace {

using ledger_files::ReportOptionsRecord;
using namespace statements;

const std::string MARK = "\xff";

bool noticed(const ScriptedTerminal& terminal, std::string_view text) {
  return std::find(terminal.notices.begin(), terminal.notices.end(), text) !=
         terminal.notices.end();
}

bool written(const ScriptedTerminal& terminal, std::string_view at) {
  return std::find(terminal.writes.begin(), terminal.writes.end(), at) != terminal.writes.end();
}

ReportOptionsRecord station_options(frame::Frame& frame) {
  ledger_files::ReportOptionsFile file;
  frame.request.Operation = platform::OP_OPEN;
  ledger_files::access_with_key(frame, file, 0);
  frame.request.Operation = platform::OP_GET_FIRST;
  ledger_files::access_with_key(frame, file, 0);
  ledger_files::close_data_file(frame, file);
  return file.record;
}

const std::string FUTURE = "You have requested a future period.";
const std::string CLOSED = "You have requested a closed period.";
const std::string NO_HISTORY =
    "The Previous year activity for this period is no longer in the data base";
const std::string NO_BUDGETS = "The Budget amounts for this period are no longer in the data base";

// The ledger's open periods are November and December 2026; its window goes back to January 2025.
TEST(StatementRunsTest, RefusedPeriodsPrintNothingAndHandTheOptionsBack) {
  struct Case {
    const Program* program;
    std::string options;
    std::string message;
    bool remembered;  // the refused request is kept for the station
  };
  const std::vector<Case> cases{
      {&INCOME, "1026", CLOSED, true},           {&INCOME, "0127", FUTURE, true},
      {&BALANCE, "1026", CLOSED, false},         {&BALANCE, "0127", FUTURE, false},
      {&PRIOR, "1225", NO_HISTORY, false},       {&PRIOR, "0127", FUTURE, false},
      {&BUDGET, "1224", NO_BUDGETS, false},      {&BUDGET, "0127", FUTURE, false},
      {&MONTHS, "1125", NO_HISTORY, false},      {&MONTHS, "0127", FUTURE, false},
      {&BUDGET_YEAR, "1224", NO_HISTORY, false},
  };
  for (const auto& c : cases) {
    StatementRun run;
    write_books(run.frame(), tideway_books());
    const auto options = options_text(c.options, c.program->output_block);
    run.start(c.program->definition, c.program->main, options);
    const auto& name = c.program->definition.name;
    EXPECT_EQ(run.next.name, "KVXOUTPT") << name << " " << c.options;
    EXPECT_TRUE(noticed(run.fixture.terminal, c.message)) << name << " " << c.options;
    EXPECT_FALSE(std::filesystem::exists(run.fixture.directory / "REPORT.001")) << name;
    EXPECT_EQ(run.frame().station().outcome, frame::OUTCOME_REFUSED) << name;
    // Handed back marked, with the output block once more from the station's options.
    const bool keeps_options = c.program != &BUDGET_YEAR;
    EXPECT_EQ(run.frame().common().OptionsString,
              MARK + options + (keeps_options ? options.substr(options.size() - 40) : ""))
        << name;
    const auto kept = station_options(run.frame());
    EXPECT_EQ(kept.get(ReportOptionsRecord::OptionsMonth),
              c.remembered ? c.options.substr(0, 2) : "")
        << name;
  }
}

TEST(StatementRunsTest, AfterTheReportTheOptionsAreKeptAndHandedBack) {
  StatementRun run;
  write_books(run.frame(), tideway_books());
  const auto options = options_text(std::string("1226Y0002   NY") + "THE SHOP", 75);
  run.start(INCOME.definition, INCOME.main, options);
  EXPECT_EQ(run.next.name, "KVXSHOWR");
  auto& block = run.frame().common();
  EXPECT_EQ(block.ReturnProgramName, "KVXOUTPT");
  EXPECT_EQ(block.HandOverCode, "2");
  EXPECT_EQ(block.ProgramStack, "0");
  EXPECT_EQ(block.OptionsString, MARK + options + options.substr(74));
  EXPECT_EQ(block.SavedReportTitle, "THE SHOP" + std::string(52, ' '));
  const auto kept = station_options(run.frame());
  EXPECT_EQ(kept.get(ReportOptionsRecord::OptionsYear), "26");
  EXPECT_EQ(kept.get(ReportOptionsRecord::OptionsMonth), "12");
  EXPECT_EQ(kept.get(ReportOptionsRecord::OfficeFilter), "0002");
  EXPECT_EQ(kept.get(ReportOptionsRecord::MemoAccountsOption), "N");
  EXPECT_EQ(kept.get(ReportOptionsRecord::FooterOption), "Y");
  EXPECT_EQ(std::string(field_slice(kept.text, ReportOptionsRecord::SavedOutputBlock)),
            options.substr(74));
}

// A closing run takes the options the station last printed with, for the whole company, prints
// the second footer line and goes back to the closing program, which it finds on the stack.
TEST(StatementRunsTest, TheClosingRunReturnsToTheClosingProgram) {
  StatementRun run;
  write_books(run.frame(), tideway_books());
  run.start(INCOME.definition, INCOME.main,
            options_text(std::string("1226Y0002   NY") + "YEAR END ACCOUNTS", 75));
  run.restart();
  run.start(INCOME.definition, INCOME.main, "", "99", "\x02");
  EXPECT_EQ(run.next.name, "LDUCLSPD");
  auto& block = run.frame().common();
  EXPECT_EQ(block.ProgramStack, std::string("0\x02\x0b"));
  EXPECT_EQ(frame::read_parameter(block, frame::parameter::OPTIONS_FORM_CODES, 2), "\x01\x01");
  EXPECT_EQ(block.OptionsString.substr(0, 14), "1226Y       NY");  // not marked, no office
  const auto lines = run.report_lines();
  EXPECT_EQ(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.find("OFFICE") != line.npos; }),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(Line().at(32, "YEAR END ACCOUNTS"))),
            lines.end());
  // Both footer lines end the page, which is two lines shorter for them.
  const auto printed =
      std::find(lines.begin(), lines.end(),
                std::string(Line().at(3, "Printed 30DEC26   09:15").right(76, "GL Page  1")));
  ASSERT_NE(printed, lines.end());
  EXPECT_EQ(*(printed - 1), std::string(Line().at(35, "Closing copy")));
  EXPECT_EQ(*(printed - 2), std::string(Line().at(31, "Management accounts")));
  EXPECT_EQ(printed - lines.begin(), 1 + 58 + 1 + 2);
  EXPECT_FALSE(written(run.fixture.terminal,
                       "5,1:      Journal Entries for accounting periods up to and including"));
}

Books books_with_unposted_activity() {
  auto books = tideway_books();
  books.more_records["GLWRKJE"] = {waiting_header("000300", "2611")};
  ledger_files::ModuleTransferRecord receivables;
  receivables.set(ledger_files::ModuleTransferRecord::TransferAccount, "1100.10");
  receivables.set(ledger_files::ModuleTransferRecord::TransferYear, "26");
  receivables.set(ledger_files::ModuleTransferRecord::TransferMonth, "12");
  books.more_records["AR2GL"] = {receivables.text};
  ledger_files::BillingControlRecord billing;  // open from January 2027: not behind
  billing.set(ledger_files::BillingControlRecord::FirstOpenMonth, "01");
  billing.set(ledger_files::BillingControlRecord::FirstOpenYear, "27");
  books.more_records["PBCONTRL"] = {billing.text};
  return books;
}

const std::string GO_ON_OR_MENU =
    "25,1:Press any key to go on with the report, Esc to return to the menu.";

// The warnings wait for a key before the report takes the screen; Esc there goes to the menu
// and prints nothing.
TEST(StatementRunsTest, OnceSetUpTheStatementsWarnOfActivityNotYetPosted) {
  StatementRun run;
  run.frame().common().ReceivablesModuleFlag = 1;
  run.frame().common().BillingModuleFlag = 1;
  write_books(run.frame(), books_with_unposted_activity());
  run.fixture.terminal.keys = {"x"};
  run.start(INCOME.definition, INCOME.main, options_text("1226Y       YY", 75), "99");
  EXPECT_EQ(run.next.name, "KVXSHOWR");
  const auto& terminal = run.fixture.terminal;
  EXPECT_TRUE(
      written(terminal, "5,1:      Journal Entries for accounting periods up to and including"));
  EXPECT_TRUE(
      written(terminal, "6,1:      12-26 have been detected in the Journal Entry Work file."));
  EXPECT_TRUE(
      written(terminal, "15,1:      Activity for accounting periods up to and including 12-26"));
  EXPECT_TRUE(written(terminal, "20,1:      FIRST ACTIVE MODULE : ACCOUNTS RECIEVABLE  12-26"));
  EXPECT_TRUE(written(terminal, GO_ON_OR_MENU));
  EXPECT_TRUE(terminal.keys.empty());
  EXPECT_FALSE(run.report_lines().empty());

  // November's statement: the waiting entry is November's, the receivables December's.
  StatementRun november;
  november.frame().common().ReceivablesModuleFlag = 1;
  write_books(november.frame(), books_with_unposted_activity());
  november.fixture.terminal.keys = {platform::KEY_ESC};
  november.start(INCOME.definition, INCOME.main, options_text("1126Y       YY", 75), "99");
  EXPECT_TRUE(written(november.fixture.terminal,
                      "6,1:      11-26 have been detected in the Journal Entry Work file."));
  EXPECT_FALSE(noticed(november.fixture.terminal,
                       "has been detected in other modules of the KELTO system."));
  EXPECT_EQ(november.next.name, "GLMENU");
  EXPECT_TRUE(november.report_lines().empty());

  // An entry for a later month first in serial order does not hide one for the month after it.
  auto later_first = tideway_books();
  for (const auto& [serial, period] : {std::pair{"000300", "2701"}, std::pair{"000301", "2612"}}) {
    later_first.more_records["GLWRKJE"].push_back(waiting_header(serial, period));
  }
  StatementRun later;
  write_books(later.frame(), later_first);
  later.fixture.terminal.keys = {"x"};
  later.start(INCOME.definition, INCOME.main, options_text("1226Y       YY", 75), "99");
  EXPECT_TRUE(written(later.fixture.terminal,
                      "6,1:      12-26 have been detected in the Journal Entry Work file."));

  // A refused request prints nothing, and no warning of what it would leave out follows.
  StatementRun refused;
  write_books(refused.frame(), books_with_unposted_activity());
  refused.start(INCOME.definition, INCOME.main, options_text("1026Y       YY", 75), "99");
  EXPECT_EQ(refused.next.name, "KVXOUTPT");
  EXPECT_TRUE(noticed(refused.fixture.terminal, CLOSED));
  EXPECT_FALSE(noticed(refused.fixture.terminal, "report."));

  // Nothing waiting: no warning, and nothing waits for a key.
  StatementRun quiet;
  write_books(quiet.frame(), tideway_books());
  quiet.start(INCOME.definition, INCOME.main, options_text("1226Y       YY", 75), "99");
  EXPECT_EQ(quiet.next.name, "KVXSHOWR");
  EXPECT_FALSE(quiet.fixture.terminal.ran_dry);
  EXPECT_FALSE(written(quiet.fixture.terminal, GO_ON_OR_MENU));
}

// Esc answers a refusal: in the warnings mode the previous-year comparison goes to the menu; the
// income statement hides the key and goes back to the options.
TEST(StatementRunsTest, EscAtARefusal) {
  struct Case {
    const Program* program;
    std::string options, setup, next;
  };
  for (const auto& c : std::vector<Case>{{&PRIOR, "1225", "99", "GLMENU"},
                                         {&PRIOR, "1225", "98", "KVXOUTPT"},
                                         {&INCOME, "1026", "99", "KVXOUTPT"}}) {
    StatementRun run;
    write_books(run.frame(), tideway_books());
    run.fixture.terminal.keys = {platform::KEY_ESC};
    run.start(c.program->definition, c.program->main,
              options_text(c.options, c.program->output_block), c.setup, "\x09");
    EXPECT_EQ(run.next.name, c.next) << c.program->definition.name << " " << c.setup;
    EXPECT_EQ(run.frame().common().ProgramStack, "0");
  }
}

TEST(StatementRunsTest, EscWhilePrintingEndsThePageAndReturnsToTheOptions) {
  StatementRun run;
  write_books(run.frame(), tideway_books());
  run.fixture.terminal.polled_keys = {"x", "x", platform::KEY_ESC};
  run.start(INCOME.definition, INCOME.main, options_text("1226Y       YY", 75));
  EXPECT_EQ(run.next.name, "KVXOUTPT");
  EXPECT_EQ(run.frame().station().outcome, frame::OUTCOME_REFUSED);
  const auto lines = run.report_lines();
  ASSERT_GE(lines.size(), 14u);
  // Esc came as the third account was selected: Sundry sales is the last line, no totals follow.
  EXPECT_EQ(lines[9].substr(0, 14), "  Sundry sales");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines.size(), 10 + (59 - 9 + 1) + 4u);
  EXPECT_EQ(lines[lines.size() - 2], frame::TERMINATED_TEXT);
}

// Another run changed the station's options while this one waited at its message: the rewrite
// meets the conflict, reads the record again and keeps both changes.
TEST(StatementRunsTest, TheOptionsAreReadAgainAfterAConflict) {
  StatementRun run;
  write_books(run.frame(), tideway_books());
  bool changed = false;
  run.fixture.terminal.on_wait = [&] {
    if (changed) return;
    changed = true;
    platform::KeyedFileManager other({run.fixture.directory, std::chrono::milliseconds(2000)});
    platform::FileRequest request;
    request.FileName = "GLRPO001";
    std::string record;
    for (const auto operation : {platform::OP_OPEN, platform::OP_GET_FIRST}) {
      request.Operation = operation;
      other.perform_file_request(request, record, {});
    }
    record[4] = 'C';  // the basis, which the income statement does not keep
    request.Operation = platform::OP_UPDATE;
    other.perform_file_request(request, record, {});
    ASSERT_EQ(request.Status, platform::STATUS_OK);
    request.Operation = platform::OP_CLOSE;
    other.perform_file_request(request, record, {});
  };
  run.start(INCOME.definition, INCOME.main, options_text("1026Y       YY", 75));
  EXPECT_EQ(run.next.name, "KVXOUTPT");
  ASSERT_TRUE(changed);
  const auto kept = station_options(run.frame());
  EXPECT_EQ(kept.get(ReportOptionsRecord::BasisOption), "C");
  EXPECT_EQ(kept.get(ReportOptionsRecord::OptionsMonth), "10");
}

// The report options program, from the menu's choice of statement.
TEST(StatementRunsTest, TheOptionsProgramPreparesTheChosenStatement) {
  // First use on a station: the options file is made, and the defaults fill the options.
  StatementRun first;
  auto books = tideway_books();
  books.station_options = false;
  write_books(first.frame(), books);
  first.hand_over_code = "2";
  first.start(report_options_definition(), run_statement_options, "");
  EXPECT_EQ(first.next.name, "KVXOUTPT");
  auto& block = first.frame().common();
  EXPECT_EQ(block.CurrentProgramName, "LDREARNS");
  EXPECT_EQ(block.HandOverCode, "0");
  EXPECT_EQ(block.OptionsString, MARK + "    N       NY" + std::string(60 + 40, ' '));
  EXPECT_EQ(block.ProgramStack, std::string("0\x09"));
  EXPECT_EQ(frame::read_parameter(block, frame::parameter::OPTIONS_FORM_CODES, 2), "\x01\x01");
  EXPECT_TRUE(std::filesystem::exists(first.fixture.directory / "GLRPO001.IDX"));

  // A saved screen destination; the balance sheet's options.
  StatementRun saved;
  write_books(saved.frame(), tideway_books());
  saved.start(BALANCE.definition, BALANCE.main, options_text("1226NNYN", 69));  // keeps "S001"
  saved.restart();
  saved.hand_over_code = "1";
  saved.start(report_options_definition(), run_statement_options, "");
  EXPECT_EQ(saved.next.name, "KVXOUTPT");
  EXPECT_EQ(saved.frame().common().CurrentProgramName, "LDRPOSIT");
  EXPECT_EQ(saved.frame().common().HandOverCode, "2");
  EXPECT_EQ(saved.frame().common().OptionsString.substr(0, 9), MARK + "1226NNYN");
}

TEST(StatementRunsTest, TheOptionsProgramForFundsOtherChoicesAndReturns) {
  StatementRun funds;
  write_books(funds.frame(), tideway_books());
  funds.hand_over_code = "6";
  funds.start(report_options_definition(), run_statement_options, "");
  EXPECT_EQ(funds.next.name, "LDRFUNDS");
  EXPECT_EQ(funds.frame().common().OptionsString,
            MARK + "    AN        NY " + std::string(40, ' '));
  std::string printed;
  for (const auto& job : std::filesystem::directory_iterator(funds.fixture.directory / "printed")) {
    std::ifstream file(job.path());
    printed += std::string(std::istreambuf_iterator<char>(file), {});
  }
  EXPECT_NE(printed.find("Source and Uses would print now."), std::string::npos);

  StatementRun other;
  write_books(other.frame(), tideway_books());
  other.hand_over_code = "7";
  other.start(report_options_definition(), run_statement_options, "");
  EXPECT_EQ(other.next.name, "GLMENU");
  EXPECT_EQ(other.frame().common().ProgramStack, "0");

  // A statement came back through the stack: the program under it follows, nothing is read.
  StatementRun back;
  back.hand_over_code = "2";
  back.start(report_options_definition(), run_statement_options, "", "98", "\x03\x09\x0b");
  EXPECT_EQ(back.next.name, "LDUAPPLY");
  EXPECT_EQ(back.frame().common().ProgramStack, std::string("0\x03\x09"));
}

}  // namespace
}  // namespace kelto::testing

namespace kelto::testing {
namespace {

// December's wages and bank take a credit of 1,234,567,890.12, too wide for an amount column
// with its separators: it is printed whole without them, and in both negative styles the line
// keeps each amount's sign and the blank after its column. Wages are 600.00 a month, so December
// is -1,234,567,290.12 and the year -1,234,560,690.12; the bank holds 9,300.00 before it,
// -1,234,558,590.12 after.
TEST(StatementRunsTest, TooWideAmountsKeepTheirSign) {
  auto books = tideway_books();
  books.activity_of("5100.00").months["2612"] -= 1'234'567'890.12;
  books.activity_of("1010.00").months["2612"] -= 1'234'567'890.12;
  struct Case {
    const Program* program;
    std::string options;
    std::string style;
    std::string description;
    std::string line;
  };
  const std::vector<Case> cases{
      {&INCOME, "1226Y       YY", " ", "Wages",
       Line()
           .at(3, "Wages")
           .right(47, "1,234,567,290.12-")
           .right(55, "999.99")
           .right(71, "1234560690.12-")
           .right(79, "999.99")},
      {&INCOME, "1226Y       YY", "B", "Wages",
       Line()
           .at(3, "Wages")
           .right(47, "(1,234,567,290.12)")
           .right(55, "999.99")
           .right(71, "(1234560690.12)")
           .right(79, "999.99")},
      {&BALANCE, "1226YYNY", " ", "Bank", Line().at(5, "Bank").right(58, "1,234,558,590.12-")},
      {&BALANCE, "1226YYNY", "B", "Bank", Line().at(5, "Bank").right(58, "(1,234,558,590.12)")},
  };
  for (const auto& c : cases) {
    books.negative_style = c.style;
    StatementRun run;
    write_books(run.frame(), books);
    run.start(c.program->definition, c.program->main,
              options_text(c.options, c.program->output_block));
    const auto lines = run.report_lines();
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& text) {
      return text.find(c.description) != std::string::npos;
    });
    ASSERT_NE(line, lines.end()) << c.program->definition.name;
    EXPECT_EQ(*line, c.line) << c.program->definition.name << " style " << c.style;
  }
}

// A layout without the record a statement starts from: the statements of income and expense
// start after the last balance-sheet section (code 2), the balance sheet at the first section
// with a title, the previous-year comparison at the first with a main account; the last two
// walk to the section coded 2 as well. Without it the statement says so, prints nothing and
// hands its options back, refused; with it, it prints.
TEST(StatementRunsTest, AStatementWithoutItsStartingLayoutRecordSaysSo) {
  auto unmarked = tideway_books();
  unmarked.layout.erase(unmarked.layout.begin() + 2);  // equity, code 2
  auto marked_last = tideway_books();
  marked_last.layout.resize(3);  // code 2 with no section after it
  auto bare = tideway_books();
  bare.layout.clear();
  const std::string NO_INCOME =
      "The statement layout (GLRANGE) has no section coded 2, or none after it.";
  const std::string NO_TITLE = "The statement layout (GLRANGE) has no section with a title.";
  const std::string NO_MAIN =
      "The statement layout (GLRANGE) has no section with a first main account.";
  const std::string NO_MARK =
      "The statement layout (GLRANGE) has no section coded 2 to end the balance sheet.";
  struct Case {
    const Program* program;
    std::string options;
    const Books* books;
    std::string message;  // empty: the statement prints
  };
  const std::vector<Case> cases{
      {&INCOME, "1226Y       YY", &unmarked, NO_INCOME},
      {&INCOME, "1226Y       YY", &marked_last, NO_INCOME},
      {&INCOME, "1226Y       YY", &bare, NO_INCOME},
      {&BUDGET, "1226A       Y", &marked_last, NO_INCOME},
      {&MONTHS, "1226AY       YY", &unmarked, NO_INCOME},
      {&BUDGET_YEAR, "0726", &bare, NO_INCOME},
      {&BALANCE, "1226YYNY", &bare, NO_TITLE},
      {&BALANCE, "1226YYNY", &unmarked, NO_MARK},
      {&BALANCE, "1226YYNY", &marked_last, ""},
      {&PRIOR, "1226AY       Y", &bare, NO_MAIN},
      {&PRIOR, "1226AY       Y", &unmarked, NO_MARK},
  };
  for (const auto& c : cases) {
    StatementRun run;
    write_books(run.frame(), *c.books);
    run.start(c.program->definition, c.program->main,
              options_text(c.options, c.program->output_block));
    const auto what = std::string(c.program->definition.name) + " " +
                      std::to_string(c.books->layout.size()) + " records";
    if (c.message.empty()) {
      EXPECT_EQ(run.next.name, "KVXSHOWR") << what;
      EXPECT_FALSE(run.report_lines().empty()) << what;
      continue;
    }
    EXPECT_EQ(run.next.name, "KVXOUTPT") << what;
    EXPECT_TRUE(noticed(run.fixture.terminal, c.message)) << what;
    EXPECT_FALSE(std::filesystem::exists(run.fixture.directory / "REPORT.001")) << what;
    EXPECT_EQ(run.frame().station().outcome, frame::OUTCOME_REFUSED) << what;
  }
}

}  // namespace
}  // namespace kelto::testing
