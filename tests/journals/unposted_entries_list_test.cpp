// The unposted entries list: the stored report copied page by page, the confirmation after each
// printing with what becomes of the report file, and reports that cannot be printed whole.
#include "journals/unposted_entries_list.h"

#include <fstream>

#include "frame/errors.h"
#include "journal_books.h"
#include "journals/report_lines.h"

namespace kelto::journals {
namespace {
using namespace lines;

// A heading line with "Page" at column 70 and its number from column 75.
std::string page_heading(int page) {
  return "  29DEC26  17:20" + blanks(10) + "Unposted Journal Entries List" + blanks(14) +
         "Page   " + std::to_string(page);
}

class UnpostedEntriesListTest : public JournalBooks {
 public:
  UnpostedEntriesListTest() {
    auto& common = frame().common();
    common.PrintEjectString = "<EJECT>";
    common.PrintEndString = "<END>";
  }
  std::filesystem::path report_file() const { return fixture.directory / "UNPST001.RPT"; }
  void write_report(const std::vector<std::string>& lines, std::string_view line_end = "\r\n") {
    std::ofstream file(report_file(), std::ios::binary);
    for (const auto& line : lines) file << line << line_end;
  }
  frame::NextProgram run_list(std::deque<std::string> keys) {
    fixture.terminal.keys = std::move(keys);
    return run(unposted_entries_list_program(), run_unposted_entries_printout, "L");
  }
  int printed_jobs() const {
    int jobs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixture.directory / "printed")) {
      jobs += entry.path().extension() == ".txt";
    }
    return jobs;
  }
  bool asked() const {
    for (const auto& notice : fixture.terminal.notices) {
      if (notice == "Did the report print correctly?   (Y/N)") return true;
    }
    return false;
  }
};

const std::vector<std::string> TWO_PAGES{
    page_heading(1),
    "000227  PC11  11/17/26  11-26   NORMAL        Credit note - November",
    "Page one mentions a Page before column 60",
    page_heading(2),
    "          11 entries waiting to be posted            179,928.94",
    "$$END",
    "written after the end and never printed",
};

TEST_F(UnpostedEntriesListTest, CopiesThePagesAndDeletesTheFileOnYes) {
  write_report(TWO_PAGES);
  EXPECT_EQ(run_list({"y"}).name, "GLMENU");
  const std::vector<std::string> want{
      "<END>",  // the first page starts without an eject
      page_heading(1),
      "000227  PC11  11/17/26  11-26   NORMAL        Credit note - November",
      "Page one mentions a Page before column 60",
      "<EJECT>",
      "<END>",
      page_heading(2),
      "          11 entries waiting to be posted            179,928.94",
      "<END><EJECT>"};
  EXPECT_EQ(printed_lines(), want);
  EXPECT_TRUE(asked());
  EXPECT_FALSE(std::filesystem::exists(report_file()));
  EXPECT_EQ(frame().common().OptionsString, "");
}

TEST_F(UnpostedEntriesListTest, NoPrintsAgainAndEscKeepsTheFile) {
  // Lines may end with LF alone; a key other than Y, N or Esc only beeps.
  write_report(TWO_PAGES, "\n");
  EXPECT_EQ(run_list({"n", "x", platform::KEY_ENTER, platform::KEY_ESC}).name, "GLMENU");
  EXPECT_EQ(printed_jobs(), 2);
  EXPECT_EQ(printed_lines().size(), 9u);
  EXPECT_EQ(fixture.terminal.beeps, 2);
  EXPECT_TRUE(std::filesystem::exists(report_file()));
}

TEST_F(UnpostedEntriesListTest, TheEndLineStillStartsItsPage) {
  write_report({"$$END" + blanks(64) + "Page   3"});
  run_list({"N", "Y"});
  EXPECT_EQ(printed_lines(), (std::vector<std::string>{"<EJECT>", "<END>", "<END><EJECT>"}));
  EXPECT_EQ(printed_jobs(), 2);
  EXPECT_FALSE(std::filesystem::exists(report_file()));
}

TEST_F(UnpostedEntriesListTest, StoppedPrintingStillAsksAndYesStillDeletes) {
  write_report(TWO_PAGES);
  fixture.terminal.polled_keys = {"", platform::KEY_ESC};
  run_list({"Y"});
  // Stopped before the second line: the first was printed, no note, the end strings.
  EXPECT_EQ(printed_lines(), (std::vector<std::string>{"<END>", page_heading(1), "<END><EJECT>"}));
  EXPECT_FALSE(std::filesystem::exists(report_file()));
  EXPECT_EQ(frame().station().outcome, frame::OUTCOME_REFUSED);
}

// The question stands after the error while there is a report to ask about.
TEST_F(UnpostedEntriesListTest, AReportThatCannotBePrintedWholeIsAnErrorYetTheQuestionStands) {
  struct Case {
    std::string what;
    bool file_there;
    std::string key;
    std::string error_words;
    bool kept;
  };
  const std::vector<Case> cases{
      {"no end line, Esc", true, platform::KEY_ESC, "ended before its end mark", true},
      {"no end line, Y", true, "Y", "ended before its end mark", false},
  };
  struct FreshBooks final : UnpostedEntriesListTest {
    void TestBody() override {}
  };
  for (const auto& c : cases) {
    FreshBooks test;
    if (c.file_there) test.write_report({page_heading(1), "a line and no end"});
    // The first key dismisses the error screen, the second answers the question if it is asked.
    EXPECT_EQ(test.run_list({"x", c.key}).name, "GLMENU") << c.what;
    EXPECT_EQ(test.frame().station().outcome, frame::OUTCOME_ERROR) << c.what;
    bool described = false;
    for (const auto& notice : test.fixture.terminal.notices) {
      described = described || notice.find(c.error_words) != std::string::npos;
    }
    EXPECT_TRUE(described) << c.what;
    EXPECT_EQ(test.asked(), c.file_there) << c.what;
    EXPECT_EQ(std::filesystem::exists(test.report_file()), c.kept) << c.what;
  }
}

// No stored report: nothing to list, which is said, and neither an error nor a question.
TEST_F(UnpostedEntriesListTest, NoStoredReportIsSaidToLeaveNothingToList) {
  std::filesystem::remove(report_file());
  EXPECT_EQ(run_list({"Y"}).name, "GLMENU");
  EXPECT_EQ(frame().station().outcome, frame::OUTCOME_REFUSED);
  bool said = false;
  for (const auto& notice : fixture.terminal.notices) {
    said = said || notice.starts_with(
                       "There is nothing to list: no unposted entries report "
                       "waits for station 001 (UNPST001.RPT).");
  }
  EXPECT_TRUE(said);
  EXPECT_FALSE(asked());
  EXPECT_FALSE(std::filesystem::exists(fixture.directory / "printed"));
}

TEST(ExamineReportLine, FindsTheEndAndThePageStarts) {
  struct Case {
    std::string line;
    ReportLineMarks want;
  };
  const std::vector<Case> cases{
      {"$$END", {true, false, 0}},
      {"$$ENDING", {true, false, 0}},
      {" $$END", {false, false, 0}},
      {blanks(58) + "Page   2", {false, false, 0}},  // column 59
      {blanks(59) + "Page", {false, true, 0}},       // column 60
      {blanks(69) + "Page   12", {false, true, 12}},
      {blanks(69) + "Page  2.6", {false, true, 3}},
      // The number after the word, whatever its width.
      {blanks(69) + "Page 100", {false, true, 100}},
      {blanks(69) + "Page 1001", {false, true, 1001}},
      {blanks(60) + "Pages of Page   7", {false, true, 7}},
  };
  for (const auto& c : cases) {
    const auto got = examine_report_line(c.line);
    EXPECT_EQ(got.end, c.want.end) << c.line;
    EXPECT_EQ(got.page_start, c.want.page_start) << c.line;
    EXPECT_EQ(got.page_number, c.want.page_number) << c.line;
  }
}

}  // namespace
}  // namespace kelto::journals
