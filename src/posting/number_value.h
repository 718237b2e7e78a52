// The number a text begins with, as the ledger reads numbers typed into records and options: blanks
// in front ignored, an optional sign, digits and a fraction, the rest ignored; no number is 0.
#pragma once

#include <string>
#include <string_view>

namespace kelto::posting {

double leading_number_value(std::string_view text);
// The value rounded half away from zero to a whole number.
long long whole_value(std::string_view text);
// A whole number as the screen prints it: a leading blank, or "-", then the digits.
std::string signed_number_text(long long value);

// An amount of whole cents held as a double, as its number of cents; an amount between cents
// goes to the nearer one.
long long whole_cents(double amount);
// The double nearest the amount of `cents`.
double amount_of_cents(long long cents);

}  // namespace kelto::posting
