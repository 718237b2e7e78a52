// The schedules' report lines, laid out column by column.
#include "schedules/report_lines.h"

#include <gtest/gtest.h>

#include "schedules/amortization_report.h"
#include "schedules/depreciation_report.h"

namespace kelto::schedules {
namespace {

// Checks the printed lines of two schedules, a loan's amortization and an asset's depreciation,
// against whole expected strings. Each test fills plain structs, hands them to the line builders
// and compares the result blank for blank, with blanks() spelling out the spacing so that a
// shifted column fails. Headers come back as vectors of lines, whose size is asserted before a
// line is indexed.
std::string blanks(std::size_t count) { return std::string(count, ' '); }

TEST(ReportLinesTest, CentringTakesTheEvenColumnAtAHalf) {
  // The start column is 40 less half the text's length, a half going to the even column: 17
  // characters give 40 - 8.5 = 31.5 and so 32, 15 give 32.5 and also 32.
  EXPECT_EQ(centred_print_column(17), 32);  // 31.5
  EXPECT_EQ(centred_print_column(15), 32);  // 32.5
  EXPECT_EQ(centred_print_column(20), 30);
  EXPECT_EQ(centred_print_column(0), 40);
  EXPECT_EQ(printed_page_number(1), " 1 ");
  EXPECT_EQ(place_at_column("abc", 6, "x"), "abc  x");
}

TEST(AmortizationReportTest, HeaderRowsAndTotals) {
  LoanTerms terms;
  terms.loan_amount = 10000;
  terms.rate = 12;
  terms.payment = 888.48;
  terms.payments = 12;
  const auto header = loan_page_header({"Delivery van loan", "", terms}, 1);
  ASSERT_EQ(header.size(), 10u);
  EXPECT_EQ(header[0], blanks(31) + "LOAN AMORTIZATION" + blanks(21) + "Page  1 ");
  EXPECT_EQ(header[1], blanks(31) + "Delivery van loan");
  // An empty second title is still laid out: length 0 centres at column 40, which leaves 39
  // blanks.
  EXPECT_EQ(header[2], blanks(39));
  EXPECT_EQ(header[3], "");
  EXPECT_EQ(header[5], blanks(5) + blanks(10) + "$10,000.00" + blanks(4) + " 12.0000%" + blanks(4) +
                           blanks(10) + "$888.48" + blanks(9) + "   12");
  EXPECT_EQ(header[9], std::string(77, '-'));

  // A month at 12 percent a year is 1 percent: 100 of interest on 10,000, so 788.48 of the payment
  // reduces the loan to 9,211.52.
  const Payment first{"12-15-88", 1, 788.48, 100, 888.48, 9211.52};
  EXPECT_EQ(payment_line(first), "12-15-88    1" + blanks(12) + "788.48" + blanks(8) + "100.00" +
                                     blanks(8) + "888.48" + blanks(10) + "9,211.52");
  // The caption fills 13 positions, as a payment line's date and number do, so the amounts of both
  // lines end at 31, 45 and 59.
  EXPECT_EQ(totals_line(ANNUAL_TOTALS_CAPTION, {788.48, 100, 888.48}),
            "Annual Totals" + blanks(12) + "788.48" + blanks(8) + "100.00" + blanks(8) + "888.48");
  EXPECT_EQ(
      totals_line(FINAL_TOTALS_CAPTION, {10000, 661.75, 10661.75}),
      "FINAL TOTALS " + blanks(9) + "10,000.00" + blanks(8) + "661.75" + blanks(5) + "10,661.75");
}

TEST(DepreciationReportTest, HeaderAndRows) {
  DepreciationHeading heading{"Harbour Lane Joinery",
                              "12/31/89",
                              "Delivery van        ",
                              "06/87",
                              "NEW",
                              5,
                              "1987",
                              "Straight Line",
                              10000,
                              1000,
                              {2700, 1800, 4500}};
  const auto header = depreciation_page_header(heading, 1);
  ASSERT_EQ(header.size(), 15u);
  EXPECT_EQ(header[0], blanks(29) + "Harbour Lane Joinery" + blanks(20) + "PAGE  1 ");
  EXPECT_EQ(header[2], blanks(30) + "YEAR ENDED 12/31/89" + blanks(34));
  EXPECT_EQ(header[3], "Kind of Property: Delivery van         " + blanks(3) + "Acquired:  06/87 " +
                           blanks(7) + "NEW  " + blanks(5));
  EXPECT_EQ(header[4], "Estimated Useful Life:   5 Years" + blanks(10) +
                           "Investment Credit Year: 1987" + blanks(6));
  EXPECT_EQ(header[5], "Method of Depreciation: Straight Line" + blanks(51));
  EXPECT_EQ(header[6], " ");
  EXPECT_EQ(header[10], blanks(6) + "10,000.00" + blanks(8) + "1,000.00" + blanks(7) + "2,700.00" +
                            blanks(7) + "1,800.00" + blanks(7) + "4,500.00");
  // The row prints its values in another order than the initialiser: the third, 9100, goes into
  // the last column.
  EXPECT_EQ(depreciation_row_line({1987, 900, 9100, 900}), blanks(12) + "1987" + blanks(11) +
                                                               "900.00" + blanks(11) + "900.00" +
                                                               blanks(9) + "9,100.00 ");
  // A zero second value gives no line at all, even though the other two amounts are not zero.
  EXPECT_EQ(depreciation_row_line({1999, 0, 316.4, 683.6}), std::nullopt);
}

}  // namespace
}  // namespace kelto::schedules
