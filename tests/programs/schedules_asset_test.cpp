// LDRASSET as a whole: the options in, the report, the screens and the next program out.
#include <gtest/gtest.h>

#include <sstream>

#include "frame/common_block.h"
#include "frame/navigation.h"
#include "ledger_files/ledger_file_access.h"
#include "schedules/asset_depreciation.h"
#include "schedules_books.h"
#include "support/frame_fixture.h"

namespace kelto {
namespace {

// Year ended 12/31/89, a delivery van acquired 06/87 and new, straight line over 5 years, cost
// 10000, salvage 1000, 6 months in the first year; the output block follows at 63.
constexpr std::string_view VAN = "123189Delivery van        06871987N1 5   10000.00    1000.00 6";

// Runs the depreciation program from a fixed-column options text to its report, messages and next
// program. The constructor first stores the company name and date order that the headings draw on;
// a case then edits a copy of VAN, appends the output letter and calls run. With S the lines are
// read back through report(), with L through printed(). Cases that run more than once call
// start_again first, because notices, outcome and report file outlive a run.
class AssetProgramTest : public testing::ScheduleProgramTest {
 protected:
  AssetProgramTest()
      : ScheduleProgramTest(schedules::asset_depreciation_program(),
                            schedules::run_asset_depreciation_report) {
    ledger_files::ControlRecord control;
    control.set(ledger_files::ControlRecord::CompanyName, "Harbour Lane Joinery");
    testing::make_data_file<ledger_files::ControlFile>(frame, {control});
    // One byte of value 1 selects month-first dates, so the options' 123189 prints as 12/31/89.
    frame::write_parameter(frame.common(), frame::parameter::DATE_ORDER, "\x01");
  }
};

TEST_F(AssetProgramTest, StraightLineScheduleOnTheScreen) {
  const auto next = run(std::string(VAN) + "S");
  EXPECT_EQ(next.name, "KVXSHOWR");
  EXPECT_EQ(frame.common().ReturnProgramName, "KVXOUTPT");
  EXPECT_EQ(frame.common().CurrentProgramName, "LDRASSET");
  // The yearly charge is (10000 - 1000) / 5 = 1800, and 6 months in 1987 make it 900, which pushes
  // the other 900 into a sixth row, 1992. Book value therefore stops at the salvage of 1,000.00.
  // For 1989 the header's prior years are 900 + 1800 = 2700 and its reserve is 2700 + 1800 = 4500.
  const std::vector<std::string> expected{
      "[end]",
      "                             Harbour Lane Joinery                    PAGE  1 ",
      "                             DEPRECIATION SCHEDULE                          ",
      "                              YEAR ENDED 12/31/89                                  ",
      "Kind of Property: Delivery van            Acquired:  06/87        NEW       ",
      "Estimated Useful Life:   5 Years          Investment Credit Year: 1987      ",
      "Method of Depreciation: Straight Line                                                   ",
      " ",
      "     Cost of        Salvage      +-------------- Depreciation -------------+",
      "    Property         Value        Prior Years    Current Year     Reserve   ",
      "  -------------   -------------  -------------  -------------  -------------",
      "      10,000.00        1,000.00       2,700.00       1,800.00       4,500.00",
      " ",
      "                    +-------- Depreciation ------+",
      "            Year     Current Year     Accumulated      Book  Value  ",
      "            ----    -------------    -------------    ------------- ",
      "            1987           900.00           900.00         9,100.00 ",
      "            1988         1,800.00         2,700.00         7,300.00 ",
      "            1989         1,800.00         4,500.00         5,500.00 ",
      "            1990         1,800.00         6,300.00         3,700.00 ",
      "            1991         1,800.00         8,100.00         1,900.00 ",
      "            1992           900.00         9,000.00         1,000.00 ",
      "[eject]",
  };
  EXPECT_EQ(report(), expected);
}

TEST_F(AssetProgramTest, PrintedScheduleHandsOffAndGoesToTheMenu) {
  // Day first when the date order is not 1; a year-ended year outside the schedule prints 0.00.
  frame::write_parameter(frame.common(), frame::parameter::DATE_ORDER, "\x02");
  std::string options(VAN);
  // Offset 4 holds the year digits of the year-ended date, so 123189 becomes 123195. The rows run
  // from 1987 to 1992, which leaves 1995 without one.
  options.replace(4, 2, "95");
  const auto next = run(options + "L");
  EXPECT_EQ(next.name, "GLMENU");
  EXPECT_EQ(frame.common().OptionsString, "");
  const auto lines = printed();
  // The options still carry the date month first; the date order changes only how it is printed.
  EXPECT_EQ(lines[3],
            "                              YEAR ENDED 31/12/95                                  ");
  EXPECT_EQ(lines[11],
            "      10,000.00        1,000.00           0.00           0.00           0.00");
}

TEST_F(AssetProgramTest, TheHeaderPrintsTheYearsFiguresAsItsRowsDo) {
  // Half a year of 999.99 over one year is 499.995, and three years of 1,000.01 leave 1992 with
  // an accumulated 666.673...: each figure of the year ended, printed in the header, is its row's.
  const struct {
    std::string options;
    std::string year;
  } cases[] = {
      {"123126Small press         01262026N1 1     999.99       0.00 6", "2026"},
      {"123192Lathe               01911991N1 3    1000.01       0.00 6", "1992"},
  };
  for (const auto& c : cases) {
    start_again();
    run(c.options + "S");
    const auto lines = report();
    // Stops the case before index 11, the header's figures, is read from a report that came out
    // too short.
    ASSERT_GT(lines.size(), 12u) << c.year;
    // Splits a line at white space and keeps the figures as printed text, commas included, so the
    // comparisons below cover rounding to the cent and not just nearby values.
    const auto figures = [](const std::string& line) {
      std::istringstream in(line);
      std::vector<std::string> found;
      for (std::string figure; in >> figure;) found.push_back(figure);
      return found;
    };
    // Cost, salvage, prior years, current year, reserve.
    const auto header = figures(lines[11]);
    ASSERT_EQ(header.size(), 5u) << lines[11];
    std::vector<std::string> row, before;
    // A schedule row is recognised by four figures with an all-digit year first. That passes over
    // the header's five figures and the dashed rule, which also splits into four.
    for (const auto& line : lines) {
      const auto found = figures(line);
      if (found.size() != 4 || found[0].find_first_not_of("0123456789") != std::string::npos) {
        continue;
      }
      if (found[0] == c.year) row = found;
      // Because row is set first, before stops changing once the wanted year is found and keeps
      // the row just above it. For 2026, the first year of its schedule, it stays empty and prior
      // years must print 0.00.
      if (row.empty()) before = found;
    }
    ASSERT_EQ(row.size(), 4u) << c.year;
    EXPECT_EQ(header[2], before.empty() ? "0.00" : before[2]) << c.year;
    EXPECT_EQ(header[3], row[1]) << c.year;
    EXPECT_EQ(header[4], row[2]) << c.year;
  }
}

TEST_F(AssetProgramTest, RefusedRequestsGoBackToTheOptionsForm) {
  const struct {
    // Counted from 1, as the options' columns are. In VAN the method is at 36, the life at 37-38
    // and the months at 61-62, so "5 7" sets method 5 with a life of 7: inside 1 to 40, yet
    // refused for that method.
    std::size_t position;
    std::string_view text;
    std::string_view second_line;
  } cases[] = {
      {36, "5 7", "Estimated Useful Life value must be 3,5,10 or 15."},
      {61, "13", "the value of No. Months Claimed 1st Year, MUST be between 1 and 12."},
      {37, " 0", "the Estimated Useful Life MUST be between 1 and 40 years."},
      {37, "41", "the Estimated Useful Life MUST be between 1 and 40 years."},
  };
  for (const auto& c : cases) {
    // The last two cases expect the same message, so a notice left by the third would let the
    // fourth pass without giving its own.
    start_again();
    std::string options = std::string(VAN) + "S";
    // The new text overwrites as many characters as it has, so the columns after it stay in place.
    options.replace(c.position - 1, c.text.size(), c.text);
    const auto next = run(options);
    EXPECT_EQ(next.name, "KVXOUTPT") << c.text;
    // The refused options come back unchanged behind the return mark, wrong value included.
    EXPECT_EQ(frame.common().OptionsString, std::string(1, frame::OPTIONS_RETURN_MARK) + options);
    EXPECT_TRUE(testing::noticed(fixture.terminal, c.second_line)) << c.text;
    EXPECT_FALSE(std::filesystem::exists(report_path())) << c.text;
    EXPECT_EQ(frame.station().outcome, frame::OUTCOME_REFUSED);
  }
}

TEST_F(AssetProgramTest, EscEndsTheRowsAndGoesBackToTheOptionsForm) {
  // A look at the keyboard after each row: Esc comes after the third.
  fixture.terminal.polled_keys = {"", "", platform::KEY_ESC};
  const auto next = run(std::string(VAN) + "S");
  EXPECT_EQ(next.name, "KVXOUTPT");
  const auto lines = report();
  // Sixteen lines of headings come before the first year's row. Of the six years only three are
  // listed, and the page is still ejected after Esc.
  const std::vector<std::string> rows(lines.begin() + 16, lines.end());
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "            1987           900.00           900.00         9,100.00 ",
                      "            1988         1,800.00         2,700.00         7,300.00 ",
                      "            1989         1,800.00         4,500.00         5,500.00 ",
                      "[eject]",
                  }));
}

TEST_F(AssetProgramTest, GivingUpAPrinterThatIsNotReadyClosesTheFilesAndGoesToTheMenu) {
  // The printer's path lies in a directory this case does not create. This must come before run,
  // since a new printer makes a new frame.
  fixture.use_printer(fixture.directory / "missing" / "printer.txt");
  fixture.terminal.keys = {platform::KEY_ESC};
  const auto next = run(std::string(VAN) + "L");
  // The frame member was bound when the fixture was built and does not follow the change of
  // printer, so the current frame is fetched again here.
  auto& f = *fixture.frame;
  EXPECT_EQ(next.name, "GLMENU");
  // The close list ran in the first stage without an error, and the print request was emptied.
  EXPECT_EQ(f.RecoveryStage, 1);
  EXPECT_EQ(f.common().OptionsString, "");
}

}  // namespace
}  // namespace kelto
