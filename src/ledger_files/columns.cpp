// CSV columns of record layouts: names, values as text, and the checks on loaded values.
#include "ledger_files/columns.h"

#include <cstdint>
#include <cstdio>

#include "ledger_files/account_number.h"
#include "ledger_files/period.h"

namespace kelto::ledger_files {
namespace {

constexpr int MAX_AMOUNT_DIGITS = 15;  // exact in a double and in cents

// A plain decimal ("-1234.50", "7", "0.5") as a whole number of cents.
std::optional<std::int64_t> parse_cents(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const auto point = text.find('.');
  const auto whole = text.substr(0, point);
  const auto fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  if (whole.empty() || (point != std::string_view::npos && fraction.empty()) ||
      fraction.size() > 2 || whole.size() > MAX_AMOUNT_DIGITS) {
    return std::nullopt;
  }
  std::int64_t cents = 0;
  for (const char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    cents = cents * 10 + (c - '0');
  }
  for (std::size_t i = 0; i < 2; ++i) {
    const char c = i < fraction.size() ? fraction[i] : '0';
    if (c < '0' || c > '9') return std::nullopt;
    cents = cents * 10 + (c - '0');
  }
  return negative ? -cents : cents;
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

std::string format_binary(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text(buffer);
  if (text == "-0.00") text = "0.00";
  return text;
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::optional<std::string> checked_value(const Field& field, std::string_view value,
                                         std::string& stored) {
  switch (field.kind) {
    case Kind::Amount:
    case Kind::RightAmount: {
      const auto cents = parse_cents(value);
      if (!cents) return "malformed amount \"" + std::string(value) + "\"";
      stored = format_cents(*cents);
      break;
    }
    case Kind::Period:
      if (!Period::from_yymm(value)) return "malformed period \"" + std::string(value) + "\"";
      stored = value;
      break;
    case Kind::Account:
      if (!AccountNumber::parse(value)) {
        return "malformed account number \"" + std::string(value) + "\"";
      }
      stored = value;
      break;
    case Kind::Digits:
      // A serial or line number is a key: "173" and "000173" must not be two entries.
      if (value.size() != static_cast<std::size_t>(field.width) ||
          value.find_first_not_of("0123456789") != std::string_view::npos) {
        return "\"" + std::string(value) + "\" is not " + std::to_string(field.width) + " digits";
      }
      stored = value;
      break;
    default:
      stored = value;
  }
  if (stored.size() > static_cast<std::size_t>(field.width)) {
    return "\"" + std::string(value) + "\" is wider than " + std::to_string(field.width);
  }
  return std::nullopt;
}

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
  if (field.kind == Kind::Binary) return format_binary(read_double(record, field, column.index));
  auto text = trimmed(field_slice(record, field, column.index));
  if (field.kind == Kind::Amount || field.kind == Kind::RightAmount) {
    // An amount that is not plain decimal text is shown as it stands rather than lost.
    if (const auto cents = parse_cents(text)) return format_cents(*cents);
  }
  return text;
}

std::optional<std::string> set_column_value(std::string& record, const Column& column,
                                            std::string_view value) {
  const auto& field = *column.field;
  if (field.kind == Kind::Binary) {
    if (value.empty()) {
      write_double(record, field, 0.0, column.index);
      return std::nullopt;
    }
    const auto cents = parse_cents(value);
    if (!cents) return "malformed amount \"" + std::string(value) + "\"";
    write_double(record, field, static_cast<double>(*cents) / 100.0, column.index);
    return std::nullopt;
  }
  std::string stored;
  if (!value.empty()) {
    if (auto error = checked_value(field, value, stored)) return error;
  }
  write_text(record, field, stored, column.index);
  return std::nullopt;
}

}  // namespace kelto::ledger_files
