// The options form and the viewer as an operator uses them in a real terminal: typing over a
// field's value and editing it in place, moving back past a field that is refused, coming back
// from the viewer or the printer to the field left, and reading a report by screens, by its own
// pages, by a search and sideways.
#include "terminal_walk.h"

namespace kelto::journals_road {
namespace {

class FormAndViewerWalk : public TerminalWalk {
 protected:
  // Each walk ends inside the ledger: Ctrl-C ends it, so that nothing is still writing the data
  // directory when it is removed.
  void TearDown() override {
    if (!socket.empty()) {
      tmux("send-keys C-c");
      EXPECT_TRUE(eventually([&] { return screen().find("TYPE>") != std::string::npos; }));
    }
    TerminalWalk::TearDown();
  }
  // The line of the screen that holds the cursor.
  std::string cursor_line() {
    const auto row = output_of("tmux -L " + socket + " display -p '#{cursor_y}'");
    const auto lines = lines_of(screen());
    const auto at = static_cast<std::size_t>(std::atoi(row.c_str()));
    return at < lines.size() ? lines[at] : "";
  }
  // The report's first line on the viewer's screen (the top row is cut off at 24 rows).
  std::string top_report_line(const std::string& shown) const {
    const auto lines = lines_of(shown);
    const std::size_t first = GetParam() == 25 ? 1 : 0;
    return first < lines.size() ? lines[first] : "";
  }
};

TEST_P(FormAndViewerWalk, TypingReplacesAFieldMovingBackIsFreeAndMethodFiveTakesNoMonths) {
  start_menu();
  screen_with(MENU_SHOWN);
  keys("P");
  screen_with("Asset depreciation schedule (LDRASSET)");
  keys("Down Down Down Down Down Down");
  screen_with("1 to 40 years");
  // A 3 typed over a useful life of 5 is 3 years, not 35.
  keys("3 Down");
  auto shown = screen_with("The asset's cost");
  EXPECT_EQ(line_with(shown, "Useful life"), "  Useful life in years          3") << shown;

  // Leaving a blank cost forwards is refused; moving back is not.
  keys("Down");
  screen_with("Cost: it must be given.");
  EXPECT_EQ(cursor_line(), "  Cost");
  keys("Up");
  shown = screen_with("1 to 40 years");
  EXPECT_EQ(shown.find("must be given"), std::string::npos) << shown;
  EXPECT_EQ(cursor_line(), "  Useful life in years          3");
  keys("BTab");
  screen_with("5 ACRS");
  EXPECT_EQ(cursor_line(), "  Method                       1");

  // F9 checks every field and goes to the first one refused.
  keys("F9");
  screen_with("Cost: it must be given.");
  EXPECT_EQ(cursor_line(), "  Cost");

  // A digit left out is put in with Home and Right; the salvage typed replaces its 0.
  keys("1 2 5 0 . 0 0 Home Right Right Right 0 Down");
  shown = screen_with("What it is worth at the end");
  EXPECT_EQ(line_with(shown, "Cost"), "  Cost                            12500.00") << shown;
  keys("7 5 0 Down");
  shown = screen_with("method 5 reads none");
  EXPECT_EQ(line_with(shown, "Salvage"), "  Salvage value                        750") << shown;

  // Method 5 takes no months in the first year: the field is cleared with Ctrl-U and the
  // schedule starts.
  keys("Up Up Up Up");
  screen_with("5 ACRS");
  keys("5 Down Down Down Down C-u F9");
  shown = screen_with("Method of Depreciation: Accelerated Cost Recovery");
  EXPECT_NE(shown.find("Estimated Useful Life:   3 Years"), std::string::npos) << shown;
  EXPECT_NE(shown.find("      12,500.00          750.00"), std::string::npos) << shown;

  // Back from the viewer the cursor is on the field it was left on, which stayed blank.
  keys("q");
  shown = screen_with("Asset depreciation schedule (LDRASSET)");
  EXPECT_EQ(cursor_line(), "  Months in the first year") << shown;
  // Method 5 reads no months at all: 13 there is no reason to refuse the schedule.
  keys("1 3 F9");
  shown = screen_with("Method of Depreciation: Accelerated Cost Recovery");
  EXPECT_NE(shown.find("      12,500.00          750.00"), std::string::npos) << shown;
  keys("q");
  screen_with("Asset depreciation schedule (LDRASSET)");
  EXPECT_EQ(cursor_line(), "  Months in the first year     13");
}

// A refusal names the value in hand; once that value is changed it is no longer true, and the
// field's hint comes back. A key that only moves the cursor changes nothing.
TEST_P(FormAndViewerWalk, ARefusalGivesWayToTheHintOnceTheValueItNamesIsChanged) {
  start_menu();
  screen_with(MENU_SHOWN);
  keys("B");
  screen_with("Journal entry proof list (LDRCHECK)");
  keys("Down Down Down Down");
  screen_with("Copies of a network print job, 1 to 255");
  keys("0 Down");
  screen_with("Copies: 0 is outside 1 to 255.");
  keys("Left Home");
  auto shown = screen_with("Copies: 0 is outside 1 to 255.");
  EXPECT_EQ(cursor_line(), "  Copies                       0") << shown;
  keys("C-u 9 9");
  shown = screen_with("Copies of a network print job, 1 to 255");
  EXPECT_EQ(shown.find("is outside"), std::string::npos) << shown;
  EXPECT_EQ(cursor_line(), "  Copies                       99") << shown;

  // So too for the first field F9 refuses: a letter typed over a wrong one is checked anew only
  // when the field is left or the job is started.
  keys("Down X F9");
  screen_with("Banner page: \"X\" is not one of Y, N.");
  keys("Z");
  shown = screen_with("Y prints a banner page before a network job");
  EXPECT_EQ(shown.find("is not one of"), std::string::npos) << shown;
  keys("Down");
  screen_with("Banner page: \"Z\" is not one of Y, N.");
}

// A rate of four decimals fits the rate's six positions, and the schedule prints it and reckons
// with it.
TEST_P(FormAndViewerWalk, TheLoanFormTakesEveryRateItsPositionsHold) {
  start_menu();
  screen_with(MENU_SHOWN);
  keys("Q");
  screen_with("Loan amortization schedule (LDRAMORT)");
  keys("Down Down 1 0 0 0 0 Down Down 6 . 0 6 2 5 Down 1 2 Down");
  auto shown = screen_with("1, 2, 3, 4, 6 or 12");
  EXPECT_EQ(line_with(shown, "Annual interest rate"), "  Annual interest rate         6.0625")
      << shown;
  keys("F9");
  shown = screen_with("LOAN AMORTIZATION");
  // 10,000.00 over twelve months at 6.0625 % a year: 10,000 x 0.0050520833 = 50.52 of interest
  // in the first month, and a payment of 860.95.
  EXPECT_NE(shown.find("$10,000.00      6.0625%              $860.95            12"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("    1            810.43         50.52        860.95          9,189.57"),
            std::string::npos)
      << shown;
  keys("q");
  screen_with("Loan amortization schedule (LDRAMORT)");
}

TEST_P(FormAndViewerWalk, AStatementPrintedComesBackToItsFormNamingTheJob) {
  start_menu();
  // The warnings stay until a key: Esc there goes back to the menu, the report not made.
  screen_with(MENU_SHOWN);
  keys("E");
  screen_with("Income statement (LDREARNS)");
  keys("F9");
  screen_with(WARNINGS_WAIT);
  keys("Escape");
  screen_with(MENU_SHOWN);
  EXPECT_FALSE(fs::exists(data / "REPORT.001"));

  keys("E");
  screen_with("Income statement (LDREARNS)");
  keys("Down Down Down Down Down Down Down");
  screen_with("S the screen, L the printer");
  keys("L F9");
  read_the_warnings_and_go_on();
  auto shown = screen_with("Printed: printed/JOB-");
  const auto message = line_with(shown, "Printed: printed/");
  ASSERT_FALSE(message.empty()) << shown;
  const auto job = message.substr(message.find("printed/"));
  EXPECT_TRUE(fs::is_regular_file(data / job)) << job;
  EXPECT_NE(read_file(data / job).find("Brackwater Joinery Ltd"), std::string::npos);
  EXPECT_EQ(cursor_line(), "  Send to                      L");

  // An S typed there replaces the L; back from the viewer the cursor is there again, and no job
  // has printed since.
  keys("S F9");
  read_the_warnings_and_go_on();
  screen_with("FOR PERIOD ENDING   12/31/26");
  keys("Escape");
  shown = screen_with("Income statement (LDREARNS)");
  EXPECT_EQ(shown.find("Printed:"), std::string::npos) << shown;
  EXPECT_EQ(cursor_line(), "  Send to                      S");
}

TEST_P(FormAndViewerWalk, TheViewerMovesByScreensPagesSearchesAndPageNumbers) {
  start_menu();
  screen_with(MENU_SHOWN);
  keys("O");
  screen_with("Chart of accounts list (LDRCHART)");
  keys("F9");
  // The chart list has pages of 60 lines; the screen shows 22 of them.
  auto shown = screen_with("Report  page 1 of 3, line 1 of 118");
  EXPECT_NE(
      shown.find("PgDn/Space PgUp screen  +/- page  g go to page  / n find  Left/Right  q leaves"),
      std::string::npos)
      << shown;
  keys("NPage");
  screen_with("page 1 of 3, line 23 of 118");
  keys("Space");
  screen_with("page 1 of 3, line 45 of 118");
  keys("PPage");
  screen_with("page 1 of 3, line 23 of 118");
  keys("+");
  shown = screen_with("page 2 of 3, line 61 of 118");
  EXPECT_NE(shown.find("Chart of Accounts Listing                  Page  2"), std::string::npos);
  keys("-");
  screen_with("page 1 of 3, line 1 of 118");

  keys("g 3 Enter");
  shown = screen_with("page 3 of 3");
  EXPECT_NE(shown.find("Chart of Accounts Listing                  Page  3"), std::string::npos);
  keys("2 Enter");
  screen_with("page 2 of 3, line 61 of 118");
  keys("9 Enter");
  screen_with("There is no page 9: pages 1 to 3.");
  keys("End");
  screen_with("line 97 of 118");
  keys("Home");
  screen_with("page 1 of 3, line 1 of 118");

  // A search brings the line found to the top, in capitals or not; n finds the next one.
  keys("/ v a n s Enter");
  shown = screen_with("line 22 of 118");
  EXPECT_EQ(top_report_line(shown),
            "         1600.00        Vans                                    0001     PRD");
  keys("n");
  shown = screen_with("line 23 of 118");
  EXPECT_NE(top_report_line(shown).find("Vans - depreciation"), std::string::npos) << shown;
  keys("n");
  shown = screen_with("page 2 of 3, line 90 of 118");
  EXPECT_NE(top_report_line(shown).find("SELLING AND VANS"), std::string::npos) << shown;
  // Past the last one the text is not said to be missing: it is above, and Home goes back to
  // it. A text the report does not hold is not found.
  keys("n");
  screen_with("No more of vans below: Home goes to line 1.");
  keys("/ l o r r i e s Enter");
  screen_with("Not found: lorries");

  // F10, q and Esc each leave the viewer for the form.
  for (const auto* leave : {"F10", "q", "Escape"}) {
    keys(leave);
    screen_with("Chart of accounts list (LDRCHART)");
    keys("F9");
    screen_with("Report  page 1 of 3");
  }
}

// Letters beyond ASCII that the code page holds are typed as they show and print in the report;
// one it lacks is not taken, and the terminal beeps rather than drop it without a sign.
TEST_P(FormAndViewerWalk, LettersBeyondAsciiAreTypedAsTheyShowAndOneTheCodePageLacksBeeps) {
  const auto bell = [&] {
    return output_of("tmux -L " + socket + " display -p '#{window_bell_flag}'") == "1\n";
  };
  start_menu();
  screen_with(MENU_SHOWN);
  keys("E");
  screen_with("Income statement (LDREARNS)");
  keys("Down Down Down Down Down Down");
  screen_with("A title of your own");
  keys("-l 'R\u00e9sum\u00e9 \u00bd \u03a9'");
  auto shown = screen_with("    R\u00e9sum\u00e9 \u00bd \u03a9\n");
  EXPECT_FALSE(bell());
  keys("-l '\u20ac\u00f8'");
  EXPECT_TRUE(eventually(bell));
  keys("-l '!'");
  shown = screen_with("    R\u00e9sum\u00e9 \u00bd \u03a9!\n");
  keys("F9");
  read_the_warnings_and_go_on();
  shown = screen_with("FOR PERIOD ENDING   12/31/26");
  EXPECT_NE(shown.find("R\u00e9sum\u00e9 \u00bd \u03a9!\n"), std::string::npos) << shown;
}

// The budget comparison is 131 columns wide: a variance whose sign stands in column 81 is
// marked at the edge, and turning sideways shows it.
TEST_P(FormAndViewerWalk, AWideReportIsMarkedAtTheEdgeAndTheStatusGivesItsWidth) {
  start_menu();
  screen_with(MENU_SHOWN);
  keys("F");
  screen_with("Budget comparison (LDRPLANS)");
  keys("F9");
  read_the_warnings_and_go_on();
  auto shown = screen_with("columns 1-80 of 131");
  EXPECT_EQ(line_with(shown, "Sales - fitted kitchens"),
            " Sales - fitted kitchens            13,290.64      30,360.00 56.2-     17,069.3>");
  EXPECT_EQ(line_with(shown, "GL   "),
            "GL                                                    Brackwater Joinery Ltd");
  keys("Right");
  shown = screen_with("columns 41-120 of 131");
  EXPECT_EQ(line_with(shown, "30,360.00"),
            "90.64      30,360.00 56.2-     17,069.36-    369,035.37     392,700.00  6.0-   >");
  keys("Right");
  shown = screen_with("columns 81-131 of 131");
  EXPECT_EQ(line_with(shown, "369,035.37"), "-    369,035.37     392,700.00  6.0-     23,664.63-");
  keys("Home");
  screen_with("line 1 of 61, columns 1-80 of 131");
}

INSTANTIATE_TEST_SUITE_P(Rows, FormAndViewerWalk, ::testing::Values(25, 24));

}  // namespace
}  // namespace kelto::journals_road
