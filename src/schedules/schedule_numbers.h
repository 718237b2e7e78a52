// Numbers as the schedules take, round and cut them: the value of an options field, the nearest
// whole number, figures cut to cents, and arithmetic whose infinite or undefined results are the
// run-time errors (overflow, division by zero, a bad logarithm) rather than printed values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelto::schedules {

// The numeric value of a field's text: leading blanks skipped, then an optional sign, digits and a
// point with more digits, read as far as they go; 0 when the text holds no number.
double field_value(std::string_view text);

// The nearest whole number; a value exactly halfway goes to the even neighbour.
double round_half_even(double value);
int round_to_int(double value);

// The value cut toward zero to `decimals` places. The cut is made on the value's first fifteen
// significant digits, so that a whole-cent result held a hair below itself in binary (a month's
// interest on 1400 at 5.1 % is 5.949999999999999) keeps its cent; a true fraction is still cut.
double cut_to_decimals(double value, int decimals);
inline double cut_to_cents(double value) { return cut_to_decimals(value, 2); }
// The value as read back from its first fifteen significant digits.
double keep_whole_cents(double value);

// The decimal text of a double for a print picture ("5.95", "-1200"), from its shortest exact
// form; the picture rounds it to its own decimals.
std::string print_number(double value);
// The whole cents a picture with two decimals prints for the value (print_number rounded half
// away from zero); nullopt for a value too large for any amount.
std::optional<long long> printed_cents(double value);

// Checked steps: ERR_DIVISION_BY_ZERO for a zero divisor, ERR_ILLEGAL_FUNCTION_CALL for the
// logarithm of a value that is not positive or a negative base raised to a fraction, and
// ERR_OVERFLOW for a result that is not finite.
double divide(double dividend, double divisor);
double power(double base, double exponent);
double natural_log(double value);
double finite(double value);

// The calendar year of a two-digit year as the schedules read one: 52 to 99 are 1952 to 1999,
// 00 to 51 are 2000 to 2051.
int calendar_year(int two_digit_year);

}  // namespace kelto::schedules
