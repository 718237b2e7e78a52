// LDRAMORT as a whole: the options in, the report, the screens and the next program out.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "frame/navigation.h"
#include "schedules/loan_amortization.h"
#include "schedules_books.h"
#include "support/frame_fixture.h"

namespace kelto {
namespace {

std::string field(std::string_view text, std::size_t width) {
  std::string padded(text.substr(0, width));
  padded.resize(width, ' ');
  return padded;
}

// The loan's options as the options form hands them on: each term right-aligned in its field.
std::string loan_options(std::string_view amount, std::string_view payment, std::string_view rate,
                         std::string_view payments, std::string_view per_year,
                         std::string_view destination = "S") {
  const auto right = [](std::string_view text, std::size_t width) {
    return std::string(width - text.size(), ' ') + std::string(text);
  };
  return field("Delivery van loan", 40) + field("", 40) + right(amount, 12) + right(payment, 10) +
         right(rate, 6) + right(payments, 3) + right(per_year, 2) + "111588" +
         field(destination, 23);
}

class LoanProgramTest : public testing::ScheduleProgramTest {
 protected:
  LoanProgramTest()
      : ScheduleProgramTest(schedules::loan_amortization_program(),
                            schedules::run_loan_amortization) {}
};

TEST_F(LoanProgramTest, PaymentSolvedAndTheWholeScheduleForTheScreen) {
  const auto next = run(loan_options("10000.00", "", "12.0", "12", "12"));
  EXPECT_EQ(next.name, "KVXSHOWR");
  EXPECT_EQ(frame.common().ReturnProgramName, "KVXOUTPT");
  EXPECT_EQ(frame.common().HandOverCode, "2");
  const std::vector<std::string> expected{
      "[end]",
      "                               LOAN AMORTIZATION                     Page  1 ",
      "                               Delivery van loan",
      "                                       ",
      "",
      "              Loan Amount       Rate         Payment Amount       Payments",
      "               $10,000.00     12.0000%              $888.48            12",
      "",
      "-- Payment --                                       *Total*            Loan",
      "  Date    No.         Principal      Interest       Payment           Balance",
      std::string(77, '-'),
      "12-15-88    1            788.48        100.00        888.48          9,211.52",
      "Annual Totals            788.48        100.00        888.48",
      "",
      "01-15-89    2            796.37         92.11        888.48          8,415.15",
      "02-15-89    3            804.33         84.15        888.48          7,610.82",
      "03-15-89    4            812.38         76.10        888.48          6,798.44",
      "04-15-89    5            820.50         67.98        888.48          5,977.94",
      "05-15-89    6            828.71         59.77        888.48          5,149.23",
      "06-15-89    7            836.99         51.49        888.48          4,312.24",
      "07-15-89    8            845.36         43.12        888.48          3,466.88",
      "08-15-89    9            853.82         34.66        888.48          2,613.06",
      "09-15-89   10            862.35         26.13        888.48          1,750.71",
      "10-15-89   11            870.98         17.50        888.48            879.73",
      "11-15-89   12            879.73          8.79        888.52              0.00",
      "Annual Totals          9,211.52        561.80      9,773.32",
      "",
      "FINAL TOTALS          10,000.00        661.80     10,661.80",
      "[eject]",
  };
  EXPECT_EQ(report(), expected);
}

// The heading's count is the count of the rows under it. Cut to cents each month, the interest
// on 10,000 at 12.5 % leaves 104.17 a little more principal than the closed form's 998.75
// payments reckon with, and 917 repay it (916 x 104.17 + 41.80 = 95,461.52). A payment of 2,000
// on twelve given pays it in six.
TEST_F(LoanProgramTest, TheHeadingCountsThePaymentsTheScheduleMakes) {
  const struct {
    std::string options, terms, last_row, final_totals;
  } cases[] = {
      {loan_options("10000.00", "104.17", "12.5", "", "12"),
       "               $10,000.00     12.5000%              $104.17           917",
       "04-15-65  917             41.37          0.43         41.80              0.00",
       "FINAL TOTALS          10,000.00     85,461.52     95,461.52"},
      {loan_options("10000.00", "2000.00", "12.0", "12", "12"),
       "               $10,000.00     12.0000%            $2,000.00             6",
       "05-15-89    6            308.08          3.08        311.16              0.00",
       "FINAL TOTALS          10,000.00        311.16     10,311.16"},
  };
  for (const auto& c : cases) {
    start_again();
    run(c.options);
    const auto lines = report();
    ASSERT_GT(lines.size(), 14u);
    EXPECT_EQ(lines[6], c.terms);
    std::vector<std::string> rows;
    for (const auto& line : lines) {
      if (line.size() > 8 && line[0] != '-' && line[2] == '-' && line[5] == '-')
        rows.push_back(line);
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), c.last_row);
    EXPECT_EQ(lines[lines.size() - 2], c.final_totals);
  }
}

TEST_F(LoanProgramTest, PrintedScheduleHandsOffAndGoesToTheMenu) {
  // One payment a year: no annual totals rows, the final totals hold every payment.
  const auto next = run(loan_options("1000.00", "600.00", "10.0", "2", " 1", "L"));
  EXPECT_EQ(next.name, "GLMENU");
  EXPECT_EQ(frame.common().OptionsString, "");
  const auto lines = printed();
  // 1000 x 12 x 10 / 1200 = 100 interest; then 500 + 50 is below 600: the last payment.
  const std::vector<std::string> rows(lines.begin() + 11, lines.end());
  EXPECT_EQ(rows,
            (std::vector<std::string>{
                "11-15-89    1            500.00        100.00        600.00            500.00",
                "11-15-90    2            500.00         50.00        550.00              0.00",
                "FINAL TOTALS           1,000.00        150.00      1,150.00",
                "[eject]",
            }));
}

TEST_F(LoanProgramTest, RefusalsAndFailedSolvesGoBackToTheOptionsForm) {
  constexpr auto refused = frame::OUTCOME_REFUSED;
  const struct {
    std::string options;
    std::string_view text;
    int outcome;
  } cases[] = {
      {loan_options("10000.00", "", "", "12", "12"), "Insufficient data.", refused},
      {loan_options("10000.00", "50.00", "12.0", "12", "12"),
       "Payment amount must be greater than the first installment of interest.", refused},
      {loan_options("10000.00", "-888.49", "12.0", "12", "12"), "may not be negative.", refused},
      {loan_options("1000.00", "900.00", "", "12", "12"), "Calculated Interest rate is too large",
       frame::OUTCOME_ERROR},
      {loan_options("", "600.00", "12.0", "1", "12"), "Payment Amount is greater than the loan",
       refused},
      // No rate makes twelve payments of 800 repay 10,000, and 1,389 payments are more than a
      // schedule numbers: neither is answered with a schedule ending in a larger last payment.
      {loan_options("10000.00", "800.00", "", "12", "12"),
       "The payments do not repay the loan even at no interest.", refused},
      {loan_options("1000000.00", "10000.01", "12.0", "", "12"),
       "Calculated no. of payments is too large to handle.", refused},
  };
  for (const auto& c : cases) {
    start_again();
    const auto next = run(c.options);
    EXPECT_EQ(next.name, "KVXOUTPT") << c.text;
    EXPECT_EQ(frame.common().OptionsString, std::string(1, frame::OPTIONS_RETURN_MARK) + c.options);
    EXPECT_TRUE(testing::noticed(fixture.terminal, c.text)) << c.text;
    // A failed solve opened the report output and closed it empty.
    EXPECT_EQ(testing::file_text(report_path()), "") << c.text;
    EXPECT_EQ(frame.station().outcome, c.outcome) << c.text;
  }
}

TEST_F(LoanProgramTest, ARefusalForThePrinterTakesTheReportsOwnRoadToTheMenu) {
  const auto options = loan_options("10000.00", "", "", "12", "12", "L");
  const auto next = run(options);
  EXPECT_EQ(next.name, "GLMENU");
  EXPECT_TRUE(testing::noticed(fixture.terminal, "Insufficient data."));
  EXPECT_EQ(frame.common().OptionsString, "");
  EXPECT_EQ(frame.station().outcome, frame::OUTCOME_REFUSED);
}

TEST_F(LoanProgramTest, EscEndsThePaymentRowsButNotTheTotals) {
  // The first poll sees nothing, the second (after payment 1) sees nothing, the third Esc.
  fixture.terminal.polled_keys = {"", "", platform::KEY_ESC};
  const auto next = run(loan_options("10000.00", "888.48", "12.0", "12", "12"));
  EXPECT_EQ(next.name, "KVXOUTPT");
  const auto lines = report();
  const std::vector<std::string> rows(lines.begin() + 11, lines.end());
  EXPECT_EQ(rows,
            (std::vector<std::string>{
                "12-15-88    1            788.48        100.00        888.48          9,211.52",
                "Annual Totals            788.48        100.00        888.48",
                "",
                "01-15-89    2            796.37         92.11        888.48          8,415.15",
                "Annual Totals            796.37         92.11        888.48",
                "",
                "FINAL TOTALS           1,584.85        192.11      1,776.96",
                "[eject]",
            }));
}

TEST_F(LoanProgramTest, LongScheduleBreaksPagesAndAnswersAtOnce) {
  const auto begun = std::chrono::steady_clock::now();
  run(loan_options("100000.00", "", "6.0", "999", "12"));
  const auto took = std::chrono::steady_clock::now() - begun;
  EXPECT_LT(took, std::chrono::milliseconds(400));
  const auto lines = report();
  // 10 header lines and 51 more a page: payment 1, two lines of 1988's totals, then 14 lines a
  // year for 1989 to 1991 (45), and January to June 1992 (payments 38 to 43) fill page 1.
  EXPECT_EQ(lines[61].substr(0, 13), "06-15-92   43");
  EXPECT_EQ(lines[62], "[eject][end]");
  EXPECT_EQ(lines[63].substr(69), "Page  2 ");
  EXPECT_EQ(lines[73].substr(0, 13), "07-15-92   44");
}

}  // namespace
}  // namespace kelto
