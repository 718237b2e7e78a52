// Amount and percentage columns, and the exact totals behind them.
#include "statements/amount_columns.h"

#include <gtest/gtest.h>

#include <functional>

#include "statements/statement_totals.h"

namespace kelto::statements {
namespace {

constexpr SignRule PLAIN{};
constexpr SignRule CREDIT{true, false};
constexpr SignRule RUNNING{false, true};
constexpr NegativeStyle MINUS{false};
constexpr NegativeStyle BRACKETS{true};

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
      {"1234.56", PLAIN, MINUS, "      1,234.56"},
      {"        0.00", CREDIT, MINUS, "          0.00"},
      {"0.00", RUNNING, BRACKETS, "          0.00"},
      // A credit balance in a credit section prints without a sign, a debit one with it.
      {"-120.00", CREDIT, MINUS, "        120.00"},
      {"50.00", CREDIT, MINUS, "         50.00-"},
      {"-100.00", RUNNING, MINUS, "        100.00"},
      {"999999999.99", PLAIN, MINUS, "999,999,999.99"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_statement_amount(c.amount, c.rule, c.style), c.column) << c.amount;
  }
}

TEST(AmountColumnsTest, ComparisonAndWholeDollarColumns) {
  // Too wide with its separators, an amount is given whole without them.
  EXPECT_EQ(format_amount_column("99999999.99", 15, PLAIN, MINUS), " 99,999,999.99");
  EXPECT_EQ(format_amount_column("999999999.99", 15, PLAIN, MINUS), "  999999999.99");
  EXPECT_EQ(format_amount_column("9999999.99", 14, PLAIN, MINUS), " 9,999,999.99");
  EXPECT_EQ(format_amount_column("-12345678.91", 14, PLAIN, MINUS), "  12345678.91-");
  EXPECT_EQ(format_amount_column("999999999.99", 14, PLAIN, MINUS), " 999999999.99");
  EXPECT_EQ(format_amount_column("-20.00", 14, PLAIN, BRACKETS), "       (20.00)");
  EXPECT_EQ(format_amount_column("-20.00", 15, CREDIT, MINUS), "         20.00");

  const std::vector<std::pair<std::string, std::string>> dollars{
      {"124.00", "    124"},       {"-124.00", "    124-"},       {"0.00", "      0"},
      {"12345678.00", "12345678"}, {"100000000.00", "100000000"}, {"123.75", "    123"}};
  for (const auto& [amount, column] : dollars) {
    EXPECT_EQ(format_whole_dollar_column(amount, PLAIN, MINUS), column) << amount;
  }
  EXPECT_EQ(format_whole_dollar_column("-124.00", PLAIN, BRACKETS), "   (124)");
  EXPECT_EQ(format_whole_dollar_column("-124.00", RUNNING, MINUS), "    124");
}

// An amount too wide for "##########,.##" is given whole without its separators where it fits
// so; wider still, it shows "%" and its rightmost figures, so that its sign and a blank beside
// the next column survive in the field its picture gives the column: 17 for the income statement
// and the balance sheet (a blank after it), the column's own width in the comparisons (a blank
// before it).
TEST(AmountColumnsTest, TooWideAmountsKeepTheirSignAndABlankBesideTheNextColumn) {
  const auto statement = [](std::string_view amount, NegativeStyle style) {
    return format_statement_amount(amount, PLAIN, style);
  };
  const auto comparison = [](std::string_view amount, NegativeStyle style) {
    return format_amount_column(amount, 15, PLAIN, style);
  };
  const auto variance = [](std::string_view amount, NegativeStyle style) {
    return format_amount_column(amount, 14, PLAIN, style);
  };
  struct Case {
    std::function<std::string(std::string_view, NegativeStyle)> column;
    std::size_t field;
    std::string amount;
    NegativeStyle style;
    std::string text;
  };
  const std::vector<Case> cases{
      {statement, 17, "-1234567890.12", MINUS, " 1234567890.12-"},
      {statement, 17, "-1234567890.12", BRACKETS, "(1234567890.12)"},
      {statement, 17, "1234567890.12", BRACKETS, " 1234567890.12"},
      {statement, 17, "9999999999.99", MINUS, " 9999999999.99"},
      {statement, 17, "-12345678901.23", MINUS, "12345678901.23-"},
      {statement, 17, "-123456789012.34", MINUS, "%56,789,012.34-"},
      {statement, 17, "-123456789012.34", BRACKETS, "(%56,789,012.34)"},
      {comparison, 15, "-1234567890.12", MINUS, " 1234567890.12-"},
      {comparison, 15, "-1234567890.12", BRACKETS, "(1234567890.12)"},
      {comparison, 15, "1234567890.12", BRACKETS, " 1234567890.12"},
      {comparison, 15, "-123456789012.34", MINUS, " %456789012.34-"},
      {variance, 14, "-1234567890.12", MINUS, " %34567890.12-"},
      {variance, 14, "-1234567890.12", BRACKETS, " (%4567890.12)"},
  };
  for (const auto& c : cases) {
    const auto text = c.column(c.amount, c.style);
    EXPECT_EQ(text, c.text) << c.amount;
    if (text.find('%') != std::string::npos) {
      EXPECT_TRUE(text.size() < c.field || text.front() == ' ') << text;
    }
  }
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
    EXPECT_EQ(format_budget_variance_percent(c.variance, c.base, c.style, true),
              c.six_after_a_mark)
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
