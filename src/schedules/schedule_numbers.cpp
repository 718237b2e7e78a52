// The schedules' numbers: field values, rounding, cutting to cents, and checked arithmetic.
#include "schedules/schedule_numbers.h"

#include <charconv>
#include <cmath>

#include "frame/decimal_text.h"
#include "frame/errors.h"
#include "frame/picture.h"

namespace kelto::schedules {
namespace {

using frame::RunTimeError;

// Any decimal of up to fifteen significant digits survives a trip through a double, so digits past
// these may be only binary error.
constexpr int CUT_SIGNIFICANT_DIGITS = 15;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value's first fifteen significant digits written out in full, without an exponent.
std::string fifteen_digit_text(double value) {
  char buffer[64];
  // The precision counts digits after the point, hence one less. The conversion rounds at the
  // fifteenth digit, which turns 5.949999999999999 into 5.95000000000000 before anything is cut.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                     std::chars_format::scientific, CUT_SIGNIFICANT_DIGITS - 1);
  const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const auto e = scientific.find('e');
  int exponent = 0;
  // from_chars accepts a minus sign but not a plus, so the plus is stepped over.
  const char* first = scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0);
  std::from_chars(first, scientific.data() + scientific.size(), exponent);
  std::string digits;
  for (const char c : scientific.substr(0, e)) {
    if (is_digit(c)) digits += c;
  }
  std::string text;
  if (exponent < 0) {
    // For 0.05 the exponent is -2, which puts one zero between the point and the digits.
    text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    // A value of 1e15 or more has more whole places than digits; zeros fill them so that the point
    // can be placed.
    if (digits.size() < whole) digits.append(whole - digits.size(), '0');
    text = digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return value < 0 ? "-" + text : text;
}

double value_of(std::string_view text) {
  double value = 0;
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return negative ? -value : value;
}

}  // namespace

// Reading stops at the first character that doesn't fit: "12.5.3" gives 12.5 and "12 5" gives 12.
double field_value(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  text.remove_prefix(first);
  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only digits and a point make a number: "inf" or "nan" is no number at all.
  std::size_t end = 0;
  while (end < text.size() && is_digit(text[end])) ++end;
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && is_digit(text[end])) ++end;
  }
  const auto number = text.substr(0, end);
  // A lone sign or point leaves no digit and counts as 0, the same as a blank field.
  if (number.find_first_of("0123456789") == std::string_view::npos) return 0;
  const double value = value_of(number);
  return negative ? -value : value;
}

double round_half_even(double value) {
  const double nearest = std::round(value);
  // std::round takes halves away from zero, so they are handled by halving first: 2.5 becomes
  // 1.25, rounds to 1 and gives 2, while 3.5 becomes 1.75 and gives 4.
  if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
  return nearest;
}

int round_to_int(double value) { return static_cast<int>(round_half_even(value)); }

double cut_to_decimals(double value, int decimals) {
  // Must come before the text is made, since an infinity or NaN has no digits or exponent to take
  // apart.
  if (!std::isfinite(value)) throw frame::error_in_nothing(frame::ERR_OVERFLOW);
  if (value == 0) return 0;
  std::string text = fifteen_digit_text(value);
  const auto point = text.find('.');
  // Dropping characters cuts toward zero for either sign: -5.957 at two decimals gives -5.95.
  if (text.size() > point + 1 + static_cast<std::size_t>(decimals)) {
    text.resize(point + 1 + static_cast<std::size_t>(decimals));
  }
  return value_of(text);
}

// Nothing is cut to cents here, only the binary error goes. An infinity or NaN comes back
// unchanged, so interest_in_cents applies finite first.
double keep_whole_cents(double value) {
  if (!std::isfinite(value) || value == 0) return value;
  return value_of(fifteen_digit_text(value));
}

std::string print_number(double value) { return frame::number_text(finite(value)); }

std::optional<long long> printed_cents(double value) {
  return frame::plain_amount_cents(frame::round_decimal_text(print_number(value), 2));
}

double divide(double dividend, double divisor) {
  if (divisor == 0) throw frame::error_in_nothing(frame::ERR_DIVISION_BY_ZERO);
  return finite(dividend / divisor);
}

// Both cases are caught before std::pow, whose NaN or infinity would otherwise be reported by
// finite as an overflow.
double power(double base, double exponent) {
  if (base < 0 && exponent != std::trunc(exponent)) {
    throw frame::error_in_nothing(frame::ERR_ILLEGAL_FUNCTION_CALL);
  }
  if (base == 0 && exponent < 0) throw frame::error_in_nothing(frame::ERR_DIVISION_BY_ZERO);
  return finite(std::pow(base, exponent));
}

double natural_log(double value) {
  // Written as a negation so that NaN is refused too. A payment below the first interest makes the
  // ratio in solve_number_of_payments negative and ends here.
  if (!(value > 0)) throw frame::error_in_nothing(frame::ERR_ILLEGAL_FUNCTION_CALL);
  return finite(std::log(value));
}

double finite(double value) {
  if (!std::isfinite(value)) throw frame::error_in_nothing(frame::ERR_OVERFLOW);
  return value;
}

// Expects 0 to 99. PaymentSchedule calls it for the loan's year only and keeps the century: 99
// gives 1900, so its running year 100 is 2000.
int calendar_year(int two_digit_year) {
  return (two_digit_year > 51 ? 1900 : 2000) + two_digit_year;
}

}  // namespace kelto::schedules
