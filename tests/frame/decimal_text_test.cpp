// Decimal text arithmetic: exact sums, one rounding, the overflow limit and its marks.
#include "frame/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace kelto::frame {
namespace {

constexpr auto ADD = DecimalOp::DEC_ADD;
constexpr auto SUB = DecimalOp::DEC_SUBTRACT;
constexpr auto MUL = DecimalOp::DEC_MULTIPLY;

struct ArithmeticCase {
  DecimalOp op;
  const char* first;
  const char* second;
  int decimals;
  const char* want;
};

TEST(DecimalTextArithmetic, WorkedCases) {
  const ArithmeticCase cases[] = {
      // Blanks, leading zeros, alignment and rounding half away from zero.
      {ADD, "        0.00", "        0.00", 2, "0.00"},
      {ADD, "   12.50", "7.25", 2, "19.75"},
      {SUB, "10.00", "12.50", 2, "-2.50"},
      {ADD, "1.005", "0", 2, "1.01"},
      {ADD, "-1.005", "0", 2, "-1.01"},
      {ADD, "-1.004", "0", 2, "-1.00"},
      {SUB, "0.05", "0.01", 2, "0.04"},
      {ADD, "", ".", 2, "0.00"},
      {ADD, "-0.50 ", "0.25", 2, "-0.25"},
      {ADD, "5", "3", 2, "8.00"},
      {ADD, ".5", "0", 2, "0.50"},
      {ADD, "-.5", "0", 2, "-0.50"},
      {ADD, "0012.345", "0.001", 2, "12.35"},
      // The sum is formed exactly and rounded once: each operand alone would round to 0.00.
      {ADD, "0.004", "0.001", 2, "0.01"},
      {ADD, "0.0049", "0.0049", 2, "0.01"},
      // A product counts the decimals of both operands before it is rounded.
      {MUL, "1.5", "2.25", 2, "3.38"},
      {MUL, "2", "3", 2, "6.00"},
      {MUL, "0.05", "0.1", 2, "0.01"},
      {MUL, "-0.05", "0.1", 2, "-0.01"},
      {MUL, "12345678.90", "1.10", 2, "13580246.79"},
      {MUL, "1000000.00", "1000000.00", 2, "1000000000000.00"},
      // Exact beyond 2^53 cents, where a double cannot hold every cent.
      {ADD, "90071992547409.93", "0.01", 2, "90071992547409.94"},
      {ADD, "99999999999999.97", "0.01", 2, "99999999999999.98"},
      {SUB, "123456789012345678901234567890.00", "123456789012345678901234567889.99", 2, "0.01"},
      // The limit: 10^16 units of the last decimal.
      {ADD, "99999999999999.99", "0", 2, "99999999999999.99"},
      {ADD, "99999999999999.99", "0.01", 2, "OVERFLOW"},
      {SUB, "-99999999999999.99", "0.01", 2, "OVERFLOW"},
      // An overflowed operand never counts as 0.
      {ADD, "OVERFLOW", "1.00", 2, "OVERFLOW"},
      {SUB, "1.00", "  OVERFLOW  ", 2, "OVERFLOW"},
      {MUL, "%1234567890.00", "1", 2, "OVERFLOW"},
      {ADD, "   %12.00", "0", 2, "OVERFLOW"},
      // A zero never carries a "-".
      {SUB, "-12.00", "-12.00", 2, "0.00"},
      {ADD, "-0.004", "0", 2, "0.00"},
      {SUB, "0", "0.004", 2, "0.00"},
      {MUL, "-0.001", "1", 2, "0.00"},
      // Malformed operands are read up to the first character that cannot continue a number.
      {ADD, "12x", "1", 2, "13.00"},
      {ADD, "abc", "1.50", 2, "1.50"},
      {ADD, "1 2", "0", 2, "1.00"},
      {ADD, "+5", "0", 2, "5.00"},
      // Amounts as the ledger writes them, and a blank one.
      {ADD, "  -0.05", "0.04", 2, "-0.01"},
      {SUB, "", "7.25", 2, "-7.25"},
      {ADD, "1234567890123.45", "-0.45", 2, "1234567890123.00"},
      {SUB, "0.10", "0.1", 2, "0.00"},
      // Other numbers of decimals.
      {ADD, "2.5", "0", 0, "3"},
      {ADD, "-2.5", "0", 0, "-3"},
      {ADD, "1.5", "0", 4, "1.5000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decimal_text_arithmetic(c.op, c.first, c.second, c.decimals), c.want)
        << static_cast<int>(c.op) << " [" << c.first << "] [" << c.second << "]";
}

TEST(RoundDecimalText, RoundsExactlyWithoutLimit) {
  const struct {
    const char* text;
    int decimals;
    const char* want;
  } cases[] = {
      {"1.005", 2, "1.01"},
      {"-0.004", 2, "0.00"},
      {"12.5", 0, "13"},
      {"-12.5", 0, "-13"},
      {"  0012.345  ", 2, "12.35"},
      {"7", 2, "7.00"},
      {"123456789012345678.125", 2, "123456789012345678.13"},
      {"10000000000000000.00", 2, "10000000000000000.00"},
      {"  -000012.50", 2, "-12.50"},
      {"-0.00", 2, "0.00"},
      {"OVERFLOW", 2, "OVERFLOW"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(round_decimal_text(c.text, c.decimals), c.want) << c.text << " " << c.decimals;
}

TEST(DecimalTextOf, RoundsTheShortestFormOfTheDouble) {
  const struct {
    double value;
    int decimals;
    const char* want;
  } cases[] = {
      {5.95, 2, "5.95"},  // held as 5.9499999999999992894572642398998...
      {0.1 + 0.2, 2, "0.30"}, {2.675, 2, "2.68"},       {-2.675, 2, "-2.68"},
      {12.344, 2, "12.34"},   {2.0 / 3.0, 4, "0.6667"}, {1234.5, 0, "1235"},
      {-0.001, 2, "0.00"},    {-0.0, 2, "0.00"},        {1e20, 2, "100000000000000000000.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decimal_text_of(c.value, c.decimals), c.want) << c.value << " " << c.decimals;
}

TEST(DecimalTextOf, RefusesValuesThatAreNotNumbers) {
  EXPECT_THROW(decimal_text_of(std::nan(""), 2), std::domain_error);
  EXPECT_THROW(decimal_text_of(std::numeric_limits<double>::infinity(), 2), std::domain_error);
  EXPECT_THROW(decimal_text_of(-std::numeric_limits<double>::infinity(), 2), std::domain_error);
}

// Whole cents are read only from amounts as the ledger writes them, and written back as the
// arithmetic writes its results.
TEST(PlainAmountCents, ReadsOnlyAmountsAsTheLedgerWritesThem) {
  const struct {
    const char* text;
    std::optional<long long> cents;
  } cases[] = {
      {"  -12.34 ", -1234}, {"", 0},         {"   ", 0},
      {"0.05", 5},          {"12.3", {}},    {"12.345", {}},
      {"1,000.00", {}},     {"+1.00", {}},   {"--1.00", {}},
      {"OVERFLOW", {}},     {"%123.45", {}}, {"99999999999999.99", 9999999999999999},
  };
  for (const auto& c : cases) EXPECT_EQ(plain_amount_cents(c.text), c.cents) << c.text;
  for (const long long cents : {0LL, 5LL, -5LL, 100LL, -123456LL, 9999999999999999LL}) {
    const auto text = cents_amount_text(cents);
    EXPECT_EQ(text, decimal_text_arithmetic(DecimalOp::DEC_ADD, text, "0.00")) << cents;
    EXPECT_EQ(plain_amount_cents(text), cents) << text;
  }
  EXPECT_EQ(cents_amount_text(-5), "-0.05");
  EXPECT_EQ(cents_amount_text(123456), "1234.56");
}

}  // namespace
}  // namespace kelto::frame
