// A printer whose disk is full, through the real programs: the operator is told why the printer
// is not ready, and once the job is given up (or nobody is there to answer), what was not
// printed and what was not done. /dev/full stands for a printer file on a full disk; a small
// file system mounted on the jobs' folder is the data directory's own disk filling up.
#include "terminal_walk.h"

namespace kelto::journals_road {
namespace {

constexpr std::string_view DEVICE_FULL =
    "The disk holding the job is full: /dev/full cannot be written.";
constexpr std::string_view PRESS_ANY_KEY_TEXT = "Press any key to continue.";
constexpr std::string_view NOTHING_POSTED =
    "Nothing has been posted: every entry still waits for a posting run.";

class PrinterFullDiskTest : public JournalsRoad {
 protected:
  void SetUp() override {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
    load_sample_books();
  }
  // The records of a data file, as the dump lists them.
  std::string records(const std::string& file) {
    const auto dump = kelto("dump " + file);
    EXPECT_EQ(dump.status, 0) << dump.err;
    return dump.out;
  }
};

struct GivenUpCase {
  std::string run;
  std::string_view not_printed;
  std::string_view not_done;  // empty where the job changes nothing
};

// Nobody answers the printer's question: each printing program says why it was not ready, what
// was not printed and what was left undone, and ends as cancelled, its books as they were.
TEST_F(PrinterFullDiskTest, EveryPrintingProgramSaysWhatWasNotPrintedAndWhy) {
  const GivenUpCase cases[] = {
      {"run LDUAPPLY --to printer --keys F9", "The journal entry proof list was not printed.",
       NOTHING_POSTED},
      {"run LDRCHECK --to printer", "The journal entry proof list was not printed.", {}},
      {"run LDREARNS --options '1226N       NY' --to printer",
       "The income statement was not printed.",
       {}},
      // From the options the income statement just saved: the balance sheet is never reached.
      {"run LDUCLSPD", "The income statement was not printed.",
       "The closing run stopped: its balance sheet was not printed."},
      {"run LDRCHART --options '       Y' --to printer",
       "The chart of accounts list was not printed.",
       {}},
      {"run LDRFEEDS --to printer", "The other-module post list was not printed.",
       "No entry has been removed from the temporary post files."},
  };
  const auto waiting = records("GLWRKJE");
  const auto posted = records("GLPSTJE");
  const int temporary = temporary_entries();
  for (const auto& c : cases) {
    const auto run = kelto("--printer /dev/full " + c.run);
    EXPECT_EQ(run.status, 1) << c.run << "\n" << run.err;
    const auto told = run.err.find(c.not_printed);
    EXPECT_NE(told, std::string::npos) << c.run << "\n" << run.err;
    // The reason comes with the question and again with the word that the job was given up.
    EXPECT_EQ(count_of(run.err, DEVICE_FULL), 2) << c.run << "\n" << run.err;
    if (!c.not_done.empty()) {
      EXPECT_NE(run.err.find(c.not_done, told), std::string::npos) << c.run << "\n" << run.err;
    }
  }
  EXPECT_EQ(records("GLPSTJE"), posted);
  EXPECT_EQ(records("GLWRKJE").size(), waiting.size());
  EXPECT_EQ(temporary_entries(), temporary);
}

// The jobs' folder itself on a disk with no room: the job's own file is named, and posting does
// not go on without its proof list.
TEST_F(PrinterFullDiskTest, APostingWhoseJobFolderIsFullPostsNothingAndSaysWhy) {
  if (std::system("unshare -m --propagation private true 2>/dev/null") != 0) {
    GTEST_SKIP() << "this run may not make a mount namespace of its own";
  }
  fs::create_directories(data / "printed");
  const auto posted = records("GLPSTJE");
  const auto run =
      kelto("run LDUAPPLY --to printer --keys F9",
            "unshare -m --propagation private sh -c 'mount -t tmpfs -o size=4k none \"" +
                (data / "printed").string() + "\" && exec \"$0\" \"$@\"' ");
  if (run.err.find("mount") != std::string::npos) GTEST_SKIP() << run.err;
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(
      run.err.find("Printer not ready.  Press <Enter> to retry or <Esc> to cancel.\n"
                   "The disk holding the job is full: printed/JOB-000001.txt cannot be written.\n"
                   "The journal entry proof list was not printed.\n"),
      std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Nothing has been posted"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("POSTING IS COMPLETE"), std::string::npos) << run.err;
  EXPECT_EQ(records("GLPSTJE"), posted);
}

class PrinterFullDiskWalk : public TerminalWalk {};

// In a real terminal: the reason stands above the question, Enter asks again, and Esc shows what
// was not printed and not done before the menu comes back.
TEST_P(PrinterFullDiskWalk, ThePostingsProofListOnAFullDiskIsGivenUpWithAWord) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
  start_menu("--printer /dev/full");
  screen_with(MENU_SHOWN);
  keys("A");
  screen_with("Post through period");
  keys("F9");
  auto shown = screen_with(NOT_READY);
  EXPECT_NE(shown.find(std::string(DEVICE_FULL) + "\n" + std::string(NOT_READY)), std::string::npos)
      << shown;
  keys("Enter");
  shown = screen_with(NOT_READY);
  EXPECT_NE(shown.find(DEVICE_FULL), std::string::npos) << shown;
  keys("Escape");
  shown = screen_with(PRESS_ANY_KEY_TEXT);
  EXPECT_NE(shown.find("   The journal entry proof list was not printed.\n   " +
                       std::string(DEVICE_FULL) + "\n   " + std::string(NOTHING_POSTED)),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find(NOT_READY), std::string::npos) << shown;
  keys("Enter");
  screen_with(MENU_SHOWN);
  leave_the_ledger();
  expect_terminal_given_back("0");
}

// A listing asks after the notice whether its report printed correctly: the question stands on a
// screen of its own, with nothing of the notice beside it.
TEST_P(PrinterFullDiskWalk, TheUnpostedListGivenUpAsksItsQuestionOnACleanScreen) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
  start_menu("--printer /dev/full");
  screen_with(MENU_SHOWN);
  keys("N");
  screen_with("Where the report goes");
  keys("F9");
  screen_with(NOT_READY);
  keys("Escape");
  auto shown = screen_with(PRESS_ANY_KEY_TEXT);
  EXPECT_NE(shown.find("   The unposted entries list was not printed.\n"), std::string::npos)
      << shown;
  keys("Enter");
  shown = screen_with("Did the report print correctly?");
  EXPECT_EQ(shown.find("was not printed"), std::string::npos) << shown;
  EXPECT_EQ(shown.find(DEVICE_FULL), std::string::npos) << shown;
  keys("Escape");
  screen_with(MENU_SHOWN);
  leave_the_ledger();
  expect_terminal_given_back("0");
}

INSTANTIATE_TEST_SUITE_P(Rows, PrinterFullDiskWalk, ::testing::Values(25, 24));

}  // namespace
}  // namespace kelto::journals_road
