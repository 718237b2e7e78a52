// CSV columns of record layouts: names, values as text, and the checks on loaded values.
#include "ledger_files/columns.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "ledger_files/account_number.h"
#include "ledger_files/period.h"

namespace kelto::ledger_files {
namespace {

// Whole digits a text amount is read with: more can never fit a field, and the cents of this
// many stay exact in 64 bits.
constexpr std::size_t MAX_AMOUNT_DIGITS = 15;
// A double keeps every decimal of this many significant digits; with two decimals that is an
// amount below 10,000,000,000,000.
constexpr std::string_view LARGEST_BINARY_AMOUNT = "9999999999999.99";

std::string show(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A plain decimal ("-1234.50", "7", "0.5"): an optional minus, digits, and a fraction after a
// point; no blanks, no plus, no exponent.
struct Decimal {
  bool negative = false;
  std::string_view whole, fraction;
};
std::optional<Decimal> parse_decimal(std::string_view text) {
  Decimal decimal;
  if (!text.empty() && text.front() == '-') {
    decimal.negative = true;
    text.remove_prefix(1);
  }
  const auto point = text.find('.');
  decimal.whole = text.substr(0, point);
  if (point != std::string_view::npos) decimal.fraction = text.substr(point + 1);
  const auto digits_only = [](std::string_view part) {
    return part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (decimal.whole.empty() || (point != std::string_view::npos && decimal.fraction.empty()) ||
      !digits_only(decimal.whole) || !digits_only(decimal.fraction)) {
    return std::nullopt;
  }
  return decimal;
}

// The decimal as a whole number of cents; none when it has more than two decimals or more whole
// digits than any amount field holds.
std::optional<std::int64_t> cents_of(const Decimal& decimal) {
  if (decimal.fraction.size() > 2 || decimal.whole.size() > MAX_AMOUNT_DIGITS) return std::nullopt;
  std::int64_t cents = 0;
  for (const char c : decimal.whole) cents = cents * 10 + (c - '0');
  for (std::size_t i = 0; i < 2; ++i) {
    cents = cents * 10 + (i < decimal.fraction.size() ? decimal.fraction[i] - '0' : 0);
  }
  return decimal.negative ? -cents : cents;
}

std::string format_cents(std::int64_t cents) {
  const bool negative = cents < 0;
  const auto magnitude = negative ? -cents : cents;
  const auto fraction = magnitude % 100;
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100) + ".";
  text += static_cast<char>('0' + fraction / 10);
  text += static_cast<char>('0' + fraction % 10);
  return text;
}

std::optional<double> read_double_text(std::string_view text) {
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool same_double(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::string format_binary(double value) {
  if (std::isfinite(value) && std::fabs(value) < 1e15) {
    const auto cents = std::llround(value * 100.0);
    auto text = format_cents(cents);
    if (cents == 0 && std::signbit(value)) text = "-0.00";
    const auto back = read_double_text(text);
    if (back && same_double(*back, value)) return text;
  }
  char buffer[400];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc{}) return "OVERFLOW";
  return std::string(buffer, end);
}

// A decimal with no leading zeros in its whole part and no trailing ones in its fraction, so
// that two texts of one number compare equal.
std::string canonical(const Decimal& decimal) {
  auto whole = decimal.whole.substr(
      std::min(decimal.whole.find_first_not_of('0'), decimal.whole.size() - 1));
  auto fraction = decimal.fraction.substr(0, decimal.fraction.find_last_not_of('0') + 1);
  std::string text = (decimal.negative ? "-" : "") + std::string(whole);
  if (!fraction.empty()) text += "." + std::string(fraction);
  return text;
}

// A binary amount is taken when the double it reads as is dumped as the same number, so that
// it comes back from a dump as it went in.
std::optional<std::string> set_binary(std::string& record, const Column& column,
                                      std::string_view value) {
  const auto& field = *column.field;
  if (value.empty()) {
    write_double(record, field, 0.0, column.index);
    return std::nullopt;
  }
  const auto decimal = parse_decimal(value);
  const auto stored = decimal ? read_double_text(value) : std::nullopt;
  if (!stored) return "malformed amount " + show(value);
  const auto dumped = format_binary(*stored);
  if (canonical(*decimal) != canonical(*parse_decimal(dumped))) {
    return show(value) + " cannot be stored exactly: it would read back as " + dumped +
           "; an amount of up to 15 digits is kept, " + std::string(LARGEST_BINARY_AMOUNT) +
           " at most with cents";
  }
  write_double(record, field, *stored, column.index);
  return std::nullopt;
}

// An amount text fills its field with two decimals, and a minus when it is below zero.
std::string amount_does_not_fit(const Field& field, std::string_view value,
                                std::string_view stored) {
  const auto width = static_cast<std::size_t>(field.width);
  const auto largest = std::string(std::min(width - 3, MAX_AMOUNT_DIGITS), '9') + ".99";
  const auto smallest = "-" + std::string(std::min(width - 4, MAX_AMOUNT_DIGITS), '9') + ".99";
  std::string what = show(value) + " does not fit";
  if (!stored.empty())
    what += ": " + std::string(stored) + " is wider than " + std::to_string(width);
  return what + "; the column takes amounts from " + smallest + " to " + largest;
}

std::optional<std::string> checked_value(const Field& field, std::string_view value,
                                         std::string& stored) {
  switch (field.kind) {
    case Kind::Amount:
    case Kind::RightAmount: {
      const auto decimal = parse_decimal(value);
      if (!decimal || decimal->fraction.size() > 2) return "malformed amount " + show(value);
      const auto cents = cents_of(*decimal);
      if (cents) stored = format_cents(*cents);
      if (!cents || stored.size() > static_cast<std::size_t>(field.width)) {
        return amount_does_not_fit(field, value, stored);
      }
      break;
    }
    case Kind::Period:
      if (!Period::from_yymm(value)) return "malformed period " + show(value);
      stored = value;
      break;
    case Kind::Account:
      if (!AccountNumber::parse(value)) return "malformed account number " + show(value);
      stored = value;
      break;
    case Kind::Digits:
      // A serial or line number is a key: "173" and "000173" must not be two entries.
      if (value.size() != static_cast<std::size_t>(field.width) ||
          value.find_first_not_of("0123456789") != std::string_view::npos) {
        return show(value) + " is not " + std::to_string(field.width) + " digits";
      }
      stored = value;
      break;
    default:
      stored = value;
  }
  if (stored.size() > static_cast<std::size_t>(field.width)) {
    return show(value) + " is wider than " + std::to_string(field.width);
  }
  return std::nullopt;
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

std::vector<Column> columns_of(std::span<const Field> fields) {
  std::vector<Column> columns;
  for (const auto& field : fields) {
    for (int index = 1; index <= field.count; ++index) {
      std::string name(field.name);
      if (field.repeated()) name += std::to_string(index);
      columns.push_back({&field, index, std::move(name)});
    }
  }
  return columns;
}

std::optional<Column> find_column(std::span<const Field> fields, std::string_view name) {
  for (auto& column : columns_of(fields)) {
    if (column.name == name) return column;
  }
  return std::nullopt;
}

std::string column_value(std::string_view record, const Column& column) {
  const auto& field = *column.field;
  switch (field.kind) {
    case Kind::Binary:
      return format_binary(read_double(record, field, column.index));
    case Kind::Text:
    case Kind::RightText:
      return read_text(record, field, column.index);
    default:
      break;
  }
  auto text = std::string(field_slice(record, field, column.index));
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  text.erase(text.find_last_not_of(' ') + 1);
  if (field.kind == Kind::Amount || field.kind == Kind::RightAmount) {
    // An amount that is not plain decimal text is shown as it stands rather than lost.
    const auto decimal = parse_decimal(text);
    if (const auto cents = decimal ? cents_of(*decimal) : std::nullopt) {
      return format_cents(*cents);
    }
  }
  return text;
}

std::optional<std::string> set_column_value(std::string& record, const Column& column,
                                            std::string_view value) {
  if (column.field->kind == Kind::Binary) return set_binary(record, column, value);
  std::string stored;
  if (!value.empty()) {
    if (auto error = checked_value(*column.field, value, stored)) return error;
  }
  write_text(record, *column.field, stored, column.index);
  return std::nullopt;
}

std::vector<const Field*> key_fields(std::span<const Field> fields,
                                     std::span<const platform::KeySegment> key) {
  std::vector<const Field*> covered;
  for (const auto& field : fields) {
    for (const auto& segment : key) {
      const auto segment_end = segment.position + segment.length - 1;
      if (field.position <= segment_end && segment.position <= field.last_position()) {
        covered.push_back(&field);
        break;
      }
    }
  }
  return covered;
}

std::vector<BlankField> required_fields_left_blank(std::span<const Field> fields,
                                                   std::span<const platform::KeySegment> key,
                                                   std::string_view record) {
  const auto of_key = key_fields(fields, key);
  std::vector<BlankField> blanks;
  for (const auto& field : fields) {
    if (field.kind == Kind::Binary || !blank(field_slice(record, field))) continue;
    if (std::find(of_key.begin(), of_key.end(), &field) != of_key.end()) {
      blanks.push_back({&field, true, "a field of the key may not be blank"});
      continue;
    }
    if (field.may_be_blank) continue;
    switch (field.kind) {
      case Kind::Period:
        blanks.push_back({&field, false, "a period must be given"});
        break;
      case Kind::Account:
        blanks.push_back({&field, false, "an account number must be given"});
        break;
      case Kind::Digits:
        blanks.push_back({&field, false, std::to_string(field.width) + " digits must be given"});
        break;
      default:
        break;
    }
  }
  return blanks;
}

}  // namespace kelto::ledger_files
