// An operator posts from the menu, reads the income statement in the viewer, resizes the window
// and leaves; prints to a printer that is not ready at first and then is slow, suspending and
// stopping the job; and ends the ledger with Ctrl-C in the menu, in a form and while printing.
// The terminal must be as it was before.
#include "terminal_walk.h"

namespace kelto::journals_road {
namespace {

using namespace std::chrono_literals;

TEST_P(TerminalWalk, PostFromTheMenuReadTheIncomeStatementResizeAndLeave) {
  const int rows = GetParam();
  start_menu();
  const auto count_rows = [](const std::string& text) { return count_of(text, "\n"); };

  auto shown = screen_with(MENU_SHOWN);
  EXPECT_NE(shown.find("Open periods 09-26 to 12-26"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Brackwater Joinery Ltd"), std::string::npos);
  EXPECT_NE(shown.find("A  Post journal entries"), std::string::npos);
  EXPECT_EQ(count_rows(shown), rows);

  keys("A");
  shown = screen_with("Post through period          1226");
  EXPECT_NE(shown.find("F9 starts."), std::string::npos) << shown;
  keys("F9");
  shown = screen_with("decide whether the posting process should continue.");
  EXPECT_NE(shown.find("Press <F9> to begin posting."), std::string::npos) << shown;
  EXPECT_NE(shown.find("Press <Esc> to return to Menu."), std::string::npos) << shown;
  keys("F9");
  shown = screen_with("POSTING IS COMPLETE.");
  EXPECT_NE(shown.find("Press any key to continue."), std::string::npos) << shown;
  keys("Enter");
  shown = screen_with("Last printed job:");
  EXPECT_NE(shown.find("JOB-000001.txt"), std::string::npos) << shown;

  // December's income statement after the posting, on the screen: its first page shows net
  // sales, the next one (a key away) the net income of the month and of the year.
  keys("E");
  shown = screen_with("Income statement (LDREARNS)");
  EXPECT_NE(shown.find("Send to                      S"), std::string::npos) << shown;
  keys("F9");
  read_the_warnings_and_go_on();
  shown = screen_with("FOR PERIOD ENDING   12/31/26");
  EXPECT_NE(shown.find("Report  page 1 of 2"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" NET SALES                           48,768.93   100.00     580,728.39"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("q leaves"), std::string::npos) << shown;
  keys("+");
  shown = screen_with(" NET INCOME ");
  EXPECT_NE(shown.find("Report  page 2 of 2"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" NET INCOME                           2,369.59     4.86      64,893.37"),
            std::string::npos)
      << shown;

  // A window made too small says so and takes no key; made large again, the page is back.
  ASSERT_EQ(tmux("resize-window -x 60 -y 20"), 0);
  screen_with("the ledger needs at least 80 x 24");
  keys("Escape");
  ASSERT_EQ(tmux("resize-window -x 80 -y " + std::to_string(rows)), 0);
  shown = screen_with(" NET INCOME ");
  EXPECT_NE(shown.find("Report  page 2 of 2"), std::string::npos) << shown;
  EXPECT_EQ(count_rows(shown), rows);

  keys("Escape");
  screen_with("Income statement - options");
  // A larger window shows the form whole in its top left corner.
  ASSERT_EQ(tmux("resize-window -x 100 -y 30"), 0);
  shown = screen_with("Esc goes back to the menu.");
  EXPECT_NE(shown.find("Income statement (LDREARNS)"), std::string::npos) << shown;
  keys("Escape");
  leave_the_ledger();
  expect_terminal_given_back("0");
}

// The posted entries report to a printer that is not ready: the retry message, then Enter once
// it is ready. While the printer is slow, the keys that stop printing are on the screen; F10
// holds the job until F10 again, and the job comes out whole, as the report printed undisturbed.
// Printed again and stopped with Esc, the job ends in the note after lines of that same report,
// and the form is back.
TEST_P(TerminalWalk, APrinterNotReadyThenSlowIsSuspendedAndStoppedWithNoLineLostOrRepeated) {
  ASSERT_EQ(kelto("run LDRAPPLD --to printer").status, 0);
  std::string undisturbed;
  for (const auto& job : fs::directory_iterator(data / "printed")) undisturbed = read_file(job);
  ASSERT_GT(undisturbed.size(), 40'000u);

  SlowPrinter printer(root / "printer");
  start_menu("--printer '" + (root / "printer").string() + "'");
  open_posted_entries_form_for_the_printer();
  keys("F9");
  screen_with(NOT_READY);
  printer.switch_on();
  keys("Enter");
  // The job now waits on the full pipe: the screen must already show how to stop it.
  auto shown = screen_with(SUSPEND_LINE);
  EXPECT_NE(shown.find("PRINTING GENERAL LEDGER POSTED ENTRIES REPORT"), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find(NOT_READY), std::string::npos) << shown;

  keys("F10");
  EXPECT_TRUE(eventually([&] {
    printer.take_waiting();
    return screen().find(CONTINUE_LINE) != std::string::npos;
  })) << screen();
  printer.take_waiting();
  const auto held_at = printer.received.size();
  std::this_thread::sleep_for(300ms);
  printer.take_waiting();
  EXPECT_EQ(printer.received.size(), held_at) << "printing went on while suspended";
  EXPECT_LT(held_at, undisturbed.size());

  keys("F10");
  screen_with(SUSPEND_LINE);
  printer.take_to_the_end();
  EXPECT_EQ(printer.received, undisturbed);

  // A finished job goes back to the menu; a stopped one to the form.
  printer.received.clear();
  open_posted_entries_form_for_the_printer();
  keys("F9");
  screen_with(SUSPEND_LINE);
  keys("Escape");
  printer.take_to_the_end();
  screen_with("Posted entries report - options");
  const auto note = printer.received.find(TERMINATED);
  ASSERT_NE(note, std::string::npos) << printer.received.substr(0, 2000);
  const auto before_note = printer.received.substr(0, printer.received.rfind('\n', note) + 1);
  EXPECT_GT(before_note.size(), 4096u);
  EXPECT_LT(before_note.size(), undisturbed.size());
  EXPECT_EQ(undisturbed.substr(0, before_note.size()), before_note);
  EXPECT_EQ(count_of(printer.received, TERMINATED), 1);

  keys("Escape");
  leave_the_ledger();
  expect_terminal_given_back("0");
}

// Ctrl-C ends the ledger with the status a shell expects, wherever the operator is, and gives
// the terminal back: in the menu, in a form, and while a job waits on the printer.
TEST_P(TerminalWalk, CtrlCInTheMenuInAFormAndWhilePrintingGivesTheTerminalBack) {
  start_menu();
  screen_with(MENU_SHOWN);
  keys("C-c");
  expect_terminal_given_back("130");

  start_menu();
  screen_with(MENU_SHOWN);
  keys("E");
  screen_with("Income statement (LDREARNS)");
  keys("C-c");
  expect_terminal_given_back("130");

  SlowPrinter printer(root / "printer");
  printer.switch_on();
  start_menu("--printer '" + (root / "printer").string() + "'");
  open_posted_entries_form_for_the_printer();
  keys("F9");
  screen_with(SUSPEND_LINE);
  keys("C-c");
  expect_terminal_given_back("130");
  printer.take_waiting();
  EXPECT_GT(printer.received.size(), 0u);
}

// A terminal type that is not set, not known, or cannot place the cursor would show no true
// screen, only one run together on a line or two: the ledger says why and gives the terminal back.
TEST_P(TerminalWalk, ATerminalTypeThatCannotShowTheScreensIsSaidSo) {
  const std::pair<std::string, std::string> types[] = {
      {"-u TERM", "TERM is not set: it must name the terminal's type (xterm, linux, ...)"},
      {"TERM=dumb",
       "the terminal type in TERM (dumb) cannot place the cursor, which the ledger's screens need"},
      {"TERM=no-such-type", "the terminal type in TERM (no-such-type) is unknown"},
  };
  for (const auto& [environment, said] : types) {
    start_menu({}, environment);
    screen_with("TYPE>");
    // Rows joined where the message wrapped.
    const auto shown = output_of("tmux -L " + socket + " capture-pane -p -J");
    EXPECT_NE(shown.find("The screen could not be opened: " + said + "\n"), std::string::npos)
        << shown;
    expect_terminal_given_back("2");
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, TerminalWalk, ::testing::Values(25, 24));

}  // namespace
}  // namespace kelto::journals_road
