// Posting from the menu in a real terminal: the review screen names the proof list's job and V
// shows it; Esc stops a long run between two entries and says what was done; and keys pressed
// while the ledger works never answer the screen that follows.
#include "terminal_walk.h"

namespace kelto::journals_road {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view REVIEW = "decide whether the posting process should continue.";

class PostingWalk : public TerminalWalk {
 protected:
  // Waiting entries beside the sample company's, balanced, on accounts of its chart, loaded as
  // the station given: `count` of them from the serial, of the period and kind.
  void add_entries(int count, int first_serial = 1000, const std::string& period = "2612",
                   char kind = 'N', const std::string& station = "001") {
    const auto folder = root / ("entries-" + std::to_string(first_serial));
    fs::create_directories(folder);
    std::ofstream headers(folder / "GLWRKJE.csv");
    std::ofstream lines(folder / "GLWRKAMT.csv");
    headers << "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind\n";
    lines << "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount,CreditAmount\n";
    for (int e = 0; e < count; ++e) {
      char serial[8];
      std::snprintf(serial, sizeof serial, "%06d", first_serial + e);
      headers << serial << ",0,T" << e % 1000 << "," << period << "," << period << "15," << kind
              << "\n";
      lines << serial << ",0,001,1200.00," << period << ",1.25,0.00\n"
            << serial << ",0,002,2010.00," << period << ",0.00,1.25\n";
    }
    headers.close();
    lines.close();
    ASSERT_EQ(kelto("--station " + station + " load '" + folder.string() + "'").status, 0);
  }
  int waiting_entries() { return count_of(kelto("dump GLWRKJE").out, "\n") - 1; }

  // From the menu to the review screen, the proof list printed.
  std::string post_to_the_review() {
    screen_with(MENU_SHOWN);
    keys("A");
    screen_with("Post through period          1226");
    keys("F9");
    return screen_with(REVIEW);
  }
  // From the completion screen back to the menu, nothing left waiting, and out of the ledger.
  void leave_with_everything_posted() {
    keys("Enter");
    screen_with(MENU_SHOWN);
    EXPECT_EQ(waiting_entries(), 0);
    leave_the_ledger();
    expect_terminal_given_back("0");
  }
};

TEST_P(PostingWalk, TheReviewNamesTheProofListsJobAndVShowsIt) {
  start_menu();
  auto shown = post_to_the_review();
  EXPECT_NE(shown.find("The proof list was printed to printed/JOB-000001.txt."), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Press <F9> to begin posting.  Press <V> to view the proof list."),
            std::string::npos)
      << shown;

  keys("v");
  shown = screen_with("Journal Entry Proof List");
  EXPECT_NE(shown.find("PC11  000227   11/17/26       11-26"), std::string::npos) << shown;
  EXPECT_NE(shown.find("JOB-000001.txt  page 1 of 3"), std::string::npos) << shown;
  keys("Escape");
  shown = screen_with(REVIEW);
  EXPECT_NE(shown.find("printed/JOB-000001.txt"), std::string::npos) << shown;

  keys("F9");
  shown = screen_with("POSTING IS COMPLETE.");
  EXPECT_NE(shown.find("11 journal entries were posted, 0 were passed over."), std::string::npos)
      << shown;
  leave_with_everything_posted();
}

// A file named as the printer keeps the proof list at its end, after the jobs before it: the
// review names it so and V shows that list alone; a FIFO keeps nothing to show.
TEST_P(PostingWalk, TheReviewOffersTheProofListAtTheEndOfAPrinterFileAndNotOnAFifo) {
  const auto printer = (root / "printer.txt").string();
  std::ofstream(printer) << "An earlier job\f\n";
  start_menu("--printer '" + printer + "'");
  auto shown = post_to_the_review();
  EXPECT_NE(folded(shown).find(folded("The proof list was printed to the end of ")),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Press <V> to view the proof list."), std::string::npos) << shown;
  keys("V");
  shown = screen_with("Journal Entry Proof List");
  EXPECT_NE(shown.find("printer.txt  page 1 of 3, line 1 of 158"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("An earlier job"), std::string::npos) << shown;
  keys("q");
  screen_with(REVIEW);
  keys("Escape");
  leave_the_ledger();
  expect_terminal_given_back("0");

  SlowPrinter fifo(root / "fifo");
  fifo.switch_on();
  start_menu("--printer '" + (root / "fifo").string() + "'");
  screen_with(MENU_SHOWN);
  keys("A");
  screen_with("Post through period          1226");
  keys("F9");
  // The list has been printed once some of it is in and the program has closed the FIFO.
  EXPECT_TRUE(eventually([&] {
    const bool open = fifo.take_waiting();
    return !fifo.received.empty() && !open;
  }));
  shown = screen_with(REVIEW);
  EXPECT_EQ(shown.find("The proof list was printed to"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Press <V>"), std::string::npos) << shown;
  keys("Escape");
  leave_the_ledger();
  expect_terminal_given_back("0");
}

TEST_P(PostingWalk, EscStopsALongRunBetweenEntriesAndTheNextRunPostsTheRest) {
  constexpr int ADDED = 6000;
  add_entries(ADDED);
  start_menu();
  post_to_the_review();
  keys("F9");
  std::string shown;
  ASSERT_TRUE(eventually([&] {
    return (shown = screen()).find("Press <Esc> to stop posting after the entry being posted.") !=
           std::string::npos;
  })) << shown;
  keys("Escape");
  shown = screen_with("POSTING WAS STOPPED: Esc was pressed between two entries.");
  EXPECT_NE(shown.find("The entries still waiting are posted by the next posting run."),
            std::string::npos)
      << shown;
  const auto counts = shown.find(" journal entries were posted, 0 were passed over.");
  ASSERT_NE(counts, std::string::npos) << shown;
  // The screen's count is what left the work files.
  const auto line_start = shown.rfind('\n', counts) + 1;
  const int posted = std::stoi(shown.substr(line_start, counts - line_start));
  EXPECT_LT(posted, ADDED + 11);
  EXPECT_EQ(waiting_entries(), ADDED + 11 - posted);

  // The Esc that stopped the run did not dismiss the screen that says so.
  std::this_thread::sleep_for(300ms);
  EXPECT_NE(screen().find("POSTING WAS STOPPED"), std::string::npos);
  keys("Enter");
  post_to_the_review();
  keys("F9");
  // Keys pressed while it posts are not taken as the answer to the completion screen.
  ASSERT_TRUE(
      eventually([&] { return screen().find("Posting journal entry") != std::string::npos; }));
  keys("Enter x Enter");
  shown = screen_with("POSTING IS COMPLETE.");
  std::this_thread::sleep_for(300ms);
  shown = screen();
  EXPECT_NE(shown.find("POSTING IS COMPLETE."), std::string::npos) << shown;
  EXPECT_NE(shown.find(std::to_string(ADDED + 11 - posted) +
                       " journal entries were posted, 0 were passed over."),
            std::string::npos)
      << shown;
  leave_with_everything_posted();
}

TEST_P(PostingWalk, OnlyWhatTheProofListShowedIsPostedAndEveryEntryLeftIsNamedPageByPage) {
  // A year-to-date entry and a normal one of August, a month closed before the first open one
  // (September): the proof list never shows them.
  add_entries(1, 900, "2608", 'Y');
  add_entries(1, 901, "2608", 'N');
  start_menu();
  post_to_the_review();
  // While station 001 waits at the review, station 002 loads twelve entries of December.
  add_entries(12, 950, "2612", 'N', "002");
  keys("F9");
  auto shown = screen_with("POSTING IS COMPLETE.");
  EXPECT_NE(shown.find("11 journal entries were posted, 14 were passed over."), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Passed over and still waiting, page 1 of 2:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("000900/0  T0    not on the proof list"), std::string::npos) << shown;
  EXPECT_NE(shown.find("000901/0  T0    its period is not an open period"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Press any key for the next page, <Esc> for the last."), std::string::npos)
      << shown;
  const auto first_page = shown;
  keys("Enter");
  shown = screen_with("page 2 of 2");
  EXPECT_NE(shown.find("000961/0  T11   not on the proof list"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Press any key to continue."), std::string::npos) << shown;
  // Each of the fourteen is named on one of the two pages.
  EXPECT_EQ(count_of(first_page, "/0  T") + count_of(shown, "/0  T"), 14);
  keys("Enter");
  screen_with(MENU_SHOWN);
  EXPECT_EQ(waiting_entries(), 14);
  leave_the_ledger();
  expect_terminal_given_back("0");
}

INSTANTIATE_TEST_SUITE_P(Rows, PostingWalk, ::testing::Values(25, 24));

}  // namespace
}  // namespace kelto::journals_road
