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
  // Waiting entries beside the sample company's, enough for a run that takes a while: balanced,
  // in December, on accounts of its chart.
  void add_entries(int count) {
    const auto folder = root / "many";
    fs::create_directories(folder);
    std::ofstream headers(folder / "GLWRKJE.csv");
    std::ofstream lines(folder / "GLWRKAMT.csv");
    headers << "SerialNumber,SerialSuffix,EntryNumber,EntryPeriod,EntryDate,EntryKind\n";
    lines << "SerialNumber,SerialSuffix,LineNumber,Account,LinePeriod,DebitAmount,CreditAmount\n";
    for (int e = 0; e < count; ++e) {
      char serial[8];
      std::snprintf(serial, sizeof serial, "%06d", 1000 + e);
      headers << serial << ",0,T" << e % 1000 << ",2612,261215,N\n";
      lines << serial << ",0,001,1200.00,2612,1.25,0.00\n"
            << serial << ",0,002,2010.00,2612,0.00,1.25\n";
    }
    headers.close();
    lines.close();
    ASSERT_EQ(kelto("load '" + folder.string() + "'").status, 0);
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

INSTANTIATE_TEST_SUITE_P(Rows, PostingWalk, ::testing::Values(25, 24));

}  // namespace
}  // namespace kelto::journals_road
