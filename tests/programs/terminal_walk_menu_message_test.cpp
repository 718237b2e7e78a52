// The menu's own message as the operator reads it in a real terminal: one too long for a row goes
// on to the row below instead of being cut at the screen's edge.
#include <filesystem>

#include "terminal_walk.h"

namespace kelto::journals_road {
namespace {

class MenuMessageWalk : public TerminalWalk {};

TEST_P(MenuMessageWalk, WhyTheDataFilesCannotBeReadIsShownWhole) {
  start_menu();
  screen_with(MENU_SHOWN);
  // The database goes while the menu waits; the next job stops, and the menu says why.
  std::filesystem::remove(data / "kelto.db");
  keys("J");
  screen_with("the data directory holds no database");
  keys("Enter");
  const auto shown = screen_with("The data files cannot be read");
  EXPECT_NE(shown.find("holds no database\n  (kelto.db)\n"), std::string::npos) << shown;
  leave_the_ledger();
  expect_terminal_given_back("0");
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuMessageWalk, ::testing::Values(25, 24));

}  // namespace
}  // namespace kelto::journals_road
