// Amounts into two-decimal text. Values below one in magnitude are shifted by one before they are
// laid into the picture, so that their whole part is always a digit, and the digit is put back.
#include "frame/amount.h"

#include <cmath>
#include <stdexcept>

#include "frame/decimal_text.h"
#include "frame/picture.h"

namespace kelto::frame {
namespace {

constexpr std::string_view PLAIN_PICTURE = "##########.##";
constexpr std::string_view COMMAS_PICTURE = "##########,.##";

std::string format_amount_in(AmountValue value, std::string_view picture) {
  if (!std::isfinite(value)) throw std::domain_error("an amount that is not a finite number");
  if (value <= AMOUNT_ROUNDING && value >= -AMOUNT_ROUNDING) return "0.00";
  const bool below_one = value > -1 && value < 1;
  AmountValue shifted = value;
  if (below_one) shifted = value > 0 ? value + 1 : value - 1;
  std::string text = format_number_field(' ', number_text(shifted), picture);
  if (amount_overflowed(text)) return text;
  text.erase(0, text.find_first_not_of(' '));
  if (below_one) {
    // The digit before the point holds the one added; it reads 2 where the sum rounded up to it.
    char& digit = text[text.find('.') - 1];
    digit = static_cast<char>(digit - 1);
  }
  if (text.front() == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace

std::string format_amount(AmountValue value) { return format_amount_in(value, PLAIN_PICTURE); }

std::string format_amount_with_commas(AmountValue value) {
  return format_amount_in(value, COMMAS_PICTURE);
}

bool amount_overflowed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  return text.front() == '%' || text == OVERFLOW_TEXT;
}

AmountValue away_from_zero(AmountValue value) {
  return value > 0 ? value + AMOUNT_ROUNDING : value - AMOUNT_ROUNDING;
}

}  // namespace kelto::frame
