// The two confirmations of the journal listings through the real executables, on the sample
// company's books: the other-module post list reached from LDUFEEDS, and the unposted entries
// list; only a "Y" empties the temporary post files or deletes the report file.
#include <algorithm>

#include "journals_road.h"

namespace kelto::journals_road {
namespace {

class JournalsConfirmationsRoad : public JournalsRoad {
 protected:
  // The lines of each printed job, oldest first.
  std::vector<std::vector<std::string>> printed_jobs() const {
    std::vector<fs::path> jobs;
    for (const auto& entry : fs::directory_iterator(data / "printed")) {
      if (entry.path().extension() == ".txt") jobs.push_back(entry.path());
    }
    std::sort(jobs.begin(), jobs.end());
    std::vector<std::vector<std::string>> lines;
    for (const auto& job : jobs) lines.push_back(lines_of(read_file(job)));
    return lines;
  }
};

TEST_F(JournalsConfirmationsRoad, ThePostListEmptiesTheTemporaryFilesOnlyOnYes) {
  load_sample_books();
  ASSERT_EQ(temporary_entries(), 4);
  const auto again_then_esc = kelto("run LDUFEEDS --keys N,Esc");
  EXPECT_EQ(again_then_esc.status, 1) << again_then_esc.err;
  EXPECT_EQ(count_of(again_then_esc.err, "Did the report print correctly?"), 2);
  EXPECT_EQ(printed_jobs().size(), 2u);
  EXPECT_EQ(temporary_entries(), 4);
  // No proof list came before it: each printing is dated when it was printed.
  for (const auto& job : printed_jobs()) {
    ASSERT_GE(job.size(), 2u);
    EXPECT_TRUE(job[1].starts_with("  30DEC26   09:15           Other Module Post List")) << job[1];
  }

  const auto yes = kelto("run LDUFEEDS --keys Y");
  EXPECT_EQ(yes.status, 0) << yes.err;
  EXPECT_NE(yes.err.find("This report has 2 references"), std::string::npos) << yes.err;
  EXPECT_EQ(temporary_entries(), 0);
  // The third printing: the balancing line and the missing account each have their block.
  EXPECT_EQ(count_of(read_file(data / "printed" / "JOB-000003.txt"), "*** ERROR ***"), 2);
}

TEST_F(JournalsConfirmationsRoad, TheUnpostedListDeletesItsReportOnlyOnYes) {
  load_sample_books();
  const auto stored = lines_of(read_file(SAMPLE / "UNPST001.RPT"));
  ASSERT_EQ(stored.back(), "$$END\r");
  // Esc keeps the report: the job was not done in full, as for the post list.
  EXPECT_EQ(kelto("run LDRPENDG --to printer --keys Esc").status, 1);
  EXPECT_TRUE(fs::exists(data / "UNPST001.RPT"));

  EXPECT_EQ(kelto("run LDRPENDG --to printer --keys Y").status, 0);
  EXPECT_FALSE(fs::exists(data / "UNPST001.RPT"));
  // Every line but the end mark, as it stands; each page starts with the print-end string,
  // the second after the eject string, and the end strings close the job. Kelto's printer
  // ejects with a form feed and has no end string.
  const auto job = printed_jobs().back();
  std::vector<std::string> want;
  for (std::size_t i = 0; i + 1 < stored.size(); ++i) {
    const auto line = stored[i].substr(0, stored[i].size() - 1);
    if (line.find("Page", 59) != std::string::npos) {
      if (i > 0) want.push_back("\f");
      want.push_back("");
    }
    want.push_back(line);
  }
  want.push_back("\f");
  EXPECT_EQ(job, want);

  // The report is gone: the list says there is nothing to list and asks nothing about it.
  const auto none = kelto("run LDRPENDG --to printer --keys Y");
  EXPECT_EQ(none.status, 1) << none.err;
  EXPECT_NE(none.err.find("There is nothing to list: no unposted entries report waits for "
                          "station 001 (UNPST001.RPT)."),
            std::string::npos)
      << none.err;
  EXPECT_EQ(none.err.find("error"), std::string::npos) << none.err;
  EXPECT_EQ(none.err.find("Did the report print correctly?"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace kelto::journals_road
