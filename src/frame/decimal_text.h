// Money as decimal text (AmountText): added, subtracted and multiplied exactly, rounded half away
// from zero once, and "OVERFLOW" when the result does not fit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelto::frame {

enum class DecimalOp { DEC_MULTIPLY = 1, DEC_ADD = 2, DEC_SUBTRACT = 3 };

inline constexpr int DECIMAL_PLACES = 2;
inline constexpr std::string_view OVERFLOW_TEXT = "OVERFLOW";
// A result must lie below this many units of its last decimal (with 2 decimals: below
// 100,000,000,000,000.00).
inline constexpr long long DECIMAL_OVERFLOW_LIMIT = 10'000'000'000'000'000;

// The result has no blanks and no leading zeros; a zero never carries a "-". An operand that is
// "OVERFLOW" or "%"-marked gives "OVERFLOW". Exact for every result below the limit. Blanks and
// leading zeros around an operand are ignored; a malformed operand is read up to the first
// character that cannot continue a number ("12x" is 12, "abc" is 0).
std::string decimal_text_arithmetic(DecimalOp operation, std::string_view first,
                                    std::string_view second, int decimals = DECIMAL_PLACES);

// A decimal text read as decimal_text_arithmetic reads an operand and rounded half away from zero
// to the decimals, exactly and with no limit on its size ("OVERFLOW" for a marked text).
std::string round_decimal_text(std::string_view text, int decimals);

// An amount as the ledger writes it (blanks, an optional "-", digits, a point and two decimals,
// or nothing at all) as whole cents; nullopt for any other text and at the overflow limit or
// beyond. round_decimal_text(text, 2) of such a text is the text of these cents.
std::optional<long long> plain_amount_cents(std::string_view text);
// The same for the form nearly every amount read takes, right-aligned without a sign (blanks,
// digits, a point and two decimals), read at once; nullopt for any other text, which
// plain_amount_cents then reads. Inline: a report reads a line's amounts by the hundred thousand.
inline std::optional<long long> right_aligned_cents(std::string_view text) {
  constexpr std::size_t MOST_UNIT_DIGITS = 14;  // with the cents, the most an amount holds
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto size = text.size();
  if (size < 4 || text[size - 3] != '.' || !digit(text[size - 2]) || !digit(text[size - 1]) ||
      !digit(text[size - 4])) {
    return std::nullopt;
  }
  long long units = 0, scale = 1;
  std::size_t at = size - 3;
  for (; at > 0 && digit(text[at - 1]); --at, scale *= 10) {
    if (size - 3 - at == MOST_UNIT_DIGITS) return std::nullopt;
    units += (text[at - 1] - '0') * scale;
  }
  while (at > 0 && text[at - 1] == ' ') --at;
  if (at != 0) return std::nullopt;
  return units * 100 + (text[size - 2] - '0') * 10 + (text[size - 1] - '0');
}
// Whole cents below the overflow limit as the text decimal_text_arithmetic gives for them.
std::string cents_amount_text(long long cents);

// A double as decimal text with the decimals, rounded half away from zero from the value's
// shortest round-trip form, so that 5.95, held a hair below itself, stays 5.95. Throws
// std::domain_error for an infinite or NaN value.
std::string decimal_text_of(double value, int decimals);

}  // namespace kelto::frame
