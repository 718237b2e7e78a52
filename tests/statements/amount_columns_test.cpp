// Amount and percentage columns, and the exact totals behind them.
#include "statements/amount_columns.h"

#include <gtest/gtest.h>

#include <functional>

#include "frame/picture.h"
#include "statements/statement_totals.h"

namespace kelto::statements {
namespace {

constexpr SignRule PLAIN{};
constexpr SignRule CREDIT{true, false};
constexpr SignRule RUNNING{false, true};
constexpr NegativeStyle MINUS{false};
constexpr NegativeStyle BRACKETS{true};

// A column keeps its last position for the sign: "-", ")" or a blank.
TEST(AmountColumnsTest, StatementAmountColumn) {
  struct Case {
    std::string amount;
    SignRule rule;
    NegativeStyle style;
    std::string column;
  };
  const std::vector<Case> cases{
      {"-1234.56", PLAIN, MINUS, "      1,234.56-"},
      {"-1234.56", PLAIN, BRACKETS, "     (1,234.56)"},
      {"1234.56", PLAIN, MINUS, "      1,234.56 "},
      {"        0.00", CREDIT, MINUS, "          0.00 "},
      {"0.00", RUNNING, BRACKETS, "          0.00 "},
      // A credit balance in a credit section prints without a sign, a debit one with it.
      {"-120.00", CREDIT, MINUS, "        120.00 "},
      {"50.00", CREDIT, MINUS, "         50.00-"},
      {"-100.00", RUNNING, MINUS, "        100.00 "},
      {"999999999.99", PLAIN, MINUS, "999,999,999.99 "},
      // Wider than the column, an amount is given whole: its line fits it in.
      {"-123456789012.34", PLAIN, MINUS, "123,456,789,012.34-"},
      {"-123456789012.34", PLAIN, BRACKETS, "(123,456,789,012.34)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_statement_amount(c.amount, c.rule, c.style), c.column) << c.amount;
  }
}

TEST(AmountColumnsTest, ComparisonAndWholeDollarColumns) {
  EXPECT_EQ(format_amount_column("99999999.99", 15, PLAIN, MINUS), " 99,999,999.99 ");
  EXPECT_EQ(format_amount_column("9999999.99", 14, PLAIN, MINUS), " 9,999,999.99 ");
  EXPECT_EQ(format_amount_column("-12345678.91", 14, PLAIN, MINUS), "12,345,678.91-");
  EXPECT_EQ(format_amount_column("999999999.99", 14, PLAIN, MINUS), "999,999,999.99 ");
  EXPECT_EQ(format_amount_column("-20.00", 14, PLAIN, BRACKETS), "       (20.00)");
  EXPECT_EQ(format_amount_column("-20.00", 15, CREDIT, MINUS), "         20.00 ");

  const std::vector<std::pair<std::string, std::string>> dollars{
      {"124.00", "    124"},       {"-124.00", "    124-"},       {"0.00", "      0"},
      {"12345678.00", "12345678"}, {"100000000.00", "100000000"}, {"123.75", "    123"}};
  for (const auto& [amount, column] : dollars) {
    EXPECT_EQ(format_whole_dollar_column(amount, PLAIN, MINUS), column) << amount;
  }
  EXPECT_EQ(format_whole_dollar_column("-124.00", PLAIN, BRACKETS), "   (124)");
  EXPECT_EQ(format_whole_dollar_column("-124.00", RUNNING, MINUS), "    124");
}

// Columns laid as figures into a line of a caption (12), a column of 15 and one of 14 and a
// closing mark: an amount too wide takes the blanks its caption leaves, then gives up its
// separators, then its leftmost figures behind a "%", inside its parentheses; its sign stays and
// a blank parts it from the figure or sign before it, and every column keeps its right edge.
// Without the closing mark the last column ends the line, and runs on rather than lose figures.
TEST(AmountColumnsTest, TooWideAmountsKeepTheirSignAndTheirColumnsRightEdge) {
  const std::string picture = "\\          \\\\             \\\\            \\|";
  const auto line = [&](std::string_view caption, std::string_view first, std::string_view second,
                        NegativeStyle style) {
    return frame::print_using(
        picture,
        {frame::PrintItem::text_item(caption),
         frame::PrintItem::figure_item(format_amount_column(first, 15, PLAIN, style), 0),
         frame::PrintItem::figure_item(format_amount_column(second, 14, PLAIN, style), 0)});
  };
  struct Case {
    std::string caption, first, second;
    NegativeStyle style;
    std::string line;
  };
  const std::vector<Case> cases{
      {"CASH", "-123456789012.34", "-20.00", MINUS, "CASH    123,456,789,012.34-        20.00-|"},
      {"CASH", "-123456789012.34", "-20.00", BRACKETS,
       "CASH   (123,456,789,012.34)       (20.00)|"},
      {"CURRENT ASSETS", "-123456789012.34", "20.00", MINUS,
       "CURRENT ASSE %456789012.34-        20.00 |"},
      {"CURRENT ASSETS", "-123456789012.34", "20.00", BRACKETS,
       "CURRENT ASSE (%56789012.34)        20.00 |"},
      {"CASH", "1234.56", "-1234567890.12", MINUS, "CASH              1,234.56 1234567890.12-|"},
      {"CASH", "-1234.56", "-1234567890.12", MINUS, "CASH              1,234.56- %34567890.12-|"},
      {"CASH", "-1234.56", "-1234567890.12", BRACKETS,
       "CASH             (1,234.56) (%4567890.12)|"},
  };
  for (const auto& c : cases) {
    const auto printed = line(c.caption, c.first, c.second, c.style);
    EXPECT_EQ(printed, c.line) << c.first << " " << c.second;
    EXPECT_EQ(printed.size(), 42u) << printed;
  }
  const auto ending = frame::print_using(
      picture.substr(0, picture.size() - 1),
      {frame::PrintItem::text_item("CASH"),
       frame::PrintItem::figure_item(format_amount_column("-1234.56", 15, PLAIN, MINUS), 0),
       frame::PrintItem::figure_item(format_amount_column("-1234567890.12", 14, PLAIN, MINUS), 0)});
  EXPECT_EQ(ending, "CASH              1,234.56- 1234567890.12-");
}

// The budget comparison's six positions follow the budget's column straight on: after a budget
// ending in "-" or ")" its first position stays blank, and no percentage loses its sign or its
// closing parenthesis; the blanks after the sign give way first, then the tenth.
TEST(AmountColumnsTest, VariancePercentages) {
  struct Case {
    std::string variance, base;
    NegativeStyle style;
    std::string seven, six, six_after_a_mark;
  };
  const std::vector<Case> cases{
      {"50.00", "200.00", MINUS, " 25.0  ", "25.0  ", " 25.0 "},
      {"-50.00", "200.00", MINUS, " 25.0- ", "25.0- ", " 25.0-"},
      {"-50.00", "200.00", BRACKETS, " (25.0)", "(25.0)", "  (25)"},
      {"50.00", "200.00", BRACKETS, "  25.0 ", " 25.0 ", " 25.0 "},
      {"5000.00", "100.00", MINUS, "999.9  ", "999.9 ", " 999.9"},
      {"5000.00", "100.00", BRACKETS, " 999.9 ", " 999.9", " 999.9"},
      {"5000.00", "-100.00", MINUS, "999.9- ", "999.9-", " 999- "},
      {"5000.00", "-100.00", BRACKETS, "(999.9)", " (999)", " (999)"},
      {"-100.00", "100.00", MINUS, "100.0- ", "100.0-", " 100- "},
      {"123.49", "1000.00", MINUS, " 12.3  ", "12.3  ", " 12.3 "},  // 12.349 is cut
      {"12.10", "100.00", MINUS, " 12.1  ", "12.1  ", " 12.1 "},
      // 29.00 over 100.00 is exactly 29 percent, though 0.29 x 100 falls below it in binary.
      {"29.00", "100.00", MINUS, " 29.0  ", "29.0  ", " 29.0 "},
      {"-0.04", "1000.00", MINUS, "  0.0  ", " 0.0  ", " 0.0  "},  // -0.004 percent: no sign
      {"-20.00", "-100.00", MINUS, " 20.0  ", "20.0  ", " 20.0 "},
      {"20.00", "0.00", MINUS, "       ", "      ", "      "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_variance_percent(c.variance, c.base, c.style), c.seven) << c.variance;
    EXPECT_EQ(format_budget_variance_percent(c.variance, c.base, c.style, false), c.six)
        << c.variance;
    EXPECT_EQ(format_budget_variance_percent(c.variance, c.base, c.style, true), c.six_after_a_mark)
        << c.variance;
  }
}

TEST(AmountColumnsTest, PercentagesOfABase) {
  EXPECT_EQ(percentage_of_base("1234.56", "10000.00"), "12.35");
  EXPECT_EQ(percentage_of_base("-1234.56", "10000.00"), "12.35");
  EXPECT_EQ(percentage_of_base("5.00", "0.00"), "0");
  EXPECT_EQ(percentage_of_base("100000.00", "10000.00"), "999.99");
  EXPECT_EQ(percentage_of_base("99999.99", "10000.00"), "999.99");
  EXPECT_EQ(percentage_of_base("2.00", "3.00"), "66.67");
  // An amount or a base that overflowed has no percentage; the column is left blank.
  EXPECT_EQ(percentage_of_base("OVERFLOW", "10000.00"), std::nullopt);
  EXPECT_EQ(percentage_of_base("1234.56", "OVERFLOW"), std::nullopt);
  EXPECT_EQ(percentage_of_base("%34,567,890.12", "10000.00"), std::nullopt);
  EXPECT_EQ(format_percentage_of_base("1234.56", "10000.00"), " 12.35");
  EXPECT_EQ(format_percentage_of_base("5.00", "0.00"), "  0.00");
  EXPECT_EQ(format_percentage_of_base("OVERFLOW", "10000.00"), "      ");
  EXPECT_EQ(format_percentage_of_base("1234.56", "OVERFLOW"), "      ");
}

TEST(StatementTotalsTest, SummedAmountsAreMovedHalfACentThenCut) {
  StatementTotals totals(1);
  totals.add_summed(1, 1234.564);  // 1234.569 is cut to 1234.56
  totals.add_summed(1, -0.006);    // -0.011 is cut to -0.01
  totals.add_summed(1, 0.004);     // 0.009 cuts to 0.00
  EXPECT_EQ(totals.at(LineLevel::account, 1), "1234.55");
  totals.carry_account();
  totals.carry_account();
  EXPECT_EQ(totals.at(LineLevel::running, 1), "2469.10");
  totals.clear(LineLevel::section);
  EXPECT_EQ(totals.at(LineLevel::section, 1), ZERO_TOTAL);
  EXPECT_TRUE(is_zero_amount("        0.00"));
  EXPECT_FALSE(is_zero_amount("OVERFLOW"));
}

}  // namespace
}  // namespace kelto::statements
