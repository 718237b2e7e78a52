// Layouts a statement cannot print truly: a section coded 2 missing or in the wrong place, a
// section that runs backwards, two that overlap, a code that restarts the running totals inside
// income and expense, and accounts of the chart that lie in no section. The statements the fault
// concerns refuse with a message that names it and print nothing; the others print exactly what
// they print on the sound layout. An account the options leave out by its type, a memo account
// or a group not folded, prints nowhere and so lies in no gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "statements_books.h"

namespace kelto::testing {
namespace {

using ledger_files::StatementLayoutRecord;
using Layout = StatementLayoutRecord;

// The Tideway layout's sections, in layout order.
constexpr std::size_t ASSETS = 0, LIABILITIES = 1, EQUITY = 2, SALES = 3, EXPENSES = 4;

// One way of running a program. The member folds_groups is not passed to the program: it records
// how the listing treats groups, and the test uses it to pick the expected message, so it has to
// agree with what the program does under these options.
struct Run {
  const Program* program;
  std::string options;
  bool folds_groups = true;  // else a group's members are listed, and not the group
};
// Each entry runs once on the sound layout for its baseline and then once for each fault, with the
// same options, so the layout alone can account for a difference in the output.
const std::vector<Run> STATEMENTS{
    {&BALANCE, "1226YYNY"},       {&INCOME, "1226Y       YY"},
    {&PRIOR, "1226AY       Y"},   {&BUDGET, "1226A       Y", false},
    {&MONTHS, "1226AY       YY"}, {&BUDGET_YEAR, "0726", false},
};
const std::vector<const Program*> ALL{&BALANCE, &INCOME, &PRIOR, &BUDGET, &MONTHS, &BUDGET_YEAR};
// PRIOR stands in this list and in the next one because the previous-year comparison prints the
// balance sheet and then income and expense, so a fault in either half concerns it.
const std::vector<const Program*> BALANCES{&BALANCE, &PRIOR};
const std::vector<const Program*> INCOME_AND_EXPENSE{&INCOME, &PRIOR, &BUDGET, &MONTHS,
                                                     &BUDGET_YEAR};

// Changes the layout in place and accepts the bounds as given, even with the first above the last,
// which the case of sales running backwards relies on. The section is an index, valid only while
// no earlier section has been erased.
void set_range(std::vector<Layout>& layout, std::size_t section, std::string first,
               std::string last) {
  layout[section].set(Layout::FirstMainAccount, first);
  layout[section].set(Layout::LastMainAccount, last);
}

// One damaged layout and what is expected of it. The lists hold addresses of the program objects,
// so membership is decided by identity, not by name.
struct Fault {
  std::string what;
  std::function<void(std::vector<Layout>&)> change;
  // The programs that must answer with the message below. The others may refuse too: with equity's
  // section removed, the balance statements miss their end, while the remaining ones report
  // NO_INCOME through others_message.
  std::vector<const Program*> refusing;
  std::string message;
  // What the rest say; when empty, they print as on the sound layout.
  std::string others_message = {};
  // What the refusing statements that do not fold groups say, when it differs.
  std::string message_without_groups = {};
};

const std::string NO_INCOME =
    "The statement layout (GLRANGE) has no section coded 2, or none after it.";

// Messages are written out in full because the whole notice is compared. Where only
// message_without_groups is needed, others_message is given as "" to keep the order of the
// members.
const std::vector<Fault> FAULTS{
    {"equity's section removed, with its code 2",
     [](auto& layout) { layout.erase(layout.begin() + EQUITY); }, BALANCES,
     "The statement layout (GLRANGE) has no section coded 2 to end the balance sheet.", NO_INCOME},
    {"equity's section removed and liabilities coded 2",
     [](auto& layout) {
       // Erasing index 2 leaves LIABILITIES at 1, so the next line still finds it; SALES and
       // EXPENSES move down to 2 and 3, and their constants no longer fit this layout.
       layout.erase(layout.begin() + EQUITY);
       layout[LIABILITIES].set(Layout::LayoutCode, "2");
     },
     BALANCES,
     "Account 3000.00 Share capital lies in no section of the statement layout (GLRANGE)."},
    {"liabilities coded 2 and equity after them",
     [](auto& layout) {
       // Code 2 moves rather than being doubled: equity gives it up for 3, so the fault is its
       // place and not a second section with the same code.
       layout[LIABILITIES].set(Layout::LayoutCode, "2");
       layout[EQUITY].set(Layout::LayoutCode, "3");
     },
     ALL,
     "The statement layout (GLRANGE) codes 2 LIABILITIES (2000 to 2999), but the balance sheet "
     "goes on into EQUITY (3000 to 3999), up to account 3900.00."},
    {"sales coded 2",
     [](auto& layout) {
       layout[SALES].set(Layout::LayoutCode, "2");
       layout[EQUITY].set(Layout::LayoutCode, "4");
     },
     ALL,
     "The statement layout (GLRANGE) codes 2 SALES (4000 to 4999), but the balance sheet ends "
     "before it, at account 3900.00."},
    {"sales running backwards", [](auto& layout) { set_range(layout, SALES, "4999", "4000"); },
     INCOME_AND_EXPENSE,
     "The statement layout (GLRANGE) has SALES (4999 to 4000), a section that ends before it "
     "starts."},
    {"liabilities running on into equity",
     [](auto& layout) { set_range(layout, LIABILITIES, "2000", "3100"); }, BALANCES,
     "The statement layout (GLRANGE) has sections that overlap: LIABILITIES (2000 to 3100) and "
     "EQUITY (3000 to 3999)."},
    {"expenses coded 0",
     [](auto& layout) { layout[EXPENSES].set(Layout::LayoutCode, "0"); },
     {&PRIOR},
     "The statement layout (GLRANGE) codes 0 EXPENSES (5000 to 5999), after the section coded 2; "
     "only balance-sheet sections may be coded 0 to 2 or left without a code."},
    {"assets stopping short of the equipment",
     [](auto& layout) { set_range(layout, ASSETS, "1000", "1499"); }, BALANCES,
     "Account 1600.00 Equipment lies in no section of the statement layout (GLRANGE)."},
    {"assets stopping short of the order book, a memo account: the comparison leaves it out",
     [](auto& layout) { set_range(layout, ASSETS, "1000", "1900"); },
     {&BALANCE},
     "Account 1950.00 Order book lies in no section of the statement layout (GLRANGE)."},
    {"assets starting after the bank",
     [](auto& layout) { set_range(layout, ASSETS, "1050", "1999"); }, BALANCES,
     "Account 1010.00 Bank lies in no section of the statement layout (GLRANGE)."},
    {"sales starting after the shop's sales",
     [](auto& layout) { set_range(layout, SALES, "4100", "4999"); }, INCOME_AND_EXPENSE,
     "Account 4010.00 Shop sales lies in no section of the statement layout (GLRANGE)."},
    {"expenses stopping short of the office costs",
     [](auto& layout) { set_range(layout, EXPENSES, "5000", "5499"); }, INCOME_AND_EXPENSE,
     "Account 5500.00 Office costs lies in no section of the statement layout (GLRANGE).", "",
     "Account 5500.10 Telephone lies in no section of the statement layout (GLRANGE)."},
    {"income and expense on main numbers the chart does not use",
     [](auto& layout) {
       // Both ranges move away, which strands the sales and the expense accounts alike; the
       // message names just one account, the lowest-numbered of them.
       set_range(layout, SALES, "6000", "6999");
       set_range(layout, EXPENSES, "7000", "7999");
     },
     INCOME_AND_EXPENSE,
     "Account 4010.00 Shop sales lies in no section of the statement layout (GLRANGE)."},
};

// Compares the whole text, not a part of it, so any change in a message's wording makes this
// false.
bool noticed(const ScriptedTerminal& terminal, std::string_view text) {
  return std::find(terminal.notices.begin(), terminal.notices.end(), text) !=
         terminal.notices.end();
}

struct Printed {
  std::string next;
  std::vector<std::string> lines;
};

// Runs one statement on the Tideway books with the given layout. An empty message means no refusal
// is expected, and nothing is checked here: the caller judges the result. With a message, the
// notice, the absent report file and the refused outcome are all checked.
Printed run_statement(const Run& statement, const std::vector<Layout>& layout,
                      const std::string& message = {}) {
  auto books = tideway_books();
  // The layout has to be replaced before write_books, which hands the books to the run.
  books.layout = layout;
  StatementRun run;
  write_books(run.frame(), books);
  run.start(statement.program->definition, statement.program->main,
            options_text(statement.options, statement.program->output_block));
  if (!message.empty()) {
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(noticed(run.fixture.terminal, message)) << statement.program->definition.name;
    EXPECT_FALSE(std::filesystem::exists(run.fixture.directory / "REPORT.001"));
    EXPECT_EQ(run.frame().station().outcome, frame::OUTCOME_REFUSED);
  }
  return {run.next.name, run.report_lines()};
}

TEST(StatementLayoutFitTest, AStatementRefusesALayoutThatWouldPrintFiguresUnderTheWrongHeading) {
  const auto sound = tideway_books().layout;
  std::map<const Program*, Printed> on_sound;
  for (const auto& statement : STATEMENTS) {
    on_sound[statement.program] = run_statement(statement, sound);
    // Stops the whole test when a baseline fails, as the later comparisons would then be made
    // against lines that are no proper statement.
    ASSERT_EQ(on_sound[statement.program].next, "KVXSHOWR");
  }
  for (const auto& fault : FAULTS) {
    // A fresh copy for each fault, so that changes do not build up from one case to the next.
    auto layout = sound;
    fault.change(layout);
    for (const auto& statement : STATEMENTS) {
      SCOPED_TRACE(std::string(statement.program->definition.name) + ", " + fault.what);
      const bool named =
          std::count(fault.refusing.begin(), fault.refusing.end(), statement.program) > 0;
      // For expenses ending at 5499, INCOME expects the group 5500.00 Office costs, BUDGET, which
      // lists members, expects 5500.10 Telephone, and BALANCE, not being named, gets the empty
      // others_message and must print as before.
      const auto message = !named ? fault.others_message
                           : !statement.folds_groups && !fault.message_without_groups.empty()
                               ? fault.message_without_groups
                               : fault.message;
      const auto printed = run_statement(statement, layout, message);
      if (!message.empty()) {
        // A refusal leads to KVXOUTPT and a printed statement to KVXSHOWR, so the next program
        // tells the two apart even when no message is expected.
        EXPECT_EQ(printed.next, "KVXOUTPT");
      } else {
        EXPECT_EQ(printed.next, "KVXSHOWR");
        EXPECT_EQ(printed.lines, on_sound[statement.program].lines);
      }
    }
  }
}

}  // namespace
}  // namespace kelto::testing
