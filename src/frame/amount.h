// Amounts as they are printed: an AmountValue turned into two-decimal text, with a zero band
// and, for the commas picture, thousands separators.
#pragma once

#include <string>

namespace kelto::frame {

using AmountValue = double;

// 0.005 held in single precision, as the zero band's edge.
inline constexpr double AMOUNT_ROUNDING = static_cast<double>(0.005f);

// "##########.##" and "##########,.##". An amount too wide keeps its "%" mark; it never becomes
// "0.00" (only a value within the zero band does).
std::string format_amount(AmountValue value);
std::string format_amount_with_commas(AmountValue value);

// True when an amount text could not be laid into its picture (it carries the "%" mark), so
// that no total takes it as a number.
bool amount_overflowed(std::string_view text);

// The value moved 0.005 away from zero, as the statements do before formatting to cents.
AmountValue away_from_zero(AmountValue value);

}  // namespace kelto::frame
