// The posted entries report's request: periods filled in, the title, and the checks of the
// periods against the control record with their order of precedence.
#include "journals/posted_report_request.h"

#include <gtest/gtest.h>

namespace kelto::journals {
namespace {

using ledger_files::ControlRecord;
using enum PostedReportError;

// Current period 2612, first open 2609, fiscal year = calendar year, posted months kept from
// 2607 (six months); January 2026 and January 2025 begin fiscal years.
ControlRecord control(std::string_view months_kept = "06", std::string_view oldest = "2607",
                      std::string_view year_end = "12") {
  ControlRecord record;
  record.set(ControlRecord::CurrentPeriod, "2612");
  record.set(ControlRecord::FirstOpenPeriod, "2609");
  record.set(ControlRecord::FiscalYearEndMonth, year_end);
  record.set(ControlRecord::PostedMonthsKept, months_kept);
  record.set(ControlRecord::PostedDataStart, oldest);
  record.set(ControlRecord::YearStartFlags, "000000000001000000000001");
  return record;
}

// Options as the form hands them over: periods MMYY, switches, title, output block at 85.
std::string options(std::string_view from_mmyy, std::string_view through_mmyy,
                    std::string_view title = "") {
  std::string text(107, ' ');
  text.replace(0, from_mmyy.size(), from_mmyy);
  text.replace(4, through_mmyy.size(), through_mmyy);
  text.replace(19, title.size(), title);
  text[84] = 'S';
  return text;
}

TEST(PostedReportRequest, ChecksThePeriodsInTheirOrder) {
  struct Case {
    std::string from, through;
    std::string months_kept, oldest;
    PostedReportError want;
  };
  const std::vector<Case> cases{
      {"1226", "1226", "06", "2607", none},
      {"0926", "1226", "06", "2607", none},
      // Through before from wins over everything else wrong with the range.
      {"0227", "0126", "06", "2607", range_reversed},
      {"0626", "0726", "06", "2607", from_purged},
      {"1226", "0127", "06", "2607", through_in_future},
      // From in the future: the through period is too, and the later test wins.
      {"0127", "0227", "06", "2607", from_in_future},
      // A range wholly purged: the from period's test comes last and wins.
      {"0526", "0626", "06", "2607", from_purged},
      // January 2026 begins a fiscal year: a range may start on it but not run into it.
      {"1225", "0126", "24", "2501", crosses_fiscal_year},
      {"0126", "0326", "24", "2501", none},
      {"1125", "1225", "24", "2501", none},
      // The months kept reach back to 2501, but the posted data only to 2507.
      {"0625", "0725", "24", "2507", from_purged},
      // Crossing the year in months no longer posted: the purge test replaces it.
      {"1225", "0126", "06", "2607", from_purged},
  };
  for (const auto& c : cases) {
    const auto request =
        read_posted_report_request(options(c.from, c.through), control(c.months_kept, c.oldest));
    EXPECT_EQ(request.error, c.want) << c.from << "-" << c.through;
  }
}

TEST(PostedReportRequest, FillsBlankPeriods) {
  struct Case {
    std::string from, through;
    std::string months_kept, oldest;
    std::string want_from, want_through;
    bool defaulted;
  };
  const std::vector<Case> cases{
      // Both blank: the fiscal year's start or the oldest posted month, whichever is later.
      {"", "", "24", "2607", "2607", "2612", true},
      {"", "", "24", "2501", "2601", "2612", true},
      {"1026", "", "24", "2607", "2610", "2610", false},
      {"", "1126", "24", "2607", "2611", "2611", false},
      {"0000", "0000", "24", "2607", "2607", "2612", true},
      // Three months kept, the months below not yet removed: the three the report still takes.
      {"", "", "03", "2601", "2610", "2612", true},
  };
  for (const auto& c : cases) {
    const auto request =
        read_posted_report_request(options(c.from, c.through), control(c.months_kept, c.oldest));
    EXPECT_EQ(request.from, c.want_from) << c.from << "-" << c.through;
    EXPECT_EQ(request.through, c.want_through) << c.from << "-" << c.through;
    EXPECT_EQ(request.defaulted, c.defaulted) << c.from << "-" << c.through;
    EXPECT_EQ(request.error, none);
  }
}

TEST(PostedReportRequest, SlotsCountBackFromTheCurrentPeriod) {
  const auto request = read_posted_report_request(options("0226", "1026"), control("24", "2501"));
  EXPECT_EQ(request.slots.first_open, 4);          // 2609
  EXPECT_EQ(request.slots.from, 11);               // 2602
  EXPECT_EQ(request.slots.through, 3);             // 2610
  EXPECT_EQ(request.slots.fiscal_year_start, 12);  // 2601
  EXPECT_EQ(request.slots.from_year_start, 12);    // 2601
  EXPECT_EQ(request.first_available, "2501");
}

TEST(PostedReportRequest, FiscalYearStartsAfterTheYearEndMonth) {
  EXPECT_EQ(fiscal_year_start_of("2612", 12), "2601");
  EXPECT_EQ(fiscal_year_start_of("2601", 12), "2601");
  // A year ending in November begins in December, of the year before for earlier months.
  EXPECT_EQ(fiscal_year_start_of("2612", 11), "2612");
  EXPECT_EQ(fiscal_year_start_of("2611", 11), "2512");
  EXPECT_EQ(fiscal_year_start_of("2606", 6), "2507");
  EXPECT_EQ(fiscal_year_start_of("2607", 6), "2607");
}

// 01-00 is the first period: months counted back from it stop there instead of wrapping into
// year 99, which as text comes after every month of year 00.
TEST(PostedReportRequest, MonthsBeforeTheFirstPeriodAreTheFirstPeriod) {
  auto record = control("06", "0001", "06");
  record.set(ControlRecord::CurrentPeriod, "0003");
  record.set(ControlRecord::FirstOpenPeriod, "0001");
  record.set(ControlRecord::YearStartFlags, std::string(24, '0'));
  const auto defaulted = read_posted_report_request(options("", ""), record);
  EXPECT_EQ(defaulted.first_available, "0001");
  EXPECT_EQ(defaulted.fiscal_year_start, "0001");
  EXPECT_EQ(defaulted.from, "0001");
  EXPECT_EQ(defaulted.through, "0003");
  EXPECT_EQ(defaulted.error, none);
  EXPECT_EQ(read_posted_report_request(options("0300", "0300"), record).error, none);
  EXPECT_EQ(read_posted_report_request(options("1299", "0300"), record).error, range_reversed);
  EXPECT_EQ(fiscal_year_start_of("0003", 6), "0001");
  EXPECT_EQ(fiscal_year_start_of("0007", 6), "0007");
}

TEST(PostedReportRequest, ClosedMonthsNoteTheHistoricalBalancesInTheTitle) {
  const auto plain = read_posted_report_request(options("1026", "1226", "Quarter four"), control());
  EXPECT_EQ(plain.title, "Quarter four");
  const auto noted = read_posted_report_request(options("0826", "0926", "August"), control());
  EXPECT_EQ(noted.title, "August - Year to Date amounts are based on historical balances");
  const auto alone = read_posted_report_request(options("0826", "0926"), control());
  EXPECT_EQ(alone.title, "Year to Date amounts are based on historical balances");
  // A blank title keeps its first two characters.
  EXPECT_EQ(read_posted_report_request(options("1026", "1226"), control()).title, "  ");
}

TEST(PostedReportRequest, ReadsTheSwitchesAndTheOutputBlock) {
  auto text = options("1226", "1226");
  text.replace(8, 11, "DO1200.00NN");
  text.replace(84, 4, "5002");
  const auto request = read_posted_report_request(text, control());
  EXPECT_TRUE(request.detail);
  EXPECT_TRUE(request.one_account);
  EXPECT_EQ(request.account, "1200.00");
  EXPECT_TRUE(request.leave_out_memo_accounts);
  EXPECT_TRUE(request.history_warning);
  EXPECT_EQ(request.output.destination, '5');
  EXPECT_EQ(request.output.copies, "002");
  const auto summary = read_posted_report_request(options("1226", "1226"), control());
  EXPECT_FALSE(summary.detail || summary.one_account || summary.leave_out_memo_accounts ||
               summary.history_warning);
}

}  // namespace
}  // namespace kelto::journals
