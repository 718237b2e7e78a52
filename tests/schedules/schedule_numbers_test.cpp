// Field values, rounding, the cut to cents and the checked steps of the schedules' arithmetic.
#include "schedules/schedule_numbers.h"

#include <gtest/gtest.h>

#include "frame/errors.h"

namespace kelto::schedules {
namespace {

// Pins the arithmetic under the schedules: reading numbers from field text, rounding, cutting to
// cents, and turning undefined results into numbered run-time errors. The value tests run tables
// of cases and compare doubles exactly, so a result one binary step off fails.
TEST(FieldValueTest, ReadsTheNumberAtTheStartOfTheText) {
  const struct {
    std::string_view text;
    double value;
  } cases[] = {
      {"   12", 12},     {"10000.50   ", 10000.5},
      {" -3.25", -3.25}, {"+7", 7},
      {"", 0},           {"     ", 0},
      {"abc", 0},        {"12x4", 12},
      {".5", 0.5},       {"-", 0},
      {"inf", 0},        {"nan", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(field_value(c.text), c.value) << '"' << c.text << '"';
}

TEST(RoundingTest, HalfwayGoesToTheEvenNeighbour) {
  const struct {
    double value;
    double rounded;
  } cases[] = {{31.5, 32}, {33.5, 34}, {32.5, 32}, {2.4, 2}, {2.6, 3}, {-2.5, -2}, {-3.5, -4}};
  for (const auto& c : cases) EXPECT_EQ(round_half_even(c.value), c.rounded) << c.value;
}

TEST(CutToCentsTest, WholeCentsKeepTheirCentFractionsAreCut) {
  // 1400 x 5.1 / 1200 is 5.95 exactly, held as 5.949999999999999 in binary.
  const double interest = 1400 * (5.1 / 1200);
  // Guards the first case: it proves something only while the product really lies below 5.95,
  // where a plain cut would give 5.94.
  ASSERT_LT(interest, 5.95);
  const struct {
    double value;
    double cut;
  } cases[] = {
      {interest, 5.95}, {888.4878867834, 888.48},
      {0.999, 0.99},    {-2.759, -2.75},  // toward zero
      {4500, 4500},     {0.004, 0},
      {1e-9, 0},        {123456789.129, 123456789.12},
  };
  for (const auto& c : cases) EXPECT_EQ(cut_to_cents(c.value), c.cut) << c.value;
  EXPECT_EQ(cut_to_decimals(12.000452000000019, 5), 12.00045);
}

TEST(CheckedArithmeticTest, UndefinedResultsAreRunTimeErrors) {
  // Runs one step and returns the number of the RunTimeError it throws, or 0 if it throws nothing;
  // an exception of another type passes through and fails the test.
  const auto error_of = [](auto step) {
    try {
      step();
    } catch (const frame::RunTimeError& error) {
      return error.number();
    }
    return 0;
  };
  EXPECT_EQ(error_of([] { divide(1, 0); }), frame::ERR_DIVISION_BY_ZERO);
  EXPECT_EQ(error_of([] { natural_log(0); }), frame::ERR_ILLEGAL_FUNCTION_CALL);
  EXPECT_EQ(error_of([] { natural_log(-1); }), frame::ERR_ILLEGAL_FUNCTION_CALL);
  // 10 to the 400th is beyond the largest double, about 1.8e308.
  EXPECT_EQ(error_of([] { power(10, 400); }), frame::ERR_OVERFLOW);
  EXPECT_EQ(error_of([] { power(-8, 0.5); }), frame::ERR_ILLEGAL_FUNCTION_CALL);
  // The product is already infinity when print_number receives it, so the check for overflow
  // happens at printing too.
  EXPECT_EQ(error_of([] { print_number(1e308 * 10); }), frame::ERR_OVERFLOW);
}

}  // namespace
}  // namespace kelto::schedules
