// CSV columns of record layouts: names, values as text, and the checks on loaded values.
#include "ledger_files/columns.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "ledger_files/account_number.h"
#include "ledger_files/ledger_records.h"
#include "ledger_files/period.h"
#include "platform/code_page.h"

namespace kelto::ledger_files {
namespace {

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

// An amount text as the ledger writes one: no leading zeros, two decimals, a minus only below
// zero; none when the decimal holds a fraction of a cent. Done on the digits, so that the widest
// totals owed, beyond what 64 bits of cents hold, keep every digit.
std::optional<std::string> amount_text(Decimal decimal) {
  if (decimal.fraction.find_first_not_of('0', 2) != std::string_view::npos) return std::nullopt;
  decimal.fraction = decimal.fraction.substr(0, 2);
  const auto first = std::min(decimal.whole.find_first_not_of('0'), decimal.whole.size() - 1);
  auto text = std::string(decimal.whole.substr(first)) + "." + std::string(decimal.fraction) +
              std::string(2 - decimal.fraction.size(), '0');
  const bool zero = text.find_first_not_of("0.") == std::string::npos;
  return decimal.negative && !zero ? "-" + text : text;
}

// The whole cents a decimal that holds a fraction of a cent lies between, lower first, as the
// ledger writes them: "1.00 and 1.01", "-1.01 and -1.00".
std::string cents_around(const Decimal& decimal) {
  const std::string toward_zero_fraction(decimal.fraction.substr(0, 2));
  std::string digits = std::string(decimal.whole) + toward_zero_fraction +
                       std::string(2 - toward_zero_fraction.size(), '0');
  const auto toward_zero = *amount_text({decimal.negative, decimal.whole, toward_zero_fraction});
  // A cent further from zero, carried through the digits.
  auto at = digits.size();
  while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
  if (at == 0) {
    digits.insert(digits.begin(), '1');
  } else {
    ++digits[at - 1];
  }
  const std::string_view further(digits);
  const auto away = *amount_text({decimal.negative, further.substr(0, further.size() - 2),
                                  further.substr(further.size() - 2)});
  return decimal.negative ? away + " and " + toward_zero : toward_zero + " and " + away;
}

// An amount given with a fraction of a cent: the ledger keeps whole cents, and a statement that
// rounded each account and its totals apart would print totals a cent away from their lines.
std::string fraction_of_a_cent(std::string_view value, const Decimal& decimal) {
  return show(value) + " is not a whole number of cents: it lies between " + cents_around(decimal);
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

// Amounts added up in binary fractions, one amount of cents after another, end a few steps of
// the double away from the whole cent they stand for (-6230.410000000005). Such a sum is taken
// while it lies no further off than a million additions could take it, and never further than a
// thousandth of a cent: a value further off was never a sum of cents (1.005 lies half a cent off),
// or one whose rounding has already built up, and the statements, which round each account to
// the cent but add their totals from the amounts, would print totals a cent away from their
// lines (five hundred accounts each a thousandth of a cent off the same way would not yet move a
// total by half a cent). The double nearest a whole cent is always taken: at the largest amounts
// kept, a double's step is most of a cent.
constexpr double SUM_STEPS_OFF = 1 << 20;
constexpr double MOST_CENTS_OFF = 1e-3;

bool near_whole_cents(double value) {
  const double cents = std::nearbyint(value * 100.0);
  if (cents / 100.0 == value) return true;
  // Taken in one rounding: the product rounded first could hide how far off it lies.
  const double off = std::fabs(std::fma(value, 100.0, -cents));
  const double step = std::nextafter(std::fabs(value), HUGE_VAL) - std::fabs(value);
  return off <= std::min(SUM_STEPS_OFF * step * 100.0, MOST_CENTS_OFF);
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
  const auto kept = "; amounts from -" + std::string(LARGEST_ACTIVITY_AMOUNT) + " to " +
                    std::string(LARGEST_ACTIVITY_AMOUNT) + " are kept to the cent";
  if (canonical(*decimal) != canonical(*parse_decimal(dumped))) {
    return show(value) + " cannot be stored exactly: it would read back as " + dumped + kept;
  }
  // Larger, whole cents no longer each have a double of their own: the next cent added to it
  // would be stored a fraction of a cent off.
  if (std::fabs(*stored) >= ACTIVITY_AMOUNT_LIMIT) {
    return show(value) + " is too large to be kept to the cent" + kept;
  }
  if (!near_whole_cents(*stored)) return fraction_of_a_cent(value, *decimal);
  write_double(record, field, *stored, column.index);
  return std::nullopt;
}

// An amount text fills its field with two decimals, and a minus when it is below zero.
std::string amount_does_not_fit(const Field& field, std::string_view value,
                                std::string_view stored) {
  const auto width = static_cast<std::size_t>(field.width);
  const auto largest = std::string(width - 3, '9') + ".99";
  const auto smallest = "-" + std::string(width - 4, '9') + ".99";
  std::string what = show(value) + " does not fit";
  if (!stored.empty())
    what += ": " + std::string(stored) + " is wider than " + std::to_string(width);
  return what + "; the column takes amounts from " + smallest + " to " + largest;
}

bool all_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

int two_digit_number(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

bool is_month(std::string_view text) {
  return text.size() == 2 && all_digits(text) && two_digit_number(text) >= 1 &&
         two_digit_number(text) <= 12;
}

// YYMMDD, a day that the month has.
bool is_date(std::string_view text) {
  if (text.size() != 6 || !all_digits(text) || !is_month(text.substr(2, 2))) return false;
  const int month = two_digit_number(text.substr(2, 2));
  const int day = two_digit_number(text.substr(4, 2));
  return day >= 1 && day <= days_in_month(month, two_digit_number(text));
}

bool is_count(const Field& field, std::string_view text) {
  return all_digits(text) && text.size() <= static_cast<std::size_t>(field.width);
}

// "G, M or N"
std::string listed(std::string_view values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += i + 1 == values.size() ? " or " : ", ";
    text += values[i];
  }
  return text;
}

// What a field of each kind must hold, and the test of a value given for it; the texts take
// anything but control characters, and the amounts have rules of their own.
struct KindRule {
  Kind kind;
  bool (*holds)(const Field& field, std::string_view value);
  std::string (*what)(const Field& field);
};
constexpr KindRule KIND_RULES[] = {
    {Kind::Period,
     [](const Field&, std::string_view v) { return Period::from_yymm(v).has_value(); },
     [](const Field&) { return std::string("a period (YYMM, month 01 to 12)"); }},
    {Kind::Account,
     [](const Field&, std::string_view v) { return AccountNumber::parse(v).has_value(); },
     [](const Field&) { return std::string("an account number (NNNN.NN)"); }},
    // A serial or line number is a key: "173" and "000173" must not be two entries.
    {Kind::Digits,
     [](const Field& f, std::string_view v) {
       return all_digits(v) && v.size() == static_cast<std::size_t>(f.width);
     },
     [](const Field& f) { return std::to_string(f.width) + " digits"; }},
    {Kind::Month, [](const Field&, std::string_view v) { return is_month(v); },
     [](const Field&) { return std::string("a month (two digits, 01 to 12)"); }},
    {Kind::Count, is_count,
     [](const Field& f) {
       return "a whole number (up to " + std::to_string(f.width) + " digits)";
     }},
    {Kind::RightCount, is_count,
     [](const Field& f) {
       return "a whole number (up to " + std::to_string(f.width) + " digits)";
     }},
    {Kind::Date, [](const Field&, std::string_view v) { return is_date(v); },
     [](const Field&) { return std::string("a date (YYMMDD)"); }},
    {Kind::Flag,
     [](const Field& f, std::string_view v) {
       return !v.empty() && v.find_first_not_of(f.values) == std::string_view::npos;
     },
     [](const Field& f) {
       if (f.width == 1 && f.values.size() == 1) {
         return std::string(f.values) + (f.may_be_blank ? " or blank" : "");
       }
       if (f.width == 1) return "one of " + listed(f.values);
       return "up to " + std::to_string(f.width) + " flags, each " + listed(f.values);
     }},
};

const KindRule* rule_of(Kind kind) {
  for (const auto& rule : KIND_RULES) {
    if (rule.kind == kind) return &rule;
  }
  return nullptr;
}

// A right-aligned number is kept as the ledger writes it: "7", not "007".
std::string without_leading_zeros(std::string_view digits) {
  return std::string(digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1)));
}

std::optional<std::string> checked_value(const Field& field, std::string_view value,
                                         std::string& stored) {
  switch (field.kind) {
    case Kind::Amount:
    case Kind::RightAmount: {
      const auto decimal = parse_decimal(value);
      if (!decimal) return "malformed amount " + show(value);
      const auto text = amount_text(*decimal);
      if (!text) return fraction_of_a_cent(value, *decimal);
      stored = *text;
      if (stored.size() > static_cast<std::size_t>(field.width)) {
        return amount_does_not_fit(field, value, stored);
      }
      break;
    }
    default:
      if (const auto* rule = rule_of(field.kind); rule && !rule->holds(field, value)) {
        return show(value) + " is not " + rule->what(field);
      }
      stored = field.kind == Kind::RightCount ? without_leading_zeros(value) : std::string(value);
  }
  if (stored.size() > static_cast<std::size_t>(field.width)) {
    return show(value) + " is wider than " + std::to_string(field.width);
  }
  return std::nullopt;
}

// Nothing written: blanks, or the zero bytes a new activity record is made of.
bool blank(std::string_view text) {
  return text.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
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
    if (const auto amount = decimal ? amount_text(*decimal) : std::nullopt) {
      return *amount;
    }
  }
  return text;
}

std::optional<std::string> control_character_refusal(std::string_view text) {
  const auto at = platform::first_control_character(text);
  if (!at) return std::nullopt;
  const auto code = static_cast<unsigned char>(text[*at]);
  return "holds a control character (code " + std::to_string(code) + ") at character " +
         std::to_string(*at + 1) + "; no value may hold codes 0 to 31 or 127";
}

std::optional<std::string> set_column_value(std::string& record, const Column& column,
                                            std::string_view value) {
  if (auto refusal = control_character_refusal(value)) return refusal;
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
    if (field.kind == Kind::Binary) continue;
    const bool in_key = std::find(of_key.begin(), of_key.end(), &field) != of_key.end();
    const bool is_blank = blank(field_slice(record, field));
    const auto* rule = rule_of(field.kind);
    if (const auto& when = field.blank_when; when.position > 0) {
      const auto other = std::find_if(fields.begin(), fields.end(),
                                      [&](const Field& f) { return f.position == when.position; });
      const auto condition = std::string(other->name) + " is " + show(when.value);
      const bool blank_wanted =
          record.substr(std::min(record.size(), static_cast<std::size_t>(when.position - 1)),
                        when.value.size()) == when.value;
      if (is_blank && !blank_wanted) {
        blanks.push_back({&field, in_key,
                          (rule ? rule->what(field) : std::string("a value")) +
                              " must be given unless " + condition});
      } else if (!is_blank && blank_wanted) {
        blanks.push_back({&field, in_key, "must be blank where " + condition});
      }
      continue;
    }
    if (!is_blank) continue;
    if (in_key) {
      blanks.push_back({&field, true, "a field of the key may not be blank"});
    } else if (rule && !field.may_be_blank) {
      blanks.push_back({&field, false, rule->what(field) + " must be given"});
    }
  }
  return blanks;
}

}  // namespace kelto::ledger_files
