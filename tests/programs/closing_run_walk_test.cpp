// The closing run in a real terminal: on a station that has printed no statement yet, and with a
// statement the operator stops part way on a printer that takes the job a page at a time.
#include "terminal_walk.h"

namespace kelto::journals_road {
namespace {

class ClosingRunWalk : public TerminalWalk {
 protected:
  // A hundred expense accounts with December's activity: the income statement runs to several
  // pages, so that Esc lands while most of it is still to come.
  void add_expense_accounts() {
    const auto folder = root / "expenses";
    fs::create_directories(folder);
    std::ofstream chart(folder / "GLACCTNN.csv");
    std::ofstream activity(folder / "GLACTVTY.csv");
    chart << "Account,Description,AccountType,OfficeCode,DepartmentCode\n";
    activity << "Account,ActivityKind,MonthlyAmounts1\n";
    for (int i = 1; i <= 99; ++i) {
      const auto account = "7800." + std::string(i < 10 ? "0" : "") + std::to_string(i);
      chart << account << ",Sundry cost " << i << ",N,0001,PRD\n";
      activity << account << ",0,1.00\n";
    }
    chart.close();
    activity.close();
    const auto loaded = kelto("load '" + folder.string() + "'");
    ASSERT_EQ(loaded.status, 0) << loaded.err;
  }
  // Esc while the job waits on its full printer, well before its end, which then holds the note.
  void stop_the_job_on(SlowPrinter& printer) {
    ASSERT_TRUE(printer.held()) << "the job never waited on its printer";
    ASSERT_TRUE(keys_waiting("Escape")) << "Esc never reached the terminal";
    printer.take_to_the_end();
    ASSERT_EQ(count_of(printer.received, TERMINATED), 1);
  }
};

TEST_P(ClosingRunWalk, AfterAStatementFormLeftUnprintedItAsksForAnIncomeStatementFirst) {
  start_menu();
  screen_with(MENU_SHOWN);
  keys("E");
  screen_with("Income statement - options");
  keys("Escape");
  screen_with(MENU_SHOWN);
  ASSERT_TRUE(fs::exists(data / "GLRPO001.IDX"));

  keys("K");
  auto shown = screen_with("Press any key to continue.");
  EXPECT_NE(shown.find("Station 001 has no saved report options yet: print an income statement "
                       "first."),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("closed period"), std::string::npos) << shown;
  keys("Enter");
  shown = screen_with(MENU_SHOWN);
  EXPECT_NE(shown.find("No job printed yet."), std::string::npos) << shown;
  leave_the_ledger();
  expect_terminal_given_back("0");
}

// A statement stopped part way is never named as printed: not by the closing run, which says what
// comes next, nor by the form or the menu, on a FIFO that keeps nothing to read back too.
TEST_P(ClosingRunWalk, AStatementStoppedPartWayIsSaidToBeStopped) {
  add_expense_accounts();
  ASSERT_EQ(kelto("run LDREARNS --options '1226N       NY' --to printer --keys Enter").status, 0);
  SlowPrinter printer(root / "printer");
  printer.switch_on();
  const auto place = (root / "printer").string();
  start_menu("--printer '" + place + "'");
  screen_with(MENU_SHOWN);
  keys("K");
  screen_with(SUSPEND_LINE);
  stop_the_job_on(printer);
  auto shown = screen_with("The balance sheet prints next.");
  EXPECT_NE(folded(shown).find("The closing income statement was stopped part way: " + place +
                               ". The balance sheet prints next."),
            std::string::npos)
      << shown;
  printer.received.clear();
  keys("Enter");
  printer.take_to_the_end();
  EXPECT_NE(printer.received.find("BALANCE SHEET"), std::string::npos);
  EXPECT_EQ(count_of(printer.received, TERMINATED), 0);
  shown = screen_with("The closing balance sheet printed: " + place + ".");
  keys("Enter");
  screen_with("The closing run is over.");
  keys("Enter");
  shown = screen_with(MENU_SHOWN);
  EXPECT_NE(folded(shown).find("Last job went to " + place + " (a FIFO)."), std::string::npos)
      << shown;

  // The same statement from its form, stopped again.
  printer.received.clear();
  keys("E");
  screen_with("Income statement - options");
  keys("F9");
  read_the_warnings_and_go_on();
  screen_with(SUSPEND_LINE);
  stop_the_job_on(printer);
  shown = screen_with("Printing stopped: " + place);
  EXPECT_EQ(shown.find("Printed:"), std::string::npos) << shown;
  keys("Escape");
  // Then the ledger started anew knows it from the station's note.
  for (int start = 1; start <= 2; ++start) {
    if (start == 2) start_menu("--printer '" + place + "'");
    shown = screen_with(MENU_SHOWN);
    EXPECT_NE(folded(shown).find("Last job, stopped part way, went to " + place + " (a FIFO)."),
              std::string::npos)
        << start << shown;
    leave_the_ledger();
    expect_terminal_given_back("0");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ClosingRunWalk, ::testing::Values(25, 24));

}  // namespace
}  // namespace kelto::journals_road
