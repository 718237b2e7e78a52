// The closing run in a real terminal on a station that has printed no statement yet: a form
// opened and left makes the station's options record, which holds no period until a statement
// runs, so the run asks for an income statement first.
#include "terminal_walk.h"

namespace kelto::journals_road {
namespace {

class ClosingRunWalk : public TerminalWalk {};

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

INSTANTIATE_TEST_SUITE_P(Rows, ClosingRunWalk, ::testing::Values(25, 24));

}  // namespace
}  // namespace kelto::journals_road
