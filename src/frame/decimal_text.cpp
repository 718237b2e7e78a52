// Exact decimal text arithmetic: operands are cleaned and aligned as texts, then computed as
// digit strings, so that no amount below the overflow limit ever loses a cent.
#include "frame/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "frame/amount.h"

namespace kelto::frame {
namespace {

// A magnitude as decimal digits, most significant first, without leading zeros ("" is zero).
using Digits = std::string;

Digits without_leading_zeros(std::string_view digits) {
  const auto first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? Digits() : Digits(digits.substr(first));
}

int compare_magnitudes(const Digits& a, const Digits& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

Digits add_magnitudes(const Digits& a, const Digits& b) {
  Digits sum;
  int carry = 0;
  for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    int digit = carry;
    if (i < a.size()) digit += a[a.size() - 1 - i] - '0';
    if (i < b.size()) digit += b[b.size() - 1 - i] - '0';
    sum.push_back(static_cast<char>('0' + digit % 10));
    carry = digit / 10;
  }
  std::reverse(sum.begin(), sum.end());
  return without_leading_zeros(sum);
}

// a - b for a >= b.
Digits subtract_magnitudes(const Digits& a, const Digits& b) {
  Digits difference;
  int borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int digit = a[a.size() - 1 - i] - '0' - borrow;
    if (i < b.size()) digit -= b[b.size() - 1 - i] - '0';
    borrow = digit < 0 ? 1 : 0;
    difference.push_back(static_cast<char>('0' + digit + 10 * borrow));
  }
  std::reverse(difference.begin(), difference.end());
  return without_leading_zeros(difference);
}

Digits multiply_magnitudes(const Digits& a, const Digits& b) {
  if (a.empty() || b.empty()) return {};
  std::vector<int> columns(a.size() + b.size(), 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) columns[i + j + 1] += (a[i] - '0') * (b[j] - '0');
  for (size_t k = columns.size() - 1; k > 0; --k) {
    columns[k - 1] += columns[k] / 10;
    columns[k] %= 10;
  }
  Digits product;
  for (const int digit : columns) product.push_back(static_cast<char>('0' + digit));
  return without_leading_zeros(product);
}

// A signed value: magnitude x 10^-scale.
struct Exact {
  bool negative = false;
  Digits magnitude;
  int scale = 0;
};

Exact signed_sum(const Exact& a, const Exact& b) {
  if (a.negative == b.negative)
    return {a.negative, add_magnitudes(a.magnitude, b.magnitude), a.scale};
  if (compare_magnitudes(a.magnitude, b.magnitude) >= 0)
    return {a.negative, subtract_magnitudes(a.magnitude, b.magnitude), a.scale};
  return {b.negative, subtract_magnitudes(b.magnitude, a.magnitude), a.scale};
}

Exact product(const Exact& a, const Exact& b) {
  return {a.negative != b.negative, multiply_magnitudes(a.magnitude, b.magnitude),
          a.scale + b.scale};
}

// Half away from zero: the first digit dropped decides, on the exact magnitude.
Exact rounded(Exact value, int decimals) {
  if (value.scale > decimals) {
    const auto dropped = static_cast<size_t>(value.scale - decimals);
    Digits digits = value.magnitude;
    if (digits.size() <= dropped) digits.insert(0, dropped + 1 - digits.size(), '0');
    const bool up = digits[digits.size() - dropped] >= '5';
    value.magnitude =
        without_leading_zeros(std::string_view(digits).substr(0, digits.size() - dropped));
    if (up) value.magnitude = add_magnitudes(value.magnitude, "1");
  } else if (!value.magnitude.empty()) {
    value.magnitude.append(static_cast<size_t>(decimals - value.scale), '0');
  }
  value.scale = decimals;
  if (value.magnitude.empty()) value.negative = false;
  return value;
}

std::string text_of(const Exact& value) {
  const auto decimals = static_cast<size_t>(value.scale);
  Digits digits = value.magnitude;
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  if (decimals > 0) digits.insert(digits.size() - decimals, 1, '.');
  return value.negative ? "-" + digits : digits;
}

// An operand after cleaning: a text holding one point, and the characters after it.
struct Operand {
  std::string text;
  int decimals = 0;
};

std::optional<Operand> cleaned(std::string_view raw) {
  if (amount_overflowed(raw)) return std::nullopt;
  const auto first = raw.find_first_not_of(" 0");
  std::string text(first == std::string_view::npos ? std::string_view() : raw.substr(first));
  text.erase(text.find_last_not_of(' ') + 1);
  if (text.empty() || text == ".") text = "0";
  if (text.find('.') == std::string::npos) text += '.';
  return Operand{text, static_cast<int>(text.size() - text.find('.') - 1)};
}

// The point is taken out and the rest read as a whole number: an optional sign and the digits up
// to the first character that cannot continue it.
Exact read_scaled(Operand operand) {
  std::string_view text = operand.text;
  std::string joined(text.substr(0, text.find('.')));
  joined += text.substr(text.find('.') + 1);
  std::string_view number = joined;
  bool negative = false;
  if (!number.empty() && (number.front() == '-' || number.front() == '+')) {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  const auto end = std::min(number.find_first_not_of("0123456789"), number.size());
  Exact value{negative, without_leading_zeros(number.substr(0, end)), operand.decimals};
  if (value.magnitude.empty()) value.negative = false;
  return value;
}

// Add and subtract compare like decimals: the shorter fraction is padded with zeros.
void align(Operand& a, Operand& b) {
  const int decimals = std::max(a.decimals, b.decimals);
  a.text.append(static_cast<size_t>(decimals - a.decimals), '0');
  b.text.append(static_cast<size_t>(decimals - b.decimals), '0');
  a.decimals = b.decimals = decimals;
}

constexpr size_t digits_below(long long limit) {
  size_t count = 0;
  for (long long rest = limit - 1; rest > 0; rest /= 10) ++count;
  return count;
}

// Most operands are amounts as the ledger writes them: blanks, an optional "-", digits, a point
// and two decimals, or nothing at all. Those add and subtract as whole cents.
// Read for every amount of every line a report adds up: the blanks are passed over by plain loops.
std::optional<long long> plain_cents(std::string_view text) {
  if (const auto cents = right_aligned_cents(text)) return cents;
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  if (first == end) return 0;
  while (text[end - 1] == ' ') --end;
  text = text.substr(first, end - first);
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  constexpr std::size_t MOST_DIGITS = 16;  // below the limit, and a sum of two fits
  if (text.size() < 4 || text.size() > MOST_DIGITS + 1 || text[text.size() - 3] != '.') {
    return std::nullopt;
  }
  long long cents = 0;
  const auto take_digits = [&](std::string_view digits) {
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      cents = cents * 10 + (c - '0');
    }
    return true;
  };
  if (!take_digits(text.substr(0, text.size() - 3)) || !take_digits(text.substr(text.size() - 2))) {
    return std::nullopt;
  }
  return negative ? -cents : cents;
}

// Cents as the text of their amount, written as text_of writes it; nullopt at the overflow limit
// or beyond.
std::optional<std::string> cents_text(long long cents) {
  unsigned long long rest = cents < 0 ? -static_cast<unsigned long long>(cents) : cents;
  if (rest >= static_cast<unsigned long long>(DECIMAL_OVERFLOW_LIMIT)) return std::nullopt;
  char buffer[24];
  char* const end = buffer + sizeof buffer;
  char* at = end;
  for (int decimal = 0; decimal < DECIMAL_PLACES; ++decimal, rest /= 10) {
    *--at = static_cast<char>('0' + rest % 10);
  }
  *--at = '.';
  do {
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest > 0);
  if (cents < 0) *--at = '-';
  return std::string(at, end);
}

std::optional<std::string> plain_sum(DecimalOp operation, std::string_view first,
                                     std::string_view second, int decimals) {
  if (operation == DecimalOp::DEC_MULTIPLY || decimals != DECIMAL_PLACES) return std::nullopt;
  const auto a = plain_cents(first);
  const auto b = plain_cents(second);
  if (!a || !b) return std::nullopt;
  return cents_text(operation == DecimalOp::DEC_ADD ? *a + *b : *a - *b);
}

}  // namespace

std::string decimal_text_arithmetic(DecimalOp operation, std::string_view first,
                                    std::string_view second, int decimals) {
  if (auto sum = plain_sum(operation, first, second, decimals)) return std::move(*sum);
  auto a = cleaned(first);
  auto b = cleaned(second);
  if (!a || !b) return std::string(OVERFLOW_TEXT);
  if (operation != DecimalOp::DEC_MULTIPLY) align(*a, *b);
  const Exact x = read_scaled(*a);
  Exact y = read_scaled(*b);
  if (operation == DecimalOp::DEC_SUBTRACT) y.negative = !y.negative && !y.magnitude.empty();
  const Exact result =
      rounded(operation == DecimalOp::DEC_MULTIPLY ? product(x, y) : signed_sum(x, y),
              std::max(decimals, 0));
  if (result.magnitude.size() > digits_below(DECIMAL_OVERFLOW_LIMIT))
    return std::string(OVERFLOW_TEXT);
  return text_of(result);
}

std::string round_decimal_text(std::string_view text, int decimals) {
  if (decimals == DECIMAL_PLACES) {
    const auto cents = plain_cents(text);
    if (auto plain = cents ? cents_text(*cents) : std::nullopt) return std::move(*plain);
  }
  const auto operand = cleaned(text);
  if (!operand) return std::string(OVERFLOW_TEXT);
  return text_of(rounded(read_scaled(*operand), std::max(decimals, 0)));
}

std::optional<long long> plain_amount_cents(std::string_view text) {
  const auto cents = plain_cents(text);
  if (!cents || *cents <= -DECIMAL_OVERFLOW_LIMIT || *cents >= DECIMAL_OVERFLOW_LIMIT) {
    return std::nullopt;
  }
  return cents;
}

std::string cents_amount_text(long long cents) {
  auto text = cents_text(cents);
  return text ? std::move(*text) : std::string(OVERFLOW_TEXT);
}

std::string decimal_text_of(double value, int decimals) {
  if (!std::isfinite(value)) throw std::domain_error("a value that is not a finite number");
  // Wide enough for the longest fixed form of a double (about 330 characters).
  char buffer[400];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (written.ec != std::errc()) throw std::domain_error("a value too long to write out");
  return round_decimal_text(std::string_view(buffer, static_cast<size_t>(written.ptr - buffer)),
                            decimals);
}

}  // namespace kelto::frame
