// Amounts into two-decimal text, and the marks that keep an overflowed amount out of totals.
#include "frame/amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "frame/decimal_text.h"

namespace kelto::frame {
namespace {

TEST(FormatAmount, TurnsValuesIntoTwoDecimalText) {
  const struct {
    AmountValue value;
    bool commas;
    const char* want;
  } cases[] = {
      // The zero band, and values below one kept well-formed.
      {0.004, false, "0.00"},
      {-0.004, false, "0.00"},
      {0.00499999989, false, "0.00"},
      {-0.0049999999, false, "0.00"},
      {0.1, false, "0.10"},
      {0.5, false, "0.50"},
      {-0.25, false, "-0.25"},
      {-1, false, "-1.00"},
      {0.9999999999999999, false, "1.00"},
      {-0.9999999999999999, false, "-1.00"},
      // The decimals are cut; callers move the value away from zero first.
      {12.3, false, "12.30"},
      {-1234.567, false, "-1234.56"},
      {1234567.891, true, "1,234,567.89"},
      {away_from_zero(2.996), false, "3.00"},
      {away_from_zero(-2.996), false, "-3.00"},
      {away_from_zero(0.0), false, "0.00"},
      // Too wide: whole, marked with "%", never "0.00".
      {999999999.99, true, "999,999,999.99"},
      {9999999999.99, true, "%9,999,999,999.99"},
      {-1234567890, false, "%-1234567890.00"},
      {1e25, false, "%10000000000000000000000000.00"},
  };
  for (const auto& c : cases) {
    const auto text = c.commas ? format_amount_with_commas(c.value) : format_amount(c.value);
    EXPECT_EQ(text, c.want) << c.value;
  }
  EXPECT_THROW(format_amount(std::nan("")), std::domain_error);
  EXPECT_THROW(format_amount_with_commas(std::numeric_limits<double>::infinity()),
               std::domain_error);
}

TEST(AmountOverflowed, KnowsTheMarks) {
  const struct {
    const char* text;
    bool want;
  } cases[] = {
      {"%123", true},        {"  %1.00  ", true}, {"OVERFLOW", true},
      {" OVERFLOW  ", true}, {"123.45", false},   {"-1.00", false},
      {"", false},           {"   ", false},      {"12%", false},
  };
  for (const auto& c : cases) EXPECT_EQ(amount_overflowed(c.text), c.want) << c.text;
}

TEST(AmountOverflowed, ATotalThatMeetsAnOverflowedAmountStaysMarked) {
  std::string total = "        0.00";
  for (const AmountValue value : {100.0, 1e25, 5.0})
    total = decimal_text_arithmetic(DecimalOp::DEC_ADD, total, format_amount(value));
  EXPECT_EQ(total, "OVERFLOW");
  EXPECT_TRUE(amount_overflowed(total));
}

}  // namespace
}  // namespace kelto::frame
