// The completion screen's account of a posting run.
#include "posting/posting_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/terminal.h"
#include "support/frame_fixture.h"

namespace kelto::posting {
namespace {

PostingOutcome outcome_with(int passed_over, int flagged,
                            EntryVerdict others = EntryVerdict::unknown_account) {
  PostingOutcome outcome;
  outcome.posted = 12;
  for (int i = 1; i <= passed_over; ++i) {
    const auto reason = i <= flagged ? EntryVerdict::flagged : others;
    char entry[16];
    std::snprintf(entry, sizeof entry, "%06d/0", 100 + i);
    outcome.passed_over.push_back({entry, "AP1", reason});
  }
  outcome.bad = passed_over;
  return outcome;
}

TEST(PostingScreensTest, TheCompletionNamesEveryEntryPassedOverOnPagesThatFitTheScreen) {
  // 30 entries: seven under the summary on the first page, sixteen on the next, seven on the
  // last; the two the proof list named in error come last.
  const auto pages = completion_pages(completion_screen(outcome_with(30, 2)));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(
      std::vector<std::string>(pages[0].begin(), pages[0].begin() + 4),
      (std::vector<std::string>{"   12 journal entries were posted, 30 were passed over.", "",
                                "   Passed over and still waiting, page 1 of 3:",
                                "     000103/0  AP1   a line names an account not in the chart"}));
  EXPECT_EQ(pages[0].size(), 10u);
  EXPECT_EQ(pages[1].size(), 17u);
  EXPECT_EQ(pages[1].front(), "   Passed over and still waiting, page 2 of 3:");
  EXPECT_EQ(pages[2].size(), 8u);
  EXPECT_EQ(pages[2].front(), "   Passed over and still waiting, page 3 of 3:");
  EXPECT_EQ(pages[2].back(), "     000102/0  AP1   in error on the proof list");
  std::vector<std::string> named;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    // Rows 13 to 22 under the heading on row 11, then rows 6 to 22 under it on row 4: above the
    // rule and the status lines.
    EXPECT_EQ(completion_page_rows(page), page == 0 ? 10u : 17u);
    for (const auto& line : pages[page]) {
      if (line.starts_with("     ")) named.push_back(line.substr(5, 6));
    }
  }
  EXPECT_EQ(named.size(), 30u);
  EXPECT_EQ(std::set<std::string>(named.begin(), named.end()).size(), 30u);

  EXPECT_EQ(
      completion_pages(completion_screen(outcome_with(2, 2))),
      (std::vector<std::vector<std::string>>{
          {"   12 journal entries were posted, 2 were passed over.", "",
           "   Passed over and still waiting:", "     000101/0  AP1   in error on the proof list",
           "     000102/0  AP1   in error on the proof list"}}));
  // Entries the proof list did not show as they stand: the summary says what becomes of them.
  EXPECT_EQ(
      completion_pages(completion_screen(outcome_with(1, 0, EntryVerdict::not_listed))),
      (std::vector<std::vector<std::string>>{
          {"   12 journal entries were posted, 1 was passed over.",
           "   An entry the proof list did not show as it stands now is not posted;",
           "   the next posting lists it again if its month is open.", "",
           "   Passed over and still waiting:", "     000101/0  AP1   not on the proof list"}}));
  EXPECT_EQ(completion_pages(completion_screen(outcome_with(0, 0))),
            (std::vector<std::vector<std::string>>{
                {"   12 journal entries were posted, 0 were passed over."}}));
}

TEST(PostingScreensTest, EscOnAPageOfTheCompletionGoesToTheLastPage) {
  // 60 entries make five pages: Enter turns the first, Esc on the second goes to the fifth,
  // whose key ends the screen.
  ::kelto::testing::FrameFixture fixture;
  fixture.terminal.keys = {"x", platform::KEY_ESC, "x", "left over"};
  show_posting_complete(*fixture.frame, outcome_with(60, 0));
  std::vector<std::string> headings;
  for (const auto& write : fixture.terminal.writes) {
    if (write.find("Passed over and still waiting, page") != std::string::npos) {
      headings.push_back(write.substr(write.find("page")));
    }
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"page 1 of 5:", "page 2 of 5:", "page 5 of 5:"}));
  // A later page holds entries alone, from just below the frame.
  const auto& writes = fixture.terminal.writes;
  const auto written = [&](const std::string& at) {
    return std::count(writes.begin(), writes.end(), at);
  };
  EXPECT_EQ(written("11,1:POSTING IS COMPLETE."), 1);
  EXPECT_EQ(written("4,1:POSTING IS COMPLETE."), 2);
  EXPECT_EQ(written("6,1:   Passed over and still waiting, page 5 of 5:"), 1);
  EXPECT_EQ(written("7,1:     000156/0  AP1   a line names an account not in the chart"), 1);
  EXPECT_EQ(fixture.terminal.keys, (std::deque<std::string>{"left over"}));
}

TEST(PostingScreensTest, ALongSummaryRunsOnToTheNextPageAndEachPageBeginsItsEntriesWithTheHeading) {
  for (const int extra : {5, 6, 7, 8, 9, 10, 12}) {
    SCOPED_TRACE(std::to_string(extra) + " summary lines more");
    auto outcome = outcome_with(15, 0);
    for (int i = 0; i < extra; ++i)
      outcome.unplaced_summaries.push_back("   owed " + std::to_string(i));
    const auto pages = completion_pages(completion_screen(outcome));
    std::size_t entries = 0;
    for (std::size_t page = 0; page < pages.size(); ++page) {
      EXPECT_LE(pages[page].size(), completion_page_rows(page));
      const auto first_entry =
          std::find_if(pages[page].begin(), pages[page].end(),
                       [](const std::string& line) { return line.starts_with("     0"); });
      entries += static_cast<std::size_t>(pages[page].end() - first_entry);
      if (first_entry == pages[page].end()) continue;
      ASSERT_NE(first_entry, pages[page].begin());
      EXPECT_EQ(*(first_entry - 1), "   Passed over and still waiting, page " +
                                        std::to_string(page + 1) + " of " +
                                        std::to_string(pages.size()) + ":");
    }
    EXPECT_EQ(entries, 15u);
  }
}

}  // namespace
}  // namespace kelto::posting
