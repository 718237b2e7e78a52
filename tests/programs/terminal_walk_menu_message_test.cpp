// The menu's own words as the operator reads them in a real terminal: a message too long for a
// row goes on to the row below instead of being cut at the screen's edge, and the heading says
// what the books hold while the menu waits, and never asks for books that are there to be loaded.
#include <filesystem>
#include <fstream>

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
  // Books that cannot be read are not to be loaded anew over whatever is left of them.
  EXPECT_NE(shown.find("No company shown: its books cannot be read"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("load its books"), std::string::npos) << shown;
  leave_the_ledger();
  expect_terminal_given_back("0");
}

TEST_P(MenuMessageWalk, TheHeadingFollowsTheBooksWhileNobodyTypes) {
  start_menu();
  screen_with("Open periods 09-26 to 12-26");
  // Another station opens the next period, then the books cannot be read for a while.
  ASSERT_EQ(kelto("--station 002 run LDUNEWPD --keys F9").status, 0);
  screen_with("Open periods 09-26 to 01-27");
  const auto away = root / "kelto.db.away";
  std::filesystem::rename(data / "kelto.db", away);
  screen_with("The data files cannot be read");
  std::filesystem::rename(away, data / "kelto.db");
  // Both at once: a screen caught while it is drawn holds neither the message nor the heading.
  std::string shown;
  EXPECT_TRUE(eventually([&] {
    shown = screen();
    return shown.find("cannot be read") == std::string::npos &&
           shown.find("Open periods 09-26 to 01-27") != std::string::npos;
  })) << shown;
  leave_the_ledger();
  expect_terminal_given_back("0");
}

// The heading never asks for books that are there to be loaded: not while they cannot be read
// (above), nor when their control record names no company.
TEST_P(MenuMessageWalk, BooksWithoutACompanyNameAreNotSaidToWantLoading) {
  const auto control = root / "GLCTL.csv";
  std::ofstream(control, std::ios::binary) << "CompanyName\n\"\"\n";
  ASSERT_EQ(kelto("load '" + control.string() + "'").status, 0);
  start_menu();
  const auto shown = screen_with("Open periods 09-26 to 12-26");
  EXPECT_NE(shown.find("  No company name in the control record (GLCTL)\n"), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("load its books"), std::string::npos) << shown;
  leave_the_ledger();
  expect_terminal_given_back("0");
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuMessageWalk, ::testing::Values(25, 24));

}  // namespace
}  // namespace kelto::journals_road
