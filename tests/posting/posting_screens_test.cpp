// The completion screen's account of a posting run.
#include "posting/posting_screens.h"

#include <gtest/gtest.h>

namespace kelto::posting {
namespace {

TEST(PostingScreensTest, TheCompletionNamesFirstWhatTheProofListDidNotAndSaysHowManyMoreWait) {
  PostingOutcome outcome;
  outcome.posted = 12;
  for (int i = 1; i <= 9; ++i) {
    const auto reason = i <= 2 ? EntryVerdict::flagged : EntryVerdict::unknown_account;
    outcome.passed_over.push_back({"00010" + std::to_string(i) + "/0", "AP1", reason});
  }
  outcome.bad = 9;
  EXPECT_EQ(
      completion_lines(outcome),
      (std::vector<std::string>{"   12 journal entries were posted, 9 were passed over.", "",
                                "   Passed over and still waiting:",
                                "     000103/0  AP1   a line names an account not in the chart",
                                "     000104/0  AP1   a line names an account not in the chart",
                                "     000105/0  AP1   a line names an account not in the chart",
                                "     000106/0  AP1   a line names an account not in the chart",
                                "     000107/0  AP1   a line names an account not in the chart",
                                "     000108/0  AP1   a line names an account not in the chart",
                                "     and 3 more still waiting"}));

  outcome.passed_over.resize(2);
  outcome.bad = 2;
  EXPECT_EQ(completion_lines(outcome),
            (std::vector<std::string>{"   12 journal entries were posted, 2 were passed over.", "",
                                      "   Passed over and still waiting:",
                                      "     000101/0  AP1   in error on the proof list",
                                      "     000102/0  AP1   in error on the proof list"}));
}

}  // namespace
}  // namespace kelto::posting
