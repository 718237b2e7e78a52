// Amounts as they are printed: an AmountValue turned into two-decimal text, with a zero band
// and, for the commas picture, thousands separators.
#pragma once

#include <string>
#include <string_view>

namespace kelto::frame {

using AmountValue = double;

// 0.005 held in single precision, as the zero band's edge.
inline constexpr double AMOUNT_ROUNDING = static_cast<double>(0.005f);

// "##########.##" and "##########,.##" without leading blanks; the decimals are cut, not rounded
// (callers move the value with away_from_zero first). A value within the zero band is "0.00", and
// a zero never carries a "-". An amount too wide comes back whole with "%" in front; it never
// becomes "0.00". Throws std::domain_error for an infinite or NaN value.
std::string format_amount(AmountValue value);
std::string format_amount_with_commas(AmountValue value);

// True when an amount text could not be laid into its picture (it carries the "%" mark) or is
// the "OVERFLOW" of a total, so that no total takes it as a number.
bool amount_overflowed(std::string_view text);

// The value moved 0.005 away from zero (zero itself moves down), as the statements do before
// formatting to cents.
AmountValue away_from_zero(AmountValue value);

}  // namespace kelto::frame
