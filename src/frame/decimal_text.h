// Money as decimal text (AmountText): added, subtracted and multiplied exactly, rounded half away
// from zero once, and "OVERFLOW" when the result does not fit.
#pragma once

#include <string>
#include <string_view>

namespace kelto::frame {

enum class DecimalOp { DEC_MULTIPLY = 1, DEC_ADD = 2, DEC_SUBTRACT = 3 };

inline constexpr int DECIMAL_PLACES = 2;
inline constexpr std::string_view OVERFLOW_TEXT = "OVERFLOW";

// The result has no blanks and no leading zeros; a zero never carries a "-". An operand that is
// "OVERFLOW" gives "OVERFLOW". Exact for every result below 10^16 units of its last decimal.
std::string decimal_text_arithmetic(DecimalOp operation, std::string_view first,
                                    std::string_view second, int decimals = DECIMAL_PLACES);

}  // namespace kelto::frame
