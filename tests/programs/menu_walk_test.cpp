// The menu and the programs around it in a real terminal: the lists that always print offer no
// screen and say what "Y" will do and what it did; the menu asks before it leaves and, started
// again, offers the station's last finished job; a job cut short is never offered; a stand-in
// that does no work prints nothing; the closing run prints where the station's options say.
#include "terminal_walk.h"

namespace kelto::journals_road {
namespace {

constexpr std::string_view NO_JOB = "No job printed yet.";

class MenuWalk : public TerminalWalk {
 protected:
  // The finished jobs in the printed folder, by name.
  std::vector<std::string> finished_jobs() const {
    std::vector<std::string> names;
    if (!fs::exists(data / "printed")) return names;
    for (const auto& entry : fs::directory_iterator(data / "printed")) {
      if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_P(MenuWalk, TheListsThatAlwaysPrintOfferNoScreenAndSayWhatTheAnswerDoes) {
  ASSERT_EQ(temporary_entries(), 4);
  start_menu();
  screen_with(MENU_SHOWN);
  keys("M");
  auto shown = screen_with("L the printer, 0 to 9 a network printer");
  EXPECT_NE(shown.find("Send to                      L"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("S the screen"), std::string::npos) << shown;
  keys("S F9");
  shown = screen_with("is not one of L, 0");
  EXPECT_EQ(finished_jobs().size(), 0u);

  // The question names the job and says what Y does to the entries; the status line gives the
  // answers, not the printing keys of a job that has ended.
  keys("L F9");
  shown = screen_with("Did the report print correctly?");
  EXPECT_NE(shown.find("Printed: printed/JOB-000001.txt"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Y removes the 4 entries listed from station 001's post files for good."),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("This report has 2 references"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Y printed correctly: remove them.  N print it again.  Esc keep them."),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("suspend printing"), std::string::npos) << shown;
  EXPECT_EQ(finished_jobs(), std::vector<std::string>{"JOB-000001.txt"});

  // After Y, what was done, and nothing that contradicts the summary.
  keys("Y");
  shown = screen_with("Press any key to continue.");
  EXPECT_NE(shown.find("The entries listed were removed from station 001's post files."),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Nothing was posted"), std::string::npos) << shown;
  EXPECT_EQ(temporary_entries(), 0);
  keys("Enter");
  shown = screen_with("Last printed job: printed/JOB-000001.txt");

  // The unposted entries list: the same form without the screen, and its own question.
  keys("N");
  shown = screen_with("Unposted entries list (LDRPENDG)");
  EXPECT_EQ(shown.find("S the screen"), std::string::npos) << shown;
  keys("F9");
  shown = screen_with("Did the report print correctly?");
  EXPECT_NE(shown.find("Printed: printed/JOB-000002.txt"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Y deletes the stored report UNPST001.RPT for good."), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Y printed correctly: delete it.  N print it again.  Esc keep it."),
            std::string::npos)
      << shown;
  keys("Escape");
  screen_with("Last printed job: printed/JOB-000002.txt");
  EXPECT_TRUE(fs::exists(data / "UNPST001.RPT"));
  leave_the_ledger();
  expect_terminal_given_back("0");
}

TEST_P(MenuWalk, TheMenuAsksBeforeLeavingAndStartedAgainOffersTheLastFinishedJob) {
  ASSERT_EQ(kelto("run LDRCHECK --to printer").status, 0);
  start_menu();
  auto shown = screen_with(MENU_SHOWN);
  EXPECT_NE(shown.find("Last printed job: printed/JOB-000001.txt"), std::string::npos) << shown;
  keys("V");
  shown = screen_with("Journal Entry Proof List");
  keys("Escape");
  screen_with(MENU_SHOWN);

  // One Esc too many stays on the menu, and the last job with it.
  keys("Escape");
  screen_with(LEAVE_QUESTION);
  keys("Escape");
  shown = screen_with(MENU_SHOWN);
  EXPECT_EQ(shown.find(LEAVE_QUESTION), std::string::npos) << shown;
  EXPECT_NE(shown.find("Last printed job: printed/JOB-000001.txt"), std::string::npos) << shown;
  keys("Escape");
  screen_with(LEAVE_QUESTION);
  keys("n");
  screen_with(MENU_SHOWN);
  leave_the_ledger();
  expect_terminal_given_back("0");

  // Another station's job is not this one's.
  ASSERT_EQ(kelto("--station 002 run LDRCHART --options '       N' --to printer").status, 0);
  start_menu();
  shown = screen_with(MENU_SHOWN);
  EXPECT_NE(shown.find("Last printed job: printed/JOB-000001.txt"), std::string::npos) << shown;
  leave_the_ledger();
  expect_terminal_given_back("0");
}

// A report cut off by an error leaves its job under its unfinished name, and the menu goes on
// offering the last job that printed whole; the funds statement, which lies outside the ledger,
// is announced by one printed line, which the menu then offers.
TEST_P(MenuWalk, AJobCutShortIsNeverOfferedAndSourcesAndUsesPrintsItsOneLine) {
  const auto stored = read_file(data / "UNPST001.RPT");
  std::ofstream(data / "UNPST001.RPT", std::ios::trunc) << stored.substr(0, stored.find("$$END"));
  start_menu();
  screen_with(MENU_SHOWN);
  keys("N");
  screen_with("Unposted entries list (LDRPENDG)");
  keys("F9");
  auto shown = screen_with("ends without a \"$$END\" line");
  keys("Enter");
  shown = screen_with("Did the report print correctly?");
  EXPECT_NE(shown.find("The printing did not finish: no whole job was printed."), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Printed:"), std::string::npos) << shown;
  keys("Escape");
  shown = screen_with(MENU_SHOWN);
  EXPECT_NE(shown.find(NO_JOB), std::string::npos) << shown;
  EXPECT_TRUE(finished_jobs().empty());
  EXPECT_TRUE(fs::exists(data / "printed" / "JOB-000001.txt.part"));

  keys("J");
  shown = screen_with("The funds statement is not part of the general ledger module.");
  keys("Enter");
  shown = screen_with(MENU_SHOWN);
  EXPECT_NE(shown.find("Last printed job: printed/JOB-000002.txt"), std::string::npos) << shown;
  EXPECT_EQ(finished_jobs(), std::vector<std::string>{"JOB-000002.txt"});
  EXPECT_EQ(read_file(data / "printed" / "JOB-000002.txt"), "Source and Uses would print now.\n");
  leave_the_ledger();
  expect_terminal_given_back("0");
}

TEST_P(MenuWalk, TheClosingRunPrintsWhereTheStationsOptionsSayAndNamesEachJob) {
  ASSERT_EQ(kelto("run LDREARNS --options '1226N       NY' --to printer").status, 0);
  start_menu();
  screen_with(MENU_SHOWN);
  keys("K");
  auto shown = screen_with("The closing income statement printed: printed/JOB-000002.txt.");
  keys("Enter");
  shown = screen_with("The closing balance sheet printed: printed/JOB-000003.txt.");
  keys("Enter");
  screen_with("The closing run is over.");
  keys("Enter");
  shown = screen_with("Last printed job: printed/JOB-000003.txt");
  EXPECT_EQ(finished_jobs(),
            (std::vector<std::string>{"JOB-000001.txt", "JOB-000002.txt", "JOB-000003.txt"}));
  EXPECT_NE(read_file(data / "printed" / "JOB-000002.txt").find("NET INCOME"), std::string::npos);
  EXPECT_NE(read_file(data / "printed" / "JOB-000003.txt").find("TOTAL LIABILITIES AND EQUITY"),
            std::string::npos);
  leave_the_ledger();
  expect_terminal_given_back("0");
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuWalk, ::testing::Values(25, 24));

// The two lists end alike for the same answer: Y is done in full; Esc, which keeps the files, is
// cancelled.
TEST_F(JournalsRoad, TheListsThatAlwaysPrintEndWithOneStatusForOneAnswer) {
  struct Case {
    std::string_view keys;
    int status;
    int questions;  // the keys used up, the next wait gets Esc
  };
  for (const auto* program : {"LDRFEEDS", "LDRPENDG"}) {
    for (const auto c : {Case{"N", 1, 2}, Case{"Esc", 1, 1}, Case{"N,Y", 0, 2}}) {
      fs::remove_all(data);
      load_sample_books();
      const auto run = kelto(std::string("run ") + program + " --keys " + std::string(c.keys));
      EXPECT_EQ(run.status, c.status) << program << " " << c.keys << "\n" << run.err;
      EXPECT_EQ(count_of(run.err, "Did the report print correctly?"), c.questions)
          << program << " " << c.keys;
    }
  }
}

}  // namespace
}  // namespace kelto::journals_road
