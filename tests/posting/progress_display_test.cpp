// The progress display: its block, the count of the record being worked on, and the estimated
// completion at every interval-th record.
#include "posting/progress_display.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/frame_fixture.h"

namespace kelto::posting::testing {
namespace {

bool written(const kelto::testing::ScriptedTerminal& terminal, const std::string& write) {
  return std::find(terminal.writes.begin(), terminal.writes.end(), write) != terminal.writes.end();
}

TEST(ProgressDisplayTest, TheEstimateCountsOnFromNowPastMidnightAndPastAClockPutBack) {
  // 20 seconds for 10 of 100 records: 180 seconds more from 00:00:10.
  EXPECT_EQ(estimated_completion({0, 0, 10}, 20, 100, 10).text(), "00:03:10");
  EXPECT_EQ(estimated_completion({10, 0, 30}, 30, 7, 3).text(), "10:01:10");
  // Begun at 02:59:30 and put back an hour at 03:00: 40 seconds for 10 of 30 records.
  EXPECT_EQ(estimated_completion({2, 0, 10}, 40, 30, 10).text(), "02:01:30");
}

TEST(ProgressDisplayTest, TheBlockShowsTheCountAndAnEstimateAtEveryIntervalthRecord) {
  struct Case {
    long long total;
    int first_estimate;  // the record at which the first estimate is shown
  };
  for (const auto c : {Case{100, 10}, Case{101, 20}}) {
    SCOPED_TRACE(c.total);
    kelto::testing::FrameFixture fixture;
    fixture.frame->hand_over.station.fixed_clock = "2026-12-30T09:15";
    auto& terminal = fixture.terminal;
    ProgressDisplay progress(*fixture.frame, c.total);
    // Each value stands right after its label, which begins at column 25.
    EXPECT_TRUE(written(terminal, "7,25:Total transactions to process: "));
    EXPECT_TRUE(written(terminal, "7,56: " + std::to_string(c.total)));
    EXPECT_TRUE(written(terminal, "9,56: 0"));
    EXPECT_TRUE(written(terminal, "11,25: Time started:         "));
    EXPECT_TRUE(written(terminal, "11,48:09:15:00"));
    EXPECT_TRUE(written(terminal, "13,25: Estimated completion: "));
    for (int record = 1; record < c.first_estimate; ++record) progress.count_record();
    EXPECT_TRUE(written(terminal, "9,56: " + std::to_string(c.first_estimate - 1)));
    EXPECT_FALSE(written(terminal, "13,48:09:15:00"));
    progress.count_record();
    EXPECT_TRUE(written(terminal, "12,48:09:15:00"));
    EXPECT_TRUE(written(terminal, "13,48:09:15:00"));
  }
}

}  // namespace
}  // namespace kelto::posting::testing
