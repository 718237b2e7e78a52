// Amount and percentage columns. Amounts stay decimal text on their way into a column, and
// percentages are worked out from the amounts in cents, so that a percentage is cut or rounded
// where its exact value says and not where a binary fraction happens to fall.
#include "statements/amount_columns.h"

#include <cstdlib>

#include "frame/amount.h"
#include "frame/decimal_text.h"
#include "frame/picture.h"
#include "statements/statement_totals.h"

namespace kelto::statements {
namespace {

constexpr long long PERCENT_TENTHS_LIMIT = 9'999;       // 999.9
constexpr long long PERCENT_HUNDREDTHS_LIMIT = 99'999;  // 999.99
constexpr std::string_view SEPARATED_PICTURE = "##########,.##";

std::string blanks(std::size_t count) { return std::string(count, ' '); }

std::string trimmed_front(std::string text) {
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

// The magnitude of an amount as its decimal text, and whether it is negative and not zero.
struct SignedAmount {
  std::string magnitude;
  bool negative = false;
  bool zero = true;
  bool overflowed = false;
};
SignedAmount signed_amount(std::string_view amount) {
  SignedAmount value;
  if (frame::amount_overflowed(amount)) {
    value.magnitude = trimmed_front(std::string(amount));
    value.overflowed = true;
    value.zero = false;
    return value;
  }
  auto text = frame::decimal_text_arithmetic(frame::DecimalOp::DEC_ADD, amount, "0");
  if (text == frame::OVERFLOW_TEXT) return signed_amount(text);
  value.negative = !text.empty() && text.front() == '-';
  if (value.negative) text.erase(0, 1);
  value.zero = is_zero_amount(text);
  value.magnitude = text;
  return value;
}

// Digits in a column whose last position is left free for the sign; a negative amount carries a
// trailing "-" there, or stands in parentheses that take one position more to the left.
std::string lay_out_column(std::string_view digits, bool negative, int width, NegativeStyle style) {
  const auto length = static_cast<int>(digits.size());
  const auto pad = [](int count) { return blanks(static_cast<std::size_t>(std::max(count, 0))); };
  if (!negative) return pad(width - 1 - length) + std::string(digits);
  if (style.parentheses) return pad(width - 2 - length) + "(" + std::string(digits) + ")";
  return pad(width - 1 - length) + std::string(digits) + "-";
}

// The amount whole in its column, its sign after it or in parentheses. One wider than its column
// is given whole: laid as a figure into its line (frame::PrintItem::figure_item), it takes the
// blanks before its column, gives up its separators and then its leftmost digits as its line
// leaves it room. The whole-dollar column drops the cents and keeps no position for the sign.
std::string signed_column(std::string_view amount, int width, SignRule rule, NegativeStyle style,
                          bool whole_dollars) {
  const auto value = signed_amount(amount);
  bool negative = value.negative;
  if (rule.turns() && !value.zero && !value.overflowed) negative = !negative;
  std::string digits;
  if (value.overflowed) {
    digits = value.magnitude;
  } else if (whole_dollars) {
    digits = trimmed_front(frame::format_number_field(' ', value.magnitude, "##########.##"));
    if (const auto point = digits.find('.'); point != std::string::npos) digits.erase(point);
  } else {
    digits = magnitude_with_commas(value.magnitude);
  }
  const bool signed_negative = negative && !value.zero;
  auto text = lay_out_column(digits, signed_negative, width, style);
  if (!whole_dollars && !signed_negative) text += ' ';
  return text;
}

// a / c with `decimals` more digits, cut or rounded half up; a below ten times c.
long long scaled_ratio(long long a, long long c, int decimals, bool rounded) {
  long long quotient = a / c;
  long long remainder = a % c;
  for (int i = 0; i < decimals; ++i) {
    remainder *= 10;
    quotient = quotient * 10 + remainder / c;
    remainder %= c;
  }
  if (rounded && remainder >= c - remainder) ++quotient;
  return quotient;
}

std::string with_decimals(long long scaled, int decimals) {
  auto text = std::to_string(scaled);
  if (text.size() <= static_cast<std::size_t>(decimals)) {
    text.insert(0, static_cast<std::size_t>(decimals) + 1 - text.size(), '0');
  }
  text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
  return text;
}

// The variance percentage's text before it is laid into its width: blank for no base.
std::string variance_percent_text(std::string_view variance, std::string_view base,
                                  NegativeStyle style) {
  const auto v = cents_of(variance);
  const auto b = cents_of(base);
  if (!v || !b || *b == 0) return blanks(7);
  const long long a = std::llabs(*v);
  const long long c = std::llabs(*b);
  const long long tenths = a >= 10 * c
                               ? PERCENT_TENTHS_LIMIT
                               : std::min(scaled_ratio(a, c, 3, false), PERCENT_TENTHS_LIMIT);
  // Negative at -0.005 percent and below: 100 * a / c >= 0.005, that is 20000 * a >= c.
  const bool negative = ((*v < 0) != (*b < 0)) && a >= (c + 19'999) / 20'000 && a > 0;
  const auto text = with_decimals(tenths, 1);
  if (negative) return style.parentheses ? "(" + text + ")" : text + "- ";
  return style.parentheses ? " " + text + " " : text + "  ";
}

}  // namespace

std::string magnitude_with_commas(std::string_view amount) {
  const auto value = signed_amount(amount);
  if (value.overflowed) return value.magnitude;
  // Wider than the separators' picture, the amount is given whole, with them.
  auto laid = frame::format_number_field(' ', value.magnitude, SEPARATED_PICTURE);
  if (!laid.empty() && laid.front() == '%') laid.erase(0, 1);
  return trimmed_front(laid);
}

std::string format_statement_amount(std::string_view amount, SignRule rule, NegativeStyle style) {
  return signed_column(amount, STATEMENT_AMOUNT_WIDTH, rule, style, false);
}

std::string format_amount_column(std::string_view amount, int width, SignRule rule,
                                 NegativeStyle style) {
  return signed_column(amount, width, rule, style, false);
}

std::string format_whole_dollar_column(std::string_view amount, SignRule rule,
                                       NegativeStyle style) {
  return signed_column(amount, 8, rule, style, true);
}

std::optional<std::string> percentage_of_base(std::string_view amount, std::string_view base) {
  const auto a = cents_of(amount);
  const auto c = cents_of(base);
  if (!a || !c) return std::nullopt;
  if (*c == 0) return "0";
  const long long magnitude = std::llabs(*a);
  const long long divisor = std::llabs(*c);
  const long long hundredths =
      magnitude >= 10 * divisor
          ? PERCENT_HUNDREDTHS_LIMIT
          : std::min(scaled_ratio(magnitude, divisor, 4, true), PERCENT_HUNDREDTHS_LIMIT);
  return with_decimals(hundredths, 2);
}

std::string format_percentage_of_base(std::string_view amount, std::string_view base) {
  constexpr std::string_view picture = "###.##";
  const auto percentage = percentage_of_base(amount, base);
  if (!percentage) return blanks(picture.size());
  return frame::print_using(picture, {frame::PrintItem::number_item(*percentage)});
}

std::string format_variance_percent(std::string_view variance, std::string_view base,
                                    NegativeStyle style) {
  const auto text = variance_percent_text(variance, base, style);
  return blanks(7 - std::min<std::size_t>(text.size(), 7)) + text;
}

std::string format_budget_variance_percent(std::string_view variance, std::string_view budget,
                                           NegativeStyle style, bool after_a_mark) {
  constexpr std::size_t width = 6;
  // The blanks after the sign or parenthesis go first, so that the figure keeps its closing mark
  // and, after the budget's own "-" or ")", a blank in front; where that is not enough the
  // tenth goes (a percentage is cut, never rounded up).
  const auto fits = [&](std::string& text) {
    const auto too_wide = [&] {
      return text.size() > width || (after_a_mark && text.size() == width && text.front() != ' ');
    };
    while (too_wide() && text.back() == ' ') text.pop_back();
    return !too_wide();
  };
  auto text = variance_percent_text(variance, budget, style);
  if (!fits(text)) {
    text = variance_percent_text(variance, budget, style);
    text.erase(text.find('.'), 2);
    fits(text);
  }
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace kelto::statements
